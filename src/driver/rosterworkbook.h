// The driver's roster as a workbook (--format xlsx --output FILE): the army's table of the
// designs under one world on the sheet "Армия" and the world's 54 coefficients on the sheet
// "Коэффициенты" (workbook/rostersheets.h, which the army window writes too).
#pragma once

#include "driver/costcurvereport.h"
#include "workbook/rostersheets.h"

#include <ostream>

namespace designer {

// The driver's --format xlsx: the workbook written at path, and the exit code: 0, 2 after
// telling on err why the file could not be written, or evaluationFailed.
int writeRosterWorkbook(WorkerPool& pool, const Roster& roster, const QStringList& names,
                        const IniDocument& world, QChar separator, const QString& path,
                        std::ostream& err, const Evaluate& evaluate = evaluateDesign);

} // namespace designer
