/*
 * Runs the slider sweeps and collects the energy flows that the charts draw. samplePositions picks
 * the positions, sweep moves the slider to each on the scratch designer, and shown turns the
 * resulting fields into a point. The overloads that take a live form reduce it to a state first;
 * from there the sweeps work on scratch_ alone, so two of them must not overlap on one calculator.
 */
#include "sweeps/chartdata.h"

#include <algorithm>

namespace designer {

// Positions are rounded to the nearest whole one and both ends are hit exactly: 0 to 10 with count
// 4 gives 0, 3, 7 and 10. A current of 5 is then added, so the result can hold one more than
// count. A max below min gives no positions.
std::vector<int> samplePositions(int min, int max, int current, int count) {
    std::vector<int> positions;
    if (max < min)
        return positions;
    count = std::max(count, 2);
    // Widened before subtracting, since max - min can overflow an int.
    const long long span = static_cast<long long>(max) - min;
    if (span + 1 <= count) {
        for (long long i = 0; i <= span; ++i)
            positions.push_back(static_cast<int>(min + i));
    } else {
        for (int i = 0; i < count; ++i)
            positions.push_back(static_cast<int>(min + (span * i + (count - 1) / 2) / (count - 1)));
    }
    if (current >= min && current <= max)
        positions.push_back(current);
    // current was appended last and may repeat a sampled position; unique drops only neighbouring
    // duplicates, so the sort must come first.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

namespace {

Reading reading(const TextField& field, QChar separator) {
    return {static_cast<double>(readReal(field.text(), separator)), field.text()};
}

// What the window shows now, read from its fields; throws when a text is no number.
ChartPoint shown(const TFormDesigner& form, const Slider& swept) {
    const QChar separator = form.decimalSeparator();
    ChartPoint point;
    point.position = swept.position();
    point.hullMass = form.tbBodyMass.position();
    point.split = form.tbSpeedCargo.position();
    point.speed = reading(form.bodyMaxVelocity, separator);
    point.payload = reading(form.bodyMaxCargo, separator);
    const double cap = form.speedCap();
    point.cap = {cap, realText(cap, separator)};
    return point;
}

} // namespace

ChartCalculator::ChartCalculator() = default;

ChartData ChartCalculator::compute(const TFormDesigner& live, int pointsPerCurve) {
    return compute(stateOf(live), pointsPerCurve);
}

ChartData ChartCalculator::compute(const DesignerState& state, int pointsPerCurve) {
    ChartData data;
    data.split = sweep(state, u"tbSpeedCargo", pointsPerCurve);
    data.hull = sweep(state, u"tbBodyMass", pointsPerCurve);
    // Restored once more because the hull sweep leaves the scratch designer at the last position
    // it tried.
    data.energy = energy(scratch_.restore(state));
    return data;
}

Sweep ChartCalculator::sweep(const TFormDesigner& live, QAnyStringView slider, int count) {
    return sweep(stateOf(live), slider, count);
}

// The scratch copy restored to the state shows what the window showed when the state was
// taken: the range, the slider's own position and the point there are read from it.
Sweep ChartCalculator::sweep(const DesignerState& state, QAnyStringView slider, int count) {
    Sweep result;
    TFormDesigner& form = scratch_.restore(state);
    // Looked up once and used after each later restore, so the loop relies on restore resetting
    // this same form.
    Slider* swept = form.findSlider(slider);
    if (!swept)
        return result;
    result.min = swept->min();
    result.max = swept->max();
    const int current = swept->position();
    try {
        result.current = shown(form, *swept);
    } catch (const DesignerError&) {
    }

    const std::vector<int> positions = samplePositions(result.min, result.max, current, count);
    result.points.reserve(positions.size());
    SilentReporter& silent = scratch_.reporter();
    for (const int position : positions) {
        // Each slide starts from the snapshot, not from where the previous one left the form.
        scratch_.restore(state);
        form.userSlide(*swept, position);
        std::optional<ChartPoint> point;
        if (silent.errors.isEmpty()) {
            try {
                point = shown(form, *swept);
                // shown stored where the slider stands after the cascade, which may have moved it;
                // the chart needs the position asked for.
                point->position = position;
            } catch (const DesignerError& e) {
                // Reported like an error of the cascade, so that errors.front() below has a
                // message for this position too.
                silent.showError(boxMessage(e.message()));
            }
        }
        if (point) {
            result.points.push_back(std::move(*point));
            continue;
        }
        if (result.failed++ == 0)
            result.firstError = silent.errors.front();
    }
    return result;
}

EnergyBalance ChartCalculator::energy(const TFormDesigner& live) {
    using Source = EnergyFlow::Source;
    struct Row {
        Source source;
        const TextField& flow;
        const Slider* module; // the module's mass slider; none for the hull and payload
    };
    const Row rows[] = {
        {Source::Hull, live.enerBody, nullptr},
        {Source::Payload, live.enerCargo, nullptr},
        {Source::Reactor, live.enerReactor, &live.tbReactor},
        {Source::Radar, live.enerRadar, &live.tbRadar},
        {Source::CargoBody, live.enerKuzov, &live.tbKuzov},
        {Source::Mining, live.enerDob, &live.tbDob},
        {Source::Shield, live.enerZP, &live.tbZP},
        {Source::Gun, live.enerGunAll, &live.tbGun},
        {Source::Rocket, live.enerRocketAll, &live.tbRocket},
    };
    const QChar separator = live.decimalSeparator();
    EnergyBalance balance;
    for (const Row& row : rows) {
        // Only the fitted modules, and the payload's flow once there is a payload.
        if (row.module && row.module->position() == 0)
            continue;
        EnergyFlow flow{row.source, {}};
        try {
            flow.flow = reading(row.flow, separator);
        } catch (const DesignerError&) {
            continue;
        }
        // An empty payload is dropped, but a zero flow of the hull or a fitted module stays and
        // goes to the consumers.
        if (row.source == Source::Payload && flow.flow.value == 0)
            continue;
        (flow.flow.value > 0 ? balance.producers : balance.consumers).push_back(flow);
    }
    try {
        balance.total = reading(live.enerTotal, separator);
    } catch (const DesignerError&) {
    }
    // Taken from the field's colour, not from the total's sign, so it is set even when the total
    // can't be read.
    balance.deficit = live.enerTotal.color() == Color::clRed;
    return balance;
}

} // namespace designer
