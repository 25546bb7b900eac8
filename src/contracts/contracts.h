// Balance contracts: what each design of a roster must stay (its requirements in the goal
// language, "bodyMaxVelocity >= 20"), checked under a world by replaying the designs on the
// workers, and what a balance patch does to them.
#pragma once

#include "numbers/message.h"
#include "roster/roster.h"
#include "script/requirement.h"
#include "settings/inifile.h"
#include "workers/workerpool.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

// A design (its name and its text, as the roster holds it) with its requirements.
struct Contract {
    QString name;
    RosterDesign design;
    std::vector<Requirement> requirements;
};

// A contract whose design text is checked once (checkDesign).
Contract makeContract(QString name, QString text, std::vector<Requirement> requirements);

using Contracts = std::shared_ptr<const std::vector<Contract>>;

// How a requirement stands under a world.
enum class Verdict {
    Held,
    Broken,     // the shown value is a number that does not meet it
    NotANumber, // the field shows no number ("-", an error's text)
    NoField,    // the designer has no field of the requirement's name
    Unreadable, // the design can't be understood, nothing ran
};

struct RequirementCheck {
    Verdict verdict = Verdict::Held;
    QString shown; // the field's text as the window shows it; empty when nothing ran

    bool held() const { return verdict == Verdict::Held; }
};

// A requirement's verdict on a field's text read with the window's decimal separator.
Verdict judge(const Requirement& requirement, const QString& shown, QChar separator);

struct ContractCheck {
    std::vector<RequirementCheck> requirements; // in the contract's order
    std::vector<Message>
        problems; // what the replay did otherwise than the lines ask (replayDesign)

    bool held() const;
    std::size_t broken() const;
};

// Every contract's design replayed on the workers from start-up under the world; one check
// per contract, in their order. Null when cancel was set before the replays ended.
std::optional<std::vector<ContractCheck>> checkContracts(WorkerPool& pool,
                                                         const Contracts& contracts,
                                                         const IniDocument& world, QChar separator,
                                                         const std::atomic<bool>* cancel = nullptr);

// A requirement that a balance patch turns: held under the old world and broken under the
// new one ("broken by the patch"), or back ("mended by the patch").
struct ContractChange {
    std::size_t contract = 0;
    std::size_t requirement = 0;
    bool broken = false; // broken by the patch; false: mended by it
    RequirementCheck before;
    RequirementCheck after;
};

// The requirements whose verdict turns between the checks of the same contracts, in the
// contracts' order and each contract's requirements' order.
std::vector<ContractChange> patchChanges(const std::vector<ContractCheck>& before,
                                         const std::vector<ContractCheck>& after);

struct PatchCheck {
    std::vector<ContractCheck> before;
    std::vector<ContractCheck> after;
    std::vector<ContractChange> changes;
};

// The contracts under both worlds (both batches in flight at once) and what turns.
std::optional<PatchCheck> checkPatch(WorkerPool& pool, const Contracts& contracts,
                                     const IniDocument& before, const IniDocument& after,
                                     QChar separator, const std::atomic<bool>* cancel = nullptr);

namespace detail {

// What a requirement reads of one design replayed under one world: each requirement's
// field text, and what the replay did otherwise than asked when wanted.
struct Shown {
    std::vector<QString> texts; // empty for an unreadable design
    std::vector<bool> present;  // whether the designer has the field
    std::vector<Message> problems;
};

// The designs (indices into contracts) replayed under the world, one batch of the pool
// submitted at once; the batch's results are in the order of designs.
Batch<Shown> submitShown(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                         QChar separator, std::shared_ptr<const std::vector<std::size_t>> designs,
                         const std::atomic<bool>* cancel);

ContractCheck judgeShown(const Contract& contract, const Shown& shown, QChar separator);

// Drops the batches and waits for their end, whatever it is: the requester's cancel flag is
// read by a batch until it ends, so nothing returns while one is in flight.
template <class Result> void settleBatches(const std::vector<Batch<Result>*>& batches) {
    for (Batch<Result>* batch : batches)
        batch->cancel();
    for (Batch<Result>* batch : batches) {
        try {
            batch->wait();
        } catch (...) {
            // Its failure is not the one being told.
        }
    }
}

} // namespace detail

} // namespace designer
