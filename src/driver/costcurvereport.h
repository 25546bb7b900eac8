// The driver's cost curve (--cost-curve X Y): a roster of designs evaluated under one world
// on the workers as rows of the army's table (roster/rostertable.h), one column against
// another, the least-squares curve through them (costcurve/costcurve.h) and each design's
// deviation from it, as text for a terminal or as CSV.
#pragma once

#include "costcurve/costcurve.h"
#include "driver/evaluation.h"
#include "roster/roster.h"
#include "roster/rostertable.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

namespace designer {

std::vector<RosterRow> rosterRows(const RosterColumns& table,
                                  const std::vector<DesignOutcome>& outcomes,
                                  const QStringList& names, QChar separator);

// The roster evaluated under the world on the pool, as rows; throws what the evaluation
// threw.
std::vector<RosterRow> evaluateRosterRows(WorkerPool& pool, const Roster& roster,
                                          const QStringList& names, const IniDocument& world,
                                          QChar separator, const Evaluate& evaluate);

struct CostCurveCommand {
    int x = -1; // columns of RosterColumns
    int y = -1;
    CurveKind kind = CurveKind::Line;
    Real threshold = defaultCurveThreshold; // percent
    bool csv = false;
};

// The command of --cost-curve X Y [--fit KIND] [--threshold PERCENT]: the columns named by
// their fields, a threshold read with the separator or a point; none with the reason in
// why, for the usage line.
std::optional<CostCurveCommand> costCurveCommand(const QString& x, const QString& y,
                                                 const std::optional<QString>& fit,
                                                 const std::optional<QString>& threshold,
                                                 QChar separator, QString& why);

// The fields that name the numeric columns, in the table's order, for --help and errors.
QStringList numericColumnFields();

struct CostCurveReport {
    QString xField;
    QString yField;
    QString xTitle; // "buildTime (Построится на 1 заводе за, с)"
    QString yTitle;
    QStringList names;
    std::vector<std::optional<Real>> xs;
    std::vector<std::optional<Real>> ys;
    CurveFit fit;
};

CostCurveReport costCurve(const RosterColumns& table, const std::vector<RosterRow>& rows,
                          const CostCurveCommand& command);

// The report for a terminal: the columns and the curve, its formula and R², then a line a
// design (its values, the curve's value and the deviation in percent, "beyond" past the
// threshold, why it has no deviation, why it stayed out of the fit), and how many designs
// are beyond. An R² that is not there is told with why.
QString costCurveText(const CostCurveReport& report, QChar separator);

// The same as CSV, one row a design: "file", X, Y, "curve", "deviation %", "beyond" (yes or
// empty), "left out" (why the design stayed out of the fit), then the fit on every row:
// "fit" (origin, line or power), "a", "b", "R²" ("-" without a curve); then why the row
// shows "-" as its deviation ("no deviation") and as R² ("no R²"), each empty where the
// value is there or the missing curve or number already says why; the separators of the
// driver's other CSV tables, CRLF line ends.
QString costCurveCsv(const CostCurveReport& report, QChar separator);

// The driver's --cost-curve: the report on out, what the replays do otherwise than their
// lines on err (a line a design and problem), and the exit code: 0, or evaluationFailed
// after telling why on err, nothing written on out.
int reportCostCurve(WorkerPool& pool, const Roster& roster, const QStringList& names,
                    const IniDocument& world, QChar separator, const CostCurveCommand& command,
                    std::ostream& out, std::ostream& err,
                    const Evaluate& evaluate = evaluateDesign);

} // namespace designer
