// The driver's report of a balance patch (--compare): what a change of the world's
// coefficients does to a roster of designs (roster/balancepatch.h), as text for a terminal
// or as CSV.
#pragma once

#include "driver/evaluation.h"
#include "roster/balancepatch.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

namespace designer {

// The report for a terminal: the designs that change, each with its changed values and
// its problems; the user's texts escaped as the driver's error lines escape them.
QString balanceReportText(const std::vector<DesignChange>& changes);

// The report as CSV: the header "file", "characteristic", "old", "new", "change %", then
// one row per changed value; the separators of the driver's other CSV tables, CRLF line
// ends.
QString balanceReportCsv(const std::vector<DesignChange>& changes, QChar decimalSeparator);

// The driver's --compare: the report as text or as CSV on out (with CSV, what the replays do
// otherwise goes to err, a line a design and world), and its exit code: 0, or
// evaluationFailed after telling why on err, nothing written on out.
int reportBalancePatch(WorkerPool& pool, const Roster& roster, const QStringList& names,
                       const IniDocument& before, const IniDocument& after, QChar separator,
                       bool csv, std::ostream& out, std::ostream& err,
                       const Evaluate& evaluate = evaluateDesign);

} // namespace designer
