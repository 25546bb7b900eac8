// The report of a change of the world against what the driver's JSON dumps of each design
// under each world show.
#include "workers/balancepatch.h"

#include "script/compare.h"
#include "support/designer.h"
#include "support/printing.h"
#include "support/worlds.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sstream>

namespace designer {
namespace {

// The last dump of the design run by the driver under a settings file of the bytes.
QJsonObject dumpUnder(const QByteArray& ini, const QString& design) {
    // The settings bytes go to a file because the driver takes its world from a path. The script
    // then runs to its end with its output kept in memory.
    testing::Designer folder;
    folder.writeFile(ini);
    ScriptDriver::Options options;
    options.settingsPath = folder.path();
    options.separator = u',';
    ScriptDriver driver(options);
    std::istringstream script(design.toStdString());
    std::ostringstream out, err;
    driver.run(script, out, err);
    const std::string text = out.str();
    // The text is cut from the start of the last dump to the end of the output, so a script with
    // several dumps is judged by its final state. Anything but whitespace after that dump would
    // fail the parse and give an empty object.
    const std::string last = text.substr(text.rfind('{', text.rfind("{\"fields\"")));
    return QJsonDocument::fromJson(QByteArray::fromStdString(last)).object();
}

TEST(BalancePatch, ReportsTheValuesThatTheDumpsShowChanged) {
    const QByteArray before = "[main]\nkoeffReactorEnergy=20\n";
    // The first key changes its value, while the second is set in the new world alone, so a key
    // missing from one side is compared too.
    const QByteArray after = "[main]\nkoeffReactorEnergy=30\n[track]\nkoeffBodyCargo=2\n";
    const QStringList designs{QString::fromLatin1(test::worldDesign),
                              QStringLiteral("select 4\nslide tbRadar 5\ndump\n"),
                              QStringLiteral("dump\n")};
    // The order of the designs matters: below, the change at index i is checked against the dumps
    // of design i.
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
            // The body is read from the dump as an integer, so it is turned into text here before
            // the two worlds are compared.
            const QString a = field == std::string_view("body")
                                  ? QString::number(old.value(u"body").toInt())
                                  : test::dumpValue(old, field);
            const QString b = field == std::string_view("body")
                                  ? QString::number(now.value(u"body").toInt())
                                  : test::dumpValue(now, field);
            // Only the field and its two texts are filled in, since the loop below compares
            // nothing else. The order is that of characteristicFields(), which the report must
            // follow because the values are matched by index.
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
    // Asserted, because the next line dereferences the iterator.
    ASSERT_NE(reactor, changes[0].values.end());
    EXPECT_EQ(reactor->percent, QStringLiteral("50"));
    // The gun does not fit under the new world alone (worlds.h).
    EXPECT_EQ(changes[0].onlyBefore, QStringList{});
    EXPECT_EQ(changes[0].onlyAfter,
              QStringList{QStringLiteral("ползунок «Пушка»: строка просит 100, стоит 15")});
    // The third script only dumps, and neither changed coefficient alters what it shows.
    EXPECT_FALSE(changes[2].changed());

    const QString csv = balanceReportCsv(changes, u',');
    EXPECT_TRUE(csv.startsWith(QStringLiteral("file;characteristic;old;new;change %\r\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral("a.ud;enerReactor;2000;3000;50\r\n")))
        << csv.toStdString();
    // One line for the header and one for each changed value. The third design adds none, and
    // neither does the remark that the first design gains.
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")),
              1 + static_cast<qsizetype>(changes[0].values.size() + changes[1].values.size()));
    const QString text = balanceReportText(changes);
    EXPECT_TRUE(text.contains(QStringLiteral("  enerReactor (Реактор: энергия, МДж/с): 2000 -> "
                                             "3000 (50 %)\n")))
        << text.toStdString();
    // The unchanged third design still counts in the total, and the summary must be the last line.
    EXPECT_TRUE(text.endsWith(QStringLiteral("2 of 3 designs change\n"))) << text.toStdString();
}

} // namespace
} // namespace designer
