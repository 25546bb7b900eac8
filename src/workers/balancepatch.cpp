/*
 * Compares a roster of designs under two versions of the world's coefficients and reports what
 * differs. compareWorlds has the worker pool evaluate the roster under both worlds and pairs the
 * outcomes by their place in the roster. The two report functions turn its list into text or CSV
 * and compute nothing anew. reportBalancePatch ties these together for a caller with output
 * streams and gives the exit code.
 */
#include "workers/balancepatch.h"

#include "script/compare.h"
#include "script/escape.h"

namespace designer {

// Gives one entry for each design of the roster, in its order, the unchanged ones too. Throws what
// an evaluation threw; when both worlds fail, the old world's error is the one that comes out.
std::vector<DesignChange> compareWorlds(WorkerPool& pool, const Roster& roster,
                                        const QStringList& names, const IniDocument& before,
                                        const IniDocument& after, QChar separator,
                                        const Evaluate& evaluate) {
    // Both worlds are in the workers' hands before either is waited for.
    Batch<DesignOutcome> oldBatch =
        submitRoster(pool, roster, before, separator, {}, nullptr, evaluate);
    Batch<DesignOutcome> newBatch =
        submitRoster(pool, roster, after, separator, {}, nullptr, evaluate);
    Batch<DesignOutcome>::Results oldOutcomes;
    try {
        oldOutcomes = oldBatch.wait();
    } catch (...) {
        // The other world's report is of no use now; its batch ends before this returns.
        newBatch.cancel();
        try {
            // What the cancelled batch throws is swallowed, so that it can't take the place of the
            // first error. Once the inner handler is left, the throw below rethrows the old
            // world's exception.
            newBatch.wait();
        } catch (...) {
        }
        throw;
    }
    // A failure here needs no clean-up, as the old world's batch has already ended.
    const Batch<DesignOutcome>::Results newOutcomes = newBatch.wait();
    const std::vector<const char*> fields = characteristicFields();

    std::vector<DesignChange> changes;
    for (std::size_t i = 0; i < roster->size(); ++i) {
        const DesignOutcome& a = (*oldOutcomes)[i];
        const DesignOutcome& b = (*newOutcomes)[i];
        DesignChange change;
        // value gives an empty name, not a failure, where the list of names is shorter than the
        // roster.
        change.design = names.value(static_cast<qsizetype>(i));
        // Both tables have the rows of characteristicFields, in its order.
        const std::vector<ComparedCharacteristic> rows =
            compareCharacteristics(a.characteristics, separator, b.characteristics, separator);
        // A row is tied to its field only by its index, so the loop ends with the shorter of the
        // two lists.
        for (std::size_t r = 0; r < rows.size() && r < fields.size(); ++r)
            if (rows[r].differs)
                change.values.push_back({QString::fromLatin1(fields[r]), comparedName(rows[r]),
                                         rows[r].a, rows[r].b, rows[r].percent});
        // Problems are matched by their whole text: one whose wording holds a changed number
        // counts as gone here and as new below.
        for (const QString& problem : a.problems)
            if (!b.problems.contains(problem))
                change.onlyBefore << problem;
        for (const QString& problem : b.problems)
            if (!a.problems.contains(problem))
                change.onlyAfter << problem;
        changes.push_back(std::move(change));
    }
    return changes;
}

QString balanceReportText(const std::vector<DesignChange>& changes) {
    QString text;
    int changed = 0;
    for (const DesignChange& change : changes) {
        // Unchanged designs print nothing but still count in the total: 3 changed of 40 ends with
        // "3 of 40 designs change".
        if (!change.changed())
            continue;
        ++changed;
        text += escaped(change.design) + QStringLiteral(":\n");
        for (const ChangedValue& value : change.values) {
            // One arg call with all four texts replaces the places in a single pass, so a "%1"
            // inside a name or a value stays as it is.
            text += QStringLiteral("  %1 (%2): %3 -> %4")
                        .arg(value.field, escaped(value.name), escaped(value.before),
                             escaped(value.after));
            if (value.percent != noValue)
                text += QStringLiteral(" (%1 %)").arg(value.percent);
            text += u'\n';
        }
        for (const QString& problem : change.onlyBefore)
            text += QStringLiteral("  only under the old world: ") + escaped(problem) + u'\n';
        for (const QString& problem : change.onlyAfter)
            text += QStringLiteral("  only under the new world: ") + escaped(problem) + u'\n';
    }
    text += QStringLiteral("%1 of %2 designs change\n").arg(changed).arg(changes.size());
    return text;
}

// One row for each changed value, so a design whose problems alone differ has no row here. A
// percent equal to noValue is written as it is, where the text report leaves it out.
QString balanceReportCsv(const std::vector<DesignChange>& changes, QChar decimalSeparator) {
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    const QString end = QStringLiteral("\r\n");
    QString text =
        csvLine({QStringLiteral("file"), QStringLiteral("characteristic"), QStringLiteral("old"),
                 QStringLiteral("new"), QStringLiteral("change %")},
                columnSeparator) +
        end;
    for (const DesignChange& change : changes)
        for (const ChangedValue& value : change.values)
            text += csvLine({change.design, value.field, value.before, value.after, value.percent},
                            columnSeparator) +
                    end;
    return text;
}

// Nothing goes to out until both worlds are evaluated, so a failure leaves it empty. Returns 0
// whether or not designs change, and evaluationFailed only when the comparison throws.
int reportBalancePatch(WorkerPool& pool, const Roster& roster, const QStringList& names,
                       const IniDocument& before, const IniDocument& after, QChar separator,
                       bool csv, std::ostream& out, std::ostream& err, const Evaluate& evaluate) {
    std::vector<DesignChange> changes;
    try {
        changes = compareWorlds(pool, roster, names, before, after, separator, evaluate);
    } catch (...) {
        const QString reason = errorText(std::current_exception());
        err << "unit-designer-script: the designs could not be evaluated: "
            << escaped(reason).toStdString() << '\n';
        return evaluationFailed;
    }
    if (!csv) {
        out << balanceReportText(changes).toStdString() << std::flush;
        return 0;
    }
    out << balanceReportCsv(changes, separator).toStdString() << std::flush;
    // The CSV holds the values; what the replays do otherwise goes to the error stream.
    for (const DesignChange& change : changes) {
        const std::string name = escaped(change.design).toStdString();
        for (const QString& problem : change.onlyBefore)
            err << name << ": only under the old world: " << escaped(problem).toStdString() << '\n';
        for (const QString& problem : change.onlyAfter)
            err << name << ": only under the new world: " << escaped(problem).toStdString() << '\n';
    }
    return 0;
}

} // namespace designer
