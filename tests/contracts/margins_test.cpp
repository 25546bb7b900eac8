// The margin of every coefficient: the boundaries the search tells, each replayed on a
// designer of its own, every design holding at the last value told; no break nearer on the
// grid; the first requirement that breaks named; the case the steps miss; the same answer
// under any number of workers.
#include "contracts/margins.h"

#include "contracts/fixtures.h"
#include "numbers/numbers.h"
#include "support/printing.h"
#include "support/variedexamples.h"

#include <random>

#include <gtest/gtest.h>

namespace designer {
namespace {

const Margin& marginOf(const Margins& margins, const char* section, const char* key) {
    for (const Margin& margin : margins.margins)
        if (margin.coefficient.section == QLatin1StringView(section) &&
            margin.coefficient.key == QLatin1StringView(key))
            return margin;
    static const Margin none;
    ADD_FAILURE() << "no coefficient " << section << "/" << key;
    return none;
}

IniDocument worldWith(const IniDocument& world, const char* section, const char* key,
                      const QString& text) {
    IniDocument changed = world;
    changed.setValue(QString::fromLatin1(section), QString::fromLatin1(key), text);
    return changed;
}

// One contract, one coefficient and the side on which it breaks first. The boundary told must
// hold and break when the design runs alone under the world with that text; the two values
// are one unit of the grid apart (four significant digits of the value), or the value itself
// and the first grid value beyond it.
TEST(Margins, TheToldBoundariesHoldAndBreakWhenReplayedAlone) {
    struct Case {
        const char* design;
        const char* requirement;
        const char* section;
        const char* key;
        int side; // -1 below, +1 above
        double unit;
        const char* ini; // world.ini; null for the built-in world
    } cases[] = {
        {"heavy-tank.ud", "enerTotal >= 0", "main", "koeffReactorEnergy", -1, 0.01, nullptr},
        {"heavy-tank.ud", "gunRange <= 150", "main", "koeffGunRange", 1, 0.01, nullptr},
        {"heavy-tank.ud", "buildTime <= 1000", "main", "koeffBuildRate", -1, 0.0001, nullptr},
        {"scout.ud", "akkLiveTime >= 20", "main", "koeffRadarEnergy", -1, 0.001, nullptr},
        {"scout.ud", "radarRange <= 260", "main", "koeffRadarRange", 1, 0.01, nullptr},
        {"scout.ud", "enerTotal >= -30", "wheel", "koeffBodyEnergy", -1, 0.0001, nullptr},
        {"assault.ud", "bodyMaxVelocity <= 3,5", "track", "maxSpeed", 1, 1, nullptr},
        // A value with more digits than the grid, met exactly: 4,8 times 31,2449 is the range
        // shown. The first grid values beyond it, 31,25 and 31,24, break.
        {"heavy-tank.ud", "gunRange <= 149,97552", "main", "koeffGunRange", 1, 0.01,
         "[main]\nkoeffGunRange=31,2449\n"},
        {"heavy-tank.ud", "gunRange >= 149,97552", "main", "koeffGunRange", -1, 0.01,
         "[main]\nkoeffGunRange=31,2449\n"},
    };
    WorkerPool pool(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.design) + ": " + c.requirement + " over " + c.key);
        const IniDocument world(c.ini ? QByteArray(c.ini) : QByteArray());
        const Contracts contracts =
            test::contractsOf({test::exampleContract(c.design, {c.requirement})});
        const Margins margins = findMargins(pool, contracts, world, u',');
        const Margin& margin = marginOf(margins, c.section, c.key);
        ASSERT_EQ(margin.state, Margin::State::Searched);
        const std::optional<Boundary>& boundary = c.side < 0 ? margin.below : margin.above;
        ASSERT_TRUE(boundary);
        EXPECT_EQ(boundary->broken.contract, 0u);
        EXPECT_TRUE(test::holdsAlone(worldWith(world, c.section, c.key, boundary->holds),
                                     contracts->front()));
        EXPECT_FALSE(test::holdsAlone(worldWith(world, c.section, c.key, boundary->breaks),
                                      contracts->front()));
        const Real holds = readReal(boundary->holds, u',');
        const Real breaks = readReal(boundary->breaks, u',');
        EXPECT_EQ(breaks > holds, c.side > 0);
        if (boundary->holds != margin.value) {
            EXPECT_NEAR(static_cast<double>(std::fabs(breaks - holds)), c.unit, c.unit * 1e-6);
        }
        EXPECT_LE(static_cast<double>(std::fabs(breaks - holds)), c.unit * (1 + 1e-6));
    }
}

// A window that writes points searches the same grid, its texts written with points.
TEST(Margins, TheSameBoundariesWithEitherSeparator) {
    const Contracts contracts = test::contractsOf({
        test::exampleContract("heavy-tank.ud", {"gunRange <= 150", "enerTotal >= 0"}),
        test::exampleContract("scout.ud", {"akkLiveTime >= 20"}),
    });
    WorkerPool pool(2);
    const Margins comma = findMargins(pool, contracts, IniDocument(), u',');
    const Margins point = findMargins(pool, contracts, IniDocument(), u'.');
    ASSERT_EQ(comma.margins.size(), point.margins.size());
    const auto pointed = [](QString text) { return text.replace(u',', u'.'); };
    int bounded = 0;
    for (std::size_t i = 0; i < comma.margins.size(); ++i) {
        SCOPED_TRACE(comma.margins[i].coefficient.key.toStdString());
        EXPECT_EQ(pointed(comma.margins[i].value), point.margins[i].value);
        for (const auto side : {&Margin::below, &Margin::above}) {
            const std::optional<Boundary>& a = comma.margins[i].*side;
            const std::optional<Boundary>& b = point.margins[i].*side;
            ASSERT_EQ(a.has_value(), b.has_value());
            if (!a)
                continue;
            ++bounded;
            EXPECT_EQ(pointed(a->holds), b->holds);
            EXPECT_EQ(pointed(a->breaks), b->breaks);
        }
    }
    EXPECT_GE(bounded, 3);
}

// Every grid value from the value up to the first that breaks, each run alone: the first
// that breaks is the one told.
TEST(Margins, AScanOfTheGridFindsNoEarlierBreak) {
    const Contracts contracts =
        test::contractsOf({test::exampleContract("heavy-tank.ud", {"gunRange <= 150"})});
    WorkerPool pool(2);
    const IniDocument world;
    const Margins margins = findMargins(pool, contracts, world, u',');
    const Margin& margin = marginOf(margins, "main", "koeffGunRange");
    ASSERT_TRUE(margin.above);
    const long long breaks = std::llround(readReal(margin.above->breaks, u',') * 100);
    ASSERT_GT(breaks, 3000);
    ASSERT_LT(breaks, 3300);
    for (long long units = 3001; units <= breaks; ++units) {
        const QString text = gridText(margin.coefficient, units, -2, u',');
        EXPECT_EQ(
            test::holdsAlone(worldWith(world, "main", "koeffGunRange", text), contracts->front()),
            units < breaks)
            << text.toStdString();
    }
}

// The documented miss. The heavy tank's speed split is held back at the cap of its body type,
// and the share that meets the cap is rounded to the slider's steps, so the speed it shows
// falls with the body's speed coefficient in a saw: 10,8 at 0,625, 10,74 at 0,63 and 10,77
// again at 0,635. "bodyMaxVelocity >= 10,75" breaks in the dip between two steps that land on
// 0,625 and 0,635, and holds at both: the search goes on past it and tells a boundary
// beyond.
TEST(Margins, MissesAContractThatBreaksBetweenTwoStepsAndHoldsAgainAtTheNext) {
    const Contracts contracts =
        test::contractsOf({test::exampleContract("heavy-tank.ud", {"bodyMaxVelocity >= 10,75"})});
    const IniDocument world(QByteArray("[track]\nkoeffBodySpeed=0,5\n"));
    const auto holds = [&](const char* text) {
        return test::holdsAlone(
            worldWith(world, "track", "koeffBodySpeed", QString::fromLatin1(text)),
            contracts->front());
    };
    ASSERT_TRUE(holds("0,625"));
    ASSERT_FALSE(holds("0,63"));
    ASSERT_TRUE(holds("0,635"));

    MarginOptions options;
    options.firstStep = 0.25L; // 0,625
    options.growth = 1.08L;    // 0,635, then 0,6458
    WorkerPool pool(2);
    const Margins margins = findMargins(pool, contracts, world, u',', options);
    const Margin& margin = marginOf(margins, "track", "koeffBodySpeed");
    ASSERT_TRUE(margin.above);
    EXPECT_GT(readReal(margin.above->holds, u','), 0.635L);
    EXPECT_TRUE(holds(margin.above->holds.toLatin1().constData()));
    EXPECT_FALSE(holds(margin.above->breaks.toLatin1().constData()));
}

// A design light enough to stay under its body type's speed cap: its speed, 22,8 times the
// track's speed coefficient to hundredths, rises with the coefficient: 14,37 up to 0,6304,
// 14,38 from 0,6305.
Contract leanTank(const char* requirement) {
    return makeContract(QStringLiteral("lean.ud"),
                        QStringLiteral("select 4\nslide tbBodyMass 150\nslide tbSpeedCargo 760\n"),
                        {test::requirement(requirement)});
}

// Every boundary told holds with every design of the roster, each replayed alone, and breaks
// the requirement it names.
void expectEveryBoundaryHoldsWithEveryDesign(const Margins& margins, const Contracts& contracts,
                                             const IniDocument& world) {
    for (const Margin& margin : margins.margins)
        for (const std::optional<Boundary>* side : {&margin.below, &margin.above}) {
            if (!*side)
                continue;
            const Boundary& boundary = **side;
            SCOPED_TRACE(margin.coefficient.key.toStdString() + " " + boundary.holds.toStdString() +
                         " / " + boundary.breaks.toStdString());
            for (const Contract& contract : *contracts) {
                IniDocument at = world;
                at.setValue(margin.coefficient.section, margin.coefficient.key, boundary.holds);
                EXPECT_TRUE(test::holdsAlone(at, contract)) << contract.name.toStdString();
            }
            IniDocument at = world;
            at.setValue(margin.coefficient.section, margin.coefficient.key, boundary.breaks);
            ASSERT_LT(boundary.broken.contract, contracts->size());
            const Contract& named = (*contracts)[boundary.broken.contract];
            const Contract one = makeContract(named.name, named.design.text,
                                              {named.requirements[boundary.broken.requirement]});
            EXPECT_FALSE(test::holdsAlone(at, one)) << named.name.toStdString();
        }
}

// Above a track speed coefficient of 0,62 the light design breaks at 0,6305, found by halving
// between two steps that both designs pass. The heavy tank's speed falls in a saw (see the
// miss below) and dips under 10,75 from 0,63 to 0,6305: the light design's last holding value
// breaks the heavy tank, so it is no margin; the margin ends below the dip.
TEST(Margins, TheHoldingEndIsReplayedWithEveryDesign) {
    const Contracts contracts = test::contractsOf({
        leanTank("bodyMaxVelocity <= 14,37"),
        test::exampleContract("heavy-tank.ud", {"bodyMaxVelocity >= 10,75"}),
    });
    const IniDocument world(QByteArray("[track]\nkoeffBodySpeed=0,62\n"));
    const auto heavyHolds = [&](const char* text) {
        IniDocument at = world;
        at.setValue(u"track", u"koeffBodySpeed", QString::fromLatin1(text));
        return test::holdsAlone(at, (*contracts)[1]);
    };
    ASSERT_FALSE(heavyHolds("0,6304"));
    ASSERT_TRUE(heavyHolds("0,6306"));
    WorkerPool pool(2);
    const Margins margins = findMargins(pool, contracts, world, u',');
    ASSERT_TRUE(marginOf(margins, "track", "koeffBodySpeed").above);
    expectEveryBoundaryHoldsWithEveryDesign(margins, contracts, world);
}

// Requirements that break at the same value: the first in the order of the designs, then of
// their lines, is the one named.
TEST(Margins, TheFirstRequirementThatBreaksIsNamed) {
    const Contracts contracts = test::contractsOf({
        test::exampleContract("heavy-tank.ud",
                              {"gunRange <= 150", "enerTotal >= 0", "enerTotal >= 0,0"}),
        test::exampleContract("heavy-tank.ud", {"enerTotal >= 0"}),
    });
    WorkerPool pool(2);
    const Margins margins = findMargins(pool, contracts, IniDocument(), u',');
    const Margin& reactor = marginOf(margins, "main", "koeffReactorEnergy");
    ASSERT_TRUE(reactor.below);
    EXPECT_EQ(reactor.below->breaks, QStringLiteral("6,14"));
    EXPECT_EQ(reactor.below->broken.contract, 0u);
    EXPECT_EQ(reactor.below->broken.requirement, 1u);
}

// A requirement broken under the world as given is named and left out; the coefficients are
// still searched over the requirements that hold now.
TEST(Margins, ARequirementBrokenNowIsNamedAndTheOthersStillSearched) {
    const Contracts contracts = test::contractsOf({
        test::exampleContract("scout.ud", {"enerTotal <= 0"}),
        test::exampleContract("assault.ud", {"buildTime <= 720", "enerTotal <= 0"}),
        test::exampleContract("heavy-tank.ud", {"gunRange <= 150"}),
    });
    WorkerPool pool(2);
    const Margins margins = findMargins(pool, contracts, IniDocument(), u',');
    ASSERT_EQ(margins.brokenNow.size(), 1u);
    EXPECT_EQ(margins.brokenNow[0].contract, 1u);
    EXPECT_EQ(margins.brokenNow[0].requirement, 1u);
    ASSERT_EQ(margins.margins.size(), 54u);
    for (const Margin& margin : margins.margins) {
        EXPECT_EQ(margin.state, Margin::State::Searched);
        for (const std::optional<Boundary>* side : {&margin.below, &margin.above})
            if (*side) {
                EXPECT_FALSE((*side)->broken.contract == 1u && (*side)->broken.requirement == 1u);
            }
    }
    const Margin& range = marginOf(margins, "main", "koeffGunRange");
    ASSERT_TRUE(range.above);
    EXPECT_EQ(range.above->broken.contract, 2u);
}

TEST(Margins, AValueThatIsNotANumberOrZeroIsNotSearched) {
    const Contracts contracts =
        test::contractsOf({test::exampleContract("scout.ud", {"buildTime <= 1000"})});
    WorkerPool pool(1);
    const Margins unreadable =
        findMargins(pool, contracts, IniDocument(QByteArray("[main]\nkoeffDobEnergy=abc\n")), u',');
    EXPECT_EQ(marginOf(unreadable, "main", "koeffDobEnergy").state, Margin::State::NotANumber);
    const Margins margins =
        findMargins(pool, contracts, IniDocument(QByteArray("[main]\nkoeffGunPower=0\n")), u',');
    EXPECT_EQ(marginOf(margins, "main", "koeffGunPower").state, Margin::State::Zero);
    // A coefficient the scout does not use: no boundary within ten times either way.
    const Margin& rockets = marginOf(margins, "main", "koeffRocketPower");
    EXPECT_EQ(rockets.state, Margin::State::Searched);
    EXPECT_FALSE(rockets.below);
    EXPECT_FALSE(rockets.above);
}

// A value that is no number, 0, or at the ends of the reals (of the doubles, for a body type's
// real coefficient, which start-up keeps as one) is told so for that coefficient alone: every
// other coefficient is searched, the gun's range to the same boundary as under the built-in
// world.
TEST(Margins, AValueTheSearchCannotStepFromIsToldForThatCoefficientAlone) {
    const Contracts contracts =
        test::contractsOf({test::exampleContract("heavy-tank.ud", {"gunRange <= 150"})});
    WorkerPool pool(2);
    const Margin plain =
        marginOf(findMargins(pool, contracts, IniDocument(), u','), "main", "koeffGunRange");
    ASSERT_TRUE(plain.above);
    const struct Case {
        const char* section;
        const char* key;
        const char* text;
        Margin::State state;
        bool sameGunRange; // false where start-up stops at the text and reads no key after it
    } cases[] = {
        {"main", "koeffReactorEnergy", "1e-4950", Margin::State::OutOfRange, true},
        {"main", "koeffReactorEnergy", "1,1e4932", Margin::State::OutOfRange, true},
        {"main", "koeffReactorEnergy", "-1,1e4932", Margin::State::OutOfRange, true},
        {"main", "koeffReactorEnergy", "0", Margin::State::Zero, true},
        {"main", "koeffBuildRate", "abc", Margin::State::NotANumber, false},
        {"track", "koeffBodySpeed", "1e308", Margin::State::OutOfRange, true},
        {"track", "koeffBodySpeed", "1e-310", Margin::State::OutOfRange, true},
        {"wheel", "koeffBodyCargo", "0", Margin::State::Zero, true},
        {"track", "maxSpeed", "x", Margin::State::NotANumber, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.text);
        const Margins margins = findMargins(
            pool, contracts,
            worldWith(IniDocument(), c.section, c.key, QString::fromLatin1(c.text)), u',');
        ASSERT_FALSE(margins.cancelled);
        for (const Margin& margin : margins.margins) {
            const bool told = margin.coefficient.section == QLatin1StringView(c.section) &&
                              margin.coefficient.key == QLatin1StringView(c.key);
            EXPECT_EQ(margin.state, told ? c.state : Margin::State::Searched)
                << margin.coefficient.key.toStdString();
            if (told) {
                EXPECT_FALSE(margin.below || margin.above || margin.mendBelow || margin.mendAbove);
            }
        }
        const Margin& range = marginOf(margins, "main", "koeffGunRange");
        if (c.sameGunRange) {
            ASSERT_TRUE(range.above);
            EXPECT_EQ(range.above->holds, plain.above->holds);
            EXPECT_EQ(range.above->breaks, plain.above->breaks);
        }
    }
}

// A value of a hundredth or a thousandth is searched at the resolution asked: its grid's
// unit is a digit below its first at one digit, two below at two... (a power of ten computed
// as pow(10, -2) lies above the 0,01 the text reads, which made the grid one digit finer).
TEST(Margins, AHundredthAndAThousandthAreSearchedAtTheResolutionAsked) {
    const struct GridCase {
        Real value;
        int digits;
        int exponent;
        Real units;
    } grids[] = {
        {readReal(u"0,01", u','), 1, -2, 1},      {readReal(u"0,01", u','), 4, -5, 1000},
        {readReal(u"0,001", u','), 1, -3, 1},     {readReal(u"0,001", u','), 3, -5, 100},
        {readReal(u"-0,15", u','), 4, -4, -1500}, {readReal(u"20", u','), 4, -2, 2000},
        {readReal(u"1e-300", u','), 2, -301, 10},
    };
    for (const GridCase& g : grids) {
        SCOPED_TRACE(static_cast<double>(g.value));
        const std::optional<detail::Grid> grid = detail::gridOf(g.value, g.digits, false);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->exponent, g.exponent);
        EXPECT_EQ(grid->units, g.units);
    }
    // The scout's radar reaches 5 m per unit of the coefficient: at 0,01 its 0,05 m may grow
    // to 0,0515 m, up to a coefficient of 0,0103; the boundary lies on the grid asked.
    const Contracts contracts =
        test::contractsOf({test::exampleContract("scout.ud", {"radarRange <= 0,0515"})});
    const IniDocument world =
        worldWith(IniDocument(), "main", "koeffRadarRange", QStringLiteral("0,01"));
    WorkerPool pool(2);
    const struct SearchCase {
        int digits;
        const char* holds;
        const char* breaks;
    } searches[] = {{1, "0,01", "0,02"}, {2, "0,01", "0,011"}, {3, "0,0103", "0,0104"}};
    for (const SearchCase& c : searches) {
        SCOPED_TRACE(c.digits);
        MarginOptions options;
        options.digits = c.digits;
        const Margin radar =
            marginOf(findMargins(pool, contracts, world, u',', options), "main", "koeffRadarRange");
        ASSERT_TRUE(radar.above);
        EXPECT_EQ(radar.above->holds, QString::fromLatin1(c.holds));
        EXPECT_EQ(radar.above->breaks, QString::fromLatin1(c.breaks));
        EXPECT_FALSE(radar.below);
    }
}

// A tracked design takes start-up's wheeled hull before its first line selects its own, and
// keeps the split that the wheeled speed cap left: its top speed saw-tooths with the wheel's
// speed regress (3,33 at 0,05, 3,3 at 0,0501; 3 at 0,04, 2,94 at 0,0402, 3 at 0,0405). Every
// grid value between the value and each boundary told holds, and the breaking one breaks,
// replayed alone.
TEST(Margins, ADesignOfAnotherTypeIsSearchedExactlyUnderStartUpsType) {
    WorkerPool pool(2);
    // Broken by the first step above; and first by 0,051, after teeth that hold.
    for (const auto& [low, high] :
         {std::pair{"bodyMaxVelocity >= 3,31", "bodyMaxVelocity <= 3,4"},
          std::pair{"bodyMaxVelocity >= 3,2", "bodyMaxVelocity <= 3,43"}}) {
        SCOPED_TRACE(std::string(low) + ", " + high);
        const Contract assault = test::exampleContract("assault.ud", {low, high});
        const Margins margins =
            findMargins(pool, test::contractsOf({assault}), IniDocument(), u',');
        for (const char* key : {"koeffMaxSpeedRegress", "koeffBodySpeed", "koeffBodyEnergy"}) {
            SCOPED_TRACE(key);
            const Margin margin = marginOf(margins, "wheel", key);
            const Real value = readReal(margin.value, u',');
            const std::optional<detail::Grid> grid = detail::gridOf(value, 4, false);
            ASSERT_TRUE(grid);
            int bounded = 0;
            for (const int direction : {-1, 1}) {
                const std::optional<Boundary>& boundary =
                    direction < 0 ? margin.below : margin.above;
                const QString breaks = boundary ? boundary->breaks : QString();
                auto p = static_cast<long long>(grid->units) + direction;
                for (; std::fabs(p - grid->units) <= std::fabs(grid->units) * 0.03L;
                     p += direction) {
                    const QString text = gridText(margin.coefficient, p, grid->exponent, u',');
                    const bool held =
                        test::holdsAlone(worldWith(IniDocument(), "wheel", key, text), assault);
                    if (text == breaks) {
                        EXPECT_FALSE(held) << text.toStdString();
                        ++bounded;
                        break;
                    }
                    ASSERT_TRUE(held) << text.toStdString() << " breaks nearer than told";
                }
            }
            if (QLatin1StringView(key) == QLatin1StringView("koeffMaxSpeedRegress")) {
                EXPECT_GE(bounded, 1);
            }
        }
    }
}

TEST(Margins, TheSameUnderOneWorkerAsUnderTwoAndCancelled) {
    const Contracts contracts = test::contractsOf({
        test::exampleContract("scout.ud", {"bodyMaxVelocity >= 0,55", "akkLiveTime >= 20"}),
        test::exampleContract("assault.ud", {"enerTotal >= 100", "buildTime <= 800"}),
        test::exampleContract("heavy-tank.ud", {"gunRange <= 150", "enerTotal >= 0"}),
    });
    WorkerPool one(1);
    WorkerPool two(2);
    const Margins a = findMargins(one, contracts, IniDocument(), u',');
    const Margins b = findMargins(two, contracts, IniDocument(), u',');
    EXPECT_FALSE(a.cancelled);
    EXPECT_EQ(a.replays, b.replays);
    ASSERT_EQ(a.margins.size(), b.margins.size());
    const auto same = [](const std::optional<Boundary>& x, const std::optional<Boundary>& y) {
        if (!x || !y)
            return !x && !y;
        return x->holds == y->holds && x->breaks == y->breaks &&
               x->broken.contract == y->broken.contract &&
               x->broken.requirement == y->broken.requirement;
    };
    int bounded = 0;
    for (std::size_t i = 0; i < a.margins.size(); ++i) {
        SCOPED_TRACE(a.margins[i].coefficient.key.toStdString());
        EXPECT_TRUE(same(a.margins[i].below, b.margins[i].below));
        EXPECT_TRUE(same(a.margins[i].above, b.margins[i].above));
        bounded += a.margins[i].below.has_value() + a.margins[i].above.has_value();
    }
    EXPECT_GT(bounded, 10);

    std::atomic<bool> cancel{true};
    MarginOptions options;
    options.cancel = &cancel;
    EXPECT_TRUE(findMargins(two, contracts, IniDocument(), u',', options).cancelled);
}

TEST(Sensitivity, TheLargestChangeOfOnePercentAndWhatItTouches) {
    const Contracts contracts = test::contractsOf({
        test::exampleContract("scout.ud", {}),
        test::exampleContract("heavy-tank.ud", {}),
    });
    WorkerPool pool(2);
    const Sensitivities found = findSensitivities(pool, contracts, IniDocument(), u',');
    ASSERT_FALSE(found.cancelled);
    ASSERT_EQ(found.coefficients.size(), 54u);
    const auto of = [&](const char* section, const char* key) -> const Sensitivity& {
        for (const Sensitivity& s : found.coefficients)
            if (s.coefficient.section == QLatin1StringView(section) &&
                s.coefficient.key == QLatin1StringView(key))
                return s;
        return found.coefficients.front();
    };
    // The radar's range is the coefficient times the radar's mass: 1 % exactly, the scout's.
    const Sensitivity& radar = of("main", "koeffRadarRange");
    ASSERT_TRUE(radar.largest);
    EXPECT_EQ(radar.largest->contract, 0u);
    EXPECT_NEAR(static_cast<double>(radar.largest->relative), 0.01, 1e-9);
    // Nobody flies or carries rockets.
    EXPECT_FALSE(of("helicopter", "koeffBodySpeed").largest);
    EXPECT_FALSE(of("main", "koeffRocketPower").largest);
    // 1 % of the track's top speed of 15 rounds to nothing: one unit either way moves the
    // heavy tank's speed.
    const Sensitivity& top = of("track", "maxSpeed");
    ASSERT_TRUE(top.largest);
    EXPECT_EQ(top.largest->contract, 1u);
    // The reactor's energy moves the heavy tank's balance by more than 1 %.
    const Sensitivity& reactor = of("main", "koeffReactorEnergy");
    ASSERT_TRUE(reactor.largest);
    EXPECT_EQ(reactor.largest->contract, 1u);
    EXPECT_GT(reactor.largest->relative, 0.01L);
}

} // namespace
} // namespace designer

namespace designer {
namespace {

// A seeded random roster: varied examples, each with two requirements that hold under the
// built-in world with a little room, and one design more whose requirement is broken now.
Contracts randomRoster(unsigned seed, int count, Real brokenBy = 0.03L) {
    std::mt19937 random(seed);
    const QStringList designs = support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), count);
    const char* fields[] = {"bodyMaxVelocity", "bodyMaxCargo", "enerTotal", "buildTime",
                            "massTotal",       "radarRange",   "gunRange"};
    std::vector<Contract> contracts;
    ScratchDesigner scratch(u',');
    for (int i = 0; i <= count; ++i) {
        const QString& text = designs[i % designs.size()];
        TFormDesigner& form = scratch.start(IniDocument());
        runDesign(form, text);
        std::vector<Requirement> requirements;
        for (int k = 0; k < 2; ++k) {
            const char* field = fields[random() % std::size(fields)];
            const std::optional<Real> shown =
                realOrNothing(form.findTextField(QLatin1StringView(field))->text(), u',');
            if (!shown || *shown == 0)
                continue;
            const Real slack = (5 + random() % 45) / 1000.0L * std::fabs(*shown);
            const bool atLeast = random() % 2 == 0;
            const Real bound = atLeast ? *shown - slack : *shown + slack;
            requirements.push_back(test::requirement(
                (QLatin1StringView(field) + QLatin1StringView(atLeast ? " >= " : " <= ") +
                 QString::number(static_cast<double>(bound), 'f', 3))
                    .toLatin1()
                    .constData()));
        }
        if (i == count) {
            // Broken now (by 3 % unless told), which a faster build rate mends.
            const Real time = readReal(form.buildTime.text(), u',');
            requirements = {test::requirement(
                ("buildTime <= " +
                 QString::number(static_cast<double>(time * (1 - brokenBy)), 'f', 3))
                    .toLatin1()
                    .constData())};
        }
        contracts.push_back(
            makeContract(QStringLiteral("design%1.ud").arg(i), text, std::move(requirements)));
    }
    return test::contractsOf(std::move(contracts));
}

// Every requirement of the roster that counts holds under the world (those that hold now, or
// with every one all of them).
bool rosterHolds(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                 const Margins& margins, bool every) {
    const std::vector<ContractCheck> checks = *checkContracts(pool, contracts, world, u',');
    for (std::size_t c = 0; c < checks.size(); ++c)
        for (std::size_t r = 0; r < checks[c].requirements.size(); ++r) {
            bool counts = every;
            if (!every) {
                counts = true;
                for (const ContractPlace& place : margins.brokenNow)
                    if (place.contract == c && place.requirement == r)
                        counts = false;
            }
            if (counts && !checks[c].requirements[r].held())
                return false;
        }
    return true;
}

// What the check of a roster's margins and mends found.
struct Scanned {
    int boundaries = 0;
    int mends = 0;
    int values = 0; // grid values replayed with every design
};

// On a roster with a design broken now: every coefficient is searched; every boundary and
// mend told replays as told; and no grid value within `scan` of the value breaks nearer than
// the boundary told, or mends nearer than the mend told, each one replayed.
Scanned expectExactNearTheValue(WorkerPool& pool, const Contracts& contracts, int digits,
                                Real scan) {
    const IniDocument world;
    MarginOptions options;
    options.digits = digits;
    options.mends = true;
    const Margins margins = findMargins(pool, contracts, world, u',', options);
    EXPECT_FALSE(margins.brokenNow.empty());
    Scanned scanned;
    for (const Margin& margin : margins.margins) {
        SCOPED_TRACE(margin.coefficient.section.toStdString() + "/" +
                     margin.coefficient.key.toStdString());
        EXPECT_EQ(margin.state, Margin::State::Searched);
        const auto with = [&](const QString& text) {
            IniDocument changed = world;
            changed.setValue(margin.coefficient.section, margin.coefficient.key, text);
            return changed;
        };
        const Real value = readReal(margin.value, u',');
        const std::optional<detail::Grid> grid =
            detail::gridOf(value, options.digits, margin.coefficient.integer);
        EXPECT_TRUE(grid);
        if (!grid)
            continue;
        for (const int direction : {-1, 1}) {
            const std::optional<Boundary>& boundary = direction < 0 ? margin.below : margin.above;
            const std::optional<Mend>& mend = direction < 0 ? margin.mendBelow : margin.mendAbove;
            if (boundary) {
                ++scanned.boundaries;
                EXPECT_TRUE(rosterHolds(pool, contracts, with(boundary->holds), margins, false));
                EXPECT_FALSE(rosterHolds(pool, contracts, with(boundary->breaks), margins, false));
            }
            if (mend) {
                ++scanned.mends;
                EXPECT_TRUE(rosterHolds(pool, contracts, with(mend->value), margins, true));
            }
            const Real breaks = boundary ? readReal(boundary->breaks, u',') : 0;
            const Real mended = mend ? readReal(mend->value, u',') : 0;
            long long p = static_cast<long long>(direction > 0 ? std::floor(grid->units) + 1
                                                               : std::ceil(grid->units) - 1);
            for (; std::fabs(p - grid->units) <= std::fabs(grid->units) * scan; p += direction) {
                const QString text = gridText(margin.coefficient, p, grid->exponent, u',');
                const Real x = readReal(text, u',');
                const bool nearerThanBreak = !boundary || (x - breaks) * direction < 0;
                const bool nearerThanMend = !mend || (x - mended) * direction < 0;
                if (!nearerThanBreak && !nearerThanMend)
                    break;
                ++scanned.values;
                if (nearerThanBreak) {
                    EXPECT_TRUE(rosterHolds(pool, contracts, with(text), margins, false))
                        << text.toStdString() << " breaks nearer than told";
                }
                if (nearerThanMend) {
                    EXPECT_FALSE(rosterHolds(pool, contracts, with(text), margins, true))
                        << text.toStdString() << " mends nearer than told";
                }
            }
        }
    }
    return scanned;
}

TEST(Margins, ARandomRosterWithOneBrokenDesignIsSearchedExactlyNearTheValue) {
    WorkerPool pool(2);
    const Scanned scanned = expectExactNearTheValue(pool, randomRoster(37, 7), 3, 0.03L);
    EXPECT_GT(scanned.boundaries, 5);
    EXPECT_GT(scanned.mends, 0);
    EXPECT_GT(scanned.values, 100);
}

// The same on rosters of 200 designs at the resolution of four digits: a check to run by hand
// (--gtest_also_run_disabled_tests), some minutes long, whose figures it prints.
TEST(Margins, DISABLED_RandomRostersOfTwoHundredDesignsAreSearchedExactlyNearTheValue) {
    WorkerPool pool(6);
    // The design broken now by 3 % or by 0,2 %, which more coefficients mend alone.
    for (const auto& [seed, brokenBy] : {std::pair{1u, 0.03L}, std::pair{2u, 0.002L}}) {
        const Scanned scanned =
            expectExactNearTheValue(pool, randomRoster(seed, 200, brokenBy), 4, 0.03L);
        std::printf("roster %u: 201 designs, %d boundaries and %d mends replayed as told, %d grid "
                    "values within 3 %% replayed with every design\n",
                    seed, scanned.boundaries, scanned.mends, scanned.values);
    }
}

} // namespace
} // namespace designer
