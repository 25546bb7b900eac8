/*
 * Evaluates the roster completely before touching the output path, then writes rows and world
 * settings as one workbook.
 */
#include "driver/rosterworkbook.h"

#include "driver/evaluation.h"
#include "script/escape.h"

namespace designer {

int writeRosterWorkbook(WorkerPool& pool, const Roster& roster, const QStringList& names,
                        const IniDocument& world, QChar separator, const QString& path,
                        std::ostream& err, const Evaluate& evaluate) {
    // Lives outside the lambda, which fills it by reference, because evaluated() hands back only
    // success or failure.
    std::vector<RosterRow> rows;
    if (!evaluated(err, [&] {
            rows = evaluateRosterRows(pool, roster, names, world, separator, evaluate);
        }))
        return evaluationFailed;
    // Only WorkbookError becomes exit code 2; other exceptions propagate to the caller.
    try {
        writeWorkbook(path, rosterWorkbookTable(rows, separator),
                      rosterWorkbookSettings(world, separator));
    } catch (const WorkbookError& error) {
        err << "unit-designer-script: " << escaped(error.message().english()).toStdString() << '\n';
        return 2;
    }
    return 0;
}

} // namespace designer
