// The army's table as a workbook: the rows of the roster on the sheet "Армия" and the 54
// coefficients they were computed under on the sheet "Коэффициенты". The driver writes the
// designs it evaluated (--format xlsx), the army window the table as it shows it.
#pragma once

#include "settings/inifile.h"
#include "workbook/workbook.h"
#include "workers/rostertable.h"

#include <vector>

namespace designer {

// The sheet "Армия": the file, the body type and every characteristic, then the derived
// columns, then the problems of the replay. The headers are the columns' names with their
// units; numbers are numeric cells, texts texts, "-" and an empty text empty cells, and a
// derived value is the formula over the cells it comes from with the value computed here.
WorkbookTable rosterWorkbookTable(const std::vector<RosterRow>& rows, QChar separator);

// The sheet "Коэффициенты": the world's 54 coefficients as start-up reads them (its own
// value, or the built-in one where it has none).
WorkbookSettings rosterWorkbookSettings(const IniDocument& world, QChar separator);

} // namespace designer
