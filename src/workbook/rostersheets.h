// The army's table as a workbook: the rows of the roster on the sheet "Армия" and the 54
// coefficients they were computed under on the sheet "Коэффициенты". The driver writes the
// designs it evaluated (--format xlsx), the army window the table as it shows it.
#pragma once

#include "roster/rostertable.h"
#include "settings/inifile.h"
#include "workbook/workbook.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace designer {

// The sheet "Армия": the file, the body type and every characteristic, then the derived
// columns, then the problems of the replay. The headers are the columns' names with their
// units; numbers are numeric cells, texts texts, "-" and an empty text empty cells, and a
// derived value is the formula over the cells it comes from with the value computed here.
WorkbookTable rosterWorkbookTable(const std::vector<RosterRow>& rows, QChar separator);

// A row of the army window's table: the driver's row, and the columns that only the window
// has.
struct ArmySheetRow {
    RosterRow roster;
    std::optional<int> changes;    // how many of its values the window's coefficients change
    QString requirements;          // how its requirements stand ("✗ 1 из 3"); empty for none
    std::optional<Real> deviation; // from the cost curve, in percent
};

// The sheet "Армия" as the army window shows it: the columns of rosterWorkbookTable with the
// count of changed values before the problems, and the requirements and the deviation from
// the cost curve after them, under the window's headers, one for each column in that order
// (std::invalid_argument for another count).
WorkbookTable armyWorkbookTable(const std::vector<ArmySheetRow>& rows, const QStringList& headers,
                                QChar separator);

// The sheet "Коэффициенты": the 54 coefficients the designs were computed under, which are
// what start-up under world leaves in the designer's fields: world's own value, the built-in
// one where it has none, and where start-up stopped at a value it could not read, that text
// and, after it, what the fields held before (never world's later values, which nothing read).
WorkbookSettings rosterWorkbookSettings(const IniDocument& world, QChar separator);

} // namespace designer
