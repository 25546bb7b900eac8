// Checking contracts under a world: each requirement read from the field's text as the
// window shows it, and what a balance patch breaks and mends.
#include "contracts/contracts.h"

#include "contracts/fixtures.h"
#include "support/printing.h"

#include <gtest/gtest.h>

namespace designer {
namespace {

// Exercises contract checking from a single verdict up to whole rosters. The first test feeds
// judge one shown text at a time; the later ones send contracts through checkContracts under one
// world, or through checkPatch under a pair of worlds, on a WorkerPool. They share one roster and
// two worlds, and results are matched to contracts by index, so the roster's order matters. Each
// result is tested for presence before it is dereferenced, since a cancelled run gives none.
TEST(Judge, ReadsTheShownTextWithTheWindowsSeparator) {
    struct Case {
        const char* requirement;
        const char* shown;
        QChar separator;
        Verdict verdict;
    } cases[] = {
        // A value met exactly holds, whichever the sign.
        {"bodyMaxVelocity >= 19,4", "19,4", u',', Verdict::Held},
        {"bodyMaxVelocity <= 19,4", "19,4", u',', Verdict::Held},
        {"bodyMaxVelocity >= 20", "19,4", u',', Verdict::Broken},
        {"bodyMaxVelocity <= 19", "19,4", u',', Verdict::Broken},
        {"enerTotal = -26,8", "-26,8", u',', Verdict::Held},
        {"enerTotal = -26,8", "-26,81", u',', Verdict::Broken},
        // A comma is no separator to a window that writes points.
        {"bodyMaxVelocity >= 0", "19,4", u'.', Verdict::NotANumber},
        {"bodyMaxVelocity >= 19,4", "19.4", u'.', Verdict::Held},
        {"akkLiveTime >= 0", "-", u',', Verdict::NotANumber},
        {"akkLiveTime <= 1E6", "", u',', Verdict::NotANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.requirement) + " on " + c.shown);
        // The separator applies to the shown text only: the bound keeps its comma even in the row
        // where the window writes 19.4, and the two still compare as equal.
        EXPECT_EQ(
            judge(test::requirement(c.requirement), QString::fromLatin1(c.shown), c.separator),
            c.verdict);
    }
}

// The examples with a contract each. Under the built-in world every requirement holds; with
// a reactor that gives 3 instead of 20 the assault and the heavy tank run out of energy.
Contracts exampleContracts() {
    // Keep this order: the tests below address scout as 0, assault as 1 and heavy tank as 2, and
    // so are the places in a patch's changes.
    return test::contractsOf({
        test::exampleContract("scout.ud", {"bodyMaxVelocity >= 0,6", "akkLiveTime >= 30"}),
        test::exampleContract("assault.ud", {"enerTotal >= 0", "buildTime <= 720"}),
        test::exampleContract("heavy-tank.ud", {"enerTotal >= 0", "gunRange >= 144"}),
    });
}

// An empty document overrides no key, which leaves the built-in values in force; the one below
// replaces a single coefficient.
const IniDocument builtIn;
const IniDocument weakReactor(QByteArray("[main]\nkoeffReactorEnergy=3\n"));

TEST(CheckContracts, TheExamplesUnderTwoWorldsAsEachDesignRunAloneShowsThem) {
    const Contracts contracts = exampleContracts();
    WorkerPool pool(2);
    for (const IniDocument* world : {&builtIn, &weakReactor}) {
        const auto checks = checkContracts(pool, contracts, *world, u',');
        ASSERT_TRUE(checks);
        ASSERT_EQ(checks->size(), 3u);
        for (std::size_t c = 0; c < 3; ++c) {
            const Contract& contract = (*contracts)[c];
            SCOPED_TRACE(contract.name.toStdString());
            // holdsAlone replays the design on a fresh designer without the pool, and fixes the
            // separator at ','. The pooled check must therefore use ',' too for the two answers to
            // be comparable.
            EXPECT_EQ((*checks)[c].held(), test::holdsAlone(*world, contract));
        }
    }
    const auto weak = checkContracts(pool, contracts, weakReactor, u',');
    ASSERT_TRUE(weak);
    EXPECT_TRUE((*weak)[0].held());
    EXPECT_EQ((*weak)[1].broken(), 1u);
    EXPECT_EQ((*weak)[1].requirements[0].verdict, Verdict::Broken);
    // The patch test sees 202,6 here under the built-in world: the coefficient's drop from 20 to 3
    // costs 255, and 202,6 - 255 = -52,4.
    EXPECT_EQ((*weak)[1].requirements[0].shown, QStringLiteral("-52,4"));
    EXPECT_TRUE((*weak)[1].requirements[1].held());
    EXPECT_EQ((*weak)[2].requirements[0].shown, QStringLiteral("-63"));
}

TEST(CheckContracts, APatchBreaksWhatHeldAndMendsWhatBroke) {
    const Contracts contracts = exampleContracts();
    WorkerPool pool(2);
    // The world before the patch comes first, then the world after it; swapping them turns breaks
    // into mends.
    const auto weakening = checkPatch(pool, contracts, builtIn, weakReactor, u',');
    ASSERT_TRUE(weakening);
    ASSERT_EQ(weakening->changes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ContractChange& change = weakening->changes[i];
        // The scout, contract 0, holds under both worlds and yields no change, so change 0 belongs
        // to contract 1 and change 1 to contract 2.
        EXPECT_EQ(change.contract, i + 1);
        EXPECT_EQ(change.requirement, 0u);
        EXPECT_TRUE(change.broken);
        EXPECT_TRUE(change.before.held());
        EXPECT_EQ(change.after.verdict, Verdict::Broken);
    }
    const auto mending = checkPatch(pool, contracts, weakReactor, builtIn, u',');
    ASSERT_TRUE(mending);
    ASSERT_EQ(mending->changes.size(), 2u);
    EXPECT_FALSE(mending->changes[0].broken);
    EXPECT_EQ(mending->changes[0].before.shown, QStringLiteral("-52,4"));
    EXPECT_EQ(mending->changes[0].after.shown, QStringLiteral("202,6"));
}

TEST(CheckContracts, WhatCanNotBeReadBreaksAndSaysWhy) {
    Requirement unknown = test::requirement("enerTotal >= 0");
    // Only the field's name is replaced after parsing, so the comparison and bound stay valid and
    // the lookup of the field is what fails.
    unknown.field = QStringLiteral("noSuchField");
    const Contracts contracts = test::contractsOf({
        makeContract(QStringLiteral("broken.ud"), QStringLiteral("slide tbNothing 3\n"),
                     {test::requirement("enerTotal >= -1000")}),
        makeContract(QStringLiteral("odd.ud"), QStringLiteral("slide tbReactor 5\n"),
                     {unknown, test::requirement("akkLiveTime >= 0")}),
    });
    WorkerPool pool(1);
    const auto checks = checkContracts(pool, contracts, builtIn, u',');
    ASSERT_TRUE(checks);
    EXPECT_EQ((*checks)[0].requirements[0].verdict, Verdict::Unreadable);
    // The verdict is given per requirement: the missing field does not keep the next line of the
    // same contract from being judged.
    EXPECT_EQ((*checks)[1].requirements[0].verdict, Verdict::NoField);
    // A reactor alone gives energy to spare: no time on the accumulators.
    EXPECT_EQ((*checks)[1].requirements[1].verdict, Verdict::NotANumber);
    EXPECT_EQ((*checks)[1].requirements[1].shown, QStringLiteral("-"));
}

TEST(CheckContracts, ACancelBeforeTheEndGivesNoChecks) {
    // Set before either call starts, so the outcome doesn't depend on how quickly the workers run.
    std::atomic<bool> cancel{true};
    WorkerPool pool(2);
    EXPECT_FALSE(checkContracts(pool, exampleContracts(), builtIn, u',', &cancel));
    EXPECT_FALSE(checkPatch(pool, exampleContracts(), builtIn, weakReactor, u',', &cancel));
}

} // namespace
} // namespace designer
