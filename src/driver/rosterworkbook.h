// The driver's roster as a workbook (--format xlsx --output FILE): the army's table of the
// designs under one world on the sheet "Армия" and the world's 54 coefficients on the sheet
// "Коэффициенты", written by workbook/workbook.h.
#pragma once

#include "driver/costcurvereport.h"
#include "workbook/workbook.h"

#include <ostream>

namespace designer {

// The sheet "Армия": the file, the body type and every characteristic, then the derived
// columns, then the problems of the replay. The headers are the columns' names with their
// units; numbers are numeric cells, texts texts, "-" and an empty text empty cells, and a
// derived value is the formula over the cells it comes from with the value computed here.
WorkbookTable rosterWorkbookTable(const std::vector<RosterRow>& rows, QChar separator);

// The sheet "Коэффициенты": the world's 54 coefficients as start-up reads them (its own
// value, or the built-in one where it has none).
WorkbookSettings rosterWorkbookSettings(const IniDocument& world, QChar separator);

// The driver's --format xlsx: the workbook written at path, and the exit code: 0, 2 after
// telling on err why the file could not be written, or evaluationFailed.
int writeRosterWorkbook(WorkerPool& pool, const Roster& roster, const QStringList& names,
                        const IniDocument& world, QChar separator, const QString& path,
                        std::ostream& err, const Evaluate& evaluate = evaluateDesign);

} // namespace designer
