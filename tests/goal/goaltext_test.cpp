// The goal file written for a question: parseGoal reads it back as the same question, its
// lines in the writer's order whatever the order they were read in.
#include "goal/goal.h"
#include "goal/goaltext.h"

#include "support/printing.h"

#include <gtest/gtest.h>

namespace designer {
namespace {

struct Case {
    const char* name;
    QString read;    // a goal file as a user may write it
    QString written; // what the writer makes of the question it asks
};

TEST(GoalText, ReadsBackAsTheSameQuestion) {
    const Case cases[] = {
        {"one objective, a slider over its whole range and one over part of it",
         QStringLiteral("body 4\nvary tbBodyMass\nvary tbReactor 0 200\n"
                        "require bodyMaxVelocity >= 10\nminimise massTotal\n"),
         QStringLiteral("body 4\nvary tbBodyMass\nvary tbReactor 0 200\n"
                        "require bodyMaxVelocity >= 10\nminimise massTotal\n")},
        {"no body line: none is written",
         QStringLiteral("vary tbReactor\nmaximise bodyMaxVelocity\n"),
         QStringLiteral("vary tbReactor\nmaximise bodyMaxVelocity\n")},
        {"comments, blank lines and the objective first; the number as it was typed",
         QStringLiteral("# speed at least\n\nminimise massTotal\nrequire enerTotal = 0\n"
                        "require bodyMaxCargo <= 10,5   # payload\nbody 1 3\n"
                        "vary barrelGunCount 1 3\n"),
         QStringLiteral("body 1 3\nvary barrelGunCount 1 3\nrequire enerTotal = 0\n"
                        "require bodyMaxCargo <= 10,5\nminimise massTotal\n")},
        {"a pareto front, each objective with its sense",
         QStringLiteral("vary tbSpeedCargo\npareto min massTotal max bodyMaxVelocity\n"),
         QStringLiteral("vary tbSpeedCargo\npareto min massTotal max bodyMaxVelocity\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedGoal read = parseGoal(c.read);
        ASSERT_FALSE(read.error) << read.error->reason.toStdString();
        const QString text = goalText(*read.goal);
        EXPECT_EQ(text, c.written);
        const ParsedGoal again = parseGoal(text);
        ASSERT_FALSE(again.error) << again.error->reason.toStdString();
        EXPECT_EQ(goalText(*again.goal), text);
        EXPECT_EQ(again.goal->requirements.size(), read.goal->requirements.size());
        for (std::size_t i = 0; i < read.goal->requirements.size(); ++i)
            EXPECT_EQ(again.goal->requirements[i].value, read.goal->requirements[i].value);
    }
}

} // namespace
} // namespace designer
