/*
 * Judges contracts, each a design with requirements on its fields, under a world's coefficients.
 * The pool's workers replay the designs from the start-up state and bring back only the fields'
 * texts; the verdicts are made from those texts in the thread that waits for the batch. A patch is
 * checked by doing this for two worlds and comparing the results by position, so the order of
 * contracts and requirements has to stay the same from the submission to the comparison.
 */
#include "contracts/contracts.h"

#include "numbers/errors.h"
#include "numbers/numbers.h"
#include "script/design.h"

namespace designer {

Contract makeContract(QString name, QString text, std::vector<Requirement> requirements) {
    // Checked before the text is moved into the design below; the error, if there is one, stays
    // with the contract, and the design is then never replayed.
    std::optional<ScriptError> unreadable = checkDesign(text);
    return {std::move(name), RosterDesign{std::move(text), std::move(unreadable)},
            std::move(requirements)};
}

Verdict judge(const Requirement& requirement, const QString& shown, QChar separator) {
    Real value = 0;
    try {
        value = readReal(shown, separator);
    } catch (const DesignerError&) {
        // A field may show text that doesn't read as a number; that is a verdict of its own, not
        // an error for the caller.
        return Verdict::NotANumber;
    }
    return requirement.met(value) ? Verdict::Held : Verdict::Broken;
}

bool ContractCheck::held() const {
    // A contract without requirements has nothing broken and so is held.
    return broken() == 0;
}

std::size_t ContractCheck::broken() const {
    std::size_t count = 0;
    for (const RequirementCheck& check : requirements)
        if (!check.held())
            ++count;
    return count;
}

namespace detail {

Batch<Shown> submitShown(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                         QChar separator, std::shared_ptr<const std::vector<std::size_t>> designs,
                         const std::atomic<bool>* cancel) {
    // The start-up state is built once, in the calling thread, and shared by the jobs, which don't
    // touch the world themselves.
    auto start = std::make_shared<const DesignerState>(startupState(world, separator));
    // Read before designs is moved into the lambda, in the same call that takes the count.
    const std::size_t count = designs->size();
    return pool.submit<Shown>(
        std::move(start), count,
        [contracts, designs = std::move(designs)](ScratchDesigner& scratch, std::size_t index) {
            // The job's index counts within designs, which then names the contract: with designs
            // {4, 7}, job 1 replays contract 7.
            const Contract& contract = (*contracts)[(*designs)[index]];
            Shown shown;
            if (contract.design.unreadable)
                return shown;
            shown.problems = replayDesign(scratch, contract.design.text);
            const TFormDesigner& form = scratch.form();
            for (const Requirement& requirement : contract.requirements) {
                const TextField* field = form.findTextField(requirement.field);
                // Both lists get one entry per requirement, also for a missing field, so that
                // index i means the same requirement in judgeShown.
                shown.present.push_back(field != nullptr);
                shown.texts.push_back(field ? field->text() : QString());
            }
            return shown;
        },
        {}, nullptr, cancel);
}

// Shown has to come from the replay of this same contract, as the requirements are matched by
// index.
ContractCheck judgeShown(const Contract& contract, const Shown& shown, QChar separator) {
    ContractCheck check;
    check.problems = shown.problems;
    for (std::size_t i = 0; i < contract.requirements.size(); ++i) {
        RequirementCheck requirement;
        // This test comes first because an unreadable design was returned with empty lists, where
        // present[i] would be out of range.
        if (contract.design.unreadable) {
            requirement.verdict = Verdict::Unreadable;
        } else if (!shown.present[i]) {
            requirement.verdict = Verdict::NoField;
        } else {
            requirement.shown = shown.texts[i];
            requirement.verdict = judge(contract.requirements[i], requirement.shown, separator);
        }
        check.requirements.push_back(std::move(requirement));
    }
    return check;
}

} // namespace detail

namespace {

// Job i is contract i in this list, which lets judgeAll pair results and contracts by the same
// index.
std::shared_ptr<const std::vector<std::size_t>> everyDesign(const Contracts& contracts) {
    auto designs = std::make_shared<std::vector<std::size_t>>();
    for (std::size_t i = 0; i < contracts->size(); ++i)
        designs->push_back(i);
    return designs;
}

std::optional<std::vector<ContractCheck>> judgeAll(const Contracts& contracts,
                                                   Batch<detail::Shown>& batch, QChar separator) {
    const Batch<detail::Shown>::Results shown = batch.wait();
    // A batch that ends without results gives no checks at all, rather than some of them.
    if (!shown)
        return std::nullopt;
    std::vector<ContractCheck> checks;
    checks.reserve(contracts->size());
    for (std::size_t i = 0; i < contracts->size(); ++i)
        checks.push_back(detail::judgeShown((*contracts)[i], (*shown)[i], separator));
    return checks;
}

} // namespace

std::optional<std::vector<ContractCheck>> checkContracts(WorkerPool& pool,
                                                         const Contracts& contracts,
                                                         const IniDocument& world, QChar separator,
                                                         const std::atomic<bool>* cancel) {
    Batch<detail::Shown> batch =
        detail::submitShown(pool, contracts, world, separator, everyDesign(contracts), cancel);
    return judgeAll(contracts, batch, separator);
}

// Both lists have to come from the same contracts in the same order; entries without a partner are
// left out.
std::vector<ContractChange> patchChanges(const std::vector<ContractCheck>& before,
                                         const std::vector<ContractCheck>& after) {
    std::vector<ContractChange> changes;
    for (std::size_t c = 0; c < before.size() && c < after.size(); ++c) {
        const std::vector<RequirementCheck>& old = before[c].requirements;
        const std::vector<RequirementCheck>& now = after[c].requirements;
        for (std::size_t r = 0; r < old.size() && r < now.size(); ++r) {
            const bool heldBefore = old[r].held();
            const bool heldAfter = now[r].held();
            // Only a change between held and not held counts: a requirement broken in both worlds
            // isn't listed, even if the field shows another number.
            if (heldBefore != heldAfter)
                changes.push_back({c, r, heldBefore, old[r], now[r]});
        }
    }
    return changes;
}

std::optional<PatchCheck> checkPatch(WorkerPool& pool, const Contracts& contracts,
                                     const IniDocument& before, const IniDocument& after,
                                     QChar separator, const std::atomic<bool>* cancel) {
    const auto designs = everyDesign(contracts);
    Batch<detail::Shown> oldBatch =
        detail::submitShown(pool, contracts, before, separator, designs, cancel);
    // Submitted before the first batch is waited for, so that the pool can have the work of both
    // worlds at once.
    Batch<detail::Shown> newBatch =
        detail::submitShown(pool, contracts, after, separator, designs, cancel);
    std::optional<std::vector<ContractCheck>> old;
    try {
        old = judgeAll(contracts, oldBatch, separator);
    } catch (...) {
        // The exception would destroy newBatch while its jobs may still be pending, so the batch
        // is settled before it goes on.
        detail::settleBatches<detail::Shown>({&newBatch});
        throw;
    }
    // Waited for even when old came back empty, so neither batch is left unfinished on the normal
    // way out.
    std::optional<std::vector<ContractCheck>> now = judgeAll(contracts, newBatch, separator);
    if (!old || !now)
        return std::nullopt;
    PatchCheck check{std::move(*old), std::move(*now), {}};
    // Compared from check, since old and now have been moved from.
    check.changes = patchChanges(check.before, check.after);
    return check;
}

} // namespace designer
