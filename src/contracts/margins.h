// How far each of the world's coefficients can move, the others held, before a contract that
// holds now breaks; the nearest value of each that mends what is broken now; and how much
// each coefficient moves the designs at all.
//
// Values are searched on a grid: whole multiples of one unit of the value's last significant
// digit at the resolution (4 significant digits by default: 20 is searched in steps of 0,01,
// -0,15 in steps of 0,0001). A side's range ends at ten times the value away from 0 and at a
// tenth of it towards 0, never across 0. Every value told is one that was replayed, as the
// text world.ini would hold.
//
// "Holds now" is judged under the world as given: a requirement broken there is named in
// Margins::brokenNow and left out of the margins (a boundary is where one of the others
// breaks), and the mend of a side is the nearest value at which every requirement of every
// design holds.
//
// Within the reach (±20 % by default for a coefficient that moves no slider, or its whole
// range; ±5 % for one that can) every grid value is accounted for, so the first break and the first
// mend told there are the nearest on the grid. This rests on properties of the rules that
// tests/contracts/sliders_test.cpp enumerates over designs of every body type:
// - Only the coefficients of a body type's section move a slider (movesSliders); those of
//   section "main" change texts computed from fixed masses.
// - A design whose replay never reads a body type's row of the table (the designer's
//   bodyTypesRead) shows the same under every value of that type's coefficients: it is left
//   out of their search.
// - For a design that ends with the coefficient's body type selected (every design, for a
//   coefficient of "main"), the slider state that the replay leaves (every slider's
//   position and the hull's range, detail::sliderState) takes each of its values over one
//   unbroken run of the coefficient's values, and within such a run every field a
//   requirement reads moves one way only (a field that shows no number does so over one end
//   of the run). So between two values replayed with the same slider state, a requirement
//   whose field is a number at both and whose verdict is the same at both (for "=", whose
//   wanted value does not lie between them) keeps that verdict, and the search halves only
//   the stretches where a design's slider state or such a verdict differs at the ends: it
//   replays there the designs that differ, and never halves past the nearest break or mend
//   found.
// - A design that reads the row but ends with another type selected (start-up's type is
//   read by every design) does not keep to that: its slider state can come back after
//   others in between, and it is replayed at every grid value of the reach. When its first
//   line selects that other type and no line after it selects one, it depends on the
//   coefficient only through the state that start-up and that line leave, which is
//   computed at every grid value; the design is replayed once for each different state.
// Beyond the reach the search steps out by relative steps that double (the value times 1,32,
// 1,64, ... away from 0 and divided by them towards 0, up to the range's end) and halves the
// bracket between the last step that held and the first that broke, replaying only the designs
// that broke; a break between two steps that holds again at the next can be missed there, and
// a mend likewise. The last value told as holding is replayed with every design.
#pragma once

#include "contracts/contracts.h"
#include "settings/coefficients.h"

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
    // The relative distance from the value within which every grid value is accounted for;
    // the steps beyond start with the first one that leaves it. wholeRange (10 or more) for
    // all of the range, where halving finds the margin and the mend of a coefficient that
    // moves no slider exactly (the driver's choice).
    static constexpr Real wholeRange = 10;
    Real reach = 0.2L;
    // The same for the coefficients that can move a slider (movesSliders), whose every change
    // of a design's slider state within it is halved down to the grid: as far as the time
    // allows (the margins and the mends of 200 designs within 2 s on two cores).
    Real sliderReach = 0.05L;
    // Also the mends of every coefficient, when a requirement is broken under the world.
    bool mends = false;
    // How many sides of coefficients are searched at once, each round one replay of every
    // side's next values: 0 for all of them (the answer is the same; the rounds are fewer).
    std::size_t sidesAtOnce = 0;
    const std::atomic<bool>* cancel = nullptr; // read between the rounds and in them
};

struct ContractPlace {
    std::size_t contract = 0;    // index into the contracts
    std::size_t requirement = 0; // index into the contract's requirements
};

// Where a coefficient's margin ends on one side: the last value that holds and the first
// that breaks, one unit of the grid apart (or the value itself and the first grid value
// beyond it), as world.ini's texts, and the first requirement that holds now, in the
// contracts' order, that the breaking value breaks.
struct Boundary {
    QString holds;
    QString breaks;
    ContractPlace broken;
};

// The nearest value on one side at which every requirement of every design holds, as
// world.ini's text, and its change from the value relative to the value (0,065: +6,5 %).
struct Mend {
    QString value;
    Real change = 0;
};

struct Margin {
    enum class State {
        Searched,   // below and above tell the boundaries; none: no boundary in the range
        NotANumber, // the world's text of the coefficient is not a number: not searched
        Zero,       // the value is 0, from which no relative step leads: not searched
        OutOfRange, // the value, its tenth, ten times it or its grid's unit is beyond the
                    // range of the reals (of the doubles, for a body type's real coefficient,
                    // which start-up keeps as one): not searched
    };
    Coefficient coefficient;
    QString value; // the text under the world
    State state = State::Searched;
    std::optional<Boundary> below;
    std::optional<Boundary> above;
    // How far each side is proven, relative to the value: every grid value nearer than this
    // holds (the reach, or the breaking value's distance when the boundary lies within it).
    Real provenBelow = 0;
    Real provenAbove = 0;
    // The reach of each side: the relative distance within which every grid value was
    // accounted for, less than the options' where the range ends first.
    Real reachBelow = 0;
    Real reachAbove = 0;
    // With MarginOptions::mends and something broken: the mend on each side, none where no
    // value of the range mends everything.
    std::optional<Mend> mendBelow;
    std::optional<Mend> mendAbove;
    // False where the cancel ended the search before both sides were done: nothing above is
    // to be used then.
    bool complete = true;
};

struct Margins {
    std::vector<Margin> margins; // one per coefficient, in worldCoefficients()'s order
    // The requirements broken under the world as given, in the contracts' order: left out of
    // every margin, and what a mend mends.
    std::vector<ContractPlace> brokenNow;
    std::uint64_t replays = 0; // designs replayed, each under one world
    // Stopped by the cancel: the margins that are complete are as without it (with
    // MarginOptions::sidesAtOnce, the coefficients before the first that is not); none when
    // it came before what holds now was known.
    bool cancelled = false;
};

// The margins (and with options.mends the mends) of every coefficient under the world, each
// round of the search one batch of the pool for every value tried. The same answer and the
// same count of replays under any number of workers.
Margins findMargins(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                    QChar separator, const MarginOptions& options = {});

// Whether a coefficient can move a slider of a design (its position or range, or the payload
// capacity that bounds the module sliders): the hull's coefficients of a body type, as
// tests/contracts/sliders_test.cpp shows of every coefficient.
bool movesSliders(const Coefficient& coefficient);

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

namespace detail {

// A design's slider state after its replay: every slider's position, in the order of the
// designer's sliders, and the hull's range (its lightest mass sets the speed cap). The other
// ranges and the payload capacity follow from those and the coefficients, and no field reads
// them but through a position.
std::vector<int> sliderState(const TFormDesigner& form);

// The grid of a coefficient's value at the resolution: the exponent of one unit and the value
// in those units; none when the value, a tenth or ten times it, or the unit is beyond the range
// of the reals.
struct Grid {
    int exponent = 0;
    Real units = 0;
};
std::optional<Grid> gridOf(Real value, int digits, bool integer);

} // namespace detail

} // namespace designer
