// Fuzzes the number texts: reading any text as a real or an integer gives a value or the
// conversion error, and formatting any 80-bit value gives a text that reads back to the
// same value within 15 significant digits.
//
// Input: the first byte picks the test; the rest is the text (UTF-8) or the ten bytes of an
// 80-bit value.
#include "numbers/errors.h"
#include "numbers/numbers.h"

#include <QString>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

using namespace designer;

namespace {

[[noreturn]] void fault(const char* what, const QString& text) {
    std::fprintf(stderr, "numbers fuzzer: %s: '%s'\n", what, text.toUtf8().constData());
    std::abort();
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (locale == locale_t(nullptr))
        fault("the C locale can't be created", QString());
    return locale;
}

bool sameValue(Real a, Real b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// The value that a text readReal accepted must have: the same decimal handed to strtold
// in the C locale, which rounds correctly. readReal accepts a few forms strtold does not
// ("1e", "5,", a separator alone), so the text is first put into plain form.
Real referenceReal(const QString& text, QChar separator) {
    QString plain = text.trimmed();
    plain.replace(separator, u'.');
    // An exponent marker without digits (possibly with a sign) counts as no exponent.
    while (!plain.isEmpty() && (plain.back() == u'+' || plain.back() == u'-' ||
                                plain.back() == u'e' || plain.back() == u'E')) {
        const QChar last = plain.back();
        plain.chop(1);
        if (last == u'e' || last == u'E')
            break;
    }
    QByteArray bytes = plain.toLatin1();
    // A separator without digits before it: "." alone or "-.e5" mean zero.
    const qsizetype signs = bytes.startsWith('+') || bytes.startsWith('-') ? 1 : 0;
    if (bytes.size() > signs && bytes[signs] == '.')
        bytes.insert(signs, '0');
    char* end = nullptr;
    const Real value = strtold_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size())
        fault("readReal accepted a text that is not a decimal", text);
    return value;
}

void readRealText(const QString& text) {
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        Real value;
        try {
            value = readReal(text, separator);
        } catch (const EConvertError& e) {
            if (!e.message().endsWith(QLatin1String(" is not a valid floating point value")))
                fault("unexpected conversion message", e.message());
            continue;
        }
        if (!std::isfinite(value))
            fault("readReal gave a value that is not finite", text);
        if (!sameValue(value, referenceReal(text, separator)))
            fault("readReal is not correctly rounded", text);
    }
}

void readIntText(const QString& text) {
    std::int32_t value;
    try {
        value = readInt(text);
    } catch (const EConvertError& e) {
        if (!e.message().endsWith(QLatin1String(" is not a valid integer value")))
            fault("unexpected conversion message", e.message());
        return;
    }
    if (readInt(intText(value)) != value)
        fault("an integer text does not read back", text);
}

// Any ten bytes as an 80-bit value. The explicit integer bit is set as the format demands
// (the x87 unit rejects the other encodings as invalid, and arithmetic never makes them).
Real extendedFrom(const std::uint8_t* bytes) {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    if ((signExponent & 0x7fff) != 0)
        mantissa |= std::uint64_t(1) << 63;
    else
        mantissa &= ~(std::uint64_t(1) << 63);
    Real x = 0;
    unsigned char raw[sizeof(Real)] = {};
    std::memcpy(raw, &mantissa, 8);
    std::memcpy(raw + 8, &signExponent, 2);
    std::memcpy(&x, raw, sizeof x);
    return x;
}

void formatValue(Real x) {
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        const QString text = realText(x, separator);
        if (std::isnan(x)) {
            if (text != u"NAN")
                fault("NaN text", text);
            continue;
        }
        if (std::isinf(x)) {
            if (text != (x < 0 ? u"-INF" : u"INF"))
                fault("infinity text", text);
            continue;
        }
        if (std::fabs(x) < LDBL_MIN) {
            if (text != u"0")
                fault("zero or subnormal text", text);
            continue;
        }
        if (text.size() > 24)
            fault("number text longer than 15 digits need", text);
        Real back;
        try {
            back = readReal(text, separator);
        } catch (const EConvertError&) {
            fault("number text does not read back", text);
        }
        // Within half a unit of the 15th significant digit, plus half a unit of the 18th
        // (the text rounds to 18 digits first, then to 15, so a value just below a 15-digit
        // halfway point can round up), plus what a subnormal loses.
        const Real allowed = std::fabs(x) * 5.0051e-15L + LDBL_TRUE_MIN;
        if (!(std::fabs(back - x) <= allowed) || std::signbit(back) != std::signbit(x))
            fault("number text does not read back within 15 digits", text);
        // The text of the read value is the same text, but where the read value fell below
        // the normal range.
        if (std::fabs(back) >= LDBL_MIN && realText(back, separator) != text)
            fault("number text is not stable", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 2) {
        if (size < 10)
            return 0;
        formatValue(extendedFrom(data));
        return 0;
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (mode == 0)
        readRealText(text);
    else
        readIntText(text);
    return 0;
}
