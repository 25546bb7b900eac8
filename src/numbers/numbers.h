// Numbers of the designer: reading texts as reals and integers, the number texts shown
// in the fields, Round, checked arithmetic on 80-bit reals.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <limits>
#include <optional>

namespace designer {

// Every real of the designer is an 80-bit extended value.
using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64, "reals must be the 80-bit extended format");

// Reads a real number text with the given decimal separator. Leading and trailing
// spaces are skipped; an optional sign; digits with an optional separator and fraction
// (at least one digit or the separator); an optional exponent "E"/"e" with optional sign
// and digits (possibly none). The value is the correctly rounded extended value of the
// decimal. Throws EConvertError "'TEXT' is not a valid floating point value" otherwise,
// and for a value beyond the extended range.
Real readReal(QStringView text, QChar separator);
// The value of a text as readReal reads it, or nothing for a text that is not a number (an
// empty field, a name, a text left half typed): for the readers that ask, not tell.
std::optional<Real> realOrNothing(QStringView text, QChar separator);

// Reads an integer text: decimal with optional sign, or hexadecimal after "$", "x", "X",
// "0x" or "0X" (at most eight significant digits, two's complement above 7FFFFFFF).
// Leading spaces are skipped, trailing ones are not. Throws EConvertError
// "'TEXT' is not a valid integer value".
std::int32_t readInt(QStringView text);

// The real number text: 15 significant digits, general format, with the separator.
QString realText(Real x, QChar separator);

namespace detail {
// The 18 significant decimal digits of a positive finite magnitude, correctly rounded
// (ties to even), and the decimal exponent of the first: magnitude ~ d.ddd * 10^exponent.
void decimalDigits18(Real magnitude, char digits[18], int& exponent);
} // namespace detail

// The integer text: decimal digits, "-" for negatives.
QString intText(std::int64_t v);

// Round to nearest, ties to even, as a 64-bit integer. Throws the invalid-operation
// error for a value outside the 64-bit range.
std::int64_t roundEven(Real x);

// Round for a value that is stored in a 32-bit integer (a slider setting, a capacity):
// throws the invalid-operation error when the rounded value does not fit.
std::int32_t roundToInt32(Real x);

// Rounds to double; a finite value beyond the double range raises the overflow error.
double toDouble(Real x);

// Checked extended arithmetic: a result beyond the extended range raises the overflow
// error; a non-zero value divided by zero the division-by-zero error; 0/0 the
// invalid-operation error. Underflow and inexact results raise nothing.
Real add(Real a, Real b);
Real sub(Real a, Real b);
Real mul(Real a, Real b);
Real div(Real a, Real b);

} // namespace designer
