// How far each of the world's coefficients can move, the others held, before some contract
// of some design breaks; and how much each coefficient moves the designs at all.
//
// The margin on each side of a coefficient's value is searched on a grid: whole multiples of
// one unit of the value's last significant digit at the resolution (4 significant digits by
// default: 20 is searched in steps of 0,01, -0,15 in steps of 0,0001). The range of a side
// ends at ten times the value away from 0 and at a tenth of it towards 0, never across 0.
// Every design is first replayed at the range's end: one whose requirements show there what
// they show at the value is taken as untouched by the coefficient on that side. From the
// value the search steps out by relative steps that grow geometrically, the same on a log
// scale either way: the value times 1,01, 1,02, 1,04, ... (by default) away from 0 and
// divided by them towards 0, up to the range's end, each step replaying the touched designs.
// The first step at which a contract breaks brackets the boundary with the step before it,
// and the bracket is halved to one unit of the grid, replaying only the designs that broke at
// its far end; the last value that holds is then replayed with every design (and the halving
// goes on below it when one breaks there). Every value told is one that was replayed, as the
// text world.ini would hold. A contract that breaks between two steps and holds again at the
// next is not seen; for an untouched design the two steps are the value and the range's end.
#pragma once

#include "contracts/coefficients.h"
#include "contracts/contracts.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace designer {

struct MarginOptions {
    int digits = 4;         // the resolution: significant digits of the coefficient's value
    Real firstStep = 0.01L; // the first relative step out from the value
    Real growth = 2;        // each further step this many times the one before
    // How many sides of coefficients are searched at once, each round one batch per side:
    // 0 for all of them (the answer is the same; the rounds, and the waits, are fewer).
    std::size_t sidesAtOnce = 0;
    const std::atomic<bool>* cancel = nullptr; // read between the batches
};

struct ContractPlace {
    std::size_t contract = 0;    // index into the contracts
    std::size_t requirement = 0; // index into the contract's requirements
};

// Where a coefficient's margin ends on one side: the last value that holds and the first
// that breaks, one unit of the grid apart (or the value itself and the first grid value
// beyond it), as world.ini's texts, and the first requirement, in the contracts' order, that
// the breaking value breaks.
struct Boundary {
    QString holds;
    QString breaks;
    ContractPlace broken;
};

struct Margin {
    enum class State {
        Searched,   // below and above tell the boundaries; none: no boundary in the range
        NotANumber, // the world's text of the coefficient is not a number: not searched
        Zero,       // the value is 0, from which no relative step leads: not searched
        Broken,     // a contract is broken at the world as given: not searched
    };
    Coefficient coefficient;
    QString value; // the text under the world
    State state = State::Searched;
    std::optional<Boundary> below;
    std::optional<Boundary> above;
    std::vector<ContractPlace> broken; // State::Broken: every requirement broken at the value
};

struct Margins {
    std::vector<Margin> margins; // one per coefficient, in worldCoefficients()'s order
    std::uint64_t replays = 0;   // designs replayed, each under one world
    bool cancelled = false;      // stopped by the cancel; the margins are not to be used
};

// The margins of every coefficient under the world, each round of the search one batch of
// the pool per world tried (every coefficient's next values at once). The same answer and
// the same count of replays under any number of workers.
Margins findMargins(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                    QChar separator, const MarginOptions& options = {});

// The largest relative change a coefficient causes, one step of 1 % either way (one unit for
// a whole-number coefficient whose 1 % rounds to nothing), in any characteristic that is a
// number under both worlds and not 0 under the world as given.
struct Touch {
    Real relative = 0; // |after - before| / |before|
    std::size_t contract = 0;
    QString field; // the characteristic's name in the driver's dump (characteristicFields)
};

struct Sensitivity {
    Coefficient coefficient;
    QString value;
    std::optional<Touch> largest; // none: no characteristic of any design moves
};

struct Sensitivities {
    std::vector<Sensitivity> coefficients; // in worldCoefficients()'s order
    std::uint64_t replays = 0;
    bool cancelled = false;
};

Sensitivities findSensitivities(WorkerPool& pool, const Contracts& contracts,
                                const IniDocument& world, QChar separator,
                                const std::atomic<bool>* cancel = nullptr);

} // namespace designer
