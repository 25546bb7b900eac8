// The margins' texts, each a message that the army window's tab "Запас" shows in its
// language and the driver prints in its English (translation context Margins): why a
// coefficient was not searched, a side without a boundary, how far a side is proven, what a
// mend does and that none is found. Where the window says one thing of two cases the driver
// tells apart, the two messages share the window's text.
#pragma once

#include "contracts/margins.h"
#include "numbers/message.h"

#include <QChar>
#include <QString>
#include <cstddef>

namespace designer {

enum class MarginSide { Below, Above };

// A relative figure in percent to the significant digits, with the decimal separator:
// 0,065 with 3 digits and ',' is "6,5".
QString percentText(Real relative, int digits, QChar separator);

// Why a coefficient's margin was not searched: its value is not a number, is 0, or lies
// beyond the range of the reals; empty for one that was searched.
Message notSearchedReason(Margin::State state);

// A searched side whose range holds no boundary.
Message noBoundaryText();

// How far a searched side is proven: to its boundary where that lies within the reach, to
// the range's end where the range ends before the reach asked ends (asked: the options the
// search was given), else to ± the proven distance, in percent to the digits with the
// separator. Empty for a margin that was not searched or that the cancel left incomplete.
Message provenReason(const Margin& margin, MarginSide side, const MarginOptions& asked, int digits,
                     QChar separator);

// What each mend does: it mends the designs that break a requirement now, and breaks
// nothing.
Message mendEffectText(std::size_t designs);

// Something is broken and no coefficient alone mends it within its range.
Message noMendText();

} // namespace designer
