// The data of the charts window: what the designer window would show if the user moved
// the split or the hull slider to each position of its range, and the energy flows of the
// design as it stands. Every point comes from the real handlers, run on a scratch copy of
// the designer that starts from a snapshot of the live one; nothing here repeats a formula.
#pragma once

#include "designer/formdesigner.h"
#include "designer/scratch.h"

#include <QAnyStringView>
#include <QString>
#include <optional>
#include <vector>

namespace designer {

// A value as the window shows it: the number for the chart, the text for the reader.
struct Reading {
    double value = 0;
    QString text;
};

// What the window shows after one move of the swept slider.
struct ChartPoint {
    int position = 0; // where the user moved the slider
    int hullMass = 0; // where the hull slider stands afterwards
    int split = 0;    // where the split stands afterwards: the speed cap may move it back
    Reading speed;    // top speed, m/s (bodyMaxVelocity)
    Reading payload;  // payload capacity, t (bodyMaxCargo)
    Reading cap;      // the speed cap that the split held the speed to, m/s
};

// One slider swept over its range.
struct Sweep {
    int min = 0;
    int max = 0;
    // In the order of the positions; a position whose cascade raised an error is left out.
    std::vector<ChartPoint> points;
    // The slider's own position and what the window shows there now; none when the
    // window's texts can't be read as numbers.
    std::optional<ChartPoint> current;
    int failed = 0;     // positions left out
    QString firstError; // the message of the first of them, as the error box has it
};

// One energy flow of the balance, MJ/s: positive produced, negative consumed.
struct EnergyFlow {
    enum class Source { Hull, Payload, Reactor, Radar, CargoBody, Mining, Shield, Gun, Rocket };
    Source source;
    Reading flow;
};

struct EnergyBalance {
    std::vector<EnergyFlow> producers; // flows above zero, in the order of the balance
    std::vector<EnergyFlow> consumers; // the others
    std::optional<Reading> total;      // the balance as the window shows it
    bool deficit = false;              // the window shows the balance in red
};

struct ChartData {
    Sweep split; // the split slider over 0 to its maximum
    Sweep hull;  // the hull slider over its range, with the current split
    EnergyBalance energy;
};

// The positions at which a slider over min to max is sampled: every position when there
// are at most count (at least 2) of them, otherwise count positions spread evenly from min
// to max; current, when in the range, is always among them. In increasing order.
std::vector<int> samplePositions(int min, int max, int current, int count);

// Computes chart data on its own scratch copy of the designer. The scratch copy reports
// errors to nobody, reads and writes no file and tells no view. The live window is read
// only for its state (stateOf): the work from a state may run on any thread, one
// calculator per thread.
class ChartCalculator {
public:
    ChartCalculator();
    ChartCalculator(const ChartCalculator&) = delete;
    ChartCalculator& operator=(const ChartCalculator&) = delete;

    // All three charts, each sweep at up to pointsPerCurve positions.
    ChartData compute(const TFormDesigner& live, int pointsPerCurve = 200);
    ChartData compute(const DesignerState& state, int pointsPerCurve = 200);
    // The named slider swept at up to count positions from the live window's state.
    Sweep sweep(const TFormDesigner& live, QAnyStringView slider, int count = 200);
    Sweep sweep(const DesignerState& state, QAnyStringView slider, int count = 200);
    // The energy flows of the designer as it shows them.
    static EnergyBalance energy(const TFormDesigner& form);

private:
    ScratchDesigner scratch_;
};

} // namespace designer
