/*
 * Runs the same roster through the pool twice, once per set of coefficients, and pairs the two
 * outcomes of a design by its index. Both batches are submitted first, then collected old before
 * new, and the comparison runs afterwards in the calling thread. Roster, names and both outcome
 * lists go by one index, so names must be in the roster's order.
 */
#include "roster/balancepatch.h"

#include "script/compare.h"

#include <algorithm>

namespace designer {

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
        // An exception from the second batch is dropped here, so that the rethrow passes on the
        // old world's.
        try {
            newBatch.wait();
        } catch (...) {
        }
        throw;
    }
    const Batch<DesignOutcome>::Results newOutcomes = newBatch.wait();
    const std::vector<const char*> fields = characteristicFields();

    std::vector<DesignChange> changes;
    for (std::size_t i = 0; i < roster->size(); ++i) {
        const DesignOutcome& a = (*oldOutcomes)[i];
        const DesignOutcome& b = (*newOutcomes)[i];
        DesignChange change;
        // value() gives an empty name where names is shorter than the roster.
        change.design = names.value(static_cast<qsizetype>(i));
        // Both tables have the rows of characteristicFields, in its order.
        const std::vector<ComparedCharacteristic> rows =
            compareCharacteristics(a.characteristics, separator, b.characteristics, separator);
        for (std::size_t r = 0; r < rows.size() && r < fields.size(); ++r)
            if (rows[r].differs)
                change.values.push_back({QString::fromLatin1(fields[r]), comparedName(rows[r]),
                                         rows[r].a, rows[r].b, rows[r].percent});
        // Remarks are matched by presence, not by count: one given twice before and once after is
        // in neither list.
        for (const Message& remark : a.remarks)
            if (std::find(b.remarks.begin(), b.remarks.end(), remark) == b.remarks.end())
                change.onlyBefore.push_back(remark);
        for (const Message& remark : b.remarks)
            if (std::find(a.remarks.begin(), a.remarks.end(), remark) == a.remarks.end())
                change.onlyAfter.push_back(remark);
        // An unchanged design is added too, which keeps entry i on design i; changed() tells them
        // apart.
        changes.push_back(std::move(change));
    }
    return changes;
}

} // namespace designer
