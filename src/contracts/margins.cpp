#include "contracts/margins.h"

#include "numbers/errors.h"
#include "numbers/numbers.h"
#include "script/characteristics.h"

#include <algorithm>
#include <cmath>

namespace designer {

namespace {

using Designs = std::shared_ptr<const std::vector<std::size_t>>;

// The contracts that have requirements: the only designs a margin replays.
Designs bound(const Contracts& contracts) {
    auto designs = std::make_shared<std::vector<std::size_t>>();
    for (std::size_t i = 0; i < contracts->size(); ++i)
        if (!(*contracts)[i].requirements.empty())
            designs->push_back(i);
    return designs;
}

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

// The requirements broken in the shown values of the designs, in their order.
std::vector<ContractPlace> brokenIn(const Contracts& contracts,
                                    const std::vector<std::size_t>& designs,
                                    const std::vector<detail::Shown>& shown, QChar separator) {
    std::vector<ContractPlace> broken;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const Contract& contract = (*contracts)[designs[i]];
        const ContractCheck check = detail::judgeShown(contract, shown[i], separator);
        for (std::size_t r = 0; r < check.requirements.size(); ++r)
            if (!check.requirements[r].held())
                broken.push_back({designs[i], r});
    }
    return broken;
}

// The contracts among the broken requirements, each once, in order.
Designs contractsOf(const std::vector<ContractPlace>& broken) {
    auto designs = std::make_shared<std::vector<std::size_t>>();
    for (const ContractPlace& place : broken)
        if (designs->empty() || designs->back() != place.contract)
            designs->push_back(place.contract);
    return designs;
}

// The search on one side of one coefficient. Positions are mantissas on the grid of
// 10^exponent; the value itself may lie between two of them.
struct Side {
    std::size_t coefficient = 0;
    int direction = 1; // +1: above the value, -1: below
    bool away = true;  // away from 0
    int exponent = 0;
    Real value = 0; // the value in units of the grid
    long long limit = 0;
    Real stepSize = 0;
    bool done = false;
    std::optional<Boundary> boundary;

    QString valueText;
    // The last step that held with the touched designs replayed; none: the value itself.
    std::optional<long long> confirmed;
    QString confirmedText;

    enum class Phase { Probing, Stepping, Halving, Confirming };
    Phase phase = Phase::Probing;
    // The designs whose requirements the coefficient moves on this side, which the steps
    // replay.
    Designs touched;
    // The requirements broken at the range's end, where every design was replayed first.
    std::vector<ContractPlace> brokenAtLimit;
    std::optional<long long> low; // the bracket's end that holds; none: the value itself
    QString lowText;
    bool lowConfirmed = true;
    long long high = 0; // the bracket's end that breaks
    QString highText;
    ContractPlace culprit;
    Designs suspects;

    // The values asked of this round.
    long long asked = 0;
    QString askedText;
    Designs askedDesigns;
    Batch<detail::Shown> batch;
    bool known = false; // the values asked were replayed already: the range's end

    // The first grid position beyond a bracket's holding end.
    long long after(const std::optional<long long>& from) const {
        if (from)
            return *from + direction;
        const Real beyond = direction > 0 ? std::floor(value) + 1 : std::ceil(value) - 1;
        return static_cast<long long>(beyond);
    }
    bool beyond(long long a, long long b) const { return direction > 0 ? a > b : a < b; }
};

} // namespace

Margins findMargins(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                    QChar separator, const MarginOptions& options) {
    Margins result;
    const std::vector<Coefficient>& coefficients = worldCoefficients();
    const Designs all = bound(contracts);
    const auto cancelled = [&] {
        return options.cancel && options.cancel->load(std::memory_order_relaxed);
    };

    // The world as given: a contract broken there leaves nothing to search.
    std::vector<ContractPlace> brokenNow;
    Batch<detail::Shown>::Results baseline;
    if (!all->empty()) {
        Batch<detail::Shown> batch =
            detail::submitShown(pool, contracts, world, separator, all, options.cancel);
        const Batch<detail::Shown>::Results shown = batch.wait();
        if (!shown) {
            result.cancelled = true;
            return result;
        }
        result.replays += all->size();
        brokenNow = brokenIn(contracts, *all, *shown, separator);
        baseline = shown;
    }

    std::vector<Side> sides;
    for (std::size_t c = 0; c < coefficients.size(); ++c) {
        const Coefficient& coefficient = coefficients[c];
        Margin margin;
        margin.coefficient = coefficient;
        margin.value = coefficientText(world, coefficient, separator);
        const std::optional<Real> value = coefficientValue(coefficient, margin.value, separator);
        if (!value) {
            margin.state = Margin::State::NotANumber;
        } else if (!brokenNow.empty()) {
            margin.state = Margin::State::Broken;
            margin.broken = brokenNow;
        } else if (*value == 0) {
            margin.state = Margin::State::Zero;
        } else if (!all->empty()) {
            // The grid: one unit of the value's digits-th significant digit.
            const Real magnitude = std::fabs(*value);
            int first = static_cast<int>(std::floor(std::log10(magnitude)));
            while (std::pow(10.0L, first + 1) <= magnitude)
                ++first;
            while (std::pow(10.0L, first) > magnitude)
                --first;
            int exponent = first - (std::max(options.digits, 1) - 1);
            if (coefficient.integer)
                exponent = std::max(exponent, 0);
            Real units = *value / std::pow(10.0L, exponent);
            // A value on the grid is a whole number of its units, whatever the division
            // rounded.
            if (std::fabs(units - std::round(units)) < 1e-9L)
                units = std::round(units);
            for (const int direction : {-1, 1}) {
                Side side;
                side.coefficient = c;
                side.direction = direction;
                side.exponent = exponent;
                side.value = units;
                side.stepSize = options.firstStep;
                side.confirmedText = margin.value;
                side.valueText = margin.value;
                side.away = (*value > 0) == (direction > 0);
                // Ten times the value away from 0, a tenth of it towards 0.
                const Real end = side.away ? std::trunc(units * 10)
                                           : std::copysign(std::ceil(std::fabs(units) / 10), units);
                side.limit = static_cast<long long>(end);
                if (side.beyond(side.after(std::nullopt), side.limit))
                    side.done = true;
                sides.push_back(std::move(side));
            }
        }
        result.margins.push_back(std::move(margin));
    }

    const auto textAt = [&](const Side& side, long long position) {
        return gridText(coefficients[side.coefficient], position, side.exponent, separator);
    };
    // Whether the bracket has a grid position strictly inside it.
    const auto open = [](const Side& side) { return side.beyond(side.high, side.after(side.low)); };
    const auto finish = [](Side& side) {
        side.done = true;
        side.boundary = Boundary{side.lowText, side.highText, side.culprit};
    };
    // The bracket's holding end reached by halving is replayed with every design before it
    // is told; a bracket with nothing inside and a confirmed end is the answer.
    const auto settle = [&](Side& side) {
        if (open(side)) {
            side.phase = Side::Phase::Halving;
        } else if (side.lowConfirmed) {
            finish(side);
        } else {
            side.phase = Side::Phase::Confirming;
        }
    };
    // The bracket [holding end, position]. From a step or a replay of every design at the
    // bracket's holding end, the holding end goes back to the last step, or to the value
    // itself when a design the steps do not replay broke.
    const auto bracket = [&](Side& side, long long position, const QString& text,
                             const std::vector<ContractPlace>& broken, bool fromStep) {
        side.high = position;
        side.highText = text;
        side.culprit = broken.front();
        side.suspects = contractsOf(broken);
        if (fromStep) {
            bool stepped = true;
            for (const std::size_t design : *side.suspects)
                stepped = stepped &&
                          std::binary_search(side.touched->begin(), side.touched->end(), design);
            side.low = stepped ? side.confirmed : std::nullopt;
            side.lowText = side.low ? side.confirmedText : side.valueText;
            side.lowConfirmed = !side.low || side.touched->size() == all->size();
        }
        settle(side);
    };

    while (true) {
        if (cancelled()) {
            result.cancelled = true;
            return result;
        }
        std::vector<Side*> active;
        for (Side& side : sides)
            if (!side.done && (options.sidesAtOnce == 0 || active.size() < options.sidesAtOnce))
                active.push_back(&side);
        if (active.empty())
            break;
        for (Side* side : active) {
            switch (side->phase) {
            case Side::Phase::Probing:
                side->asked = side->limit;
                side->askedDesigns = all;
                break;
            case Side::Phase::Stepping: {
                // The same steps on a log scale either way: times 1 + s away from 0,
                // divided by it towards 0.
                const Real factor = 1 + side->stepSize;
                long long next =
                    std::llround(side->away ? side->value * factor : side->value / factor);
                const long long nearest = side->after(side->confirmed);
                if (side->beyond(nearest, next))
                    next = nearest;
                if (side->beyond(next, side->limit))
                    next = side->limit;
                side->asked = next;
                side->askedDesigns = side->touched;
                side->known = next == side->limit;
                break;
            }
            case Side::Phase::Halving: {
                const long long next = side->after(side->low);
                side->asked = next + (side->high - next) / 2;
                side->askedDesigns = side->suspects;
                break;
            }
            case Side::Phase::Confirming:
                side->asked = *side->low;
                side->askedDesigns = all;
                break;
            }
            side->askedText = textAt(*side, side->asked);
            if (side->known)
                continue;
            const IniDocument tried =
                withValue(world, coefficients[side->coefficient], side->askedText);
            side->batch = detail::submitShown(pool, contracts, tried, separator, side->askedDesigns,
                                              options.cancel);
        }
        for (Side* side : active) {
            Batch<detail::Shown>::Results shown;
            std::vector<ContractPlace> broken;
            if (side->known) {
                side->known = false;
                broken = side->brokenAtLimit;
            } else {
                try {
                    shown = side->batch.wait();
                } catch (...) {
                    std::vector<Batch<detail::Shown>*> rest;
                    for (Side* other : active)
                        rest.push_back(&other->batch);
                    detail::settleBatches(rest);
                    throw;
                }
                side->batch = {};
                if (!shown) {
                    result.cancelled = true;
                    continue;
                }
                result.replays += side->askedDesigns->size();
                broken = brokenIn(contracts, *side->askedDesigns, *shown, separator);
            }
            switch (side->phase) {
            case Side::Phase::Probing: {
                auto touched = std::make_shared<std::vector<std::size_t>>();
                for (std::size_t i = 0; i < all->size(); ++i) {
                    const detail::Shown& there = (*shown)[i];
                    const detail::Shown& here = (*baseline)[i];
                    if (there.texts != here.texts || there.present != here.present)
                        touched->push_back((*all)[i]);
                }
                side->touched = std::move(touched);
                side->brokenAtLimit = broken;
                side->phase = Side::Phase::Stepping;
                // Every design shows at the end of the range what it shows at the value.
                if (side->touched->empty())
                    side->done = true;
                break;
            }
            case Side::Phase::Stepping:
                if (broken.empty()) {
                    side->confirmed = side->asked;
                    side->confirmedText = side->askedText;
                    side->stepSize *= options.growth;
                    if (side->asked == side->limit)
                        side->done = true;
                } else {
                    bracket(*side, side->asked, side->askedText, broken, true);
                }
                break;
            case Side::Phase::Halving:
                if (broken.empty()) {
                    side->low = side->asked;
                    side->lowText = side->askedText;
                    side->lowConfirmed = false;
                    settle(*side);
                } else {
                    bracket(*side, side->asked, side->askedText, broken, false);
                }
                break;
            case Side::Phase::Confirming:
                if (broken.empty()) {
                    side->lowConfirmed = true;
                    finish(*side);
                } else {
                    bracket(*side, side->asked, side->askedText, broken, true);
                }
                break;
            }
        }
        if (result.cancelled)
            return result;
    }

    for (const Side& side : sides) {
        Margin& margin = result.margins[side.coefficient];
        (side.direction < 0 ? margin.below : margin.above) = side.boundary;
    }
    return result;
}

namespace {

// A design's characteristics as numbers, in the order of characteristicFields(); none where
// the text is not a number.
using Numbers = std::vector<std::optional<Real>>;

Batch<Numbers> submitNumbers(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                             QChar separator, const std::atomic<bool>* cancel) {
    auto start = std::make_shared<const DesignerState>(startupState(world, separator));
    return pool.submit<Numbers>(
        std::move(start), contracts->size(),
        [contracts, separator](ScratchDesigner& scratch, std::size_t index) {
            const DesignOutcome outcome = evaluateDesign(scratch, (*contracts)[index].design);
            Numbers numbers;
            numbers.reserve(outcome.characteristics.size());
            for (const Characteristic& characteristic : outcome.characteristics) {
                try {
                    numbers.push_back(readReal(characteristic.value, separator));
                } catch (const DesignerError&) {
                    numbers.push_back(std::nullopt);
                }
            }
            return numbers;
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

} // namespace

Sensitivities findSensitivities(WorkerPool& pool, const Contracts& contracts,
                                const IniDocument& world, QChar separator,
                                const std::atomic<bool>* cancel) {
    Sensitivities result;
    const std::vector<Coefficient>& coefficients = worldCoefficients();
    const std::vector<const char*> fields = characteristicFields();
    Batch<Numbers> baseBatch = submitNumbers(pool, contracts, world, separator, cancel);
    const Batch<Numbers>::Results base = baseBatch.wait();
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
            Batch<Numbers> batch;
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
            if (value && *value != 0)
                for (const QString& text : stepTexts(coefficient, *value, separator))
                    tried.push_back(
                        {c, submitNumbers(pool, contracts, withValue(world, coefficient, text),
                                          separator, cancel)});
            result.coefficients.push_back(std::move(sensitivity));
        }
        for (Tried& one : tried) {
            Batch<Numbers>::Results after;
            try {
                after = one.batch.wait();
            } catch (...) {
                std::vector<Batch<Numbers>*> rest;
                for (Tried& other : tried)
                    rest.push_back(&other.batch);
                detail::settleBatches(rest);
                throw;
            }
            if (!after) {
                result.cancelled = true;
                continue;
            }
            result.replays += contracts->size();
            std::optional<Touch>& largest = result.coefficients[one.coefficient].largest;
            for (std::size_t d = 0; d < after->size(); ++d) {
                const Numbers& old = (*base)[d];
                const Numbers& now = (*after)[d];
                for (std::size_t f = 0; f < old.size() && f < now.size(); ++f) {
                    if (!old[f] || !now[f] || *old[f] == 0)
                        continue;
                    const Real relative = std::fabs((*now[f] - *old[f]) / *old[f]);
                    if (relative > 0 && (!largest || relative > largest->relative))
                        largest = Touch{relative, d, QString::fromLatin1(fields[f])};
                }
            }
        }
        if (result.cancelled)
            return result;
    }
    return result;
}

} // namespace designer
