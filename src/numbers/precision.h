// The precision of the x87 unit that computes every Real. Real is the 80-bit extended
// format, and the unit rounds each result to the precision its control word selects: the
// designer's texts are those of the full 64-bit mantissa. A new thread starts with the
// control word of the thread that made it, so a thread made by code that lowered the
// precision (to the 53 bits of a double, as some libraries do) would compute other texts.
// Every thread that runs the designer sets the precision first.
#pragma once

namespace designer {

// The precision the control word selects now, in mantissa bits: 24, 53 or 64; 64 where
// there is no x87 unit (the long double of the platform is what it is).
int realPrecisionBits();

// Selects the 64-bit precision on this thread and checks it: a MessageError (message.h)
// when the control word does not read back with it, for a thread that runs the designer to
// fail rather than compute other texts.
void requireFullPrecision();

// Selects the 64-bit precision on this thread for the guard's life and puts the previous
// control word back afterwards. Throws as requireFullPrecision does.
class ExtendedPrecision {
public:
    ExtendedPrecision();
    ~ExtendedPrecision();
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    unsigned previous_ = 0;
};

// Selects the given precision (24, 53 or 64 bits) on this thread; for the tests that show
// what a lowered precision changes. Does nothing where there is no x87 unit.
void setRealPrecisionBits(int bits);

} // namespace designer
