// What a change of the world does to each design, against what the driver's JSON dumps of
// each design under each world show.
#include "roster/balancepatch.h"

#include "script/compare.h"
#include "support/designer.h"
#include "support/numbereddesigns.h"
#include "support/printing.h"
#include "support/scriptunder.h"
#include "support/worlds.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

namespace designer {
namespace {

using support::caseOf;
using support::numberedDesigns;

// The last dump of the design run by the driver under a settings file of the bytes.
QJsonObject dumpUnder(const QByteArray& ini, const QString& design) {
    const std::string text = testing::runScriptUnder(ini, design).out;
    const std::string last = text.substr(text.rfind('{', text.rfind("{\"fields\"")));
    return QJsonDocument::fromJson(QByteArray::fromStdString(last)).object();
}

TEST(BalancePatch, ReportsTheValuesThatTheDumpsShowChanged) {
    const QByteArray before = "[main]\nkoeffReactorEnergy=20\n";
    const QByteArray after = "[main]\nkoeffReactorEnergy=30\n[track]\nkoeffBodyCargo=2\n";
    const QStringList designs{QString::fromLatin1(test::worldDesign),
                              QStringLiteral("select 4\nslide tbRadar 5\ndump\n"),
                              QStringLiteral("dump\n")};
    const Roster roster = std::make_shared<const std::vector<RosterDesign>>(checkRoster(designs));
    WorkerPool pool(2);
    const std::vector<DesignChange> changes = compareWorlds(
        pool, roster, {QStringLiteral("a.ud"), QStringLiteral("b.ud"), QStringLiteral("c.ud")},
        IniDocument(before), IniDocument(after), u',');
    ASSERT_EQ(changes.size(), 3u);
    for (qsizetype i = 0; i < designs.size(); ++i) {
        SCOPED_TRACE(designs[i].toStdString());
        const QJsonObject old = dumpUnder(before, designs[i]);
        const QJsonObject now = dumpUnder(after, designs[i]);
        // Worked out from the dumps: every characteristic field whose text differs.
        std::vector<ChangedValue> expected;
        for (const char* field : characteristicFields()) {
            const QString a = field == std::string_view("body")
                                  ? QString::number(old.value(u"body").toInt())
                                  : test::dumpValue(old, field);
            const QString b = field == std::string_view("body")
                                  ? QString::number(now.value(u"body").toInt())
                                  : test::dumpValue(now, field);
            if (a != b)
                expected.push_back({QString::fromLatin1(field), {}, a, b, {}});
        }
        const std::vector<ChangedValue>& got = changes[static_cast<std::size_t>(i)].values;
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t v = 0; v < got.size(); ++v) {
            EXPECT_EQ(got[v].field, expected[v].field);
            EXPECT_EQ(got[v].before, expected[v].before);
            EXPECT_EQ(got[v].after, expected[v].after);
        }
    }
    // The reactor of the unit: 20 x 100 = 2000 MJ/s, then 3000: +50 %.
    const auto reactor =
        std::find_if(changes[0].values.begin(), changes[0].values.end(),
                     [](const ChangedValue& v) { return v.field == u"enerReactor"; });
    ASSERT_NE(reactor, changes[0].values.end());
    EXPECT_EQ(reactor->percent, QStringLiteral("50"));
    // The gun does not fit under the new world alone (worlds.h).
    EXPECT_TRUE(changes[0].onlyBefore.empty());
    EXPECT_EQ(inWords(changes[0].onlyAfter, &Message::english),
              QStringList{QStringLiteral("tbGun: the line asks for 100, it stands at 15")});
    EXPECT_FALSE(changes[2].changed());
}

// Evaluates the design, then shows chosen texts of massTotal under the old world (the
// reactor's coefficient 20) and under the new one (30).
Evaluate withMassTotals(std::vector<std::pair<QString, QString>> values) {
    return [values](ScratchDesigner& scratch, const RosterDesign& design) {
        const bool newWorld = scratch.form().koeffReactorEnergy.text() == u"30";
        DesignOutcome outcome = evaluateDesign(scratch, design);
        const std::vector<const char*> fields = characteristicFields();
        const auto& [before, after] = values.at(static_cast<std::size_t>(caseOf(design)));
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == std::string_view("massTotal"))
                outcome.characteristics.at(i).value = newWorld ? after : before;
        return outcome;
    };
}

const IniDocument oldWorld("[main]\nkoeffReactorEnergy=20\n");
const IniDocument newWorld("[main]\nkoeffReactorEnergy=30\n");

// The change is relative to the old value's magnitude: a negative value that grows more
// negative falls.
TEST(BalancePatch, PercentIsAgainstTheMagnitudeOfTheOldValue) {
    struct Case {
        QString before, after, percent;
    };
    const std::vector<Case> cases{
        {"-18", "-27", "-50"}, {"-8", "-6", "25"},   {"-4", "-5", "-25"}, {"-10", "10", "200"},
        {"10", "-10", "-200"}, {"20", "30", "50"},   {"-5", "0", "100"},  {"5", "0", "-100"},
        {"0", "5", noValue},   {"0", "-5", noValue},
    };
    std::vector<std::pair<QString, QString>> values;
    for (const Case& c : cases)
        values.emplace_back(c.before, c.after);
    WorkerPool pool(2);
    const std::vector<DesignChange> changes = compareWorlds(
        pool, numberedDesigns(cases.size()), {}, oldWorld, newWorld, u',', withMassTotals(values));
    ASSERT_EQ(changes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE((c.before + QStringLiteral(" -> ") + c.after).toStdString());
        const auto mass =
            std::find_if(changes[i].values.begin(), changes[i].values.end(),
                         [](const ChangedValue& v) { return v.field == u"massTotal"; });
        ASSERT_NE(mass, changes[i].values.end());
        EXPECT_EQ(mass->before, c.before);
        EXPECT_EQ(mass->after, c.after);
        EXPECT_EQ(mass->percent, c.percent);
    }
}

} // namespace
} // namespace designer
