// Two states of a unit side by side: the rows of the characteristics table with the
// difference and the change in percent, read back from the texts the window shows, and
// the rows as text and CSV.
#include "script/compare.h"
#include "support/designer.h"
#include "support/printing.h"
#include "support/translator.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

#include <string>

namespace designer {
namespace {

using Rows = std::vector<ComparedCharacteristic>;

const ComparedCharacteristic& row(const Rows& rows, const char* name) {
    static const ComparedCharacteristic none{
        QStringLiteral("(no such row)"), {}, {}, {}, {}, {}, false};
    for (const ComparedCharacteristic& r : rows)
        if (r.name.text() == QString::fromUtf8(name))
            return r;
    ADD_FAILURE() << "no row " << name;
    return none;
}

// The texts of a row: A, B, difference, percent.
QStringList texts(const ComparedCharacteristic& r) {
    return {r.a, r.b, r.difference, r.percent};
}

QStringList list(std::initializer_list<const char*> items) {
    QStringList texts;
    for (const char* item : items)
        texts << QString::fromUtf8(item);
    return texts;
}

// Two designers on the built-in world, each started with its own separator.
struct TwoStates {
    explicit TwoStates(QChar separatorA = u',', QChar separatorB = u',') {
        a.start(separatorA);
        b.start(separatorB);
    }
    Rows compare() { return compareCharacteristics(a.form(), b.form()); }
    testing::Designer a;
    testing::Designer b;
};

// The gun's barrel weighs its slider's tons and needs koeffGunEnergy (-0,6) MJ/s a ton:
// doubling it doubles the mass and the energy drawn, +100 % and -100 % of a negative A.
TEST(Compare, AGunOfTwiceTheMassIsAHundredPercentMore) {
    TwoStates states;
    states.a.slide(states.a.form().tbGun, 5);
    states.b.slide(states.b.form().tbGun, 10);
    ASSERT_EQ(states.a.errors(), testing::Errors{});
    ASSERT_EQ(states.b.errors(), testing::Errors{});
    const Rows rows = states.compare();

    EXPECT_EQ(texts(row(rows, "Пушка: вес ствола")), list({"5", "10", "5", "100"}));
    EXPECT_EQ(row(rows, "Пушка: вес ствола").unit.text(), QStringLiteral("т"));
    EXPECT_TRUE(row(rows, "Пушка: вес ствола").differs);
    EXPECT_EQ(texts(row(rows, "Пушка: энергия ствола")), list({"-3", "-6", "-3", "-100"}));
    EXPECT_EQ(texts(row(rows, "Пушка: вес всех стволов")), list({"5", "10", "5", "100"}));
    // What the gun does not touch is the same, and a name is no number.
    EXPECT_EQ(texts(row(rows, "Тип кузова")), list({"Колесный", "Колесный", "-", "-"}));
    EXPECT_FALSE(row(rows, "Тип кузова").differs);
    EXPECT_EQ(texts(row(rows, "Пушка: стволов")), list({"1", "1", "0", "0"}));
    EXPECT_FALSE(row(rows, "Пушка: стволов").differs);
}

// A module fitted in one state only: its zero row in the other state has no percent from
// A = 0, and the removal of one is -100 %.
TEST(Compare, AModuleFittedInOneStateOnly) {
    TwoStates states;
    states.b.slide(states.b.form().tbRadar, 5);
    const Rows added = states.compare();
    EXPECT_EQ(texts(row(added, "Радар: вес")), list({"0", "5", "5", "-"}));
    EXPECT_EQ(texts(row(added, "Радар: радиус")), list({"0", "250", "250", "-"}));
    EXPECT_TRUE(row(added, "Радар: радиус").differs);

    const Rows removed = compareCharacteristics(states.b.form(), states.a.form());
    EXPECT_EQ(texts(row(removed, "Радар: вес")), list({"5", "0", "-5", "-100"}));
    EXPECT_EQ(texts(row(removed, "Радар: энергия")), list({"-15", "0", "15", "100"}));
}

TEST(Compare, EqualStatesDifferNowhereAndKeepTheTablesOrder) {
    TwoStates states;
    for (testing::Designer* d : {&states.a, &states.b}) {
        d->slide(d->form().tbAkk, 3);
        d->slide(d->form().tbRocket, 4);
    }
    const Rows rows = states.compare();
    const std::vector<Characteristic> table = characteristics(states.a.form());
    ASSERT_EQ(rows.size(), table.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, table[i].name);
        EXPECT_EQ(rows[i].unit, table[i].unit);
        EXPECT_FALSE(rows[i].differs) << rows[i].name.toStdString();
        EXPECT_EQ(rows[i].a, rows[i].b);
    }
    EXPECT_EQ(texts(row(rows, "Ракетница: энергия ствола")), list({"-3,6", "-3,6", "0", "0"}));
}

// A text the user left that is no number, in B and then in A.
TEST(Compare, ATextThatIsNoNumberHasNoDifference) {
    TwoStates states;
    states.b.edit(states.b.form().barrelGunCount, "x");
    EXPECT_EQ(states.b.errors(), testing::Errors{testing::notInteger("x")});
    const Rows rows = states.compare();
    EXPECT_EQ(texts(row(rows, "Пушка: стволов")), list({"1", "x", "-", "-"}));
    EXPECT_TRUE(row(rows, "Пушка: стволов").differs);
    const Rows reversed = compareCharacteristics(states.b.form(), states.a.form());
    EXPECT_EQ(texts(row(reversed, "Пушка: стволов")), list({"x", "1", "-", "-"}));
}

// Each state is read with its own separator; the numbers come out with B's.
TEST(Compare, EachStateIsReadWithItsOwnSeparator) {
    struct Case {
        char16_t a, b;
        const char* difference;
    };
    for (const Case c : {Case{u',', u',', "-2,7"}, Case{u',', u'.', "-2.7"},
                         Case{u'.', u',', "-2,7"}, Case{u'.', u'.', "-2.7"}}) {
        TwoStates states(c.a, c.b);
        // koeffRocketEnergy -0,9 MJ/s a ton: 3 t draw -2,7 and 6 t -5,4.
        states.a.slide(states.a.form().tbRocket, 3);
        states.b.slide(states.b.form().tbRocket, 6);
        const Rows rows = states.compare();
        const ComparedCharacteristic& energy = row(rows, "Ракетница: энергия ствола");
        EXPECT_EQ(energy.difference, QString::fromUtf8(c.difference));
        EXPECT_EQ(energy.percent, QStringLiteral("-100"));
    }
}

// On tables: the reading of the texts, the arithmetic at the edge of the range, and the
// rows of one table only.
TEST(CompareTables, NumbersAreReadAsTheProgramReadsThem) {
    struct Case {
        const char* a;
        const char* b;
        const char* difference;
        const char* percent;
    };
    const Case cases[] = {
        {" 2 ", "3", "1", "50"},         // spaces around a number are skipped
        {"0,5", "0,75", "0,25", "50"},   //
        {"-4", "-2", "2", "50"},         // percent of |A|
        {"0", "7", "7", "-"},            // no percent from 0
        {"-0", "7", "7", "-"},           //
        {"", "7", "-", "-"},             // an empty field
        {"1.5", "2", "-", "-"},          // the other separator is no number
        {"1E3", "2e3", "1000", "100"},   // the exponent the program reads
        {"-1E4932", "1E4932", "-", "-"}, // B - A beyond the range
        {"1E-4940", "1", "1", "-"},      // a percent beyond the range
        {"0,1", "0,3", "0,2", "200"},    // in 15 digits, as the window shows them
    };
    for (const Case& c : cases) {
        const std::vector<Characteristic> a{{QStringLiteral("v"), QString::fromUtf8(c.a), {}}};
        const std::vector<Characteristic> b{{QStringLiteral("v"), QString::fromUtf8(c.b), {}}};
        const Rows rows = compareCharacteristics(a, u',', b, u',');
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].difference, QString::fromUtf8(c.difference)) << c.a << " " << c.b;
        EXPECT_EQ(rows[0].percent, QString::fromUtf8(c.percent)) << c.a << " " << c.b;
        EXPECT_TRUE(rows[0].differs);
    }
}

TEST(CompareTables, ARowOfOneTableOnlyKeepsItsPlace) {
    const auto table = [](std::initializer_list<const char*> names) {
        std::vector<Characteristic> rows;
        for (const char* name : names)
            rows.push_back({QString::fromUtf8(name), QStringLiteral("1"), QStringLiteral("т")});
        return rows;
    };
    // W and V are B's alone, Y is A's alone.
    const Rows rows =
        compareCharacteristics(table({"X", "Y", "Z"}), u',', table({"W", "X", "V", "Z"}), u',');
    QStringList order;
    for (const ComparedCharacteristic& r : rows)
        order << r.name.text();
    EXPECT_EQ(order, list({"W", "X", "V", "Y", "Z"}));
    EXPECT_EQ(texts(rows[0]), list({"-", "1", "-", "-"}));
    EXPECT_EQ(rows[0].unit.text(), QStringLiteral("т"));
    EXPECT_EQ(texts(rows[3]), list({"1", "-", "-", "-"}));
    EXPECT_TRUE(rows[0].differs);
    EXPECT_TRUE(rows[3].differs);
    EXPECT_FALSE(rows[1].differs);
}

TEST(CompareOutput, TextIsAlignedAndCsvFollowsTheSeparator) {
    const Rows rows{
        {QStringLiteral("Корпус: вес"), QStringLiteral("т"), QStringLiteral("110"),
         QStringLiteral("300"), QStringLiteral("190"), QStringLiteral("172,5"), true},
        {QStringLiteral("Пушка: стволов"),
         {},
         QStringLiteral("1"),
         QStringLiteral("a\tb\"c"),
         noValue,
         noValue,
         true},
    };
    EXPECT_EQ(comparisonText(rows, &Message::source),
              QStringLiteral("характеристика |   A |      B | разница |     %\n"
                             "---------------+-----+--------+---------+------\n"
                             "Корпус: вес, т | 110 |    300 |     190 | 172,5\n"
                             "Пушка: стволов |   1 | a\\tb\"c |       - |     -\n"));
    EXPECT_EQ(comparisonCsv(rows, u',', &Message::source),
              QStringLiteral("характеристика;A;B;разница;%\r\n"
                             "Корпус: вес, т;110;300;190;172,5\r\n"
                             "Пушка: стволов;1;\"a\tb\"\"c\";-;-\r\n"));
    EXPECT_EQ(comparisonCsv(rows, u'.', &Message::source),
              QStringLiteral("характеристика,A,B,разница,%\r\n"
                             "\"Корпус: вес, т\",110,300,190,\"172,5\"\r\n"
                             "Пушка: стволов,1,\"a\tb\"\"c\",-,-\r\n"));
}

// The names come from the characteristics table in the window's language, and so do the
// column titles, rendered when they are shown: rows made before a switch of language follow
// it. The numbers do not change.
TEST(CompareOutput, FollowsTheLanguage) {
    using English = designer::testing::MarkingTranslator;
    int argc = 1;
    char name[] = "compare_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TwoStates states;
    states.b.slide(states.b.form().tbGun, 5);
    const Rows rows = states.compare();
    English english;
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    EXPECT_EQ(comparisonHeader(&Message::text),
              list({"EN характеристика", "A", "B", "EN разница", "%"}));
    EXPECT_EQ(texts(row(rows, "EN Пушка: вес ствола")), list({"0", "5", "5", "-"}));
    EXPECT_EQ(row(rows, "EN Пушка: вес ствола").unit.text(), QStringLiteral("EN т"));
    // The driver's tables keep the source texts whatever the language.
    EXPECT_EQ(comparisonHeader(&Message::source),
              list({"характеристика", "A", "B", "разница", "%"}));
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(row(rows, "Пушка: вес ствола").unit.text(), QStringLiteral("т"));
}

} // namespace
} // namespace designer
