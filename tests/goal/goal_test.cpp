// Goal files: the statements, and the first line that can't be used with its reason.
#include "goal/goal.h"

#include "support/printing.h"

#include <gtest/gtest.h>

namespace designer {
namespace {

// Reads one goal with a single objective and checks the parts by index: varies and requirements
// stand in the order of their lines in the text.
TEST(GoalFile, ReadsTheExample) {
    const ParsedGoal parsed = parseGoal(QStringLiteral("# the lightest tracked unit\n"
                                                       "body 4\n"
                                                       "vary tbBodyMass\n"
                                                       "vary tbSpeedCargo\n"
                                                       "vary tbReactor 0 200\n"
                                                       "require bodyMaxVelocity >= 10\n"
                                                       "require bodyMaxCargo >= 200   # payload\n"
                                                       "require enerTotal >= 0\n"
                                                       "minimise massTotal\n"));
    // Stops the test here on an error, because the next line dereferences parsed.goal. The message
    // is evaluated only on failure, when parsed.error holds a value.
    ASSERT_FALSE(parsed.error) << parsed.error->reason.toStdString();
    const Goal& g = *parsed.goal;
    EXPECT_EQ(g.bodies, std::vector<int>{4});
    // The size is asserted before the indexing below, which would otherwise read past the end of a
    // shorter list.
    ASSERT_EQ(g.varies.size(), 3u);
    EXPECT_EQ(g.varies[0].control, goalControlIndex(u"tbBodyMass"));
    // A vary without FROM and TO leaves the range unset instead of filling in the slider's limits.
    EXPECT_FALSE(g.varies[0].from);
    EXPECT_EQ(*g.varies[2].from, 0);
    EXPECT_EQ(*g.varies[2].to, 200);
    // Lines count from 1 and include the comment: comment 1, body 2, tbBodyMass 3, tbSpeedCargo 4,
    // tbReactor 5.
    EXPECT_EQ(g.varies[2].line, 5);
    ASSERT_EQ(g.requirements.size(), 3u);
    // The text leaves out the word require and the trailing comment.
    EXPECT_EQ(g.requirements[1].text(), QStringLiteral("bodyMaxCargo >= 200"));
    EXPECT_EQ(g.requirements[2].line, 8);
    ASSERT_EQ(g.objectives.size(), 1u);
    EXPECT_EQ(g.objectives[0].field, QStringLiteral("massTotal"));
    EXPECT_FALSE(g.objectives[0].maximise);
    EXPECT_FALSE(g.pareto());
}

// A byte-order mark before the first line, as an editor may write one, is no part of it.
TEST(GoalFile, ReadsParetoBarrelsOperatorsAndBothSeparators) {
    // Mixes CRLF line ends, a tab before a statement, a negative FROM, and both a comma and a
    // point as decimal separator.
    const ParsedGoal parsed = parseGoal(
        QStringLiteral("\uFEFFbody 0 5\r\nvary barrelGunCount -1 3\r\n\tvary tbGun\r\nrequire "
                       "enerTotal <= -0,5\r\n"
                       "require gunRange = 1.5e2\r\npareto max gunPower min massTotal\r\n"));
    ASSERT_FALSE(parsed.error) << parsed.error->reason.toStdString();
    const Goal& g = *parsed.goal;
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(g.bodies, (std::vector<int>{0, 5}));
    EXPECT_EQ(*g.varies[0].from, -1);
    EXPECT_EQ(g.requirements[0].op, Requirement::Op::AtMost);
    // -0.5 has an exact binary form, so exact comparison works; 1.5e2 likewise reads as exactly
    // 150.
    EXPECT_EQ(g.requirements[0].value, -0.5L);
    EXPECT_EQ(g.requirements[1].op, Requirement::Op::Equal);
    EXPECT_EQ(g.requirements[1].value, 150.0L);
    EXPECT_TRUE(g.requirements[1].met(150));
    // Equal is no loose match: a value 0.01 away from 150 already fails.
    EXPECT_FALSE(g.requirements[1].met(150.01L));
    // Asserted first because objectives[1] is there only for a pareto goal; the objectives keep
    // their written order, max before min.
    ASSERT_TRUE(g.pareto());
    EXPECT_TRUE(g.objectives[0].maximise);
    EXPECT_FALSE(g.objectives[1].maximise);
}

TEST(GoalFile, NamesTheFirstLineThatCantBeUsed) {
    // Each case pairs a whole goal text with the one error expected. Many texts, such as "body 7",
    // also lack an objective, yet the unusable line is what gets reported.
    const struct {
        const char* text;
        long line;
        // Compared whole, so a change of wording in the parser needs the same change here. Ranges
        // include both ends: 0 to 100000 is 100001 counts, one over the limit.
        const char* reason;
    } cases[] = {
        {"minimise massTotal\nfly high\n", 2, "unknown statement 'fly'"},
        {"body\nminimise massTotal\n", 1, "body needs one or more body type indices"},
        {"body 7\n", 1, "bad body type '7'"},
        {"body 1 x\n", 1, "bad body type 'x'"},
        {"body 2 2\n", 1, "body type 2 given twice"},
        {"body 1\nbody 2\n", 2, "a second body line"},
        {"vary\n", 1, "vary needs a slider name"},
        {"vary cbBody\n", 1, "unknown slider 'cbBody'"},
        {"vary tbAkk 5\n", 1, "vary takes a slider name, or a slider name, FROM and TO"},
        {"vary tbAkk 5 x\n", 1, "bad position 'x'"},
        {"vary tbAkk 5 99999999999\n", 1, "bad position '99999999999'"},
        {"vary tbAkk 9 5\n", 1, "FROM 9 is above TO 5"},
        {"vary barrelGunCount\n", 1, "vary barrelGunCount needs FROM and TO"},
        {"vary barrelRocketCount 0 100000\n", 1, "more than 100000 barrel counts"},
        {"\n# twice\nvary tbAkk\nvary tbAkk 1 2\n", 4, "'tbAkk' is varied already on line 3"},
        {"require massTotal >= \n", 1, "require needs FIELD OP NUMBER"},
        {"require speed >= 10\n", 1, "unknown field 'speed'"},
        {"require massTotal > 10\n", 1, "unknown operator '>' (>=, <= or =)"},
        {"require massTotal >= ten\n", 1, "bad number 'ten'"},
        {"minimise\n", 1, "minimise needs one field name"},
        {"maximise weight\n", 1, "unknown field 'weight'"},
        {"minimise massTotal\nmaximise gunRange\n", 2, "a second objective (line 1 has one)"},
        {"pareto max gunRange\n", 1, "pareto needs max|min FIELD max|min FIELD"},
        {"pareto up gunRange min massTotal\n", 1, "pareto takes max or min, not 'up'"},
        {"pareto max gunRange min gunRange\n", 1, "pareto needs two different fields"},
        {"body 4\nvary tbReactor\n", 2, "no minimise, maximise or pareto line"},
        {"", 1, "no minimise, maximise or pareto line"},
        // The user's text is escaped as the driver's other error lines escape it.
        {"vary tb\x1b[2J\n", 1, "unknown slider 'tb\\x1b[2J'"},
        // A word too long for a line by its beginning and its length.
        {"vary tbAkk 1 9999999999999999999999999999999999999999999999999999999999999\n", 1,
         "bad position '9999999999999999999999999999999999999999'... (61 characters)"},
    };
    for (const auto& c : cases) {
        const ParsedGoal parsed = parseGoal(QString::fromUtf8(c.text));
        // A text that parses without error ends the whole test, leaving later cases unrun, since
        // the checks below dereference parsed.error. Those checks only record a failure and let
        // the loop go on.
        ASSERT_TRUE(parsed.error) << c.text;
        EXPECT_EQ(parsed.error->line, c.line) << c.text;
        // The table holds English wording, so the reason's English text is what is compared.
        EXPECT_EQ(parsed.error->reason.english(), QString::fromUtf8(c.reason)) << c.text;
    }
}

} // namespace
} // namespace designer
