/*
 * Turns a roster of designs into a cost curve report: the outcomes become table rows, two numeric
 * columns of the rows become points, and a curve is fitted through them. costCurveCommand comes
 * first, since it checks the user's words and gives the column indexes that costCurve relies on.
 * reportCostCurve then evaluates the roster, calls costCurve and prints through costCurveText or
 * costCurveCsv. The stages are tied by position alone: index i is the same design in the names,
 * the rows, xs, ys and the fit's points, so nothing may be dropped or reordered on the way.
 */
#include "driver/costcurvereport.h"

#include "costcurve/curvereasons.h"
#include "driver/evaluation.h"
#include "script/escape.h"
#include "script/scriptdriver.h"

#include <cmath>
#include <limits>

namespace designer {

namespace {

// A value of 0 is still printed as a number; "-" stands only for one that is not there.
QString numberText(const std::optional<Real>& value, QChar separator) {
    return value ? realText(*value, separator) : QStringLiteral("-");
}

// "buildTime (Построится на 1 заводе за, с)": the table's names as the workbook writes
// them, the same in every language.
QString columnTitle(const RosterColumns& table, int column) {
    return QString::fromLatin1(table.field(column)) + QStringLiteral(" (") +
           table.title(column).source() + u')';
}

// The words are the ones costCurveCommand accepts for the fit, so a "fit" cell of the CSV can be
// given back on the command line. Keep the two in step.
const char* kindName(CurveKind kind) {
    switch (kind) {
    case CurveKind::Origin:
        return "origin";
    case CurveKind::Line:
        return "line";
    case CurveKind::Power:
        break;
    }
    return "power";
}

// Empty for a design that is in the fit, which leaves its CSV cell blank; costCurveText tests for
// No itself before it writes the label.
QString leftOutText(LeftOut leftOut) {
    switch (leftOut) {
    case LeftOut::No:
        break;
    case LeftOut::NotFinite:
        return QStringLiteral("no number");
    case LeftOut::NotPositive:
        return QStringLiteral("not above 0");
    }
    return {};
}

} // namespace

// Outcomes and names are matched by position. A name list that is too short gives empty names,
// because value() returns a default beyond the end where operator[] would not.
std::vector<RosterRow> rosterRows(const RosterColumns& table,
                                  const std::vector<DesignOutcome>& outcomes,
                                  const QStringList& names, QChar separator) {
    std::vector<RosterRow> rows;
    rows.reserve(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        RosterRow row;
        row.name = names.value(static_cast<qsizetype>(i));
        for (const Characteristic& c : outcomes[i].characteristics)
            row.texts << c.value;
        // An outcome may carry fewer characteristics than the table has columns for, even none.
        // Empty texts fill the rest, so that table.values() gets at least characteristicCount()
        // texts; with 3 of 10 present, 7 are added.
        while (row.texts.size() < table.characteristicCount())
            row.texts << QString();
        row.values = table.values(row.texts, separator);
        // The English wording is chosen here, as for the reasons in the reports, so the output
        // doesn't depend on the user's language.
        row.problems = inWords(outcomes[i].remarks, &Message::english);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Blocks until the whole roster is done. The results are held in a local while rosterRows copies
// what it needs from them.
std::vector<RosterRow> evaluateRosterRows(WorkerPool& pool, const Roster& roster,
                                          const QStringList& names, const IniDocument& world,
                                          QChar separator, const Evaluate& evaluate) {
    const Batch<DesignOutcome>::Results outcomes =
        submitRoster(pool, roster, world, separator, {}, nullptr, evaluate).wait();
    return rosterRows(RosterColumns(), *outcomes, names, separator);
}

QStringList numericColumnFields() {
    const RosterColumns table;
    QStringList fields;
    for (int c = 0; c < table.count(); ++c)
        if (table.numeric(c))
            fields << QString::fromLatin1(table.field(c));
    return fields;
}

// Leaves why untouched on success and writes it just before each return of nothing. The csv flag
// is not set here and keeps its default, so the caller sets it.
std::optional<CostCurveCommand> costCurveCommand(const QString& x, const QString& y,
                                                 const std::optional<QString>& fit,
                                                 const std::optional<QString>& threshold,
                                                 QChar separator, QString& why) {
    const RosterColumns table;
    CostCurveCommand command;
    // X is checked before Y, so when both are wrong the reason names X. The address of the string,
    // not its text, tells below which index to set.
    for (const QString* name : {&x, &y}) {
        const int column = table.columnOf(*name);
        if (column < 0) {
            why = QStringLiteral("unknown column ") + quoted(*name) +
                  QStringLiteral(" (the columns: ") + numericColumnFields().join(u' ') + u')';
            return std::nullopt;
        }
        if (!table.numeric(column)) {
            why =
                QStringLiteral("the column ") + quoted(*name) + QStringLiteral(" holds no numbers");
            return std::nullopt;
        }
        (name == &x ? command.x : command.y) = column;
    }
    if (fit) {
        if (*fit == QLatin1StringView("origin"))
            command.kind = CurveKind::Origin;
        else if (*fit == QLatin1StringView("line"))
            command.kind = CurveKind::Line;
        else if (*fit == QLatin1StringView("power"))
            command.kind = CurveKind::Power;
        else {
            why = QStringLiteral("unknown fit ") + quoted(*fit) +
                  QStringLiteral(" (origin, line or power)");
            return std::nullopt;
        }
    }
    if (threshold) {
        // With a comma as separator both "2,5" and "2.5" are taken as 2.5; the second reading is
        // tried only when the first gives nothing.
        std::optional<Real> percent = realOrNothing(*threshold, separator);
        if (!percent && separator != u'.')
            percent = realOrNothing(*threshold, u'.');
        // The finite test is needed beside the sign test, since NaN < 0 is false and would pass. 0
        // itself is accepted.
        if (!percent || !std::isfinite(*percent) || *percent < 0) {
            why = QStringLiteral("the threshold must be a number of percent, 0 or more: ") +
                  quoted(*threshold);
            return std::nullopt;
        }
        command.threshold = *percent;
    }
    return command;
}

// The command's columns must be valid indexes, as costCurveCommand gives them; the defaults of -1
// are not.
CostCurveReport costCurve(const RosterColumns& table, const std::vector<RosterRow>& rows,
                          const CostCurveCommand& command) {
    CostCurveReport report;
    report.xField = QString::fromLatin1(table.field(command.x));
    report.yField = QString::fromLatin1(table.field(command.y));
    report.xTitle = columnTitle(table, command.x);
    report.yTitle = columnTitle(table, command.y);
    // A design without a number in either column stays out of the fit as not finite.
    const Real none = std::numeric_limits<Real>::quiet_NaN();
    std::vector<CurvePoint> points;
    points.reserve(rows.size());
    for (const RosterRow& row : rows) {
        const std::optional<Real> x = row.values.at(static_cast<std::size_t>(command.x));
        const std::optional<Real> y = row.values.at(static_cast<std::size_t>(command.y));
        report.names << row.name;
        report.xs.push_back(x);
        report.ys.push_back(y);
        // The fit gets NaN for a missing number, while xs and ys keep the empty optional, so the
        // reports can print "-". The point is added even so, which keeps the indexes aligned.
        points.push_back({x.value_or(none), y.value_or(none)});
    }
    report.fit = fitCurve(points, command.kind, command.threshold);
    return report;
}

QString costCurveText(const CostCurveReport& report, QChar separator) {
    const CurveFit& fit = report.fit;
    // Indexed by the enum's value, so the order must follow the declaration of CurveKind, and a
    // new kind needs an entry here.
    static const char* const kinds[] = {"a line through the origin", "a line", "a power law"};
    QString text = report.yTitle + QStringLiteral(" against ") + report.xTitle + u'\n';
    text += QString::fromLatin1(kinds[static_cast<int>(fit.kind)]);
    // The formula is appended after both arg() calls, so its text is never searched for place
    // markers.
    if (fit.made()) {
        text +=
            QStringLiteral(" through %1 of %2 designs: ").arg(fit.used).arg(report.names.size()) +
            curveText(fit, separator);
        // "R² = -" with why.
        if (!fit.rSquared)
            text += QStringLiteral(" (") + noRSquaredReason(fit.noRSquared).english() + u')';
        text += u'\n';
    } else {
        text += QStringLiteral(": no curve, ") + noFitReason(fit).english() + u'\n';
    }
    int beyond = 0;
    for (std::size_t i = 0; i < fit.points.size(); ++i) {
        const PointOnCurve& point = fit.points[i];
        text += QStringLiteral("  ") + escaped(report.names.value(static_cast<qsizetype>(i))) +
                QStringLiteral(": x ") + numberText(report.xs[i], separator) +
                QStringLiteral(", y ") + numberText(report.ys[i], separator);
        // Curve value and deviation are tested apart, as a point can have the first without the
        // second. A reason that comes back empty adds nothing to the line.
        if (point.curve)
            text += QStringLiteral(", curve ") + realText(*point.curve, separator);
        if (point.deviation)
            text += u' ' + deviationText(*point.deviation, separator);
        else if (const QString why = noDeviationReason(point.noDeviation).english(); !why.isEmpty())
            text += QStringLiteral(", no deviation: ") + why;
        if (point.beyond) {
            text += QStringLiteral(" beyond");
            ++beyond;
        }
        if (point.leftOut != LeftOut::No)
            text += QStringLiteral(", left out of the fit: ") + leftOutText(point.leftOut);
        text += u'\n';
    }
    // The total is of all designs, not of those in the fit: with 8 of 10 used and 2 beyond, the
    // first line says 8 of 10 and this one 2 of 10. The last percent sign has no digit after it,
    // so arg() leaves it alone.
    if (fit.made())
        text += QStringLiteral("%1 of %2 designs beyond ±%3 %\n")
                    .arg(beyond)
                    .arg(report.names.size())
                    .arg(realText(fit.threshold, separator));
    return text;
}

QString costCurveCsv(const CostCurveReport& report, QChar separator) {
    const CurveFit& fit = report.fit;
    const QChar columnSeparator = csvColumnSeparator(separator);
    const QString end = QStringLiteral("\r\n");
    // These 13 titles must stay in the order of the cells built in the loop below. A report
    // without points consists of this line alone.
    QString text =
        csvLine({QStringLiteral("file"), report.xField, report.yField, QStringLiteral("curve"),
                 QStringLiteral("deviation %"), QStringLiteral("beyond"),
                 QStringLiteral("left out"), QStringLiteral("fit"), QStringLiteral("a"),
                 QStringLiteral("b"), QStringLiteral("R²"), QStringLiteral("no deviation"),
                 QStringLiteral("no R²")},
                columnSeparator) +
        end;
    // The coefficients are read only when a curve was made. They are the same for the whole
    // report, so they are worded once and repeated on each row.
    const QString a = fit.made() ? realText(fit.a, separator) : QStringLiteral("-");
    const QString b = fit.made() ? realText(fit.b, separator) : QStringLiteral("-");
    const QString rSquared = fit.made() ? numberText(fit.rSquared, separator) : QStringLiteral("-");
    for (std::size_t i = 0; i < fit.points.size(); ++i) {
        const PointOnCurve& point = fit.points[i];
        text += csvLine({report.names.value(static_cast<qsizetype>(i)),
                         numberText(report.xs[i], separator), numberText(report.ys[i], separator),
                         numberText(point.curve, separator), numberText(point.deviation, separator),
                         point.beyond ? QStringLiteral("yes") : QString(),
                         leftOutText(point.leftOut), QString::fromLatin1(kindName(fit.kind)), a, b,
                         rSquared, noDeviationReason(point.noDeviation).english(),
                         noRSquaredReason(fit.noRSquared).english()},
                        columnSeparator) +
                end;
    }
    return text;
}

int reportCostCurve(WorkerPool& pool, const Roster& roster, const QStringList& names,
                    const IniDocument& world, QChar separator, const CostCurveCommand& command,
                    std::ostream& out, std::ostream& err, const Evaluate& evaluate) {
    std::vector<RosterRow> rows;
    // Only the evaluation runs inside the guard, and nothing has gone to out by then, so a failure
    // leaves out empty.
    if (!evaluated(err, [&] {
            rows = evaluateRosterRows(pool, roster, names, world, separator, evaluate);
        }))
        return evaluationFailed;
    const CostCurveReport report = costCurve(RosterColumns(), rows, command);
    // The report is built whole before it is written, as UTF-8. The flush puts it ahead of the
    // problems when out and err share a terminal.
    out << (command.csv ? costCurveCsv(report, separator) : costCurveText(report, separator))
               .toStdString()
        << std::flush;
    // A design that does otherwise than its lines ask is still a point: its values are what
    // the designer shows for it. Its problems are told beside the report.
    for (const RosterRow& row : rows) {
        const std::string name = escaped(row.name).toStdString();
        for (const QString& problem : row.problems)
            err << name << ": " << escaped(problem).toStdString() << '\n';
    }
    // Problems told above don't change the exit code.
    return 0;
}

} // namespace designer
