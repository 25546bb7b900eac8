// The driver's --goal: every answer it prints, replayed as a design through the driver,
// meets every requirement of its goal; the exit codes and the error lines. The options run
// through the program; what the answer says runs through runGoal in this process, where a
// budget of runs of the handlers stands in for the clock.
#include "driver/goalreport.h"
#include "goal/goal.h"
#include "numbers/errors.h"

#include "support/driverprogram.h"
#include "support/printing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace designer {
namespace {

using Outcome = testing::DriverOutcome;

class GoalProgram : public testing::DriverProgram {
protected:
    // Runs the program in the test's folder, where no world.ini is: the built-in world.
    Outcome run(const QStringList& arguments, const QByteArray& input = {}) {
        return DriverProgram::run(
            QStringList{QStringLiteral("--separator"), QStringLiteral(".")} + arguments, input);
    }
    // Writes a file of the test's folder and returns its whole path.
    QString write(const QString& name, const QByteArray& text) {
        return folder.filePath(DriverProgram::write(name, text));
    }
    // A goal for runGoal in this process: named g.goal, under the world.ini of the test's
    // folder (none: the built-in world), "." before fractions, on two workers.
    GoalCommand command(const QByteArray& goal) {
        GoalCommand c;
        c.goalName = QStringLiteral("g.goal");
        c.goalBytes = goal;
        c.settingsPath = folder.filePath(QStringLiteral("world.ini"));
        c.separator = u'.';
        c.threads = 2;
        return c;
    }
    static Outcome seek(const GoalCommand& c) {
        std::ostringstream out;
        std::ostringstream err;
        Outcome result;
        result.code = runGoal(c, out, err);
        result.out = QString::fromStdString(out.str());
        result.err = QString::fromStdString(err.str());
        return result;
    }
};

const char* const example = "# the lightest tracked unit that reaches 10 m/s with 200 t of "
                            "payload and no deficit\n"
                            "body 4\n"
                            "vary tbBodyMass\n"
                            "vary tbSpeedCargo\n"
                            "vary tbReactor 0 200\n"
                            "require bodyMaxVelocity >= 10\n"
                            "require bodyMaxCargo >= 200\n"
                            "require enerTotal >= 0\n"
                            "minimise massTotal\n";

// Each answer, run as a design from start-up, shows no error and meets every requirement;
// its comment lines state the objective and each requirement as the window shows them.
TEST_F(GoalProgram, EveryAnswerReplayedAsADesignMeetsItsGoal) {
    const char* const goals[] = {
        example,
        "body 0 1 5\nvary tbBodyMass\nvary tbSpeedCargo 0 400\nvary tbRadar 0 40\n"
        "require radarRange >= 1500\nrequire enerTotal >= -200\nmaximise bodyMaxVelocity\n",
        "body 2\nvary tbAkk 0 50\nvary tbReactor\nrequire akkCapacity >= 6000\n"
        "require enerTotal >= 0\nminimise buildTime\n",
        "body 4\nvary tbBodyMass 150 400\nvary tbSpeedCargo\n"
        "pareto max bodyMaxVelocity max bodyMaxCargo\n",
    };
    for (const char* text : goals) {
        SCOPED_TRACE(text);
        const ParsedGoal parsed = parseGoal(QString::fromUtf8(text));
        ASSERT_FALSE(parsed.error);
        const Outcome r = run({QStringLiteral("--goal"), write(QStringLiteral("g.goal"), text)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("# proven ")));
        const QStringList designs = r.out.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(designs.isEmpty());
        if (!parsed.goal->pareto()) {
            EXPECT_EQ(designs.size(), 1);
        }
        for (const QString& design : designs) {
            for (const Requirement& req : parsed.goal->requirements)
                EXPECT_TRUE(design.contains(QStringLiteral("# require %1: ").arg(req.text())));
            const Outcome replay = run({}, design.toUtf8());
            ASSERT_EQ(replay.code, 0) << replay.err.toStdString();
            const QJsonObject state = QJsonDocument::fromJson(replay.out.toUtf8()).object();
            EXPECT_TRUE(state[QStringLiteral("errors")].toArray().isEmpty());
            const QJsonObject fields = state[QStringLiteral("fields")].toObject();
            for (const Requirement& req : parsed.goal->requirements) {
                const QString shown = fields[req.field].toString();
                EXPECT_TRUE(req.met(readReal(shown, u'.')))
                    << req.text().toStdString() << ": " << shown.toStdString();
            }
            for (const Objective& o : parsed.goal->objectives)
                EXPECT_TRUE(design.contains(QStringLiteral("# %1 %2: %3\n")
                                                .arg(o.maximise ? u"maximise" : u"minimise",
                                                     o.field, fields[o.field].toString())));
        }
    }
}

TEST_F(GoalProgram, TheExampleAnswersItsLightestUnitInEachFormat) {
    // The guide's example is the file in examples/goals.
    const QString goal = QStringLiteral(UD_EXAMPLES_DIR "/goals/lightest-tracked.goal");
    QFile file(goal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(example));
    const Outcome design = run({QStringLiteral("--goal"), goal});
    ASSERT_EQ(design.code, 0) << design.err.toStdString();
    EXPECT_TRUE(design.out.contains(QStringLiteral("# minimise massTotal: 246\n")));
    EXPECT_TRUE(design.out.endsWith(QStringLiteral(
        "select 4\nslide tbBodyMass 243\nslide tbSpeedCargo 412\nslide tbReactor 3\ndump\n")));
    EXPECT_EQ(design.err, QString());

    const Outcome json =
        run({QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--goal"), goal});
    ASSERT_EQ(json.code, 0);
    const QJsonObject state = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(state[QStringLiteral("fields")].toObject()[QStringLiteral("massTotal")].toString(),
              QStringLiteral("246"));

    const Outcome csv =
        run({QStringLiteral("--goal"), goal, QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(csv.code, 0);
    EXPECT_EQ(csv.out.count(QStringLiteral("\r\n")), 2); // the header and one row
}

TEST_F(GoalProgram, ExitCodesAndErrorLines) {
    const QString infeasible =
        write(QStringLiteral("none.goal"),
              "body 4\nvary tbBodyMass\nvary tbSpeedCargo\nrequire bodyMaxCargo >= 100\n"
              "require bodyMaxVelocity >= 12\nrequire enerTotal >= 0\nminimise massTotal\n");
    const QString tooFast =
        write(QStringLiteral("fast.goal"), "body 4\nvary tbBodyMass\nvary tbSpeedCargo\n"
                                           "require bodyMaxVelocity >= 100\nminimise massTotal\n");
    const QString bad = write(QStringLiteral("bad\x1b[1m.goal"), "body 4\nfly\x1b[2J high\n");
    const struct {
        QStringList arguments;
        int code;
        QString err;
    } cases[] = {
        {{QStringLiteral("--goal"), infeasible},
         3,
         infeasible + QStringLiteral(": line 6: no candidate meets 'enerTotal >= 0' together "
                                     "with the requirements before it; the closest value "
                                     "reached: -38.4\n")},
        {{QStringLiteral("--goal"), tooFast},
         3,
         tooFast + QStringLiteral(": line 4: no candidate meets 'bodyMaxVelocity >= 100'; the "
                                  "closest value reached: 15\n")},
        {{QStringLiteral("--goal"), bad},
         2,
         folder.path() + QStringLiteral("/bad\\x1b[1m.goal: line 2: unknown statement "
                                        "'fly\\x1b[2J'\n")},
        {{QStringLiteral("--goal")},
         2,
         QStringLiteral("unit-designer-script: option '--goal' needs a value; see --help\n")},
        {{QStringLiteral("--time-limit"), QStringLiteral("5")},
         2,
         QStringLiteral("unit-designer-script: option '--time-limit' needs --goal; see --help\n")},
        {{QStringLiteral("--goal"), tooFast, QStringLiteral("--time-limit"), QStringLiteral("0")},
         2,
         QStringLiteral("unit-designer-script: bad time limit '0'; see --help\n")},
        {{QStringLiteral("--format"), QStringLiteral("diff"), QStringLiteral("--goal"), tooFast},
         2,
         QStringLiteral("unit-designer-script: format 'diff' does not go with --goal; see "
                        "--help\n")},
        {{QStringLiteral("--goal"), tooFast, QStringLiteral("extra.ud")},
         2,
         QStringLiteral("unit-designer-script: --goal takes no script; see --help\n")},
        {{QStringLiteral("--goal"), folder.filePath(QStringLiteral("missing.goal"))},
         2,
         QStringLiteral("unit-designer-script: ") +
             folder.filePath(QStringLiteral("missing.goal")) + QStringLiteral(": no such file\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        if (c.code != 0) {
            EXPECT_EQ(r.out, QString());
        }
    }
}

// A time limit ends the search at the end of a wave; a budget of runs ends it at the same
// wave on every machine. Before any candidate met the requirements nothing is printed;
// after one did, the best found so far is printed, unproven. Either way the error line
// tells how much of the space was covered.
TEST_F(GoalProgram, TheTimeLimitEndsTheSearchBeforeOrAfterACandidate) {
    const struct {
        const char* goal;
        const char* err;
        bool printed;
    } cases[] = {
        {"body 4\nvary tbBodyMass\nvary tbSpeedCargo\nrequire bodyMaxCargo >= 100\n"
         "require bodyMaxVelocity >= 12\nrequire enerTotal >= 0\nminimise massTotal\n",
         "g.goal: the time limit of 60 s ended the search before any candidate met the "
         "requirements; covered ",
         false},
        // A front runs in waves of 16 parts of 8 hull positions: two waves here.
        {"body 4\nvary tbBodyMass 150 400\nvary tbSpeedCargo 0 100\n"
         "pareto max bodyMaxVelocity max bodyMaxCargo\n",
         "g.goal: the time limit of 60 s ended the search before the proof; covered ", true},
        {"body 4\nvary tbBodyMass\nvary tbSpeedCargo\nrequire bodyMaxVelocity >= 3\n"
         "maximise bodyMaxCargo\n",
         "g.goal: the time limit of 60 s ended the search before the proof; covered ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        GoalCommand limited = command(c.goal);
        limited.runBudget = 1; // the first wave
        const Outcome r = seek(limited);
        EXPECT_EQ(r.code, 4);
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral(" parts of the space (")));
        if (c.printed) {
            EXPECT_TRUE(r.out.contains(QStringLiteral("\n# not proven: the time limit ended "
                                                      "the search after ")))
                << r.out.toStdString();
            EXPECT_FALSE(r.out.contains(QStringLiteral("# proven")));
        } else {
            EXPECT_EQ(r.out, QString());
        }
    }
}

// A limit too large for the clock to count in nanoseconds is no limit: the search runs to
// its proof instead of ending at once.
TEST_F(GoalProgram, AHugeTimeLimitIsNoLimit) {
    for (const char* limit : {"1e10", "9.3e9", "1e300", "1.7e308"}) {
        SCOPED_TRACE(limit);
        GoalCommand c = command("body 4\nvary tbReactor 0 9\nminimise massTotal\n");
        c.timeLimit = QByteArray(limit);
        const Outcome r = seek(c);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("# proven best over all 10 candidates\n")));
    }
}

// A search that fails is told on standard error with exit 5, whatever it throws; the
// driver never aborts.
TEST_F(GoalProgram, AFailedSearchIsTold) {
    const std::vector<std::pair<std::function<void()>, std::string>> failures = {
        {[] { throw DesignerError(QStringLiteral("Invalid floating point operation")); },
         "Invalid floating point operation"},
        {[] { throw std::runtime_error("no precision"); }, "no precision"},
        {[] { throw 7; }, "unknown error"},
    };
    for (const auto& [fail, message] : failures) {
        SCOPED_TRACE(message);
        GoalCommand c = command("body 4\nvary tbReactor 0 9\nminimise massTotal\n");
        c.search = [&fail = fail](const GoalSpace&, int, Deadline, SearchControl*) {
            fail();
            return SearchResult{};
        };
        const Outcome r = seek(c);
        EXPECT_EQ(r.code, 5);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.toStdString(),
                  "unit-designer-script: goal seeking failed: " + message + "\n");
    }
}

// From a design: the controls not varied keep its positions, and the answer is a design
// with them.
TEST_F(GoalProgram, StartsFromADesign) {
    const QString from =
        write(QStringLiteral("scout.ud"), "select 0\nslide tbBodyMass 150\nslide tbRadar 10\n"
                                          "edit barrelGunCount 2\nslide tbGun 5\ndump\n");
    const QString goal = write(QStringLiteral("reactor.goal"),
                               "vary tbReactor\nrequire enerTotal >= 0\nminimise massTotal\n");
    const Outcome r = run({QStringLiteral("--goal"), goal, QStringLiteral("--from"), from});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("slide tbRadar 10\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("edit barrelGunCount 2\nslide tbGun 5\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nslide tbReactor ")));
    const Outcome bad = run({QStringLiteral("--goal"), goal, QStringLiteral("--from"),
                             write(QStringLiteral("bad.ud"), "select 0\nclose yes\n")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, folder.filePath(QStringLiteral("bad.ud")) +
                           QStringLiteral(": line 2: a design does not close the window\n"));
}

// "Proven best over all N candidates" counts every position of the varied controls, per
// body type, each range as the starting lines leave it (a module's within the capacity).
TEST_F(GoalProgram, CountsEveryCandidateOfTheSpace) {
    const struct {
        const char* goal;
        const char* count;
    } cases[] = {
        {"body 4\nvary tbReactor 0 9\nminimise massTotal\n", "10"},
        {"body 4\nvary tbReactor 5 5\nminimise massTotal\n", "1"},
        {"body 0 4\nvary tbReactor 0 9\nvary barrelGunCount -1 3\nminimise massTotal\n", "100"},
        // The wheeled hull of 180 t leaves 80 t for the modules: 0 to 80.
        {"body 0\nvary tbRadar 0 500\nminimise massTotal\n", "81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        const Outcome r = seek(command(c.goal));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(
            QStringLiteral("\n# proven best over all %1 candidates\n").arg(QLatin1String(c.count))))
            << r.out.toStdString();
    }
}

// Exit 3 names the first requirement no candidate meets and the value of its field that
// came closest: the largest for ">=", the smallest for "<=", and for "=" the nearer of the
// largest below and the smallest above, the one below on a tie. With the hull alone varied
// over 150 to 160 t, the total mass is the hull's.
TEST_F(GoalProgram, AnImpossibleRequirementReportsTheClosestValue) {
    const struct {
        const char* requirement;
        const char* closest;
    } cases[] = {
        {"massTotal >= 170", "160"},  {"massTotal <= 100", "150"},
        {"massTotal = 100", "150"},   // every candidate above
        {"massTotal = 170", "160"},   // every candidate below
        {"massTotal = 150.3", "150"}, // between two candidates, nearer the one below
        {"massTotal = 150.7", "151"}, // nearer the one above
        {"massTotal = 150.5", "150"}, // as near both: the one below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requirement);
        const Outcome r = seek(command(QByteArray("body 4\nvary tbBodyMass 150 160\nrequire ") +
                                       c.requirement + "\nminimise buildTime\n"));
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.err, QStringLiteral("g.goal: line 3: no candidate meets '%1'; the closest "
                                        "value reached: %2\n")
                             .arg(QLatin1String(c.requirement), QLatin1String(c.closest)));
        EXPECT_EQ(r.out, QString());
    }
}

// An objective no candidate shows a number in is named, the second of a front as well as
// the first (no build rate: every build time shows "-").
TEST_F(GoalProgram, NamesTheObjectiveThatShowsNoNumber) {
    write(QStringLiteral("world.ini"), "[main]\nkoeffBuildRate=0\n");
    const struct {
        const char* objective;
        const char* named;
    } cases[] = {
        {"pareto min bodyMaxCargo max buildTime", "maximise buildTime"},
        {"pareto max buildTime min bodyMaxCargo", "maximise buildTime"},
        {"minimise buildTime", "minimise buildTime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objective);
        const Outcome r =
            seek(command(QByteArray("body 4\nvary tbBodyMass 150 160\n") + c.objective + "\n"));
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.err, QStringLiteral("g.goal: no candidate shows a number in %1\n")
                             .arg(QLatin1String(c.named)));
    }
}

// A front is printed best of the first objective first, for "min" and for "max"; along it
// the second objective gets better at every step (else the design before would beat it).
TEST_F(GoalProgram, PrintsAFrontBestOfTheFirstObjectiveFirst) {
    const QRegularExpression line(QStringLiteral("^# (minimise|maximise) \\w+: (.*)$"),
                                  QRegularExpression::MultilineOption);
    for (const char* objectives :
         {"min massTotal max bodyMaxVelocity", "max bodyMaxVelocity min massTotal",
          "max bodyMaxCargo max bodyMaxVelocity"}) {
        SCOPED_TRACE(objectives);
        const Outcome r = seek(command(QByteArray("body 4\nvary tbBodyMass 150 170\n"
                                                  "vary tbSpeedCargo 0 200\npareto ") +
                                       objectives + "\n"));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // Each objective's values in the order printed, and whether it is maximised.
        std::array<std::vector<double>, 2> values;
        std::array<bool, 2> maximise{};
        auto match = line.globalMatch(r.out);
        for (std::size_t i = 0; match.hasNext(); ++i) {
            const QRegularExpressionMatch m = match.next();
            maximise.at(i % 2) = m.captured(1) == u"maximise";
            values.at(i % 2).push_back(m.captured(2).toDouble());
        }
        ASSERT_EQ(values[0].size(), values[1].size());
        ASSERT_GE(values[0].size(), 3u) << r.out.toStdString();
        for (std::size_t o = 0; o < 2; ++o) {
            // The first objective worsens from each design to the next, the second improves.
            const bool falls = maximise.at(o) == (o == 0);
            const std::vector<double>& v = values.at(o);
            const auto broken = std::adjacent_find(v.begin(), v.end(), [&](double a, double b) {
                return falls ? !(a > b) : !(a < b);
            });
            EXPECT_EQ(broken, v.end())
                << "objective " << o + 1 << ": " << *broken << " then " << *std::next(broken)
                << " at design " << broken - v.begin() + 1;
        }
    }
}

// A goal with another body type than the starting state's: the controls it does not vary
// stand where the starting state has them (clamped into the new body type's ranges), not
// where the window's select leaves them (a tracked hull of 150 t).
TEST_F(GoalProgram, AnotherBodyTypeKeepsTheStartingPositions) {
    const struct {
        const char* hull;
        int tracked; // the hull the answer stands at
    } cases[] = {{"170", 170}, {"120", 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hull);
        GoalCommand goal = command("body 4\nvary tbReactor 0 20\nminimise massTotal\n");
        goal.fromName = QStringLiteral("wheeled.ud");
        goal.fromBytes = QByteArray("select 0\nslide tbBodyMass ") + c.hull +
                         "\nslide tbRadar 10\nedit barrelGunCount 2\nslide tbGun 5\n"
                         "slide tbGunRangeVsETC 300\ndump\n";
        goal.format = GoalCommand::Format::Json;
        const Outcome r = seek(goal);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonObject state = QJsonDocument::fromJson(r.out.toUtf8()).object();
        EXPECT_EQ(state[QStringLiteral("body")].toInt(), 4);
        const QJsonObject sliders = state[QStringLiteral("sliders")].toObject();
        const auto position = [&](const char* name) {
            return sliders[QLatin1String(name)].toObject()[QStringLiteral("position")].toInt();
        };
        EXPECT_EQ(position("tbBodyMass"), c.tracked);
        EXPECT_EQ(position("tbRadar"), 10);
        EXPECT_EQ(position("tbGun"), 5);
        EXPECT_EQ(position("tbGunRangeVsETC"), 300);
        EXPECT_EQ(position("tbReactor"), 0);
        EXPECT_EQ(state[QStringLiteral("fields")].toObject()[QStringLiteral("barrelGunCount")],
                  QStringLiteral("2"));
    }
}

} // namespace
} // namespace designer
