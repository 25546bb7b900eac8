// A roster under a world: the same characteristics as the driver shows for each design
// under that world's file, and the replay's departures from its lines in plain words.
#include "roster/roster.h"

#include "support/designer.h"
#include "support/printing.h"
#include "support/scriptunder.h"
#include "support/worlds.h"

#include <gtest/gtest.h>

namespace designer {
namespace {

// The design run by the driver under a settings file of the bytes.
std::vector<Characteristic> driverCharacteristics(const QByteArray& ini, const QString& design) {
    return characteristics(testing::runScriptUnder(ini, design).driver->form());
}

bool sameTable(const std::vector<Characteristic>& a, const std::vector<Characteristic>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Characteristic& x, const Characteristic& y) {
                          return x.name == y.name && x.value == y.value && x.unit == y.unit;
                      });
}

TEST(Roster, ShowsWhatTheDriverShowsUnderEachWorld) {
    const QString design = QString::fromLatin1(test::worldDesign);
    const QString broken = QStringLiteral("slide tbReactor 5\nslide tbNothing 3\n");
    const Roster roster = std::make_shared<const std::vector<RosterDesign>>(
        checkRoster({design, broken, QStringLiteral("select 2\n")}));
    WorkerPool pool(2);
    for (const test::WorldCase& world : test::worldCases) {
        SCOPED_TRACE(world.name);
        const std::vector<DesignOutcome> outcomes =
            evaluateRoster(pool, roster, IniDocument(world.ini), u',');
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_TRUE(
            sameTable(outcomes[0].characteristics, driverCharacteristics(world.ini, design)));
        // A design that can't be understood runs nothing: the table is start-up's.
        ASSERT_TRUE(outcomes[1].unreadable);
        EXPECT_EQ(outcomes[1].unreadable->line, 2);
        EXPECT_TRUE(sameTable(outcomes[1].characteristics, driverCharacteristics(world.ini, {})));
        EXPECT_TRUE(outcomes[2].asWritten());
    }
}

TEST(Roster, TellsTheSlidersLeftElsewhereThanAskedAndTheErrors) {
    struct Case {
        const char* ini;
        const char* design;
        QStringList problems;
    };
    const std::vector<Case> cases{
        {"", test::worldDesign, {}},
        // The capacity of 115 t leaves the gun at 15 t (see worlds.h).
        {"[track]\nkoeffBodyCargo=2\n",
         test::worldDesign,
         {QStringLiteral("tbGun: the line asks for 100, it stands at 15")}},
        // The lightest hull is 500 t.
        {"[track]\nmaxSpeed=50\n",
         test::worldDesign,
         {QStringLiteral("tbBodyMass: the line asks for 400, it stands at 500")}},
        // A later line that moves the slider back to where its line asked is no departure.
        {"", "slide tbReactor 500\nslide tbReactor 10\n", {}},
        // Start-up stops at the bad coefficient, before the hull gives a capacity: the
        // reactor's handler raises the error and the reactor stays at 0.
        {"[main]\nkoeffReactorEnergy=abc\n",
         "slide tbReactor 10\n",
         {QStringLiteral("'abc' is not a valid floating point value."),
          QStringLiteral("tbReactor: the line asks for 10, it stands at 0")}},
    };
    WorkerPool pool(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        SCOPED_TRACE(c.ini);
        const Roster roster = std::make_shared<const std::vector<RosterDesign>>(
            checkRoster({QString::fromUtf8(c.design)}));
        const std::vector<DesignOutcome> outcomes =
            evaluateRoster(pool, roster, IniDocument(c.ini), u',');
        EXPECT_EQ(inWords(outcomes.at(0).remarks, &Message::english), c.problems);
    }
}

} // namespace
} // namespace designer
