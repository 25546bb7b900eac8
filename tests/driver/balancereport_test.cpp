// The driver's report of a balance patch (--compare): the changed values as text or CSV,
// what the replays do otherwise under one world alone, and a failed evaluation told.
#include "driver/balancereport.h"

#include "support/numbereddesigns.h"
#include "support/printing.h"
#include "support/worlds.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace designer {
namespace {

using support::caseOf;
using support::numberedDesigns;

const QByteArray before = "[main]\nkoeffReactorEnergy=20\n";
const QByteArray after = "[main]\nkoeffReactorEnergy=30\n[track]\nkoeffBodyCargo=2\n";
const QStringList names{QStringLiteral("a.ud"), QStringLiteral("b.ud"), QStringLiteral("c.ud")};

// The unit of worlds.h (whose gun fits under the old world alone), a unit with a radar, and
// start-up, which no coefficient of the patch changes.
Roster patchedDesigns() {
    const QStringList designs{QString::fromLatin1(test::worldDesign),
                              QStringLiteral("select 4\nslide tbRadar 5\ndump\n"),
                              QStringLiteral("dump\n")};
    return std::make_shared<const std::vector<RosterDesign>>(checkRoster(designs));
}

TEST(BalanceReport, TellsTheChangedValuesAsTextAndAsCsv) {
    WorkerPool pool(2);
    const std::vector<DesignChange> changes =
        compareWorlds(pool, patchedDesigns(), names, IniDocument(before), IniDocument(after), u',');
    ASSERT_EQ(changes.size(), 3u);
    const QString csv = balanceReportCsv(changes, u',');
    EXPECT_TRUE(csv.startsWith(QStringLiteral("file;characteristic;old;new;change %\r\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral("a.ud;enerReactor;2000;3000;50\r\n")))
        << csv.toStdString();
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")),
              1 + static_cast<qsizetype>(changes[0].values.size() + changes[1].values.size()));
    const QString text = balanceReportText(changes);
    EXPECT_TRUE(text.contains(QStringLiteral("  enerReactor (Реактор: энергия, МДж/с): 2000 -> "
                                             "3000 (50 %)\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("2 of 3 designs change\n"))) << text.toStdString();
}

// The text tells a design's problems under one world alone among its values; the CSV holds
// only values, and the problems go to the error stream, a line a design and world.
TEST(BalanceReport, TheProblemsOfOneWorldAlone) {
    WorkerPool pool(2);
    const Roster roster = patchedDesigns();
    const std::string gun = "tbGun: the line asks for 100, it stands at 15";
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "text");
        std::ostringstream out, err;
        ASSERT_EQ(reportBalancePatch(pool, roster, names, IniDocument(before), IniDocument(after),
                                     u',', csv, out, err),
                  0);
        const std::string problem = "only under the new world: " + gun;
        if (csv) {
            EXPECT_EQ(out.str().find(problem), std::string::npos) << out.str();
            EXPECT_EQ(err.str(), "a.ud: " + problem + "\n");
        } else {
            EXPECT_NE(out.str().find("\n  " + problem + "\n"), std::string::npos) << out.str();
            EXPECT_EQ(err.str(), "");
        }
    }
}

const IniDocument oldWorld("[main]\nkoeffReactorEnergy=20\n");
const IniDocument newWorld("[main]\nkoeffReactorEnergy=30\n");

// A design whose evaluation fails ends --compare with its reason and exit code 5, nothing on
// standard output; the same pool then reports as ever.
TEST(BalanceReport, AFailedEvaluationIsReportedAndThePoolLivesOn) {
    WorkerPool pool(2);
    const Roster roster = numberedDesigns(4);
    const Evaluate failing = [](ScratchDesigner& scratch, const RosterDesign& design) {
        if (caseOf(design) == 2)
            throw std::runtime_error("no memory\x1b[2J");
        return evaluateDesign(scratch, design);
    };
    for (const bool csv : {false, true}) {
        std::ostringstream out, err;
        EXPECT_EQ(
            reportBalancePatch(pool, roster, {}, oldWorld, newWorld, u',', csv, out, err, failing),
            evaluationFailed);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "unit-designer-script: the designs could not be evaluated: "
                             "no memory\\x1b[2J\n");
    }
    std::ostringstream out, err;
    EXPECT_EQ(reportBalancePatch(pool, roster, {}, oldWorld, newWorld, u',', false, out, err), 0);
    EXPECT_EQ(out.str(), "0 of 4 designs change\n");
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace designer
