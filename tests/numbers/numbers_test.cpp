/*
 * Checks how real and integer texts become numbers, how numbers become texts again, and how
 * extended values are rounded, narrowed and combined with checked errors. Expected results come
 * from tables of literals or from the C library read in a fixed locale, and reals are compared bit
 * for bit where the last bit matters. Errors are turned into their message texts, so one
 * comparison covers both the error's type and its wording. Tests built on the separator fixture
 * run once with a comma and once with a point. Tests that change the process locale or raise
 * floating-point flags put them back or clear them, because later tests run in the same process.
 */
#include "numbers/numbers.h"

#include "numbers/errors.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace designer {
namespace {

// The tables write texts with a comma; the tests put the separator under test in its place.
QString withSeparator(const char* text, QChar separator) {
    // The texts are taken as UTF-8 because some of the rejected ones hold digits of other scripts
    // in several bytes.
    QString s = QString::fromUtf8(text);
    s.replace(u',', separator);
    return s;
}

// The extended value of a C-locale number text, as the C library reads it.
long double cRead(const std::string& text) {
    // Made on the first call and kept for the rest of the process, so thousands of reads share one
    // locale object.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // A function that returns a value can't use ASSERT, so the failure is recorded here, and the
    // quiet NaN makes the caller's comparison with a real number fail too.
    if (c == locale_t(nullptr)) {
        ADD_FAILURE() << "the C locale can't be created";
        return std::numeric_limits<long double>::quiet_NaN();
    }
    // The locale is passed with the call, so a setlocale elsewhere, such as the one in the locale
    // test below, can't change what counts as the decimal point.
    return strtold_l(text.c_str(), nullptr, c);
}

// Equal to the last bit, the sign of zero included.
bool sameBits(long double a, long double b) {
    // An x87 extended value fills 10 bytes; the rest of the object is padding whose content means
    // nothing, so comparing sizeof bytes could fail for equal values. A plain == would take -0 and
    // 0 for the same.
    return std::memcmp(&a, &b, 10) == 0;
}

// The message of the error of type E that f throws; "no error" when f returns, and
// "other error" for an error of another type.
template <class E, class F> QString errorOf(F&& f) {
    // The fixed texts for the two other outcomes differ from the messages the tests expect, so a
    // call that succeeds or throws the wrong type fails the same EXPECT_EQ as a wrong message.
    try {
        f();
    } catch (const E& e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("other error");
    }
    return QStringLiteral("no error");
}

// No full stop at the end: boxMessage adds it for the box, as the last check of the readInt
// rejections shows.
QString invalidRealMessage(const QString& text) {
    return u'\'' + text + QStringLiteral("' is not a valid floating point value");
}

QString invalidIntMessage(const QString& text) {
    return u'\'' + text + QStringLiteral("' is not a valid integer value");
}

// Lets a test write its texts with a comma and run under both separators: with the point under
// test, t("1,5") gives 1.5 and otherSep() is the comma.
class WithSeparator : public ::testing::TestWithParam<QChar> {
protected:
    QChar sep() const { return GetParam(); }
    QChar otherSep() const { return sep() == u',' ? QChar(u'.') : QChar(u','); }
    QString t(const char* text) const { return withSeparator(text, sep()); }
};

// GoogleTest allows only letters, digits and underscores in the names of test instances, so the
// separators are spelled as words.
INSTANTIATE_TEST_SUITE_P(Separators, WithSeparator, ::testing::Values(QChar(u','), QChar(u'.')),
                         [](const ::testing::TestParamInfo<QChar>& row) {
                             return row.param == u',' ? std::string("Comma") : std::string("Point");
                         });

// ---- readReal -------------------------------------------------------------------------

TEST_P(WithSeparator, ReadRealAcceptsTheGrammar) {
    // Blanks are allowed at both ends, digits may be missing on one side of the separator, and a
    // separator alone is zero. An exponent mark without digits counts as exponent 0, so "1e+" is
    // 1. Leading zeros of the exponent don't use up its limit.
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"5", 5},
        {"   5", 5},
        {"5   ", 5},
        {"  +5  ", 5},
        {"-12,25", -12.25L},
        {"007", 7},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1e+3", 1000},
        {"25e-2", 0.25L},
        {"1e", 1},
        {"1e+", 1},
        {"-1E-", -1},
        {",5", 0.5L},
        {"5,", 5},
        {",", 0},
        {",e7", 0},
        {"1,5e2", 150},
        {",125E1", 1.25L},
        {"0,1", 0.1L},
        {"1e0000000000000000000003", 1000},
        {"1e500", 1e500L},
        {"-1e-500", -1e-500L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(sameBits(readReal(t(c.text), sep()), c.value));
    }
}

TEST_P(WithSeparator, ReadRealKeepsTheSignOfZero) {
    // The last text is not zero as written: it underflows to zero and must still keep its minus.
    for (const char* text : {"-0", "-,", " -0,000e5 ", "-1e-4999"}) {
        SCOPED_TRACE(text);
        const Real r = readReal(t(text), sep());
        // -0 equals 0 in this comparison, so the sign needs its own check; realText then drops it
        // from the shown text.
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(std::signbit(r));
        EXPECT_EQ(realText(r, sep()), QStringLiteral("0"));
    }
    EXPECT_FALSE(std::signbit(readReal(t("+0"), sep())));
}

TEST_P(WithSeparator, ReadRealRejectsOtherTextsQuotingThemWhole) {
    // Only spaces count as blanks, so tabs and line ends are refused, as are forms strtold would
    // take, such as 0x10, inf and nan. Two limits are at work in the exponents: "1e5000" has too
    // many exponent digits, while "1e4933" has an acceptable exponent but a value above the
    // largest extended one, about 1.19e4932.
    const char* cases[] = {
        "",
        " ",
        "-",
        "+",
        "e5",
        "-e5",
        "+-5",
        "--5",
        "5x",
        "x5",
        "1 000",
        "5 5",
        "1,2,3",
        "1e5e",
        "1e5,",
        "1ee5",
        "1e+-5",
        "\t5",
        "5\t",
        "5\n",
        "0x10",
        "$10",
        "inf",
        "nan",
        "infinity",
        "1e5000",
        "1e-5000",
        "1e0500000",
        "1e4933",
        "-1e4933",
        "1e4999",
        "\xd9\xa1",     // an Arabic-Indic digit one
        "\xef\xbc\x95", // a fullwidth digit five
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const QString s = t(text);
        // The expected message is built from the whole text, blanks and control characters
        // included, so a reader that trimmed the text before quoting it would fail.
        EXPECT_EQ(errorOf<EConvertError>([&] { readReal(s, sep()); }), invalidRealMessage(s));
    }
    // The other common separator is no separator here, and no thousands separator is.
    for (const QString& s :
         {QStringLiteral("1") + otherSep() + u'5', otherSep() + QString(u'5'),
          QStringLiteral("1") + otherSep() + QStringLiteral("000") + sep() + u'5'}) {
        // With the comma under test the three texts are 1.5, .5 and 1.000,5.
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(errorOf<EConvertError>([&] { readReal(s, sep()); }), invalidRealMessage(s));
    }
}

// realOrNothing is readReal's value or nothing: the same bits where readReal reads a
// number (a negative zero, a subnormal), nothing where it throws, never another value.
TEST_P(WithSeparator, RealOrNothingIsReadRealWithoutTheError) {
    for (const char* text : {"1,5", " -0 ", "-2,5e3", "1e-4940", ",5", "7,"}) {
        SCOPED_TRACE(text);
        const std::optional<Real> value = realOrNothing(t(text), sep());
        // Has to stop the test when there is no value, since the next line dereferences the
        // optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(sameBits(*value, readReal(t(text), sep())));
    }
    for (const QString& text :
         {QString(), QStringLiteral("-"), QStringLiteral("abc"), QStringLiteral("1e5000"),
          QStringLiteral("1") + otherSep() + u'5'}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(realOrNothing(text, sep()).has_value());
    }
}

// The exponent's digits are taken until it reaches 500; what counts for the range is the
// value, so a long fraction can bring a large exponent back.
TEST_P(WithSeparator, ReadRealExponentLimitIsOnTheDigitsNotTheValue) {
    // The 1 stands at decimal place 4501, so the text means 10^-4501 * 10^4999 = 10^498. Neither
    // part need be in range by itself; only the product counts.
    const std::string zeros4500(4500, '0');
    const QString brought = t(("0," + zeros4500 + "1e4999").c_str());
    EXPECT_TRUE(sameBits(readReal(brought, sep()), cRead("1e498")));

    // The value would be 10^499, well within range; the exponent 5000 alone makes it an error.
    const QString tooLong = t(("0," + zeros4500 + "1e5000").c_str());
    EXPECT_THROW(readReal(tooLong, sep()), EConvertError);

    // The opposite case: 10^4500 * 10^-4990 = 10^-490, where the mantissa on its own is large and
    // the exponent brings it down.
    const QString bigMantissa = t(("1" + zeros4500 + "e-4990").c_str());
    EXPECT_TRUE(sameBits(readReal(bigMantissa, sep()), cRead("1e-490")));
}

// The value is the correctly rounded extended value of the decimal, bit for bit what the
// C library gives for the same digits.
TEST_P(WithSeparator, ReadRealIsCorrectlyRounded) {
    // The integers probe the width of the significand. 9007199254740993 is 2^53 + 1, which a
    // detour through double would lose; 18446744073709551615 is 2^64 - 1, the largest that fills
    // 64 bits exactly; 36893488147419103231 is 2^65 - 1, which needs 65 bits and has to be
    // rounded.
    const char* cases[] = {
        "0.1",
        "0.3",
        "2.2250738585072014e-308",
        "1e4931",
        "-1e4932",
        "1.18973149535723176502e4932", // the largest extended value
        // Just below the point where values round to infinity.
        "1.189731495357231765053511589829488667966254004695567218956499277e4932",
        "3.36210314311209350626e-4932",                   // the smallest normal value
        "3.64519953188247460252840593361941981639e-4951", // the smallest denormal
        "1.8e-4951",                                      // less than half of it: zero
        "1.9e-4951",                                      // more than half of it
        "1e-4940",
        "1234567890123456789012345678901234567890",
        "0.1234567890123456789012345678901234567890e-3",
        "9007199254740993",
        "18446744073709551615",
        "36893488147419103231",
        "123456789012345678901234567890123456789e-20",
        "4.9406564584124654e-324",
        "1e23",
        "8.589973e9",
        "7.0e-10",
        "3.14159265358979323846264338327950288419716939937510582097494459",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string withComma = text;
        // The table has points because cRead needs them; they become commas here so that t can put
        // in the separator under test.
        for (char& ch : withComma)
            if (ch == '.')
                ch = ',';
        const Real r = readReal(t(withComma.c_str()), sep());
        const long double expected = cRead(text);
        EXPECT_TRUE(sameBits(r, expected)) << static_cast<double>(r);
    }
}

// Short numbers take a quicker road than long ones; both must give the same bits as the
// C library for any mix of digits, separator and exponent.
TEST(ReadReal, ShortNumbersMatchTheCLibraryBitForBit) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 200000; ++i) {
        // 0 to 11 digits on each side make up to 22 in all, more than a 64-bit integer can hold,
        // so the mix reaches past the short numbers.
        const int intDigits = static_cast<int>(random() % 12);
        const int fracDigits = static_cast<int>(random() % 12);
        std::string digits;
        for (int d = 0; d < intDigits + fracDigits; ++d)
            digits += static_cast<char>('0' + random() % 10);
        // With no digits at all the C library would find no number in the text, so a single 7
        // takes their place and ends up after the separator.
        if (digits.empty())
            digits = "7";
        // With the digits 12345 and a split of 2 the text is 12.345; a split of 0 or of the whole
        // length leaves one side of the separator empty.
        const int split = std::min<int>(intDigits, static_cast<int>(digits.size()));
        // The remainder runs from 0 to 80, so the exponent runs from -40 to 40.
        const int exponent = static_cast<int>(random() % 81) - 40;
        const std::string c =
            digits.substr(0, split) + "." + digits.substr(split) + "e" + std::to_string(exponent);
        const std::string comma =
            digits.substr(0, split) + "," + digits.substr(split) + "e" + std::to_string(exponent);
        const Real expected = cRead(c);
        const Real actual = readReal(QString::fromStdString(comma), u',');
        // ASSERT ends the test at the first mismatch instead of reporting up to 200000 of them.
        ASSERT_TRUE(sameBits(expected, actual)) << comma;
    }
}

// 2^64 is 18446744073709551616. The first text is 2^64 + 1, halfway to 2^64 + 2, and goes down to
// the even significand.
TEST(ReadReal, HalfwayCasesTieToEven) {
    // Above 2^64 the extended values are 2 apart.
    EXPECT_EQ(readReal(u"18446744073709551617", u','), 0x1p64L);
    // 2^64 + 3 is halfway between + 2 and + 4; here the even significand is the upper one.
    EXPECT_EQ(readReal(u"18446744073709551619", u','), 0x1p64L + 4);
    // A 1 far behind the tie lifts the value just above halfway, so digits beyond the
    // significand's precision can't simply be dropped.
    EXPECT_EQ(readReal(u"18446744073709551617,00000000000000000000000000001", u','), 0x1p64L + 2);
    // The mirror case: just below 2^64 + 1, so it goes down although nearly every digit after the
    // integer part is a 9.
    EXPECT_EQ(readReal(u"18446744073709551616999999999999999999999999e-24", u','), 0x1p64L);
    // 1 + 2^-64 lies halfway between 1 and the next value.
    EXPECT_EQ(readReal(u"1,0000000000000000000542101086242752217003726400434970855712890625", u','),
              1.0L);
    // One more in the last digit than the text above turns the tie into a value above halfway,
    // which goes up to the next extended number.
    EXPECT_EQ(readReal(u"1,0000000000000000000542101086242752217003726400434970855712890626", u','),
              1.0L + 0x1p-63L);
}

TEST(ReadReal, RangeEndsAtTheRoundingLimit) {
    EXPECT_EQ(readReal(u"1,18973149535723176502E4932", u','), LDBL_MAX);
    // (2 - 2^-64) * 2^16383 is halfway between the largest value and infinity.
    EXPECT_THROW(
        readReal(u"1,1897314953572317650535115898294886679662540046955672189565e4932", u','),
        EConvertError);
    // This text ends in 5649 where the one above ends in 565. That puts it just under the halfway
    // point, so it rounds down to the largest value instead of overflowing.
    EXPECT_EQ(readReal(u"1,18973149535723176505351158982948866796625400469556721895649e4932", u','),
              LDBL_MAX);
    EXPECT_THROW(readReal(u"1,19e4932", u','), EConvertError);
    // Unlike overflow, underflow is no error: the value becomes zero, or a denormal while one is
    // near enough, as 1e-4950 shows.
    EXPECT_EQ(readReal(u"1e-4999", u','), 0);
    EXPECT_EQ(readReal(u"1e-4950", u','), cRead("1e-4950"));
    EXPECT_GT(readReal(u"1e-4950", u','), 0);
}

// errno and the floating-point flags are sticky. A reader that looked at them without clearing
// them first would blame its own text for an earlier failure, so both are set before texts that
// must read normally.
TEST(ReadReal, ErrorsAndFlagsLeftBehindDoNotMatter) {
    errno = ERANGE;
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO | FE_UNDERFLOW);
    EXPECT_EQ(readReal(u"2,5", u','), 2.5L);
    EXPECT_EQ(readReal(u"1e-4999", u','), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The program runs under the user's locale, whose decimal point may be a comma: neither
// reading nor showing reals may depend on it. bash scripts/test generates both locales.
TEST(ReadReal, RealTextAndReadRealIgnoreTheProcessLocale) {
    // Copied into a string because a later setlocale may overwrite the text behind the returned
    // pointer.
    const std::string saved = setlocale(LC_NUMERIC, nullptr);
    int tried = 0;
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8"}) {
        // A null result means the locale isn't available, and the process locale is then
        // unchanged.
        if (setlocale(LC_NUMERIC, name) == nullptr)
            continue;
        ++tried;
        SCOPED_TRACE(name);
        // Proves the premise: without a comma as the process's decimal point the checks below
        // would show nothing.
        EXPECT_STREQ(localeconv()->decimal_point, ",");
        EXPECT_EQ(realText(-2.5e-7L, u'.'), QStringLiteral("-2.5E-7"));
        EXPECT_EQ(realText(1.0L / 3, u','), QStringLiteral("0,333333333333333"));
        EXPECT_EQ(realText(-2.5e300L, u'.'), QStringLiteral("-2.5E300"));
        EXPECT_EQ(readReal(u"2.5", u'.'), 2.5L);
        EXPECT_EQ(readReal(u"2,5", u','), 2.5L);
        EXPECT_EQ(readReal(u"-1,25e-3", u','), cRead("-1.25e-3"));
        // Long mantissas and large exponents go through the C library.
        EXPECT_TRUE(sameBits(readReal(u"3,14159265358979323846264338", u','),
                             cRead("3.14159265358979323846264338")));
        EXPECT_TRUE(sameBits(readReal(u"-1.5e-400", u'.'), cRead("-1.5e-400")));
    }
    // Restored before the skip, because GTEST_SKIP leaves the test at once and the later tests
    // share the process.
    setlocale(LC_NUMERIC, saved.c_str());
    if (tried == 0)
        GTEST_SKIP() << "neither ru_RU.UTF-8 nor de_DE.UTF-8 is installed "
                        "(bash scripts/test generates them)";
}

// ---- readInt --------------------------------------------------------------------------

TEST(ReadInt, AcceptsDecimalAndHexadecimalForms) {
    // Decimal texts must fit the signed range, but hexadecimal ones give the 32 bits themselves:
    // $80000000 is the smallest integer and $FFFFFFFF is -1. Leading zeros don't count towards the
    // eight hexadecimal digits. The prefix may be $, x or 0x.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"5", 5},
        {"   5", 5},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"-0", 0},
        {"00000000000000000000000000042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$FF", 255},
        {"$1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"x1a", 26},
        {"XaBcD", 0xabcd},
        {"  $7FFFFFFF", 2147483647},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},
        {"$0000000000FFFFFFFF", -1},
        {"0x0", 0},
        {"$00000000000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readInt(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(ReadInt, RejectsOtherTextsQuotingThemWhole) {
    // Stricter than readReal: blanks may lead but not follow, so "5 " is an error. A sign can't
    // stand before a hexadecimal prefix, and $100000000 needs a 33rd bit.
    const char* cases[] = {
        "",         "  ",   "5 ",    " 5 ", "2147483648", "-2147483649", "99999999999999999999",
        "-$10",     "+$10", "-0x10", "1,0", "1.0",        "1e3",         "+",
        "-",        "--5",  "$",     "0x",  "x",          "$100000000",  "$1FFFFFFFF",
        "$G",       "0x1g", "\t5",   "5x",  "$ 1",        "0 x1",        "00x1",
        "\xd9\xa1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(errorOf<EConvertError>([&] { readInt(s); }), invalidIntMessage(s));
    }
    EXPECT_EQ(boxMessage(errorOf<EConvertError>([] { readInt(u"5 "); })),
              QStringLiteral("'5 ' is not a valid integer value."));
}

// ---- realText and intText ------------------------------------------------------------

TEST_P(WithSeparator, RealTextShowsFifteenSignificantDigits) {
    // Trailing zeros are dropped. The plain form serves magnitudes from 0.0001 up to but not
    // including 1E15; outside that the exponent form is used, without a plus or padding zeros. The
    // step to 15 digits takes a half upwards, not to even: 1e14 + 0.5 shows as 100000000000001.
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {0.1L, "0,1"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {-2.0L / 3, "-0,666666666666667"},
        {1500, "1500"},
        {12.5L, "12,5"},
        {-0.5L, "-0,5"},
        {0.05L, "0,05"},
        {0.0001L, "0,0001"},
        {-0.0001L, "-0,0001"},
        {0.00012345L, "0,00012345"},
        {0.00001L, "1E-5"},
        {0.000099999L, "9,9999E-5"},
        {1e15L - 1, "999999999999999"},
        {1e15L, "1E15"},
        {1e16L, "1E16"},
        {1e20L / 3, "3,33333333333333E19"},
        {-2.5e-7L, "-2,5E-7"},
        {static_cast<long double>(0.1 + 0.2), "0,3"},
        {0.1L + 0.2L, "0,3"},
        {1234567.125L, "1234567,125"},
        {100, "100"},
        {1, "1"},
        {-7, "-7"},
        {123456789012345678.0L, "1,23456789012346E17"},
        {1e100L, "1E100"},
        {-1.5e-100L, "-1,5E-100"},
        {1e4931L, "1E4931"},
        {LDBL_MAX, "1,18973149535723E4932"},
        {-LDBL_MAX, "-1,18973149535723E4932"},
        {LDBL_MIN, "3,36210314311209E-4932"},
        // Rounding carries into a new leading digit; the form follows the rounded value.
        {0.99999999999999995L, "1"},
        {999999999999999.5L, "1E15"},
        {0.000099999999999999995L, "0,0001"},
        {99999.99999999999995L, "100000"},
        {1e14L + 0.5L, "100000000000001"},
        {9.999999999999995e-5L, "0,0001"},
        {9.999999999999994e-5L, "9,99999999999999E-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(realText(c.value, sep()), t(c.text));
    }
}

// The digits are first rounded to 18 places and only then to 15, so a value just below a
// sixteenth digit of 5 can still round up.
TEST_P(WithSeparator, RealTextRoundsTo18DigitsBefore15) {
    // The digits are 123456789012345 49990: 18 places give ...345500, and the 500 then lifts the
    // fifteenth digit to 6. Rounding straight to 15 places would have kept the 5.
    EXPECT_EQ(realText(0.12345678901234549990L, sep()), t("0,123456789012346"));
    // Here 18 places give ...345490, which is below half, so the 5 stays.
    EXPECT_EQ(realText(0.12345678901234549L, sep()), t("0,123456789012345"));
    EXPECT_EQ(realText(2.00000000000000499999L, sep()), t("2,00000000000001"));
    EXPECT_EQ(realText(2.000000000000004992L, sep()), t("2"));
    // Exact integers: the nineteenth digit 5 rounds the eighteenth up, which then rounds
    // the fifteenth up; a nineteenth digit 4 does not.
    EXPECT_EQ(realText(1000000000000004995.0L, sep()), t("1,00000000000001E18"));
    EXPECT_EQ(realText(1000000000000004994.0L, sep()), t("1E18"));
}

// The digits behind every number text: the quick road for everyday magnitudes must give
// exactly the C library's correctly rounded 18 digits, ties and carries included.
TEST(RealText, EighteenDigitsMatchTheCLibrary) {
    // Compares the digits and the decimal exponent of one positive value with printf's. 1500
    // prints as 1.50000000000000000e+03, so the digits are 15 followed by sixteen zeros and the
    // exponent is 3.
    const auto check = [](Real magnitude) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
        std::string expected;
        // Only digits are copied, so the decimal point is skipped whichever character the process
        // locale prints for it.
        for (const char* q = printed; *q != 'e'; ++q)
            if (*q >= '0' && *q <= '9')
                expected += *q;
        const int expectedExponent = std::atoi(std::strchr(printed, 'e') + 1);
        char digits[18];
        int exponent = 0;
        detail::decimalDigits18(magnitude, digits, exponent);
        // The buffer has no terminating zero, hence the explicit length. A failed ASSERT leaves
        // only this lambda, so the loops below carry on with the next value.
        ASSERT_EQ(std::string(digits, 18), expected) << printed;
        ASSERT_EQ(exponent, expectedExponent) << printed;
    };
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> decades(-3, 19);
    for (int i = 0; i < 300000; ++i) {
        // Random significands across the decades, and neighbours of round decimals, where
        // ties and carries happen.
        const Real x = std::pow(10.0L, static_cast<Real>(decades(random)));
        check(x);
        check(std::nextafter(x, 0.0L));
        // Three decimals give values with short decimal forms, whose neighbour above then has a
        // long run of zeros before its last digits.
        const Real round = std::round(x * 1e3L) / 1e3L;
        // Zero has no leading digit from which to take an exponent, so it is not passed on.
        if (round > 0) {
            check(round);
            check(std::nextafter(round, 1e30L));
        }
    }
    // 19 significant digits ending in 5 are exact ties at 18: they go to the even neighbour.
    for (const Real edge : {0.01L, 0.1L, 1.0L, 9.999999999999999999L, 1e17L, 1e18L,
                            999999999999999999.5L, 0.0099999999999999999L, 12345678901234567.5L,
                            12345678901234566.5L, 1234567890123456.75L, 1234567890123456.25L})
        check(edge);
}

// Reading keeps denormals, but showing them does not: the largest value below LDBL_MIN is already
// "0", while LDBL_MIN itself is shown in full in the table above. The minus goes as well.
TEST(RealText, ValuesBelowTheNormalRangeShowZero) {
    EXPECT_EQ(realText(0.0L, u','), QStringLiteral("0"));
    EXPECT_EQ(realText(-0.0L, u','), QStringLiteral("0"));
    EXPECT_EQ(realText(LDBL_MIN / 2, u','), QStringLiteral("0"));
    EXPECT_EQ(realText(-LDBL_MIN / 2, u','), QStringLiteral("0"));
    EXPECT_EQ(realText(LDBL_TRUE_MIN, u','), QStringLiteral("0"));
    EXPECT_EQ(realText(std::nextafter(LDBL_MIN, 0.0L), u','), QStringLiteral("0"));
}

TEST(RealText, UsesAnySeparatorCharacter) {
    // The expected literal is split after \xab because a hex escape takes in the hexadecimal
    // digits that follow it, and the 5 and E of "5E-7" would join it.
    EXPECT_EQ(realText(-2.5e-7L, QChar(0x066B)), QString::fromUtf8("-2\xd9\xab"
                                                                   "5E-7"));
    EXPECT_EQ(realText(1.25L, QChar(0x066B)), QString::fromUtf8("1\xd9\xab"
                                                                "25"));
}

// The value itself need not come back, as 15 digits don't determine an extended number; what must
// hold is that the shown text, once read, is shown the same again.
TEST_P(WithSeparator, RealTextReadsBackAsTheShownValue) {
    for (long double x : {1.0L / 3, 2.0L / 7, 1e20L / 3, -2.5e-7L, 6.02214076e23L, 1e-4000L}) {
        const QString text = realText(x, sep());
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(realText(readReal(text, sep()), sep()), text);
    }
}

TEST(IntText, PlainDecimal) {
    EXPECT_EQ(intText(0), QStringLiteral("0"));
    EXPECT_EQ(intText(1500), QStringLiteral("1500"));
    EXPECT_EQ(intText(-42), QStringLiteral("-42"));
    // Both ends of the 64-bit range matter: the smallest value has no positive counterpart, so its
    // digits can't be had by plainly negating it.
    EXPECT_EQ(intText(std::numeric_limits<std::int64_t>::max()),
              QStringLiteral("9223372036854775807"));
    EXPECT_EQ(intText(std::numeric_limits<std::int64_t>::min()),
              QStringLiteral("-9223372036854775808"));
}

// ---- Round ----------------------------------------------------------------------------

TEST(Round, NearestWithTiesToEven) {
    // 0.50000000000000000005 is above one half only in extended precision; as a double it would be
    // a tie and give 0. At 2^62 the extended values are 0.5 apart, so 2^62 + 0.5 is a true tie and
    // goes to the even 2^62, while 2^62 + 1.5 goes to 2^62 + 2.
    const struct {
        long double x;
        std::int64_t r;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-2.5L, -2},
        {-3.5L, -4},
        {-0.5L, 0},
        {0.49999999999999999995L, 0},
        {0.50000000000000000005L, 1},
        {2.4L, 2},
        {-2.6L, -3},
        {0x1p62L + 0.5L, std::int64_t(1) << 62},
        {0x1p62L + 1.5L, (std::int64_t(1) << 62) + 2},
        {0x1p63L - 1, std::numeric_limits<std::int64_t>::max()},
        {-0x1p63L, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(roundEven(c.x), c.r);
    }
}

TEST(Round, OutOfRangeIsAnInvalidOperation) {
    // The range is lopsided: 2^63 is already too large while -2^63 is still valid, so the first
    // bad value below is -2^63 - 1, which extended precision holds exactly.
    for (long double x : {0x1p63L, -0x1p63L - 1, 1e30L, -1e30L, LDBL_MAX,
                          std::numeric_limits<long double>::quiet_NaN(),
                          std::numeric_limits<long double>::infinity()}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(errorOf<EMathError>([&] { roundEven(x); }),
                  QString::fromLatin1(messages::invalidOperation));
    }
}

TEST(Round, ToInt32ChecksTheRoundedValue) {
    // The range is judged after rounding. 2147483647.4 lies above the largest value but rounds
    // into range, and -2147483648.5 is a tie that goes to the even -2147483648.
    EXPECT_EQ(roundToInt32(2147483647.4L), 2147483647);
    EXPECT_EQ(roundToInt32(-2147483648.5L), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(roundToInt32(-2.5L), -2);
    // 2147483647.5 is a tie whose even neighbour is 2147483648, one too many, and -2147483648.6
    // rounds to -2147483649.
    for (long double x : {2147483647.5L, 2147483648.0L, -2147483648.6L, -2147483649.0L, 1e19L}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(errorOf<EMathError>([&] { roundToInt32(x); }),
                  QString::fromLatin1(messages::invalidOperation));
    }
}

// ---- toDouble -------------------------------------------------------------------------

TEST(ToDouble, OverflowsOnlyBeyondTheDoubleRange) {
    EXPECT_EQ(toDouble(0.1L), 0.1);
    EXPECT_EQ(toDouble(static_cast<long double>(DBL_MAX)), DBL_MAX);
    // Half an ulp above the largest double rounds to infinity (a tie to even), less
    // than that down to the largest double.
    EXPECT_EQ(toDouble(static_cast<long double>(DBL_MAX) + 0x1p969L), DBL_MAX);
    EXPECT_EQ(toDouble(-static_cast<long double>(DBL_MAX) - 0x1p969L), -DBL_MAX);
    for (long double x :
         {static_cast<long double>(DBL_MAX) + 0x1p970L, 1e309L, -1e309L, LDBL_MAX}) {
        // Scaled down so that the trace can tell the values apart: 1e309 doesn't fit a double, but
        // 1e309 / 1e300 shows as 1e+09.
        SCOPED_TRACE(static_cast<double>(x / 1e300L));
        EXPECT_EQ(errorOf<EMathError>([&] { toDouble(x); }),
                  QString::fromLatin1(messages::overflow));
    }
    // Too small is no error: the result is zero with its sign kept, or a denormal double such as
    // 1e-310.
    EXPECT_EQ(toDouble(1e-400L), 0.0);
    EXPECT_TRUE(std::signbit(toDouble(-1e-400L)));
    EXPECT_EQ(toDouble(1e-310L), 1e-310);
}

// ---- checked arithmetic ---------------------------------------------------------------

TEST(Arithmetic, ErrorsStopWithTheirMessages) {
    const QString overflow = QString::fromLatin1(messages::overflow);
    const QString divisionByZero = QString::fromLatin1(messages::divisionByZero);
    const QString invalid = QString::fromLatin1(messages::invalidOperation);
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const struct {
        const char* what;
        Real (*op)(Real, Real);
        long double a, b;
        // A reference to one of the three strings above, which are declared before the table and
        // so outlive it.
        const QString& message;
    } cases[] = {
        {"max + max", add, LDBL_MAX, LDBL_MAX, overflow},
        {"-max - max", sub, -LDBL_MAX, LDBL_MAX, overflow},
        {"1e4000 * 1e4000", mul, 1e4000L, 1e4000L, overflow},
        {"-1e4000 * 1e4000", mul, -1e4000L, 1e4000L, overflow},
        {"max / 0.5", div, LDBL_MAX, 0.5L, overflow},
        {"1e1000 / 1e-4000", div, 1e1000L, 1e-4000L, overflow},
        {"1 / 0", div, 1, 0, divisionByZero},
        {"-1 / 0", div, -1, 0, divisionByZero},
        {"1 / -0", div, 1, -0.0L, divisionByZero},
        {"denormal / 0", div, LDBL_TRUE_MIN, 0, divisionByZero},
        {"0 / 0", div, 0, 0, invalid},
        {"-0 / 0", div, -0.0L, 0, invalid},
        {"nan + 1", add, nan, 1, invalid},
        {"1 - nan", sub, 1, nan, invalid},
        {"nan * 0", mul, nan, 0, invalid},
        {"nan / 1", div, nan, 1, invalid},
        {"nan / 0", div, nan, 0, invalid},
    };
    // The order of the causes shows in the division rows: a NaN operand or 0 / 0 is an invalid
    // operation even though the divisor is zero, and only another dividend, down to the smallest
    // denormal, gives division by zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf<EMathError>([&] { c.op(c.a, c.b); }), c.message);
    }
}

TEST(Arithmetic, RoundsSilentlyToNearestInExtendedPrecision) {
    EXPECT_EQ(add(0.1L, 0.2L), 0.1L + 0.2L);
    EXPECT_EQ(add(1, 0x1p-64L), 1); // a tie, to the even 1
    // Below 1 the extended values lie half as far apart as above it, so this difference is exact,
    // where the sum before it was a tie.
    EXPECT_EQ(sub(1, 0x1p-64L), 1 - 0x1p-64L);
    EXPECT_EQ(add(1, 0x1p-63L), 1 + 0x1p-63L);
    EXPECT_EQ(mul(3, 1.0L / 3), 1);
    EXPECT_EQ(div(1, 3), 1.0L / 3);
    EXPECT_EQ(div(0, 5), 0);
    EXPECT_TRUE(std::signbit(div(0, -5)));
    // 1 is far less than half the distance between values near LDBL_MAX, so it vanishes without an
    // error.
    EXPECT_EQ(sub(LDBL_MAX, 1), LDBL_MAX);
    EXPECT_EQ(add(LDBL_MAX, -LDBL_MAX), 0);
    // Underflow gives zero or a denormal value without an error.
    EXPECT_EQ(mul(1e-4000L, 1e-4000L), 0);
    EXPECT_EQ(div(LDBL_MIN, 4), LDBL_MIN / 4);
    // Two neighbouring values differ by the smallest denormal; arithmetic that flushed denormals
    // to zero would make them seem equal.
    EXPECT_EQ(sub(LDBL_MIN, std::nextafter(LDBL_MIN, 0.0L)), LDBL_TRUE_MIN);
}

TEST(Arithmetic, PendingFloatingPointFlagsRaiseNothing) {
    // The flags stand for errors of earlier calculations. Each call must report only what its own
    // operands cause, so ordinary results have to come back while the flags are still raised.
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    EXPECT_EQ(add(1, 2), 3);
    EXPECT_EQ(sub(1, 2), -1);
    EXPECT_EQ(mul(2, 3), 6);
    EXPECT_EQ(div(6, 3), 2);
    EXPECT_EQ(toDouble(1.5L), 1.5);
    EXPECT_EQ(roundEven(1.5L), 2);
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace
} // namespace designer
