/*
 * Compares a roster of designs under two worlds and writes the differences as text for a terminal
 * or as CSV. reportBalancePatch runs the whole comparison first and then hands the finished list
 * to one of the two formatters, so a failed comparison leaves out untouched. The text carries the
 * replays' problems itself; the CSV has no column for them, so they go to err.
 */
#include "driver/balancereport.h"

#include "driver/evaluation.h"
#include "script/compare.h"
#include "script/escape.h"

namespace designer {

QString balanceReportText(const std::vector<DesignChange>& changes) {
    QString text;
    int changed = 0;
    for (const DesignChange& change : changes) {
        if (!change.changed())
            continue;
        ++changed;
        text += escaped(change.design) + QStringLiteral(":\n");
        for (const ChangedValue& value : change.values) {
            // One arg() call with four texts fills the places in a single pass, so a "%1" inside a
            // design's own text stays as it is; chained calls would replace it.
            text += QStringLiteral("  %1 (%2): %3 -> %4")
                        .arg(value.field, escaped(value.name.source()), escaped(value.before),
                             escaped(value.after));
            // noValue marks a change without a percentage, and the bracket is left out for it; the
            // CSV writes that cell as it stands.
            if (value.percent != noValue)
                text += QStringLiteral(" (%1 %)").arg(value.percent);
            text += u'\n';
        }
        for (const QString& problem : inWords(change.onlyBefore, &Message::english))
            text += QStringLiteral("  only under the old world: ") + escaped(problem) + u'\n';
        for (const QString& problem : inWords(change.onlyAfter, &Message::english))
            text += QStringLiteral("  only under the new world: ") + escaped(problem) + u'\n';
    }
    // changes.size() counts the unchanged designs too: three designs of which one changes give "1
    // of 3 designs change".
    text += QStringLiteral("%1 of %2 designs change\n").arg(changed).arg(changes.size());
    return text;
}

QString balanceReportCsv(const std::vector<DesignChange>& changes, QChar decimalSeparator) {
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    const QString end = QStringLiteral("\r\n");
    QString text =
        csvLine({QStringLiteral("file"), QStringLiteral("characteristic"), QStringLiteral("old"),
                 QStringLiteral("new"), QStringLiteral("change %")},
                columnSeparator) +
        end;
    // A design without changed values adds no row, so changed() need not be asked here. The cells
    // go in unescaped, unlike those of the text.
    for (const DesignChange& change : changes)
        for (const ChangedValue& value : change.values)
            text += csvLine({change.design, value.field, value.before, value.after, value.percent},
                            columnSeparator) +
                    end;
    return text;
}

int reportBalancePatch(WorkerPool& pool, const Roster& roster, const QStringList& names,
                       const IniDocument& before, const IniDocument& after, QChar separator,
                       bool csv, std::ostream& out, std::ostream& err, const Evaluate& evaluate) {
    std::vector<DesignChange> changes;
    if (!evaluated(err, [&] {
            changes = compareWorlds(pool, roster, names, before, after, separator, evaluate);
        }))
        return evaluationFailed;
    if (!csv) {
        out << balanceReportText(changes).toStdString() << std::flush;
        return 0;
    }
    out << balanceReportCsv(changes, separator).toStdString() << std::flush;
    // The CSV holds the values; what the replays do otherwise goes to the error stream.
    for (const DesignChange& change : changes) {
        const std::string name = escaped(change.design).toStdString();
        for (const QString& problem : inWords(change.onlyBefore, &Message::english))
            err << name << ": only under the old world: " << escaped(problem).toStdString() << '\n';
        for (const QString& problem : inWords(change.onlyAfter, &Message::english))
            err << name << ": only under the new world: " << escaped(problem).toStdString() << '\n';
    }
    return 0;
}

} // namespace designer
