// The driver's --goal: every answer it prints, replayed as a design through the driver,
// meets every requirement of its goal; the exit codes and the error lines.
#include "goal/goal.h"

#include "support/printing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace designer {
namespace {

// UD_SCRIPT_PROGRAM must be a string literal holding the path of the driver, which each test
// starts as a separate process.
const QString program = QStringLiteral(UD_SCRIPT_PROGRAM);

// The result of one run. The code stays -1 when the process fails to start, times out or crashes,
// so it can't match an expected exit code, and both texts stay empty.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// GoogleTest creates a new fixture for each test, so every test has its own folder and no file
// passes from one test to another.
class GoalProgram : public ::testing::Test {
protected:
    // Runs the program in the test's folder, where no world.ini is: the built-in world.
    Outcome run(const QStringList& arguments, const QByteArray& input = {}) {
        // The input is written and the channel closed before waiting. Text written right after
        // start() is buffered until the process takes it, and closing the channel marks the end of
        // input, so a run without input doesn't wait for any.
        QProcess process;
        process.setWorkingDirectory(folder.path());
        // The point is fixed as decimal separator so that output such as -38.4 doesn't depend on
        // the locale; the replay test reads the shown numbers back with the same separator.
        process.start(program,
                      QStringList{QStringLiteral("--separator"), QStringLiteral(".")} + arguments);
        process.write(input);
        process.closeWriteChannel();
        Outcome result;
        // A failed start and a timeout both make waitForFinished return false. The exit code is
        // read only after a normal exit.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.code = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    // Returns the full path, which the tests also expect at the start of error lines. The file is
    // closed when the function returns, so its content is on disk before a program reads it. An
    // ASSERT can't be used here because it needs a function returning void.
    QString write(const QString& name, const QByteArray& text) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Deleted together with its files when the fixture is destroyed.
    QTemporaryDir folder;
};

// Must stay identical, byte for byte, to examples/goals/lightest-tracked.goal; a test below
// compares the two.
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
    // The goals cover a minimum, a maximum and a pareto front, with one or several body types and
    // with whole and partial slider ranges.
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
        // The test parses the same text itself to learn the requirements and objectives that it
        // then checks in the program's answers.
        const ParsedGoal parsed = parseGoal(QString::fromUtf8(text));
        ASSERT_FALSE(parsed.error);
        const Outcome r = run({QStringLiteral("--goal"), write(QStringLiteral("g.goal"), text)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("# proven ")));
        // A blank line separates the answers. A goal with one objective must give exactly one
        // design, while a pareto front may give several.
        const QStringList designs = r.out.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(designs.isEmpty());
        if (!parsed.goal->pareto()) {
            EXPECT_EQ(designs.size(), 1);
        }
        for (const QString& design : designs) {
            for (const Requirement& req : parsed.goal->requirements)
                EXPECT_TRUE(design.contains(QStringLiteral("# require %1: ").arg(req.text())));
            // The design is fed to a new run through standard input, with no state left over from
            // the search. It must end with exit code 0 and print a single dump that parses as
            // JSON.
            const Outcome replay = run({}, design.toUtf8());
            ASSERT_EQ(replay.code, 0) << replay.err.toStdString();
            const QJsonObject state = QJsonDocument::fromJson(replay.out.toUtf8()).object();
            EXPECT_TRUE(state[QStringLiteral("errors")].toArray().isEmpty());
            const QJsonObject fields = state[QStringLiteral("fields")].toObject();
            for (const Requirement& req : parsed.goal->requirements) {
                // The requirement is tested on the value as displayed, read back from its text, so
                // an answer that meets the goal only before rounding for display would fail here.
                const QString shown = fields[req.field].toString();
                EXPECT_TRUE(req.met(readReal(shown, u'.')))
                    << req.text().toStdString() << ": " << shown.toStdString();
            }
            // The closing newline is part of the match, so the whole value has to agree: a shown
            // 24 doesn't match a comment that says 246.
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
    // Keeps the example file and the constant above from drifting apart, as the numbers below hold
    // only for this goal.
    EXPECT_EQ(file.readAll(), QByteArray(example));
    const Outcome design = run({QStringLiteral("--goal"), goal});
    ASSERT_EQ(design.code, 0) << design.err.toStdString();
    EXPECT_TRUE(design.out.contains(QStringLiteral("# minimise massTotal: 246\n")));
    // The end of the output is compared as a whole, so the order of the commands counts as well:
    // the body first, then the sliders in the order of the goal's vary lines, then the dump.
    EXPECT_TRUE(design.out.endsWith(QStringLiteral(
        "select 4\nslide tbBodyMass 243\nslide tbSpeedCargo 412\nslide tbReactor 3\ndump\n")));
    EXPECT_EQ(design.err, QString());

    // Here --format comes before --goal and in the CSV run after it, so both orders are covered.
    const Outcome json =
        run({QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--goal"), goal});
    ASSERT_EQ(json.code, 0);
    const QJsonObject state = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The JSON answer has the shape of a dump, with the values as strings under "fields", and
    // shows the same 246 as the design.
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
    // A single requirement fails on its own here, so the message has no part about earlier
    // requirements. The file itself is readable, which lets the option cases below reuse it and
    // still expect only the complaint about the option.
    const QString tooFast =
        write(QStringLiteral("fast.goal"), "body 4\nvary tbBodyMass\nvary tbSpeedCargo\n"
                                           "require bodyMaxVelocity >= 100\nminimise massTotal\n");
    // Both the file name and its content hold a real escape character. The error line must show
    // each as \x1b, so the expected text spells out the path instead of reusing this variable.
    const QString bad = write(QStringLiteral("bad\x1b[1m.goal"), "body 4\nfly\x1b[2J high\n");
    // Seven body types with three sliders over their whole ranges make a search space that is
    // meant to outlast the short time limit below.
    const QString large = write(QStringLiteral("large.goal"),
                                "body 0 1 2 3 4 5 6\nvary tbBodyMass\nvary tbSpeedCargo\n"
                                "vary tbRadar\npareto max radarRange min massTotal\n");
    // Exit code 3 means that no candidate meets the goal, and 2 that the options or a file can't
    // be used. The whole error text is compared, so it must be the only thing on the error stream.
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
        // A run that fails in one of these ways leaves standard output empty, so a caller can't
        // mistake part of an output for an answer.
        if (c.code != 0) {
            EXPECT_EQ(r.out, QString());
        }
    }

    // The time limit ends a large search: the best front found so far is printed, and the
    // error line tells how much of the space was covered.
    const Outcome r = run(
        {QStringLiteral("--goal"), large, QStringLiteral("--time-limit"), QStringLiteral("0.05")});
    // Unlike the failures above, code 4 comes with designs on standard output. The share covered
    // depends on the machine's speed, so only the fixed start of the error line is compared.
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(r.err.startsWith(large + QStringLiteral(": the time limit of 0.05 s ended the "
                                                        "search before the proof; covered ")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("# not proven")));
}

// From a design: the controls not varied keep its positions, and the answer is a design
// with them.
TEST_F(GoalProgram, StartsFromADesign) {
    const QString from =
        write(QStringLiteral("scout.ud"), "select 0\nslide tbBodyMass 150\nslide tbRadar 10\n"
                                          "edit barrelGunCount 2\nslide tbGun 5\ndump\n");
    // The goal has no body line and varies only the reactor; the body type and the other controls
    // come from the design file.
    const QString goal = write(QStringLiteral("reactor.goal"),
                               "vary tbReactor\nrequire enerTotal >= 0\nminimise massTotal\n");
    const Outcome r = run({QStringLiteral("--goal"), goal, QStringLiteral("--from"), from});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // These positions were set in the design and aren't varied, so they must come back unchanged,
    // with the barrel count still ahead of the gun slider.
    EXPECT_TRUE(r.out.contains(QStringLiteral("slide tbRadar 10\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("edit barrelGunCount 2\nslide tbGun 5\n")));
    // The reactor's position is left open, as the search chooses it. The leading newline makes
    // sure that the command starts a line and isn't just text within a comment.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nslide tbReactor ")));
    // A design that can't be used as a start ends with code 2, like a bad goal file, and the error
    // names the design file and its own line, not the goal.
    const Outcome bad = run({QStringLiteral("--goal"), goal, QStringLiteral("--from"),
                             write(QStringLiteral("bad.ud"), "select 0\nclose yes\n")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, folder.filePath(QStringLiteral("bad.ud")) +
                           QStringLiteral(": line 2: a design does not close the window\n"));
}

} // namespace
} // namespace designer
