#include "numbers/numbers.h"

#include "numbers/errors.h"

#include <QString>
#include <QVarLengthArray>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace designer {

namespace {

constexpr bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

[[noreturn]] void conversionError(QStringView text, QLatin1String what) {
    QString message;
    message.reserve(text.size() + what.size() + 2);
    message += u'\'';
    message += text;
    message += u'\'';
    message += what;
    throw EConvertError(std::move(message));
}

[[noreturn]] void invalidReal(QStringView text) {
    conversionError(text, QLatin1String(" is not a valid floating point value"));
}

[[noreturn]] void invalidInt(QStringView text) {
    conversionError(text, QLatin1String(" is not a valid integer value"));
}

// Exponents are read digit by digit until they reach this value; one more digit makes
// the text invalid.
constexpr int exponentLimit = 500;

// A result of an arithmetic operation that is not finite: NaN is an invalid operation,
// an infinity from finite operands an overflow. An infinite operand (which the
// calculations never produce) passes its infinity through.
[[gnu::cold]] void checkNonFinite(Real r, Real a, Real b) {
    if (std::isnan(r))
        raiseInvalidOperation();
    if (std::isfinite(a) && std::isfinite(b))
        raiseOverflow();
}

inline Real checked(Real r, Real a, Real b) {
    if (!std::isfinite(r)) [[unlikely]]
        checkNonFinite(r, a, b);
    return r;
}

} // namespace

std::optional<Real> realOrNothing(QStringView text, QChar separator) {
    try {
        return readReal(text, separator);
    } catch (const DesignerError&) {
        return std::nullopt;
    }
}

Real readReal(QStringView text, QChar separator) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const char16_t sep = separator.unicode();

    while (p != end && *p == u' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }

    const char16_t* const intBegin = p;
    while (p != end && isDigit(*p))
        ++p;
    const char16_t* const intEnd = p;
    const char16_t* fracBegin = p;
    const char16_t* fracEnd = p;
    bool hasSeparator = false;
    if (p != end && *p == sep) {
        hasSeparator = true;
        fracBegin = ++p;
        while (p != end && isDigit(*p))
            ++p;
        fracEnd = p;
    }
    if (intBegin == intEnd && !hasSeparator)
        invalidReal(text);

    int exponent = 0;
    bool negativeExponent = false;
    if (p != end && (*p == u'E' || *p == u'e')) {
        ++p;
        if (p != end && (*p == u'+' || *p == u'-')) {
            negativeExponent = *p == u'-';
            ++p;
        }
        for (; p != end && isDigit(*p); ++p) {
            if (exponent >= exponentLimit)
                invalidReal(text);
            exponent = exponent * 10 + (*p - u'0');
        }
    }

    while (p != end && *p == u' ')
        ++p;
    if (p != end)
        invalidReal(text);

    const qsizetype intDigits = intEnd - intBegin;
    const qsizetype fracDigits = fracEnd - fracBegin;

    // Short numbers, the usual case: with at most 19 digits the mantissa is an exact 64-bit
    // integer, and with a decimal exponent of at most 27 in size the power of ten is exact
    // too, so one multiplication or division gives the correctly rounded value.
    if (intDigits + fracDigits <= 19) {
        std::uint64_t mantissa = 0;
        for (const char16_t* q = intBegin; q != intEnd; ++q)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - u'0');
        for (const char16_t* q = fracBegin; q != fracEnd; ++q)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - u'0');
        const int scale = (negativeExponent ? -exponent : exponent) - static_cast<int>(fracDigits);
        if (scale >= -27 && scale <= 27) {
            static constexpr auto powers = [] {
                std::array<Real, 28> table{};
                Real v = 1;
                for (Real& e : table) {
                    e = v;
                    v *= 10;
                }
                return table;
            }();
            Real value = static_cast<Real>(mantissa);
            value = scale >= 0 ? value * powers[scale] : value / powers[-scale];
            return negative ? -value : value;
        }
    }

    // The validated number as a text for strtold, which gives the correctly rounded
    // extended value: sign, all digits as one integer, and the exponent less the number of
    // fraction digits. Without a decimal point the text reads alike in every locale.
    QVarLengthArray<char, 64> buffer(intDigits + fracDigits + 32);
    char* out = buffer.data();
    if (negative)
        *out++ = '-';
    if (intDigits + fracDigits == 0)
        *out++ = '0';
    for (const char16_t* q = intBegin; q != intEnd; ++q)
        *out++ = static_cast<char>(*q);
    for (const char16_t* q = fracBegin; q != fracEnd; ++q)
        *out++ = static_cast<char>(*q);
    const long long scale = (negativeExponent ? -exponent : exponent) - fracDigits;
    if (scale != 0)
        out += std::snprintf(out, 24, "e%lld", scale);
    *out = '\0';

    const int savedErrno = errno;
    char* parsedEnd = nullptr;
    const Real value = std::strtold(buffer.data(), &parsedEnd);
    errno = savedErrno;
    if (parsedEnd != out || std::isinf(value))
        invalidReal(text);
    return value;
}

std::int32_t readInt(QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();

    while (p != end && *p == u' ')
        ++p;
    if (p == end)
        invalidInt(text);

    bool hex = false;
    if (*p == u'$' || *p == u'x' || *p == u'X') {
        hex = true;
        ++p;
    } else if (*p == u'0' && end - p >= 2 && (p[1] == u'x' || p[1] == u'X')) {
        hex = true;
        p += 2;
    }

    if (hex) {
        if (p == end)
            invalidInt(text);
        std::uint32_t value = 0;
        int significant = 0;
        for (; p != end; ++p) {
            const int d = hexDigit(*p);
            if (d < 0)
                invalidInt(text);
            if (value == 0 && d == 0)
                continue; // leading zeros don't count
            if (++significant > 8)
                invalidInt(text);
            value = value << 4 | static_cast<std::uint32_t>(d);
        }
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    if (p == end)
        invalidInt(text);
    constexpr std::int64_t magnitudeLimit = std::int64_t(1) << 31;
    std::int64_t magnitude = 0;
    for (; p != end; ++p) {
        if (!isDigit(*p))
            invalidInt(text);
        magnitude = magnitude * 10 + (*p - u'0');
        if (magnitude > magnitudeLimit)
            invalidInt(text);
    }
    if (!negative && magnitude == magnitudeLimit)
        invalidInt(text);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

namespace detail {

namespace {
__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t pow10u64(int n) {
    std::uint64_t v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

// The exact road for magnitudes from 0,01 up to 10^18, which holds nearly every value the
// designer shows: the value is m * 2^-s with a 64-bit m, so m * 10^p fits 128 bits for the
// needed p <= 19, and the quotient and remainder by 2^s round exactly.
bool quickDigits18(Real magnitude, char digits[18], int& exponent) {
    if (!(magnitude >= 0.01L && magnitude < 1e18L))
        return false;
    int e2 = 0;
    const Real fraction = std::frexp(magnitude, &e2); // magnitude = fraction * 2^e2
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int s = 64 - e2; // magnitude = m / 2^s, 4 < s <= 71 here
    constexpr std::uint64_t low = pow10u64(17), high = pow10u64(18);
    // The decimal exponent from the binary one: magnitude lies in [2^(e2-1), 2^e2), so this
    // is the exponent or one below it, which the first attempt corrects.
    int d = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398119521L));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int p = 17 - d;
        if (p < 0 || p > 19)
            return false;
        const u128 scaled = static_cast<u128>(m) * pow10u64(p);
        const u128 whole = scaled >> s;
        if (whole >= high) {
            ++d;
            continue;
        }
        if (whole < low) {
            --d;
            continue;
        }
        const u128 rest = scaled & ((u128{1} << s) - 1);
        const u128 half = u128{1} << (s - 1);
        auto n = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (n & 1) != 0))
            ++n;
        if (n == high) {
            n = low;
            ++d;
        }
        for (int i = 17; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        exponent = d;
        return true;
    }
    return false;
}
} // namespace

void decimalDigits18(Real magnitude, char digits[18], int& exponent) {
    if (quickDigits18(magnitude, digits, exponent))
        return;
    // "d.ddddddddddddddddde[+-]x" from the C library, correctly rounded. Only the digits
    // and the exponent are taken, whatever decimal point the locale prints.
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
    int count = 0;
    const char* q = printed;
    for (; *q != '\0' && *q != 'e'; ++q) {
        if (*q >= '0' && *q <= '9' && count < 18)
            digits[count++] = *q;
    }
    while (count < 18)
        digits[count++] = '0';
    exponent = std::atoi(*q == 'e' ? q + 1 : q);
}

} // namespace detail

QString realText(Real x, QChar separator) {
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Real magnitude = std::fabs(x);
    if (magnitude < LDBL_MIN)
        return QStringLiteral("0");
    // A whole number below 10^15 has at most 15 digits, so its text is exactly its digits:
    // the common case (masses, counts, round coefficients) skips the decimal conversion.
    if (magnitude < 1e15L && magnitude == std::truncl(magnitude))
        return intText(static_cast<std::int64_t>(x));

    char digits[18];
    int exponent = 0;
    detail::decimalDigits18(magnitude, digits, exponent);

    // Those digits rounded to 15, a sixteenth digit of 5 or more rounding up.
    int length = 15;
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    while (length > 1 && digits[length - 1] == '0')
        --length;

    // The magnitude is 0.d1d2... times 10 to the power e.
    const int e = exponent + 1;
    const char16_t sep = separator.unicode();
    char16_t out[48];
    char16_t* o = out;
    if (x < 0)
        *o++ = u'-';
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            *o++ = u'0';
            *o++ = sep;
            for (int i = 0; i < -e; ++i)
                *o++ = u'0';
            for (int i = 0; i < length; ++i)
                *o++ = char16_t(digits[i]);
        } else {
            for (int i = 0; i < e; ++i)
                *o++ = i < length ? char16_t(digits[i]) : u'0';
            if (length > e) {
                *o++ = sep;
                for (int i = e; i < length; ++i)
                    *o++ = char16_t(digits[i]);
            }
        }
    } else {
        *o++ = char16_t(digits[0]);
        if (length > 1) {
            *o++ = sep;
            for (int i = 1; i < length; ++i)
                *o++ = char16_t(digits[i]);
        }
        *o++ = u'E';
        int power = e - 1;
        if (power < 0) {
            *o++ = u'-';
            power = -power;
        }
        char16_t reversed[8];
        int n = 0;
        do {
            reversed[n++] = char16_t(u'0' + power % 10);
            power /= 10;
        } while (power != 0);
        while (n != 0)
            *o++ = reversed[--n];
    }
    return QString(reinterpret_cast<const QChar*>(out), o - out);
}

QString intText(std::int64_t v) {
    return QString::number(v);
}

std::int64_t roundEven(Real x) {
    const Real r = roundevenl(x);
    // NaN fails both comparisons.
    if (!(r >= -0x1p63L && r < 0x1p63L))
        raiseInvalidOperation();
    return static_cast<std::int64_t>(r);
}

std::int32_t roundToInt32(Real x) {
    const std::int64_t r = roundEven(x);
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        raiseInvalidOperation();
    return static_cast<std::int32_t>(r);
}

double toDouble(Real x) {
    const double d = static_cast<double>(x);
    if (std::isinf(d) && std::isfinite(x)) [[unlikely]]
        raiseOverflow();
    return d;
}

Real add(Real a, Real b) {
    return checked(a + b, a, b);
}
Real sub(Real a, Real b) {
    return checked(a - b, a, b);
}
Real mul(Real a, Real b) {
    return checked(a * b, a, b);
}

Real div(Real a, Real b) {
    if (b == 0) [[unlikely]] {
        if (a == 0 || std::isnan(a))
            raiseInvalidOperation();
        raiseDivisionByZero();
    }
    return checked(a / b, a, b);
}

} // namespace designer
