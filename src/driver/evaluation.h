// The driver's reports over many designs share their failure: an evaluation that throws (a
// worker that can't compute, memory that runs out) is told in one line and ends the driver
// with its own exit code, nothing written on standard output, never with an abort.
#pragma once

#include <functional>
#include <ostream>

namespace designer {

// The exit code of a report whose designs could not be evaluated.
inline constexpr int evaluationFailed = 5;

// Runs work. When it throws, tells "unit-designer-script: WHAT: REASON" on err, the reason
// escaped as the driver's error lines are, and returns false: the caller returns
// evaluationFailed.
bool evaluated(std::ostream& err, const std::function<void()>& work,
               const char* what = "the designs could not be evaluated");

} // namespace designer
