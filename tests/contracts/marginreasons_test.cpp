// The margins' texts: each state, proven reach and mend told by the window in Russian and in
// its English, and by the driver in its own English.
#include "contracts/marginreasons.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace designer {
namespace {

struct Told {
    const char* russian; // the window's text
    const char* english; // the window's text in its English
    const char* driver;  // the driver's
};

void expectTold(const Message& message, const Told& told) {
    ASSERT_NE(message.code(), nullptr);
    EXPECT_STREQ(message.code()->context, "Margins");
    EXPECT_EQ(message.source(), QString::fromUtf8(told.russian));
    EXPECT_EQ(message.text(), QString::fromUtf8(told.english));
    EXPECT_EQ(message.english(), QString::fromUtf8(told.driver));
}

const Coefficient& coefficient(bool slider) {
    for (const Coefficient& c : worldCoefficients())
        if (movesSliders(c) == slider)
            return c;
    throw std::logic_error("no such coefficient");
}

TEST(MarginReasons, EachStateReachAndMendIsToldInTheWindowsLanguagesAndTheDriversEnglish) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(UD_ENGLISH_QM)));
    QCoreApplication::installTranslator(&english);

    EXPECT_TRUE(notSearchedReason(Margin::State::Searched).isEmpty());
    expectTold(notSearchedReason(Margin::State::NotANumber),
               {"не число", "not a number", "not a number"});
    expectTold(notSearchedReason(Margin::State::Zero),
               {"0: шагать некуда", "0: no step from it", "the value is 0"});
    expectTold(notSearchedReason(Margin::State::OutOfRange),
               {"вне диапазона чисел", "beyond the reals", "beyond the range of the reals"});
    expectTold(noBoundaryText(),
               {"нет границы в пределах ×10", "no boundary within ×10", "no boundary within ×10"});

    // One side set as the case says, the other proven to a reach of its own that no case
    // asks, so that a side read from the other is seen.
    struct Case {
        const char* what;
        bool slider;
        bool boundary;
        Real proven;
        Real reach;
        Told told;
    };
    const Case cases[] = {
        {"the boundary within the reach",
         false,
         true,
         0.1L,
         0.2L,
         {"проверено до границы", "proven to the boundary", "proven to the boundary"}},
        // The breaking value at the reach's last grid value: every value nearer is proven.
        {"the boundary at the reach's end",
         false,
         true,
         0.2L,
         0.2L,
         {"проверено до ±20 %", "proven to ±20 %", "proven to ±20 %"}},
        {"no boundary",
         false,
         false,
         0.2L,
         0.2L,
         {"проверено до ±20 %", "proven to ±20 %", "proven to ±20 %"}},
        // The window tells how far; the driver that the range ended it.
        {"the range ends within the reach",
         false,
         false,
         0.123456L,
         0.123456L,
         {"проверено до ±12,3 %", "proven to ±12,3 %", "proven to the range's end"}},
        {"a slider's coefficient to its own reach",
         true,
         false,
         0.05L,
         0.05L,
         {"проверено до ±5 %", "proven to ±5 %", "proven to ±5 %"}},
        {"a slider's coefficient cut by the range",
         true,
         false,
         0.04L,
         0.04L,
         {"проверено до ±4 %", "proven to ±4 %", "proven to the range's end"}},
    };
    const MarginOptions asked; // ±20 %, ±5 % for a slider's coefficient
    for (const Case& c : cases)
        for (const MarginSide side : {MarginSide::Below, MarginSide::Above}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(side == MarginSide::Below ? "below" : "above");
            const bool below = side == MarginSide::Below;
            Margin margin;
            margin.coefficient = coefficient(c.slider);
            (below ? margin.provenBelow : margin.provenAbove) = c.proven;
            (below ? margin.reachBelow : margin.reachAbove) = c.reach;
            (below ? margin.provenAbove : margin.provenBelow) = 0.07L;
            (below ? margin.reachAbove : margin.reachBelow) = 0.07L;
            if (c.boundary)
                (below ? margin.below : margin.above) = Boundary{};
            expectTold(provenReason(margin, side, asked, 3, u','), c.told);
            // Nothing is proven of a margin that was not searched or not finished.
            margin.state = Margin::State::Zero;
            EXPECT_TRUE(provenReason(margin, side, asked, 3, u',').isEmpty());
            margin.state = Margin::State::Searched;
            margin.complete = false;
            EXPECT_TRUE(provenReason(margin, side, asked, 3, u',').isEmpty());
        }

    // The Russian form of the count; the English singular for one design alone.
    const std::pair<std::size_t, Told> mends[] = {
        {1,
         {"чинит 1 проект, ничего не ломает", "mends 1 design, breaks nothing",
          "mends 1 design, breaks nothing"}},
        {2,
         {"чинит 2 проекта, ничего не ломает", "mends 2 designs, breaks nothing",
          "mends 2 designs, breaks nothing"}},
        {5,
         {"чинит 5 проектов, ничего не ломает", "mends 5 designs, breaks nothing",
          "mends 5 designs, breaks nothing"}},
        {11,
         {"чинит 11 проектов, ничего не ломает", "mends 11 designs, breaks nothing",
          "mends 11 designs, breaks nothing"}},
        {14,
         {"чинит 14 проектов, ничего не ломает", "mends 14 designs, breaks nothing",
          "mends 14 designs, breaks nothing"}},
        {21,
         {"чинит 21 проект, ничего не ломает", "mends 21 designs, breaks nothing",
          "mends 21 designs, breaks nothing"}},
        {24,
         {"чинит 24 проекта, ничего не ломает", "mends 24 designs, breaks nothing",
          "mends 24 designs, breaks nothing"}},
        {111,
         {"чинит 111 проектов, ничего не ломает", "mends 111 designs, breaks nothing",
          "mends 111 designs, breaks nothing"}},
        {112,
         {"чинит 112 проектов, ничего не ломает", "mends 112 designs, breaks nothing",
          "mends 112 designs, breaks nothing"}},
    };
    for (const auto& [designs, told] : mends) {
        SCOPED_TRACE(designs);
        expectTold(mendEffectText(designs), told);
    }
    expectTold(noMendText(), {"Ни один коэффициент сам по себе не чинит это в пределах ×10.",
                              "No coefficient alone mends it within ×10.",
                              "no coefficient alone mends it within its range"});
    QCoreApplication::removeTranslator(&english);
}

} // namespace
} // namespace designer
