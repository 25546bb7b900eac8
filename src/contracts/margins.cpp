#include "contracts/margins.h"

#include "numbers/errors.h"
#include "numbers/numbers.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "script/scriptdriver.h"
#include "settings/bodytypes.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>

#include <QRegularExpression>

namespace designer {

namespace detail {

std::vector<int> sliderState(const TFormDesigner& form) {
    std::vector<int> state;
    state.reserve(form.sliders().size() + 2);
    for (const Slider* slider : form.sliders())
        state.push_back(slider->position());
    state.push_back(form.tbBodyMass.min());
    state.push_back(form.tbBodyMass.max());
    return state;
}

namespace {

// x times 10^k as near as the reals hold it: a power of ten is exact up to 10^27, and a
// negative one is applied as the correctly rounded quotient by 10^-k (pow(10.0L, -2) lies
// above the 0,01 a text reads, which would make 0,01 one digit finer).
Real shifted(Real x, int k) {
    if (k >= 0)
        return x * std::pow(10.0L, k);
    return x / std::pow(10.0L, -k);
}

} // namespace

std::optional<Grid> gridOf(Real value, int digits, bool integer) {
    const Real magnitude = std::fabs(value);
    if (!std::isfinite(magnitude) || magnitude == 0)
        return std::nullopt;
    // The range's ends, ten times the value and a tenth of it, must be reals of full
    // precision.
    if (!std::isfinite(magnitude * 10) || magnitude / 10 < LDBL_MIN)
        return std::nullopt;
    if (integer && magnitude * 10 > static_cast<Real>(INT32_MAX))
        return std::nullopt;
    // The exponent of the first digit, compared with the powers of ten as a text reads them
    // (0,001 reads below the decimal thousandth, and times 1000 it rounds below 1).
    int first = static_cast<int>(std::floor(std::log10(magnitude)));
    while (magnitude >= shifted(1, first + 1))
        ++first;
    while (magnitude < shifted(1, first))
        --first;
    int exponent = first - (std::max(digits, 1) - 1);
    if (integer)
        exponent = std::max(exponent, 0);
    Real units = shifted(value, -exponent);
    if (!std::isfinite(units) || std::fabs(units) * 10 > 1e18L)
        return std::nullopt;
    // A value on the grid is a whole number of its units, whatever the scaling rounded.
    if (std::fabs(units - std::round(units)) < 1e-9L)
        units = std::round(units);
    return Grid{exponent, units};
}

} // namespace detail

bool movesSliders(const Coefficient& coefficient) {
    return coefficient.section != QLatin1StringView(mainSection);
}

namespace {

IniDocument withValue(const IniDocument& world, const Coefficient& coefficient,
                      const QString& text) {
    IniDocument changed = world;
    changed.setValue(coefficient.section, coefficient.key, text);
    return changed;
}

// The value of a coefficient's text, as start-up reads it.
std::optional<Real> coefficientValue(const Coefficient& coefficient, const QString& text,
                                     QChar separator) {
    try {
        if (coefficient.integer)
            return static_cast<Real>(readInt(text));
        return readReal(text, separator);
    } catch (const DesignerError&) {
        return std::nullopt;
    }
}

// Whether start-up stores every value of the coefficient's range as it reads it: a body
// type's real coefficient is kept as a double, and a start-up that meets one beyond the
// doubles' range stops there, which would be no boundary of a requirement.
bool storable(const Coefficient& coefficient, Real value) {
    if (coefficient.integer || coefficient.section == QLatin1StringView(mainSection))
        return true;
    const Real magnitude = std::fabs(value);
    return magnitude * 10 <= DBL_MAX && magnitude / 10 >= DBL_MIN;
}

// What the search reads of one design replayed under one world.
struct Replayed {
    std::vector<QString> texts;               // each requirement's field text
    std::vector<std::optional<Real>> numbers; // none: no number, no field, an unreadable design
    std::vector<bool> held;                   // each requirement's verdict
    std::vector<int> sliders;                 // detail::sliderState
    std::uint32_t bodyTypes = 0;              // the rows of the body-type table read
    int bodyType = -1;                        // the body type at the end
    // For a prefix (Round::prefix): the designer's state after it, its body-type table
    // left out.
    std::shared_ptr<const TFormDesigner::Snapshot> state;
};
using ReplayedPtr = std::shared_ptr<const Replayed>;

// The design replayed on the scratch designer as it stands: its whole text, or with a
// prefix its lines after the first, the designer standing where that first line left it
// and having read those rows of the body-type table.
struct Prefixed {
    const QString* tail = nullptr;
    std::uint32_t bodyTypes = 0;
};

Replayed replayed(ScratchDesigner& scratch, const Contract& contract, QChar separator,
                  const Prefixed& prefix = {}) {
    Replayed r;
    const std::size_t count = contract.requirements.size();
    r.texts.resize(count);
    r.numbers.resize(count);
    r.held.assign(count, false);
    if (contract.design.unreadable)
        return r;
    scratch.form().bodyTypesRead = prefix.tail ? prefix.bodyTypes : 1u << scratch.form().BodyType();
    replayDesign(scratch, prefix.tail ? *prefix.tail : contract.design.text);
    const TFormDesigner& form = scratch.form();
    r.bodyTypes = form.bodyTypesRead;
    r.bodyType = form.BodyType();
    for (std::size_t i = 0; i < count; ++i) {
        const Requirement& requirement = contract.requirements[i];
        const TextField* field = form.findTextField(requirement.field);
        if (!field)
            continue;
        r.texts[i] = field->text();
        r.numbers[i] = realOrNothing(r.texts[i], separator);
        r.held[i] = r.numbers[i] && requirement.met(*r.numbers[i]);
    }
    r.sliders = detail::sliderState(form);
    return r;
}

// The designs' first lines that select a body type, when nothing after them selects one:
// the type (-1: none) and the lines after it. The state such a line leaves under a world is
// the same for every design that starts with it, so a round computes it once.
struct Prefixes {
    std::vector<int> types;
    std::vector<QString> tails;
};

// The replays of one round: each world started once on the pool, then the state of each body
// type's first line under it, then every design asked under its world, all in one batch.
class Round {
public:
    std::size_t world(const IniDocument& document, std::size_t key, long long position) {
        const auto [it, added] = worlds_.try_emplace({key, position}, documents_.size());
        if (added)
            documents_.push_back(document);
        return it->second;
    }
    // The index of the result of the design under the world.
    std::size_t ask(std::size_t world, std::size_t design) {
        const auto [it, added] = asks_.try_emplace({world, design}, pairs_.size());
        if (added)
            pairs_.emplace_back(world, design);
        return it->second;
    }
    // The index of the state that start-up under the world and the line "select TYPE" leave.
    std::size_t prefix(std::size_t world, int type) {
        return ask(world, SIZE_MAX - static_cast<std::size_t>(type));
    }
    bool empty() const { return pairs_.empty(); }
    std::size_t size() const { return pairs_.size(); }

    // Null when cancelled.
    std::optional<std::vector<ReplayedPtr>> run(WorkerPool& pool, const Contracts& contracts,
                                                const std::shared_ptr<const DesignerState>& base,
                                                const std::shared_ptr<const Prefixes>& prefixes,
                                                QChar separator,
                                                const std::atomic<bool>* cancel) const {
        using State = std::shared_ptr<const DesignerState>;
        auto documents = std::make_shared<const std::vector<IniDocument>>(documents_);
        // A start-up takes the separator of the state restored before it; every later task
        // restores a state itself.
        Batch<State> starts = pool.submit<State>(
            base, documents->size(),
            [documents](ScratchDesigner& scratch, std::size_t i) {
                return std::make_shared<const DesignerState>(
                    stateOf(scratch.start((*documents)[i])));
            },
            {}, nullptr, cancel);
        const Batch<State>::Results states = starts.wait();
        if (!states)
            return std::nullopt;
        // The first lines' states: asked, or needed by a design that starts with one.
        const auto typeOf = [&](std::size_t design) {
            return design >= contracts->size() ? static_cast<int>(SIZE_MAX - design)
                                               : prefixes->types[design];
        };
        std::map<std::pair<std::size_t, int>, std::size_t> prefixIndex;
        auto prefixPairs = std::make_shared<std::vector<std::pair<std::size_t, int>>>();
        for (const auto& [world, design] : pairs_)
            if (const int type = typeOf(design); type >= 0)
                if (prefixIndex.try_emplace({world, type}, prefixPairs->size()).second)
                    prefixPairs->emplace_back(world, type);
        using Start = std::shared_ptr<const std::pair<DesignerState, std::uint32_t>>;
        Batch<Start> firsts = pool.submit<Start>(
            nullptr, prefixPairs->size(),
            [states, prefixPairs](ScratchDesigner& scratch, std::size_t i) {
                const auto& [world, type] = (*prefixPairs)[i];
                TFormDesigner& form = scratch.restore(*(*states)[world]);
                form.bodyTypesRead = 1u << form.BodyType();
                replayDesign(scratch, QStringLiteral("select %1").arg(type));
                return std::make_shared<const std::pair<DesignerState, std::uint32_t>>(
                    stateOf(form), form.bodyTypesRead);
            },
            {}, nullptr, cancel);
        const Batch<Start>::Results firstStates = firsts.wait();
        if (!firstStates)
            return std::nullopt;
        auto pairs = std::make_shared<
            std::vector<std::tuple<std::size_t, std::size_t, std::optional<std::size_t>>>>();
        for (const auto& [world, design] : pairs_) {
            const int type = typeOf(design);
            pairs->emplace_back(world, design,
                                type >= 0 ? std::optional(prefixIndex.at({world, type}))
                                          : std::nullopt);
        }
        Batch<ReplayedPtr> batch = pool.submit<ReplayedPtr>(
            nullptr, pairs->size(),
            [states, firstStates, pairs, contracts, prefixes, separator](ScratchDesigner& scratch,
                                                                         std::size_t i) {
                const auto& [world, design, first] = (*pairs)[i];
                if (design >= contracts->size()) {
                    auto state = std::make_shared<TFormDesigner::Snapshot>(
                        (*firstStates)[*first]->first.snapshot);
                    state->bodyTable = {};
                    Replayed r;
                    r.state = std::move(state);
                    return std::make_shared<const Replayed>(std::move(r));
                }
                if (first) {
                    const auto& [start, read] = *(*firstStates)[*first];
                    scratch.restore(start);
                    return std::make_shared<const Replayed>(
                        replayed(scratch, (*contracts)[design], separator,
                                 {&prefixes->tails[design], read}));
                }
                scratch.restore(*(*states)[world]);
                return std::make_shared<const Replayed>(
                    replayed(scratch, (*contracts)[design], separator));
            },
            {}, nullptr, cancel);
        const Batch<ReplayedPtr>::Results results = batch.wait();
        if (!results)
            return std::nullopt;
        return std::vector<ReplayedPtr>(results->begin(), results->end());
    }

private:
    std::vector<IniDocument> documents_;
    std::map<std::pair<std::size_t, long long>, std::size_t> worlds_;
    std::vector<std::pair<std::size_t, std::size_t>> pairs_;
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> asks_;
};

// Which requirements count: those that hold now (for a margin), or all (for a mend).
using Mask = std::vector<std::vector<bool>>;

// Whether a requirement's verdict can differ somewhere between two values replayed with the
// same slider state, where every field moves one way only: when it is a number at one end
// only, when its verdicts differ, or for "=" broken at both ends when its value lies between.
bool mayTurn(const Requirement& requirement, const Replayed& a, const Replayed& b, std::size_t r) {
    const std::optional<Real>& x = a.numbers[r];
    const std::optional<Real>& y = b.numbers[r];
    if (!x && !y)
        return false;
    if (!x || !y)
        return true;
    if (a.held[r] != b.held[r])
        return true;
    if (requirement.op == Requirement::Op::Equal && !a.held[r])
        return requirement.value > std::min(*x, *y) && requirement.value < std::max(*x, *y);
    return false;
}

// Whether a design's verdicts can differ between the two values: its slider state differs,
// or a requirement that counts may turn.
bool unsettled(const Contract& contract, const std::vector<bool>& counts, const Replayed& a,
               const Replayed& b) {
    if (a.sliders != b.sliders)
        return true;
    for (std::size_t r = 0; r < contract.requirements.size(); ++r)
        if (counts[r] && mayTurn(contract.requirements[r], a, b, r))
            return true;
    return false;
}

// The first requirement that counts and does not hold; none: every one holds.
std::optional<std::size_t> firstBroken(const std::vector<bool>& counts, const Replayed& r) {
    for (std::size_t i = 0; i < r.held.size(); ++i)
        if (counts[i] && !r.held[i])
            return i;
    return std::nullopt;
}

// A stretch [a, b] of the reach (indices: 0 the value, 1 the first grid value beyond it)
// whose designs were replayed at both ends and may turn inside.
struct Stretch {
    long long a = 0;
    long long b = 0;
    std::vector<std::size_t> designs;
};

enum class Stage { Reach, Trees, Confirm, Far, Stepping, Halving, Confirming, Done };

// The search on one side of one coefficient. Positions are mantissas on the grid of
// 10^exponent; the value itself may lie between two of them.
struct Side {
    std::size_t coefficient = 0;
    int direction = 1; // +1: above the value, -1: below
    bool away = true;  // away from 0
    int exponent = 0;
    Real units = 0; // the value in units of the grid
    long long limit = 0;
    long long first = 0; // the first grid position beyond the value
    long long n = 0;     // grid positions within the reach
    Real reach = 0;      // relative distance from the value to the last of them
    QString valueText;
    // The designs whose replay can depend on the coefficient, each replayed where the side
    // needs it; every other design shows everywhere what it shows at the value.
    std::vector<std::size_t> designs;
    // Among them, those that read the coefficient's row but end with another body type
    // selected: their slider state can come back after others in between, so within the
    // reach every grid value is replayed with them.
    std::vector<std::size_t> scanned;
    // Among those, the designs whose first line selects another body type and no line after
    // it selects one, by that type: such a design depends on the coefficient only through
    // the state that start-up and that line leave, so it is replayed once for each
    // different state over the reach and known at every index (1: the states are asked,
    // 2: the designs, 0: done).
    std::map<int, std::vector<std::size_t>> samples;
    int sampling = 0;
    std::map<int, std::map<long long, std::shared_ptr<const TFormDesigner::Snapshot>>> prefixes;
    std::map<int, std::vector<long long>> representatives;
    std::map<int, std::map<long long, long long>> representativeOf;

    // Within the reach: the replays known at each index (0: the value, the baseline).
    std::map<long long, std::map<std::size_t, ReplayedPtr>> known;

    // The margin.
    Stage stage = Stage::Reach;
    std::vector<Stretch> stretches;
    long long best = 0; // the index of the nearest break found; n + 1: none
    std::optional<Boundary> boundary;
    Real proven = 0;
    // Beyond the reach, as positions.
    std::vector<std::size_t> touched; // designs that show elsewhere what they show at the value
    bool farProbed = false;           // the range's end replayed with every design
    Real stepSize = 0;
    std::optional<long long> confirmed; // the last step that held; none: the value itself
    QString confirmedText;
    std::optional<long long> low;
    QString lowText;
    bool lowConfirmed = true;
    long long high = 0;
    QString highText;
    ContractPlace culprit;
    std::vector<std::size_t> suspects;
    long long asked = 0;
    std::vector<std::size_t> askedDesigns;

    // The mend.
    Stage mendStage = Stage::Done;
    std::vector<Stretch> mendStretches;
    long long mendBest = 0;
    std::optional<Mend> mend;
    Real mendStep = 0;
    std::optional<long long> mendLow; // the last step at which something breaks
    long long mendHigh = 0;
    long long mendAsked = 0;

    long long at(long long t) const { return first + (t - 1) * direction; }
    // The bracket's holding end at the last value proven to hold: the reach's end, or the
    // last step out that held.
    void lowAtConfirmed() {
        low = confirmed;
        lowText = confirmedText;
        lowConfirmed = true;
    }
    bool beyond(long long a, long long b) const { return direction > 0 ? a > b : a < b; }
    // The first grid position beyond a holding end.
    long long after(const std::optional<long long>& from) const {
        return from ? *from + direction : first;
    }
    // The step of the given relative size from the value, on a log scale either way, no
    // nearer than the position given and no farther than the range's end.
    long long step(Real size, long long nearest) const {
        const Real factor = 1 + size;
        long long next = std::llround(away ? units * factor : units / factor);
        if (beyond(nearest, next))
            next = nearest;
        if (beyond(next, limit))
            next = limit;
        return next;
    }
};

// The body type whose section holds the coefficient; -1 for the section "main".
int bodyTypeOf(const Coefficient& coefficient) {
    for (int t = 0; t < bodyTypeCount; ++t)
        if (coefficient.section == QLatin1StringView(bodyTypes[t].section))
            return t;
    return -1;
}

// The body type that a design's first line selects, when no line after it selects one, and
// then the lines after it in tail; -1 otherwise. Only lines that change nothing
// (requirements, dumps, comments) may come before it.
int firstLineType(const QString& text, QString& tail) {
    int type = -1;
    bool first = true;
    QStringList after;
    for (const QString& line : scriptLines(text)) {
        if (!first)
            after << line;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') ||
            trimmed.startsWith(QStringLiteral("require ")) || trimmed == QStringLiteral("dump"))
            continue;
        const bool select = trimmed.startsWith(QStringLiteral("select"));
        if (!first) {
            if (select)
                type = -1;
            continue;
        }
        first = false;
        static const QRegularExpression exact(QStringLiteral("^select ([0-9])$"));
        const QRegularExpressionMatch match = exact.match(line);
        if (match.hasMatch() && match.captured(1).toInt() < bodyTypeCount)
            type = match.captured(1).toInt();
        else
            break;
    }
    if (type >= 0)
        tail = after.join(u'\n');
    return type;
}

// The first lines of the designs given (indices into the contracts), for Round::run.
std::shared_ptr<const Prefixes> firstLinesOf(const Contracts& contracts,
                                             const std::vector<std::size_t>& designs) {
    auto firstLines = std::make_shared<Prefixes>();
    firstLines->types.assign(contracts->size(), -1);
    firstLines->tails.resize(contracts->size());
    for (const std::size_t d : designs) {
        const RosterDesign& design = (*contracts)[d].design;
        if (!design.unreadable)
            firstLines->types[d] = firstLineType(design.text, firstLines->tails[d]);
    }
    return firstLines;
}

// The stretches that start before the nearest break (or mend) found: no other can hold a
// nearer one.
void dropFrom(std::vector<Stretch>& stretches, long long best) {
    std::vector<Stretch> keep;
    for (Stretch& stretch : stretches)
        if (stretch.a + 1 < best)
            keep.push_back(std::move(stretch));
    stretches = std::move(keep);
}

// The side's grid: its positions, the range's end and the reach, and the search's bounds
// set to "nothing found".
Side sideOnGrid(std::size_t coefficient, int direction, Real value, const detail::Grid& grid,
                Real reach) {
    Side side;
    side.coefficient = coefficient;
    side.direction = direction;
    side.exponent = grid.exponent;
    side.units = grid.units;
    side.away = (value > 0) == (direction > 0);
    const Real units = grid.units;
    const Real end =
        side.away ? std::trunc(units * 10) : std::copysign(std::ceil(std::fabs(units) / 10), units);
    side.limit = static_cast<long long>(end);
    side.first =
        static_cast<long long>(direction > 0 ? std::floor(units) + 1 : std::ceil(units) - 1);
    const Real spread = std::fabs(units) * reach;
    long long reachEnd = static_cast<long long>(direction > 0 ? std::floor(units + spread)
                                                              : std::ceil(units - spread));
    if (side.beyond(reachEnd, side.limit))
        reachEnd = side.limit;
    side.n = side.beyond(side.first, reachEnd) ? 0 : (reachEnd - side.first) * direction + 1;
    side.best = side.n + 1;
    side.mendBest = side.n + 1;
    side.reach =
        std::min(reach, std::fabs(static_cast<Real>(side.limit) - units) / std::fabs(units));
    side.proven = side.reach;
    return side;
}

enum class Kind {
    Reach,
    Mid,
    Confirm,
    Far,
    Step,
    Halve,
    FarConfirm,
    MendMid,
    MendStep,
    MendHalve,
    Prefix, // the state after start-up and a body-type line, at an index within the reach
    Sample, // a design replayed for every index whose prefix state is the same
};

// Whether the want's t is an index within the reach (else a position beyond it).
bool isWithin(Kind kind) {
    return kind == Kind::Reach || kind == Kind::Mid || kind == Kind::Confirm ||
           kind == Kind::MendMid || kind == Kind::Sample;
}

// What a side asked of a round: the designs replayed at one value, each result's index in
// the round (SIZE_MAX: already known there), and for a halving the stretch halved (for a
// prefix, the body type its line selects).
struct Want {
    Side* side;
    Kind kind;
    long long t; // an index within the reach, or a position beyond it
    std::vector<std::size_t> designs;
    std::vector<std::size_t> asks;
    std::size_t stretch = 0;
};

// One round of the search: the replays it runs and what each side asked of them.
struct Asks {
    Round round;
    std::vector<Want> wants;
};

// The halves' stretches a round gives, gathered apart, since a want names its stretch by
// index.
struct NextStretches {
    std::map<Side*, std::vector<Stretch>> margin;
    std::map<Side*, std::vector<Stretch>> mend;
};

// The search of every coefficient's margins (and mends) under one world: the replays of the
// world as given, then rounds in which every side that is not done asks for its next values
// and takes what they show.
class MarginSearch {
public:
    MarginSearch(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                 QChar separator, const MarginOptions& options);

    // False when cancelled before what holds now is known.
    bool replayStartingState();
    void judgeStartingState();
    void setUpSides();
    void searchRounds();
    void assemble();
    Margins takeResult() { return std::move(result_); }

private:
    bool cancelled() const {
        return options_.cancel && options_.cancel->load(std::memory_order_relaxed);
    }

    // The verdicts.
    std::optional<std::size_t> breaksAt(std::size_t d, const Replayed& r) const {
        return firstBroken(holdsNow_[d], r);
    }
    bool allHold(std::size_t d, const Replayed& r) const { return !firstBroken(every_[d], r); }
    bool allHoldAmong(const std::vector<std::size_t>& designs,
                      const std::vector<ReplayedPtr>& got) const;
    bool brokenOutside(const std::vector<std::size_t>& among,
                       const std::vector<std::size_t>& moved) const;
    std::optional<ContractPlace> brokenAmong(const std::vector<std::size_t>& designs,
                                             const std::vector<ReplayedPtr>& replays,
                                             std::vector<std::size_t>* broken) const;

    // The sides.
    std::vector<std::size_t> dependents(const Coefficient& coefficient) const;
    std::vector<std::size_t> scannedOf(const Coefficient& coefficient,
                                       const std::vector<std::size_t>& designs) const;
    void setUpCoefficient(std::size_t c);
    void startStages(Side& side, bool mends, Real reach) const;
    QString textAt(const Side& side, long long position) const {
        return gridText(coefficients_[side.coefficient], position, side.exponent, separator_);
    }
    const Replayed& replayAt(const Side& side, long long t, std::size_t d) const {
        if (t == 0)
            return *baseline_[d];
        return *side.known.at(t).at(d);
    }

    // The stretches within the reach.
    std::vector<std::size_t> unsettledOf(const Side& side, const Mask& mask, long long a,
                                         long long b,
                                         const std::vector<std::size_t>& designs) const;
    void splitStretch(const Side& side, const Stretch& stretch, long long m, bool mend,
                      std::vector<Stretch>& into) const;

    // Beyond the reach.
    void touchedOf(Side& side, const std::map<std::size_t, ReplayedPtr>& far) const;
    void farStart(Side& side) const;
    void finishFar(Side& side) const;
    void breaksThere(Side& side, long long position, const ContractPlace& place,
                     std::vector<std::size_t> broken) const;
    void settle(Side& side) const;
    void mendFound(Side& side, const QString& text) const;

    // A round's asks.
    void ask(Asks& asks, Side& side, Kind kind, long long t, std::vector<std::size_t> designs,
             std::size_t stretch = 0) const;
    void askSides(Asks& asks);
    void askSide(Asks& asks, Side& side);
    void askSamples(Asks& asks, Side& side) const;
    void askMidpoints(Asks& asks, Side& side, Kind kind,
                      const std::vector<Stretch>& stretches) const;
    void askStretches(Asks& asks, Side& side) const;
    void askConfirm(Asks& asks, Side& side) const;
    void askMendStretches(Asks& asks, Side& side) const;
    bool leaveReach(Asks& asks, Side& side) const;
    void askBeyond(Asks& asks, Side& side) const;
    void askMendBeyond(Asks& asks, Side& side) const;

    // A round's replays and what the sides take of them.
    std::optional<std::vector<ReplayedPtr>> replayRound(const Asks& asks);
    void takeRound(const Asks& asks, const std::vector<ReplayedPtr>& replays);
    void keepWithin(const std::vector<Want>& wants, const std::vector<ReplayedPtr>& replays);
    void take(const Want& want, const std::vector<ReplayedPtr>& got, NextStretches& next) const;
    void takeReach(Side& side, const std::vector<ReplayedPtr>& got, NextStretches& next) const;
    void takeMidpoint(const Want& want, const std::vector<ReplayedPtr>& got,
                      NextStretches& next) const;
    void takeConfirm(Side& side, long long t, const std::vector<ReplayedPtr>& got) const;
    void takeStep(const Want& want, const std::vector<ReplayedPtr>& got) const;
    void takeHalving(const Want& want, const std::vector<ReplayedPtr>& got) const;
    void takeMendStep(const Want& want, const std::vector<ReplayedPtr>& got) const;
    void gatherSamples();
    static void spreadSamples(Side& side);
    static void groupPrefixStates(Side& side);
    void adoptStretches(const std::vector<Want>& wants, NextStretches& next) const;

    WorkerPool& pool_;
    const Contracts& contracts_;
    const IniDocument& world_;
    const QChar separator_;
    const MarginOptions& options_;
    const std::vector<Coefficient>& coefficients_;
    std::vector<std::size_t> all_; // the designs with requirements
    std::shared_ptr<const DesignerState> base_;
    std::shared_ptr<const Prefixes> prefixes_;
    // The world as given: what every design shows, what holds now, and every requirement.
    std::vector<ReplayedPtr> baseline_;
    Mask holdsNow_;
    Mask every_;
    bool mending_ = false;
    std::vector<Side> sides_;
    Margins result_;
};

MarginSearch::MarginSearch(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                           QChar separator, const MarginOptions& options)
    : pool_(pool), contracts_(contracts), world_(world), separator_(separator), options_(options),
      coefficients_(worldCoefficients()) {
    for (std::size_t i = 0; i < contracts->size(); ++i)
        if (!(*contracts)[i].requirements.empty())
            all_.push_back(i);
    base_ = std::make_shared<const DesignerState>(startupState(world, separator));
    prefixes_ = firstLinesOf(contracts, all_);
    baseline_.resize(contracts->size());
    holdsNow_.resize(contracts->size());
    every_.resize(contracts->size());
    for (std::size_t c = 0; c < contracts->size(); ++c)
        every_[c].assign((*contracts)[c].requirements.size(), true);
}

bool MarginSearch::replayStartingState() {
    Round round;
    const std::size_t w = round.world(world_, SIZE_MAX, 0);
    for (const std::size_t d : all_)
        round.ask(w, d);
    if (round.empty())
        return true;
    const auto replays =
        round.run(pool_, contracts_, base_, prefixes_, separator_, options_.cancel);
    if (!replays) {
        result_.cancelled = true;
        return false;
    }
    result_.replays += round.size();
    for (std::size_t i = 0; i < all_.size(); ++i)
        baseline_[all_[i]] = (*replays)[i];
    return true;
}

// What holds now, and what is broken now: named in the result and mended with the options'
// mends.
void MarginSearch::judgeStartingState() {
    for (const std::size_t d : all_) {
        holdsNow_[d] = baseline_[d]->held;
        for (std::size_t r = 0; r < holdsNow_[d].size(); ++r)
            if (!holdsNow_[d][r])
                result_.brokenNow.push_back({d, r});
    }
    mending_ = options_.mends && !result_.brokenNow.empty();
}

bool MarginSearch::allHoldAmong(const std::vector<std::size_t>& designs,
                                const std::vector<ReplayedPtr>& got) const {
    for (std::size_t i = 0; i < designs.size(); ++i)
        if (!allHold(designs[i], *got[i]))
            return false;
    return true;
}

// Whether a design among the first (sorted) and not among the moved (sorted) is broken now:
// it stays broken, and nothing mends it.
bool MarginSearch::brokenOutside(const std::vector<std::size_t>& among,
                                 const std::vector<std::size_t>& moved) const {
    return std::any_of(among.begin(), among.end(), [&](std::size_t d) {
        return !std::binary_search(moved.begin(), moved.end(), d) && !allHold(d, *baseline_[d]);
    });
}

// The first requirement broken among the designs replayed, in the contracts' order, and
// with broken every design that breaks one.
std::optional<ContractPlace> MarginSearch::brokenAmong(const std::vector<std::size_t>& designs,
                                                       const std::vector<ReplayedPtr>& replays,
                                                       std::vector<std::size_t>* broken) const {
    std::optional<ContractPlace> place;
    for (std::size_t i = 0; i < designs.size(); ++i)
        if (const std::optional<std::size_t> r = breaksAt(designs[i], *replays[i])) {
            if (!place)
                place = ContractPlace{designs[i], *r};
            if (broken)
                broken->push_back(designs[i]);
        }
    return place;
}

// The designs that can depend on a coefficient: for a body type's coefficient, those whose
// replay read that type's row of the table (a replay that never reads it runs the same
// handlers on the same values under every value of the row); every design for the others.
std::vector<std::size_t> MarginSearch::dependents(const Coefficient& coefficient) const {
    const int type = bodyTypeOf(coefficient);
    if (type < 0)
        return all_;
    std::vector<std::size_t> designs;
    for (const std::size_t d : all_)
        if (baseline_[d]->bodyTypes & (1u << type))
            designs.push_back(d);
    return designs;
}

// Among the designs, those that read the coefficient's row but end with another body type.
std::vector<std::size_t> MarginSearch::scannedOf(const Coefficient& coefficient,
                                                 const std::vector<std::size_t>& designs) const {
    std::vector<std::size_t> scanned;
    const int type = bodyTypeOf(coefficient);
    if (type >= 0)
        for (const std::size_t d : designs)
            if (baseline_[d]->bodyType != type)
                scanned.push_back(d);
    return scanned;
}

void MarginSearch::setUpSides() {
    for (std::size_t c = 0; c < coefficients_.size(); ++c)
        setUpCoefficient(c);
}

// The coefficient's margin as far as the world's text tells it, and its two sides to search
// when its value is one on a grid.
void MarginSearch::setUpCoefficient(std::size_t c) {
    const Coefficient& coefficient = coefficients_[c];
    Margin margin;
    margin.coefficient = coefficient;
    margin.value = coefficientText(world_, coefficient, separator_);
    const std::optional<Real> value = coefficientValue(coefficient, margin.value, separator_);
    const std::optional<detail::Grid> grid =
        value ? detail::gridOf(*value, options_.digits, coefficient.integer) : std::nullopt;
    if (!value)
        margin.state = Margin::State::NotANumber;
    else if (*value == 0)
        margin.state = Margin::State::Zero;
    else if (!grid || !storable(coefficient, *value))
        margin.state = Margin::State::OutOfRange;
    else if (!all_.empty()) {
        const std::vector<std::size_t> designs = dependents(coefficient);
        // A design that no value of the coefficient touches and that is broken now stays
        // broken: no mend on either side.
        const bool mends = mending_ && !brokenOutside(all_, designs);
        const Real reach = movesSliders(coefficient) ? options_.sliderReach : options_.reach;
        const int type = bodyTypeOf(coefficient);
        for (const int direction : {-1, 1}) {
            Side side = sideOnGrid(c, direction, *value, *grid, reach);
            side.valueText = margin.value;
            side.designs = designs;
            side.scanned = scannedOf(coefficient, designs);
            for (const std::size_t d : side.scanned)
                if (prefixes_->types[d] >= 0 && prefixes_->types[d] != type)
                    side.samples[prefixes_->types[d]].push_back(d);
            startStages(side, mends, reach);
            sides_.push_back(std::move(side));
        }
    }
    result_.margins.push_back(std::move(margin));
}

// The side's first stages, and the first of its steps beyond the reach.
void MarginSearch::startStages(Side& side, bool mends, Real reach) const {
    side.mendStage = mends ? Stage::Reach : Stage::Done;
    if (side.n == 0) {
        side.stage = Stage::Trees;
        side.mendStage = mends ? Stage::Trees : Stage::Done;
    }
    side.stepSize = options_.firstStep;
    while (side.stepSize <= reach && options_.growth > 1)
        side.stepSize *= options_.growth;
    side.mendStep = side.stepSize;
    if (side.beyond(side.first, side.limit) || side.designs.empty()) {
        side.stage = Stage::Done;
        side.mendStage = Stage::Done;
    } else if (!side.samples.empty() && side.n > 0) {
        side.sampling = 1;
    }
}

// The designs that may turn between the indices a and b, both replayed with them.
std::vector<std::size_t> MarginSearch::unsettledOf(const Side& side, const Mask& mask, long long a,
                                                   long long b,
                                                   const std::vector<std::size_t>& designs) const {
    std::vector<std::size_t> open;
    for (const std::size_t d : designs)
        if (std::binary_search(side.scanned.begin(), side.scanned.end(), d) ||
            unsettled((*contracts_)[d], mask[d], replayAt(side, a, d), replayAt(side, b, d)))
            open.push_back(d);
    return open;
}

// The halves of a stretch of the margin (or the mend) at m, the designs that may turn in each.
void MarginSearch::splitStretch(const Side& side, const Stretch& stretch, long long m, bool mend,
                                std::vector<Stretch>& into) const {
    const Mask& mask = mend ? every_ : holdsNow_;
    for (const auto& [a, b] : {std::pair{stretch.a, m}, std::pair{m, stretch.b}}) {
        const std::vector<std::size_t> open = unsettledOf(side, mask, a, b, stretch.designs);
        if (mend) {
            // A design that stays broken over the half leaves no mend in it.
            bool blocked = false;
            for (const std::size_t d : stretch.designs)
                if (!std::binary_search(open.begin(), open.end(), d) &&
                    !allHold(d, replayAt(side, a, d)))
                    blocked = true;
            if (blocked)
                continue;
        }
        if (!open.empty() && b - a > 1)
            into.push_back({a, b, open});
    }
}

// The designs the steps beyond the reach replay: those that show at the reach's end or at
// the range's end something else than at the value.
void MarginSearch::touchedOf(Side& side, const std::map<std::size_t, ReplayedPtr>& far) const {
    side.touched.clear();
    for (const std::size_t d : side.designs) {
        const Replayed& here = *baseline_[d];
        bool moved = false;
        if (side.n > 0) {
            const Replayed& there = replayAt(side, side.n, d);
            moved = there.texts != here.texts || there.sliders != here.sliders;
        }
        const auto it = far.find(d);
        if (it != far.end())
            moved = moved || it->second->texts != here.texts || it->second->sliders != here.sliders;
        if (moved)
            side.touched.push_back(d);
    }
}

// The steps beyond the reach start from its end, which holds (or from the value).
void MarginSearch::farStart(Side& side) const {
    if (side.n > 0) {
        side.confirmed = side.at(side.n);
        side.confirmedText = textAt(side, side.at(side.n));
    } else {
        side.confirmed.reset();
        side.confirmedText = side.valueText;
    }
}

void MarginSearch::finishFar(Side& side) const {
    side.stage = Stage::Done;
    side.boundary = Boundary{side.lowText, side.highText, side.culprit};
}

// A value beyond the reach that breaks: the bracket's breaking end, the first requirement
// broken there and the designs that break it, the only ones the halving replays.
void MarginSearch::breaksThere(Side& side, long long position, const ContractPlace& place,
                               std::vector<std::size_t> broken) const {
    side.high = position;
    side.highText = textAt(side, position);
    side.culprit = place;
    side.suspects = std::move(broken);
}

// After a step or a halving beyond the reach: halve on while the bracket is wider than one
// unit, else confirm its holding end with every design, or end there.
void MarginSearch::settle(Side& side) const {
    if (side.beyond(side.high, side.after(side.low)))
        side.stage = Stage::Halving;
    else if (side.lowConfirmed)
        finishFar(side);
    else
        side.stage = Stage::Confirming;
}

void MarginSearch::mendFound(Side& side, const QString& text) const {
    const Real mended = readReal(text, separator_);
    const Real value =
        coefficientValue(coefficients_[side.coefficient], side.valueText, separator_).value_or(1);
    side.mend = Mend{text, (mended - value) / std::fabs(value)};
    side.mendStage = Stage::Done;
}

// The rounds, until every side is done or the cancel comes.
void MarginSearch::searchRounds() {
    int idle = 0;
    while (true) {
        if (cancelled()) {
            result_.cancelled = true;
            return;
        }
        Asks asks;
        askSides(asks);
        if (asks.wants.empty()) {
            // A round may only move sides on to their next stage; it ends when all are done.
            const bool pending = std::any_of(sides_.begin(), sides_.end(), [](const Side& side) {
                return side.stage != Stage::Done || side.mendStage != Stage::Done;
            });
            if (!pending || ++idle > 4)
                return;
            continue;
        }
        idle = 0;
        const std::optional<std::vector<ReplayedPtr>> replays = replayRound(asks);
        if (!replays) {
            result_.cancelled = true;
            return;
        }
        takeRound(asks, *replays);
    }
}

// The side wants the designs replayed at t: asked of the round, but for those already
// replayed there.
void MarginSearch::ask(Asks& asks, Side& side, Kind kind, long long t,
                       std::vector<std::size_t> designs, std::size_t stretch) const {
    const bool within = isWithin(kind) || kind == Kind::Prefix;
    const long long position = within ? side.at(t) : t;
    const Coefficient& coefficient = coefficients_[side.coefficient];
    std::optional<std::size_t> w;
    const auto worldThere = [&] {
        if (!w)
            w = asks.round.world(withValue(world_, coefficient, textAt(side, position)),
                                 side.coefficient, position);
        return *w;
    };
    Want want{&side, kind, t, std::move(designs), {}, stretch};
    if (kind == Kind::Prefix)
        want.asks.push_back(asks.round.prefix(worldThere(), static_cast<int>(stretch)));
    // A design already replayed there is not replayed again.
    const auto known = within ? side.known.find(t) : side.known.end();
    for (const std::size_t d : want.designs)
        want.asks.push_back(known != side.known.end() && known->second.count(d)
                                ? SIZE_MAX
                                : asks.round.ask(worldThere(), d));
    asks.wants.push_back(std::move(want));
}

// Every side that is not done, in order (with the options' sidesAtOnce, that many of them).
void MarginSearch::askSides(Asks& asks) {
    std::size_t active = 0;
    for (Side& side : sides_) {
        if (side.stage == Stage::Done && side.mendStage == Stage::Done)
            continue;
        if (options_.sidesAtOnce != 0 && active >= options_.sidesAtOnce)
            break;
        ++active;
        askSide(asks, side);
    }
}

// The side's next values, its stages moved on as far as they go without a replay.
void MarginSearch::askSide(Asks& asks, Side& side) {
    if (side.sampling != 0) {
        askSamples(asks, side);
        return;
    }
    if (side.stage == Stage::Reach) {
        ask(asks, side, Kind::Reach, side.n, side.designs);
        return;
    }
    if (side.stage == Stage::Trees)
        askStretches(asks, side);
    if (side.stage == Stage::Confirm)
        askConfirm(asks, side);
    if (side.mendStage == Stage::Trees)
        askMendStretches(asks, side);
    if (!leaveReach(asks, side))
        return;
    askBeyond(asks, side);
    askMendBeyond(asks, side);
}

// The designs that depend on the coefficient only through the state their first line leaves:
// that state at every index of the reach, then the designs at the first index of each state.
void MarginSearch::askSamples(Asks& asks, Side& side) const {
    if (side.sampling == 1) {
        for (const auto& [type, designs] : side.samples)
            for (long long t = 1; t <= side.n; ++t)
                ask(asks, side, Kind::Prefix, t, {}, static_cast<std::size_t>(type));
        return;
    }
    for (const auto& [type, designs] : side.samples)
        for (const long long t : side.representatives[type])
            ask(asks, side, Kind::Sample, t, designs);
}

// The middle of each stretch, its designs replayed there.
void MarginSearch::askMidpoints(Asks& asks, Side& side, Kind kind,
                                const std::vector<Stretch>& stretches) const {
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& stretch = stretches[i];
        ask(asks, side, kind, stretch.a + (stretch.b - stretch.a) / 2, stretch.designs, i);
    }
}

// The margin's stretches within the reach halved; when none is left, the nearest break found
// is confirmed, or the search goes beyond the reach.
void MarginSearch::askStretches(Asks& asks, Side& side) const {
    dropFrom(side.stretches, side.best);
    askMidpoints(asks, side, Kind::Mid, side.stretches);
    if (!side.stretches.empty())
        return;
    if (side.best <= side.n) {
        side.stage = Stage::Confirm;
    } else {
        side.stage = Stage::Far;
        farStart(side);
    }
}

// The last value that holds, replayed with every design.
void MarginSearch::askConfirm(Asks& asks, Side& side) const {
    if (side.best == 1) {
        side.proven = std::fabs(side.at(1) - side.units) / std::fabs(side.units);
        side.boundary = Boundary{side.valueText, textAt(side, side.at(1)), side.culprit};
        side.stage = Stage::Done;
    } else {
        ask(asks, side, Kind::Confirm, side.best - 1, side.designs);
    }
}

// The mend's stretches within the reach halved; when none is left, the nearest mend found
// is told, or the search goes beyond the reach.
void MarginSearch::askMendStretches(Asks& asks, Side& side) const {
    dropFrom(side.mendStretches, side.mendBest);
    askMidpoints(asks, side, Kind::MendMid, side.mendStretches);
    if (!side.mendStretches.empty())
        return;
    if (side.mendBest <= side.n)
        mendFound(side, textAt(side, side.at(side.mendBest)));
    else
        side.mendStage = Stage::Far;
}

// The stages that leave the reach: done where the reach ends at the range's end, else
// stepping once the range's end is replayed with every design. False when that replay is
// asked now: nothing more this round.
bool MarginSearch::leaveReach(Asks& asks, Side& side) const {
    const bool farther = side.n == 0 || side.beyond(side.limit, side.at(side.n));
    if (side.stage == Stage::Far && !farther)
        side.stage = Stage::Done;
    if (side.mendStage == Stage::Far && !farther)
        side.mendStage = Stage::Done;
    if (side.stage != Stage::Far && side.mendStage != Stage::Far)
        return true;
    if (!side.farProbed) {
        ask(asks, side, Kind::Far, side.limit, side.designs);
        return false;
    }
    if (side.stage == Stage::Far)
        side.stage = side.touched.empty() ? Stage::Done : Stage::Stepping;
    if (side.mendStage == Stage::Far) {
        // A design broken now that nothing moves stays broken.
        side.mendStage = brokenOutside(side.designs, side.touched) ? Stage::Done : Stage::Stepping;
        if (side.n > 0)
            side.mendLow = side.at(side.n);
    }
    return true;
}

// The margin beyond the reach: the next step out, the middle of the bracket, or the
// bracket's holding end replayed with every design.
void MarginSearch::askBeyond(Asks& asks, Side& side) const {
    if (side.stage == Stage::Stepping) {
        side.asked = side.step(side.stepSize, side.after(side.confirmed));
        ask(asks, side, Kind::Step, side.asked, side.touched);
    } else if (side.stage == Stage::Halving) {
        const long long next = side.after(side.low);
        side.asked = next + (side.high - next) / 2;
        ask(asks, side, Kind::Halve, side.asked, side.suspects);
    } else if (side.stage == Stage::Confirming) {
        side.asked = *side.low;
        ask(asks, side, Kind::FarConfirm, side.asked, side.designs);
    }
}

// The mend beyond the reach: the next step out, or the middle of the bracket.
void MarginSearch::askMendBeyond(Asks& asks, Side& side) const {
    if (side.mendStage == Stage::Stepping) {
        side.mendAsked = side.step(side.mendStep, side.after(side.mendLow));
        ask(asks, side, Kind::MendStep, side.mendAsked, side.touched);
    } else if (side.mendStage == Stage::Halving) {
        const long long next = side.after(side.mendLow);
        side.mendAsked = next + (side.mendHigh - next) / 2;
        ask(asks, side, Kind::MendHalve, side.mendAsked, side.touched);
    }
}

// The round's replays on the pool; none when cancelled.
std::optional<std::vector<ReplayedPtr>> MarginSearch::replayRound(const Asks& asks) {
    if (asks.round.empty())
        return std::vector<ReplayedPtr>{};
    std::optional<std::vector<ReplayedPtr>> ran =
        asks.round.run(pool_, contracts_, base_, prefixes_, separator_, options_.cancel);
    if (ran)
        result_.replays += asks.round.size();
    return ran;
}

void MarginSearch::takeRound(const Asks& asks, const std::vector<ReplayedPtr>& replays) {
    keepWithin(asks.wants, replays);
    NextStretches next;
    for (const Want& want : asks.wants) {
        const Side& side = *want.side;
        std::vector<ReplayedPtr> got;
        for (std::size_t i = 0; i < want.asks.size(); ++i)
            got.push_back(want.asks[i] != SIZE_MAX ? replays[want.asks[i]]
                                                   : side.known.at(want.t).at(want.designs[i]));
        take(want, got, next);
    }
    gatherSamples();
    adoptStretches(asks.wants, next);
}

// What was replayed within the reach is kept for the stretches that end there.
void MarginSearch::keepWithin(const std::vector<Want>& wants,
                              const std::vector<ReplayedPtr>& replays) {
    for (const Want& want : wants) {
        if (!isWithin(want.kind))
            continue;
        std::map<std::size_t, ReplayedPtr>& there = want.side->known[want.t];
        for (std::size_t i = 0; i < want.designs.size(); ++i)
            if (want.asks[i] != SIZE_MAX)
                there.emplace(want.designs[i], replays[want.asks[i]]);
    }
}

void MarginSearch::take(const Want& want, const std::vector<ReplayedPtr>& got,
                        NextStretches& next) const {
    Side& side = *want.side;
    switch (want.kind) {
    case Kind::Prefix:
        side.prefixes[static_cast<int>(want.stretch)][want.t] = got[0]->state;
        break;
    case Kind::Sample:
        break;
    case Kind::Reach:
        takeReach(side, got, next);
        break;
    case Kind::Mid:
    case Kind::MendMid:
        takeMidpoint(want, got, next);
        break;
    case Kind::Confirm:
        takeConfirm(side, want.t, got);
        break;
    case Kind::Far: {
        std::map<std::size_t, ReplayedPtr> far;
        for (std::size_t i = 0; i < side.designs.size(); ++i)
            far.emplace(side.designs[i], got[i]);
        touchedOf(side, far);
        side.farProbed = true;
        break;
    }
    case Kind::Step:
        takeStep(want, got);
        break;
    case Kind::Halve:
    case Kind::FarConfirm:
        takeHalving(want, got);
        break;
    case Kind::MendStep:
    case Kind::MendHalve:
        takeMendStep(want, got);
        break;
    }
}

// The reach's end: a break there bounds the margin; the whole reach is the first stretch of
// the margin, and of the mend, halved.
void MarginSearch::takeReach(Side& side, const std::vector<ReplayedPtr>& got,
                             NextStretches& next) const {
    if (side.n > 0) {
        if (const std::optional<ContractPlace> place = brokenAmong(side.designs, got, nullptr)) {
            side.best = side.n;
            side.culprit = *place;
        }
        const std::vector<std::size_t> open = unsettledOf(side, holdsNow_, 0, side.n, side.designs);
        if (!open.empty() && side.n > 1)
            side.stretches.push_back({0, side.n, open});
    }
    side.stage = Stage::Trees;
    if (side.mendStage != Stage::Reach)
        return;
    side.mendStage = Stage::Trees;
    if (side.n > 0) {
        if (allHoldAmong(side.designs, got))
            side.mendBest = side.n;
        Stretch root{0, side.n, side.designs};
        splitStretch(side, root, 0, true, next.mend[&side]);
    }
}

// A stretch's middle: the nearest break (or mend) found so far, and the stretch's halves.
void MarginSearch::takeMidpoint(const Want& want, const std::vector<ReplayedPtr>& got,
                                NextStretches& next) const {
    Side& side = *want.side;
    const bool mend = want.kind == Kind::MendMid;
    const Stretch& stretch = (mend ? side.mendStretches : side.stretches)[want.stretch];
    if (mend) {
        if (allHoldAmong(want.designs, got))
            side.mendBest = std::min(side.mendBest, want.t);
    } else if (const std::optional<ContractPlace> place = brokenAmong(want.designs, got, nullptr)) {
        if (want.t < side.best) {
            side.best = want.t;
            side.culprit = *place;
        }
    }
    splitStretch(side, stretch, want.t, mend, (mend ? next.mend : next.margin)[&side]);
}

// The value before the nearest break, replayed with every design: the boundary when it holds.
void MarginSearch::takeConfirm(Side& side, long long t, const std::vector<ReplayedPtr>& got) const {
    if (const std::optional<ContractPlace> place = brokenAmong(side.designs, got, nullptr)) {
        side.best = t;
        side.culprit = *place;
    } else {
        side.proven = std::fabs(side.at(side.best) - side.units) / std::fabs(side.units);
        side.boundary =
            Boundary{textAt(side, side.at(t)), textAt(side, side.at(side.best)), side.culprit};
        side.stage = Stage::Done;
    }
}

// A step beyond the reach: held, the next one doubles; broken, the bracket is halved.
void MarginSearch::takeStep(const Want& want, const std::vector<ReplayedPtr>& got) const {
    Side& side = *want.side;
    const long long t = want.t;
    std::vector<std::size_t> broken;
    const std::optional<ContractPlace> place = brokenAmong(want.designs, got, &broken);
    if (!place) {
        side.confirmed = t;
        side.confirmedText = textAt(side, t);
        side.stepSize *= options_.growth;
        if (t == side.limit)
            side.stage = Stage::Done;
    } else {
        breaksThere(side, t, *place, std::move(broken));
        side.lowAtConfirmed();
        settle(side);
    }
}

// The bracket's middle (or its holding end, replayed with every design): the bracket's new
// end.
void MarginSearch::takeHalving(const Want& want, const std::vector<ReplayedPtr>& got) const {
    Side& side = *want.side;
    std::vector<std::size_t> broken;
    const std::optional<ContractPlace> place = brokenAmong(want.designs, got, &broken);
    if (!place) {
        side.low = want.t;
        side.lowText = textAt(side, want.t);
        side.lowConfirmed = want.kind == Kind::FarConfirm;
        settle(side);
        return;
    }
    breaksThere(side, want.t, *place, std::move(broken));
    if (want.kind == Kind::FarConfirm) {
        // Broken by a design the halving did not replay: back to the last value proven to
        // hold.
        farStart(side);
        side.lowAtConfirmed();
    }
    settle(side);
}

// A step or a halving of the mend beyond the reach: the bracket between the last value that
// breaks something and the first that mends everything, halved down to one unit.
void MarginSearch::takeMendStep(const Want& want, const std::vector<ReplayedPtr>& got) const {
    Side& side = *want.side;
    const bool mends = allHoldAmong(want.designs, got);
    if (want.kind == Kind::MendStep) {
        if (mends) {
            side.mendHigh = want.t;
            side.mendStage = Stage::Halving;
        } else {
            side.mendLow = want.t;
            side.mendStep *= options_.growth;
            if (want.t == side.limit)
                side.mendStage = Stage::Done;
        }
    } else if (mends) {
        side.mendHigh = want.t;
    } else {
        side.mendLow = want.t;
    }
    if (side.mendStage == Stage::Halving && !side.beyond(side.mendHigh, side.after(side.mendLow)))
        mendFound(side, textAt(side, side.mendHigh));
}

// The prefix states gathered: the first index of each state stands for the others; the
// designs replayed there: known at every index of the same state.
void MarginSearch::gatherSamples() {
    for (Side& side : sides_) {
        if (side.sampling == 2)
            spreadSamples(side);
        else if (side.sampling == 1 && !side.prefixes.empty())
            groupPrefixStates(side);
    }
}

// The designs replayed at the first index of each prefix state, known at every index of it.
void MarginSearch::spreadSamples(Side& side) {
    for (const auto& [type, designs] : side.samples) {
        const std::map<long long, long long>& of = side.representativeOf[type];
        for (long long t = 1; t <= side.n; ++t)
            for (const std::size_t d : designs)
                side.known[t].emplace(d, side.known.at(of.at(t)).at(d));
    }
    side.sampling = 0;
    side.prefixes.clear();
    side.representativeOf.clear();
}

// Each index of the reach to the first index with the same prefix state, the sample's
// representative.
void MarginSearch::groupPrefixStates(Side& side) {
    for (const auto& [type, states] : side.prefixes) {
        std::vector<long long>& firsts = side.representatives[type];
        for (const auto& [t, state] : states) {
            long long first = t;
            for (auto r = firsts.rbegin(); r != firsts.rend(); ++r)
                if (*states.at(*r) == *state) {
                    first = *r;
                    break;
                }
            if (first == t)
                firsts.push_back(t);
            side.representativeOf[type][t] = first;
        }
    }
    side.sampling = 2;
}

// The halves gathered become the sides' stretches; a side whose stretches were all halved
// this round and gave none keeps none.
void MarginSearch::adoptStretches(const std::vector<Want>& wants, NextStretches& next) const {
    for (auto& [side, stretches] : next.margin)
        side->stretches = std::move(stretches);
    for (auto& [side, stretches] : next.mend)
        side->mendStretches = std::move(stretches);
    for (const Want& want : wants) {
        if (want.kind == Kind::Mid && !next.margin.count(want.side))
            want.side->stretches.clear();
        if (want.kind == Kind::MendMid && !next.mend.count(want.side))
            want.side->mendStretches.clear();
    }
}

// Each side's boundary, proof, reach and mend into its coefficient's margin; nothing of a
// margin one of whose sides the cancel left undone.
void MarginSearch::assemble() {
    for (const Side& side : sides_) {
        Margin& margin = result_.margins[side.coefficient];
        (side.direction < 0 ? margin.below : margin.above) = side.boundary;
        (side.direction < 0 ? margin.provenBelow : margin.provenAbove) = side.proven;
        (side.direction < 0 ? margin.reachBelow : margin.reachAbove) = side.reach;
        (side.direction < 0 ? margin.mendBelow : margin.mendAbove) = side.mend;
        if (side.stage != Stage::Done || side.mendStage != Stage::Done) {
            margin.complete = false;
            margin.below.reset();
            margin.above.reset();
            margin.mendBelow.reset();
            margin.mendAbove.reset();
        }
    }
}

} // namespace

Margins findMargins(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                    QChar separator, const MarginOptions& options) {
    MarginSearch search(pool, contracts, world, separator, options);
    if (search.replayStartingState()) {
        search.judgeStartingState();
        search.setUpSides();
        search.searchRounds();
        search.assemble();
    }
    return search.takeResult();
}

namespace {

// A design's characteristics as numbers, in the order of characteristicFields(); none where
// the text is not a number.
using Numbers = std::vector<std::optional<Real>>;

// The characteristics of the designs given (indices into the contracts) under the world,
// with the rows of the body-type table each replay read.
struct Evaluated {
    Numbers numbers;
    std::uint32_t bodyTypes = 0;
};

Batch<Evaluated> submitNumbers(WorkerPool& pool, const Contracts& contracts,
                               std::shared_ptr<const std::vector<std::size_t>> designs,
                               const IniDocument& world, QChar separator,
                               const std::atomic<bool>* cancel) {
    auto start = std::make_shared<const DesignerState>(startupState(world, separator));
    const std::size_t count = designs->size();
    return pool.submit<Evaluated>(
        std::move(start), count,
        [contracts, designs, separator](ScratchDesigner& scratch, std::size_t index) {
            scratch.form().bodyTypesRead = 1u << scratch.form().BodyType();
            const DesignOutcome outcome =
                evaluateDesign(scratch, (*contracts)[(*designs)[index]].design);
            Evaluated evaluated;
            evaluated.bodyTypes = scratch.form().bodyTypesRead;
            Numbers& numbers = evaluated.numbers;
            numbers.reserve(outcome.characteristics.size());
            for (const Characteristic& characteristic : outcome.characteristics) {
                try {
                    numbers.push_back(readReal(characteristic.value, separator));
                } catch (const DesignerError&) {
                    numbers.push_back(std::nullopt);
                }
            }
            return evaluated;
        },
        {}, nullptr, cancel);
}

// The texts one step either way from the value: 1 %, or one unit for a whole number whose
// 1 % rounds to nothing; none for a step that would reach 0 or cross it.
std::vector<QString> stepTexts(const Coefficient& coefficient, Real value, QChar separator) {
    std::vector<QString> texts;
    for (const int direction : {-1, 1}) {
        const Real factor = direction > 0 ? 1.01L : 0.99L;
        Real stepped = mul(value, factor);
        if (coefficient.integer) {
            stepped = static_cast<Real>(roundEven(stepped));
            if (stepped == value)
                stepped = value + direction;
            if (stepped == 0 || (stepped > 0) != (value > 0))
                continue;
            texts.push_back(intText(static_cast<std::int64_t>(stepped)));
        } else {
            texts.push_back(realText(stepped, separator));
        }
    }
    return texts;
}

// The designs that a step of the coefficient can move: a body type's coefficient moves only
// the designs that read its row (as for the margins), and the others are not replayed.
std::shared_ptr<const std::vector<std::size_t>>
movedDesigns(const Coefficient& coefficient, const std::optional<Real>& value,
             const std::shared_ptr<const std::vector<std::size_t>>& every,
             const std::vector<Evaluated>& base) {
    const int type = bodyTypeOf(coefficient);
    if (type < 0 || !value || std::fabs(*value) * 1.01L > DBL_MAX)
        return every;
    auto readers = std::make_shared<std::vector<std::size_t>>();
    for (const std::size_t d : *every)
        if (base[d].bodyTypes & (1u << type))
            readers->push_back(d);
    return readers;
}

// Keeps in largest the largest relative change of any characteristic of the designs from
// their numbers in base to those after the step (in the order of designs).
void keepLargestChange(std::optional<Touch>& largest, const std::vector<std::size_t>& designs,
                       const std::vector<Evaluated>& base, const std::vector<Evaluated>& after,
                       const std::vector<const char*>& fields) {
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::size_t d = designs[i];
        const Numbers& old = base[d].numbers;
        const Numbers& now = after[i].numbers;
        for (std::size_t f = 0; f < old.size() && f < now.size(); ++f) {
            if (!old[f] || !now[f] || *old[f] == 0)
                continue;
            const Real relative = std::fabs((*now[f] - *old[f]) / *old[f]);
            if (relative > 0 && (!largest || relative > largest->relative))
                largest = Touch{relative, d, QString::fromLatin1(fields[f])};
        }
    }
}

} // namespace

Sensitivities findSensitivities(WorkerPool& pool, const Contracts& contracts,
                                const IniDocument& world, QChar separator,
                                const std::atomic<bool>* cancel) {
    Sensitivities result;
    const std::vector<Coefficient>& coefficients = worldCoefficients();
    const std::vector<const char*> fields = characteristicFields();
    auto every = std::make_shared<std::vector<std::size_t>>();
    for (std::size_t d = 0; d < contracts->size(); ++d)
        every->push_back(d);
    Batch<Evaluated> baseBatch = submitNumbers(pool, contracts, every, world, separator, cancel);
    const Batch<Evaluated>::Results base = baseBatch.wait();
    if (!base) {
        result.cancelled = true;
        return result;
    }
    result.replays += contracts->size();

    // A few coefficients at a time, so that the characteristics of only a few worlds are held.
    constexpr std::size_t wave = 6;
    for (std::size_t first = 0; first < coefficients.size(); first += wave) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            return result;
        }
        struct Tried {
            std::size_t coefficient;
            std::shared_ptr<const std::vector<std::size_t>> designs;
            Batch<Evaluated> batch;
        };
        std::vector<Tried> tried;
        const std::size_t last = std::min(first + wave, coefficients.size());
        for (std::size_t c = first; c < last; ++c) {
            const Coefficient& coefficient = coefficients[c];
            Sensitivity sensitivity;
            sensitivity.coefficient = coefficient;
            sensitivity.value = coefficientText(world, coefficient, separator);
            const std::optional<Real> value =
                coefficientValue(coefficient, sensitivity.value, separator);
            const std::shared_ptr<const std::vector<std::size_t>> designs =
                movedDesigns(coefficient, value, every, *base);
            if (value && *value != 0 && !designs->empty())
                for (const QString& text : stepTexts(coefficient, *value, separator))
                    tried.push_back(
                        {c, designs,
                         submitNumbers(pool, contracts, designs,
                                       withValue(world, coefficient, text), separator, cancel)});
            result.coefficients.push_back(std::move(sensitivity));
        }
        for (Tried& one : tried) {
            Batch<Evaluated>::Results after;
            try {
                after = one.batch.wait();
            } catch (...) {
                std::vector<Batch<Evaluated>*> rest;
                for (Tried& other : tried)
                    rest.push_back(&other.batch);
                detail::settleBatches(rest);
                throw;
            }
            if (!after) {
                result.cancelled = true;
                continue;
            }
            result.replays += one.designs->size();
            keepLargestChange(result.coefficients[one.coefficient].largest, *one.designs, *base,
                              *after, fields);
        }
        if (result.cancelled)
            return result;
    }
    return result;
}

} // namespace designer
