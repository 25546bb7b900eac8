// The driver's --check through the program: the exit codes and error lines, the report as
// text, CSV and a JUnit report that a CI server's schema accepts, what a balance patch breaks
// and mends, and the margins of the coefficients, each boundary checked again by the driver.
#include "support/driverprogram.h"
#include "support/printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <vector>

namespace designer {
namespace {

using Outcome = testing::DriverOutcome;

// The program in the test's folder, where no world.ini is unless a test writes one.
class CheckProgram : public testing::DriverProgram {
protected:
    // Runs the program with a decimal comma unless the arguments name a separator.
    Outcome run(QStringList arguments) {
        if (!arguments.contains(QStringLiteral("--separator")))
            arguments = QStringList{QStringLiteral("--separator"), QStringLiteral(",")} + arguments;
        return DriverProgram::run(arguments);
    }
    // An example design with the given requirement lines in place of its own, as
    // designs/NAME.
    QString design(const char* example, std::initializer_list<const char*> requirements,
                   const char* name = nullptr) {
        QFile file(QStringLiteral(UD_EXAMPLES_DIR "/") + QLatin1StringView(example));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << example;
        QByteArray text;
        bool placed = false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("require "))
                continue;
            if (!placed && !line.startsWith('#')) {
                for (const char* requirement : requirements)
                    text += QByteArray("require ") + requirement + '\n';
                placed = true;
            }
            text += line + '\n';
        }
        return write(QStringLiteral("designs/") + QString::fromUtf8(name ? name : example),
                     text.trimmed() + '\n');
    }
};

const QString fast = QStringLiteral("bodyMaxVelocity >= 20");

TEST_F(CheckProgram, ExitCodesAndErrorLines) {
    const QString held = design("scout.ud", {"bodyMaxVelocity >= 0,6", "radarRange <= 260"});
    const QString broken = design("heavy-tank.ud", {"enerTotal >= 0", "buildTime <= 900"});
    // The scout shows 0,61 m/s: met exactly, either way.
    const QString exact =
        design("scout.ud", {"bodyMaxVelocity <= 0,61", "bodyMaxVelocity >= 0,61"}, "exact.ud");
    // The assault gun has no battery: its lifetime on the battery shows "-", no number.
    const QString noNumber = design("assault.ud", {"akkLiveTime >= 10"});
    const QString unknownField = write(QStringLiteral("designs/field.ud"),
                                       "# a unit\nrequire speed >= 1\nslide tbAkk 3\ndump\n");
    const QString badCommand =
        write(QStringLiteral("designs/command.ud"), "require enerTotal >= 0\nslid tbAkk 3\n");
    write(QStringLiteral("empty.ini"), "");
    const struct Case {
        QStringList arguments;
        int code;
        QString err; // the whole error stream, or its start when it ends with "..."
    } cases[] = {
        {{QStringLiteral("--check"), held}, 0, {}},
        {{QStringLiteral("--check"), held, broken}, 1, {}},
        {{QStringLiteral("--check"), exact}, 0, {}},
        {{QStringLiteral("--check"), noNumber}, 1, {}},
        {{QStringLiteral("--check"), held, unknownField},
         2,
         QStringLiteral("designs/field.ud: line 2: unknown field 'speed'\n")},
        {{QStringLiteral("--check"), held, badCommand},
         2,
         QStringLiteral("designs/command.ud: line 2: ...")},
        {{QStringLiteral("--check"), QStringLiteral("designs/none.ud")},
         2,
         QStringLiteral("unit-designer-script: designs/none.ud: no such file\n")},
        {{QStringLiteral("--check"), QStringLiteral("--settings"), QStringLiteral("none.ini"),
          held},
         2,
         QStringLiteral("unit-designer-script: none.ini: no such file\n")},
        {{QStringLiteral("--check"), QStringLiteral("--compare"), QStringLiteral("none.ini"), held},
         2,
         QStringLiteral("unit-designer-script: none.ini: no such file\n")},
        {{QStringLiteral("--check")},
         2,
         QStringLiteral("unit-designer-script: --check needs at least one design; see --help\n")},
        {{QStringLiteral("--check"), QStringLiteral("--format"), QStringLiteral("json"), held},
         2,
         QStringLiteral("unit-designer-script: format 'json' does not go with --check; see "
                        "--help\n")},
        {{QStringLiteral("--format"), QStringLiteral("junit"), held},
         2,
         QStringLiteral("unit-designer-script: unknown format 'junit'; see --help\n")},
        {{QStringLiteral("--margins"), held},
         2,
         QStringLiteral("unit-designer-script: --margins needs --check; see --help\n")},
        {{QStringLiteral("--check"), QStringLiteral("--resolution"), QStringLiteral("3"), held},
         2,
         QStringLiteral("unit-designer-script: --resolution needs --margins; see --help\n")},
        {{QStringLiteral("--check"), QStringLiteral("--margins"), QStringLiteral("--format"),
          QStringLiteral("junit"), held},
         2,
         QStringLiteral("unit-designer-script: format 'junit' does not go with --margins; see "
                        "--help\n")},
        {{QStringLiteral("--check"), QStringLiteral("--margins"), QStringLiteral("--compare"),
          QStringLiteral("empty.ini"), held},
         2,
         QStringLiteral("unit-designer-script: --margins does not go with --compare; see "
                        "--help\n")},
        {{QStringLiteral("--check"), QStringLiteral("--margins"), QStringLiteral("--resolution"),
          QStringLiteral("0"), held},
         2,
         QStringLiteral("unit-designer-script: the resolution must be ...")},
        {{QStringLiteral("--check"), QStringLiteral("--goal"), QStringLiteral("g.goal")},
         2,
         QStringLiteral("unit-designer-script: --goal does not go with --check; see --help\n")},
        // A requirement broken under the world as given is named and exits 1; the margins of
        // the others are still searched.
        {{QStringLiteral("--check"), QStringLiteral("--margins"), QStringLiteral("--format"),
          QStringLiteral("csv"), held, broken},
         1,
         QStringLiteral("broken now: designs/heavy-tank.ud: buildTime <= 900\n...")},
        {{QStringLiteral("--mend"), held},
         2,
         QStringLiteral("unit-designer-script: --mend needs --check; see --help\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.code, c.code);
        if (c.err.endsWith(QStringLiteral("..."))) {
            EXPECT_TRUE(r.err.startsWith(c.err.chopped(3))) << r.err.toStdString();
        } else {
            EXPECT_EQ(r.err, c.err);
        }
        if (c.code == 2) {
            EXPECT_EQ(r.out, QString());
        }
    }
}

// A line per requirement that does not hold, with the value as the window shows it, then the
// count of designs, requirements and those that do not hold.
TEST_F(CheckProgram, TellsWhatDoesNotHoldThenTheSummary) {
    const QString scout = design("scout.ud", {"bodyMaxVelocity >= 20", "buildTime <= 900"});
    const QString tank = design("heavy-tank.ud", {"enerTotal >= 0"});
    const QString assault = design("assault.ud", {"akkLiveTime >= 10", "enerTotal <= 100,5"});
    const Outcome r = run({QStringLiteral("--check"), scout, tank, assault});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, QStringLiteral("designs/scout.ud: bodyMaxVelocity >= 20: 0,61\n"
                                    "designs/assault.ud: akkLiveTime >= 10: -\n"
                                    "designs/assault.ud: enerTotal <= 100,5: 202,6\n"
                                    "3 designs, 5 requirements, 3 broken\n"));
    EXPECT_EQ(r.err, QString());
    const Outcome one = run({QStringLiteral("--check"), tank});
    EXPECT_EQ(one.code, 0);
    EXPECT_EQ(one.out, QStringLiteral("1 design, 1 requirement, 0 broken\n"));
}

// Every requirement a row, held or not; the columns separated as the driver's other tables
// are: ";" after a decimal comma, "," after a point, which quotes a number written with a
// comma.
TEST_F(CheckProgram, OneCsvRowPerRequirementWithTheDriversSeparators) {
    const QString scout = design("scout.ud", {"bodyMaxVelocity >= 0,6", "enerTotal >= 0"});
    const QString assault = design("assault.ud", {"akkLiveTime >= 10"});
    const Outcome comma = run({QStringLiteral("--check"), QStringLiteral("--format"),
                               QStringLiteral("csv"), scout, assault});
    EXPECT_EQ(comma.code, 1);
    EXPECT_EQ(comma.out, QStringLiteral("design;requirement;value;verdict\r\n"
                                        "designs/scout.ud;bodyMaxVelocity >= 0,6;0,61;held\r\n"
                                        "designs/scout.ud;enerTotal >= 0;-26,8;broken\r\n"
                                        "designs/assault.ud;akkLiveTime >= 10;-;not a number\r\n"));
    const Outcome point =
        run({QStringLiteral("--check"), QStringLiteral("--separator"), QStringLiteral("."),
             QStringLiteral("--format"), QStringLiteral("csv"), scout});
    EXPECT_EQ(point.out, QStringLiteral("design,requirement,value,verdict\r\n"
                                        "designs/scout.ud,\"bodyMaxVelocity >= 0,6\",0.61,held\r\n"
                                        "designs/scout.ud,enerTotal >= 0,-26.8,broken\r\n"));
}

// Whether xmllint finds the report valid under the schema of JUnit reports.
void expectValidJunit(const QString& folder, const QString& xml) {
    const QString path = folder + QStringLiteral("/report.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                           QStringLiteral(UD_JUNIT_SCHEMA), path});
    ASSERT_TRUE(lint.waitForFinished(60000)) << "xmllint did not run";
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString() << xml.toStdString();
}

// One element of the report, its attributes as a map.
struct Element {
    QString name;
    std::map<QString, QString> attributes;
    QString text;
};

std::vector<Element> elementsOf(const QString& xml) {
    std::vector<Element> elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            Element element{reader.name().toString(), {}, {}};
            for (const QXmlStreamAttribute& a : reader.attributes())
                element.attributes[a.name().toString()] = a.value().toString();
            elements.push_back(element);
        } else if (reader.isCharacters() && !reader.isWhitespace() && !elements.empty()) {
            elements.back().text += reader.text();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

// A suite per design named by its path as given, a case per requirement named as written,
// a failure with the value; the user's texts in names escaped for XML, and control
// characters and non-characters, which XML can't hold, escaped as the driver's error lines
// escape them.
TEST_F(CheckProgram, AJunitReportTheSchemaAcceptsWithTheUsersTextsEscaped) {
    const QString scout = design("scout.ud", {"bodyMaxVelocity >= 20", "buildTime <= 900"},
                                 "a&b <\"c\">'\x1b\xef\xbf\xbe.ud");
    const QString tank = design("heavy-tank.ud", {"enerTotal >= 0"});
    const Outcome r = run({QStringLiteral("--check"), QStringLiteral("--format"),
                           QStringLiteral("junit"), scout, tank});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QString());
    expectValidJunit(folder.path(), r.out);
    const std::vector<Element> elements = elementsOf(r.out);
    // U+FFFE, a non-character that XML can't hold, by its bytes as well.
    const QString scoutName = QStringLiteral("designs/a&b <\"c\">'\\x1b\\xef\\xbf\\xbe.ud");
    const std::vector<std::pair<QString, std::map<QString, QString>>> expected{
        {QStringLiteral("testsuites"),
         {{QStringLiteral("name"), QStringLiteral("balance contracts")},
          {QStringLiteral("tests"), QStringLiteral("3")},
          {QStringLiteral("failures"), QStringLiteral("1")},
          {QStringLiteral("errors"), QStringLiteral("0")}}},
        {QStringLiteral("testsuite"),
         {{QStringLiteral("name"), scoutName},
          {QStringLiteral("tests"), QStringLiteral("2")},
          {QStringLiteral("failures"), QStringLiteral("1")},
          {QStringLiteral("errors"), QStringLiteral("0")}}},
        {QStringLiteral("testcase"),
         {{QStringLiteral("name"), fast}, {QStringLiteral("classname"), scoutName}}},
        {QStringLiteral("failure"),
         {{QStringLiteral("message"), QStringLiteral("0,61")},
          {QStringLiteral("type"), QStringLiteral("broken")}}},
        {QStringLiteral("testcase"),
         {{QStringLiteral("name"), QStringLiteral("buildTime <= 900")},
          {QStringLiteral("classname"), scoutName}}},
        {QStringLiteral("testsuite"),
         {{QStringLiteral("name"), QStringLiteral("designs/heavy-tank.ud")},
          {QStringLiteral("tests"), QStringLiteral("1")},
          {QStringLiteral("failures"), QStringLiteral("0")},
          {QStringLiteral("errors"), QStringLiteral("0")}}},
        {QStringLiteral("testcase"),
         {{QStringLiteral("name"), QStringLiteral("enerTotal >= 0")},
          {QStringLiteral("classname"), QStringLiteral("designs/heavy-tank.ud")}}},
    };
    ASSERT_EQ(elements.size(), expected.size()) << r.out.toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(elements[i].name, expected[i].first);
        EXPECT_EQ(elements[i].attributes, expected[i].second) << i;
    }
    EXPECT_EQ(elements[3].text, scoutName + QStringLiteral(": bodyMaxVelocity >= 20: 0,61"));

    // A replay that does otherwise than its lines ask is told beside the cases, as on the
    // error stream.
    const QString clamped = write(QStringLiteral("designs/clamped.ud"),
                                  "require massTotal >= 0\nslide tbAkk 1000\ndump\n");
    const Outcome told = run(
        {QStringLiteral("--check"), QStringLiteral("--format"), QStringLiteral("junit"), clamped});
    EXPECT_EQ(told.code, 0);
    const QString problem = QStringLiteral("tbAkk: the line asks for 1000, it stands at 80");
    EXPECT_EQ(told.err, QStringLiteral("designs/clamped.ud: ") + problem + u'\n');
    expectValidJunit(folder.path(), told.out);
    const std::vector<Element> toldElements = elementsOf(told.out);
    ASSERT_EQ(toldElements.size(), 4u) << told.out.toStdString();
    EXPECT_EQ(toldElements[3].name, QStringLiteral("system-err"));
    EXPECT_EQ(toldElements[3].text, problem);
}

// OLD.ini radars draw 3 MJ/s per tonne, the new world 0,5: the scout's deficit shrinks from
// 26,8 to 9,3 MJ/s. What held under the old world and breaks under the new one is broken by
// the patch, the reverse is mended; the exit code is the new world's.
TEST_F(CheckProgram, ThePatchBreaksAndMends) {
    write(QStringLiteral("old.ini"), "");
    write(QStringLiteral("world.ini"), "[main]\nkoeffRadarEnergy=0,5\n");
    const QString scout = design("scout.ud", {"enerTotal >= -20", "enerTotal <= -20"});
    const QString mendedOnly = design("scout.ud", {"enerTotal >= -20"}, "mended.ud");
    const QStringList compare{QStringLiteral("--check"), QStringLiteral("--compare"),
                              QStringLiteral("old.ini")};

    const Outcome text = run(compare + QStringList{scout});
    EXPECT_EQ(text.code, 1);
    EXPECT_EQ(text.out, QStringLiteral("designs/scout.ud: enerTotal <= -20: -9,3\n"
                                       "broken by the patch: designs/scout.ud: enerTotal <= -20: "
                                       "-26,8 -> -9,3\n"
                                       "mended by the patch: designs/scout.ud: enerTotal >= -20: "
                                       "-26,8 -> -9,3\n"
                                       "1 design, 2 requirements, 1 broken\n"));
    // Broken under the old world only: the check holds.
    EXPECT_EQ(run(compare + QStringList{mendedOnly}).code, 0);

    const Outcome csv =
        run(compare + QStringList{QStringLiteral("--format"), QStringLiteral("csv"), scout});
    EXPECT_EQ(csv.out, QStringLiteral(
                           "design;requirement;value;verdict;old_value;old_verdict;patch\r\n"
                           "designs/scout.ud;enerTotal >= -20;-9,3;held;-26,8;broken;mended\r\n"
                           "designs/scout.ud;enerTotal <= -20;-9,3;broken;-26,8;held;broken\r\n"));

    const Outcome junit =
        run(compare + QStringList{QStringLiteral("--format"), QStringLiteral("junit"), scout});
    expectValidJunit(folder.path(), junit.out);
    EXPECT_TRUE(junit.out.contains(QStringLiteral("mended by the patch: broken under the old "
                                                  "world at -26,8")))
        << junit.out.toStdString();
    EXPECT_TRUE(junit.out.contains(QStringLiteral("broken by the patch: held under the old world "
                                                  "at -26,8")))
        << junit.out.toStdString();
}

// The rows of the margins' CSV by key, each its cells.
std::map<QString, QStringList> marginRows(const QString& csv, QChar separator) {
    std::map<QString, QStringList> rows;
    const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(separator);
        rows[cells.value(0) + u'/' + cells.value(1)] = cells;
    }
    return rows;
}

// The examples' contracts under the built-in world: each boundary the CSV tells, written into
// world.ini, is checked by --check again: the last value that holds holds, the first that
// breaks breaks, and the requirement named breaks there.
TEST_F(CheckProgram, EachMarginsBoundaryHoldsAndBreaksWhenChecked) {
    const QStringList designs{
        design("heavy-tank.ud", {"enerTotal >= 0", "gunRange <= 150", "buildTime <= 1000"}),
        design("scout.ud", {"akkLiveTime >= 20", "radarRange <= 260"}),
        design("assault.ud", {"bodyMaxVelocity <= 3,5"}),
    };
    const Outcome margins = run(QStringList{QStringLiteral("--check"), QStringLiteral("--margins"),
                                            QStringLiteral("--format"), QStringLiteral("csv")} +
                                designs);
    ASSERT_EQ(margins.code, 0) << margins.err.toStdString();
    EXPECT_TRUE(margins.out.startsWith(QStringLiteral(
        "section;key;value;below_holds;below_breaks;below_design;below_requirement;above_holds;"
        "above_breaks;above_design;above_requirement;state;below_proven_percent;"
        "above_proven_percent;sensitivity_percent;sensitivity_design;sensitivity_field\r\n")));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+ replays\n$")).match(margins.err).hasMatch())
        << margins.err.toStdString();
    const std::map<QString, QStringList> rows = marginRows(margins.out, u';');
    EXPECT_EQ(rows.size(), 54u);
    // A coefficient no design uses: its row has no boundary.
    EXPECT_EQ(rows.at(QStringLiteral("walker2/koeffBodySpeed")).mid(3, 8),
              QStringList(8, QString()));
    EXPECT_EQ(rows.at(QStringLiteral("walker2/koeffBodySpeed")).value(11),
              QStringLiteral("searched"));

    const struct Case {
        const char* coefficient;
        int side; // -1 below, +1 above
        const char* design;
        const char* requirement;
    } cases[] = {
        {"main/koeffReactorEnergy", -1, "heavy-tank.ud", "enerTotal >= 0"},
        {"main/koeffGunRange", 1, "heavy-tank.ud", "gunRange <= 150"},
        {"main/koeffBuildRate", -1, "heavy-tank.ud", "buildTime <= 1000"},
        {"main/koeffRadarRange", 1, "scout.ud", "radarRange <= 260"},
        {"track/maxSpeed", 1, "assault.ud", "bodyMaxVelocity <= 3,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coefficient);
        const QStringList row = rows.at(QLatin1StringView(c.coefficient));
        ASSERT_EQ(row.size(), 17);
        const qsizetype first = c.side < 0 ? 3 : 7;
        EXPECT_EQ(row[first + 2], QStringLiteral("designs/") + QLatin1StringView(c.design));
        EXPECT_EQ(row[first + 3], QLatin1StringView(c.requirement));
        const QStringList key = QString::fromLatin1(c.coefficient).split(u'/');
        for (const int breaks : {0, 1}) {
            const QString value = row[first + breaks];
            write(QStringLiteral("at.ini"),
                  QStringLiteral("[%1]\n%2=%3\n").arg(key[0], key[1], value).toUtf8());
            const Outcome check =
                run(QStringList{QStringLiteral("--check"), QStringLiteral("--settings"),
                                QStringLiteral("at.ini")} +
                    designs);
            EXPECT_EQ(check.code, breaks) << value.toStdString() << "\n" << check.out.toStdString();
            if (breaks) {
                EXPECT_TRUE(check.out.contains(
                    QStringLiteral("designs/%1: %2: ")
                        .arg(QLatin1StringView(c.design), QLatin1StringView(c.requirement))))
                    << check.out.toStdString();
            }
        }
    }
}

// The table for a terminal: a row per coefficient, a side without a boundary said so, and
// the replays at the end. The heavy tank's balance turns negative below a reactor coefficient
// of 6,1446…: the boundary told is on the grid of the resolution asked, four significant
// digits of 20 unless told otherwise.
TEST_F(CheckProgram, TheMarginsAsText) {
    const QString tank = design("heavy-tank.ud", {"enerTotal >= 0"});
    const struct Case {
        QStringList resolution;
        const char* holds;
        const char* breaks;
    } cases[] = {
        {{}, "6,15", "6,14"},
        {{QStringLiteral("--resolution"), QStringLiteral("2")}, "7", "6"},
        {{QStringLiteral("--resolution"), QStringLiteral("3")}, "6,2", "6,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution.join(u' ').toStdString());
        const Outcome r = run(QStringList{QStringLiteral("--check"), QStringLiteral("--margins")} +
                              c.resolution + QStringList{tank});
        EXPECT_EQ(r.code, 0);
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 56);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("section"))) << lines[0].toStdString();
        const QRegularExpression reactor(
            QStringLiteral("^main +koeffReactorEnergy +20 +%1 holds, %2 breaks "
                           "\\(designs/heavy-tank.ud: enerTotal >= 0\\); proven to the boundary +"
                           "no boundary within ×10; proven to the range's end +")
                .arg(QLatin1StringView(c.holds), QLatin1StringView(c.breaks)));
        EXPECT_TRUE(reactor.match(lines[1]).hasMatch()) << lines[1].toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^54 coefficients, \\d+ replays$"))
                        .match(lines.back())
                        .hasMatch())
            << lines.back().toStdString();
    }
}

// Three requirements break at the same reactor coefficient, below 6,15: the first of them in
// the order of the designs as given, then of each design's lines, is the one named, in the
// text and in the CSV.
TEST_F(CheckProgram, TheMarginsNameTheFirstRequirementThatBreaks) {
    const QStringList designs{
        design("heavy-tank.ud", {"gunRange <= 150", "enerTotal >= 0", "enerTotal >= 0,0"}, "z.ud"),
        design("heavy-tank.ud", {"enerTotal >= 0"}, "a.ud"),
    };
    const QStringList margins{QStringLiteral("--check"), QStringLiteral("--margins")};
    const Outcome text = run(margins + designs);
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1);
    EXPECT_TRUE(lines[1].contains(
        QStringLiteral(" 6,15 holds, 6,14 breaks (designs/z.ud: enerTotal >= 0);")))
        << lines[1].toStdString();
    const Outcome csv =
        run(margins + QStringList{QStringLiteral("--format"), QStringLiteral("csv")} + designs);
    const QStringList reactor =
        marginRows(csv.out, u';')[QStringLiteral("main/koeffReactorEnergy")];
    ASSERT_EQ(reactor.size(), 17);
    EXPECT_EQ(reactor.mid(3, 4), (QStringList{"6,15", "6,14", "designs/z.ud", "enerTotal >= 0"}));
}

// A design's name is the user's text: one that begins like a formula is written into every
// CSV of the driver with the apostrophe that makes a spreadsheet read it as text, while
// the numbers, a negative one too, stay numbers.
TEST_F(CheckProgram, ANameLikeAFormulaIsTextInEveryCsv) {
    write(QStringLiteral("world.ini"), "[main]\nkoeffRadarEnergy=0,5\n");
    write(QStringLiteral("old.ini"), "");
    const QString named = QStringLiteral("=HYPERLINK(x)+1.ud");
    ASSERT_TRUE(QFile::copy(folder.filePath(design("scout.ud", {"enerTotal >= -20"})),
                            folder.filePath(named)));
    const QString guarded = u'\'' + named;
    const QString csv = QStringLiteral("csv");
    const QString format = QStringLiteral("--format");
    const struct {
        const char* what;
        QStringList arguments;
        const char* number; // a cell of the output that is a negative number
    } runs[] = {
        {"--check", {QStringLiteral("--check"), format, csv, named}, ";-9,3;"},
        {"--margins",
         {QStringLiteral("--check"), QStringLiteral("--margins"), format, csv, named},
         ";-"},
        {"--compare",
         {QStringLiteral("--compare"), QStringLiteral("old.ini"), format, csv, named},
         ";-26,8;"},
        {"--cost-curve",
         {QStringLiteral("--cost-curve"), QStringLiteral("massTotal"), QStringLiteral("enerTotal"),
          format, csv, named},
         ";-9,3;"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        const Outcome outcome = run(r.arguments);
        EXPECT_TRUE(outcome.code == 0 || outcome.code == 1) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.contains(guarded)) << outcome.out.toStdString();
        EXPECT_TRUE(outcome.out.contains(QString::fromUtf8(r.number))) << outcome.out.toStdString();
        for (const QString& line : outcome.out.split(QStringLiteral("\r\n")))
            for (const QString& cell : line.split(u';'))
                EXPECT_FALSE(cell.startsWith(u'=')) << line.toStdString();
    }
}

// --time-limit bounds --check, --margins and --mend as it bounds --goal: what the limit
// leaves is told in the text and the CSV, err says how much was covered, and the exit code is
// 4. A limit that is not a number of seconds above 0 and one with --compare are refused.
TEST_F(CheckProgram, TheTimeLimitEndsTheCheckAndTheSearchesAndTellsWhatWasCovered) {
    // Designs whose replays sweep the split many times: the check of a hundred that sweep two
    // hundred thousand times does not end within 0,3 s, and the search of four that sweep
    // forty thousand times gets past what holds now within 1,5 s and no further.
    const auto slowDesigns = [&](const char* name, int count, int sweeps) {
        QByteArray lines = "require enerTotal >= -1000\nselect 4\nslide tbBodyMass 400\n";
        for (int i = 0; i < sweeps; ++i)
            lines += "sweep tbSpeedCargo 0 1000 1\n";
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << write(QStringLiteral("designs/%1%2.ud").arg(QLatin1StringView(name)).arg(i),
                           lines);
        return paths;
    };
    QStringList slow = slowDesigns("slow", 100, 200);
    QStringList limit{QStringLiteral("--time-limit"), QStringLiteral("0.3")};
    const QString check = QStringLiteral("--check");

    const Outcome plain = run(QStringList{check} + limit + slow);
    EXPECT_EQ(plain.code, 4);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\nthe time limit of 0.3 s ended the check "
                                                  "after \\d+ of 100 designs\n$"))
                    .match(u'\n' + plain.out)
                    .hasMatch())
        << plain.out.toStdString();
    EXPECT_TRUE(plain.err.startsWith(
        QStringLiteral("unit-designer-script: the time limit of 0.3 s ended the check; covered ")))
        << plain.err.toStdString();
    const Outcome csv =
        run(QStringList{check, QStringLiteral("--format"), QStringLiteral("csv")} + limit + slow);
    EXPECT_EQ(csv.code, 4);
    EXPECT_TRUE(csv.out.endsWith(QStringLiteral("designs/slow99.ud;;;not checked\r\n")))
        << csv.out.toStdString();

    // Past what holds now even where replays take ten times as long.
    slow = slowDesigns("slower", 4, 40);
    limit[1] = QStringLiteral("1.5");
    const Outcome margins = run(QStringList{check, QStringLiteral("--margins")} + limit + slow);
    EXPECT_EQ(margins.code, 4);
    EXPECT_TRUE(
        margins.out.contains(QStringLiteral("not searched: the time limit ended the search")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\nthe time limit of 1.5 s ended the search "
                                                  "after \\d+ of 54 coefficients\n$"))
                    .match(margins.out)
                    .hasMatch())
        << margins.out.toStdString();
    const Outcome marginsCsv = run(QStringList{check, QStringLiteral("--margins"),
                                               QStringLiteral("--format"), QStringLiteral("csv")} +
                                   limit + slow);
    EXPECT_EQ(marginsCsv.code, 4);
    EXPECT_TRUE(marginsCsv.out.contains(QStringLiteral(";time limit;")))
        << marginsCsv.out.toStdString();
    EXPECT_TRUE(marginsCsv.err.contains(
        QStringLiteral("unit-designer-script: the time limit of 1.5 s ended the search after ")))
        << marginsCsv.err.toStdString();
    const Outcome mends =
        run(QStringList{check, QStringLiteral("--mend"), QStringLiteral("--format"),
                        QStringLiteral("csv")} +
            limit + slow + QStringList{design("heavy-tank.ud", {"enerTotal >= 1000"})});
    EXPECT_EQ(mends.code, 4);
    EXPECT_TRUE(mends.out.contains(QStringLiteral(";below;;;time limit\r\n")))
        << mends.out.toStdString();

    // Within the limit nothing changes, with a patch too; a limit that is no number of seconds
    // above 0 is refused.
    const QString held = design("scout.ud", {"bodyMaxVelocity >= 0,6"});
    const Outcome quick = run({check, QStringLiteral("--time-limit"), QStringLiteral("600"), held});
    EXPECT_EQ(quick.code, 0);
    EXPECT_EQ(quick.out, run({check, held}).out);
    write(QStringLiteral("empty.ini"), "");
    const QStringList patch{check, QStringLiteral("--compare"), QStringLiteral("empty.ini"), held};
    const Outcome patched =
        run(patch + QStringList{QStringLiteral("--time-limit"), QStringLiteral("600")});
    EXPECT_EQ(patched.code, 0);
    EXPECT_EQ(patched.out, run(patch).out);
    const struct Refused {
        QStringList arguments;
        QString err;
    } refused[] = {
        {{check, QStringLiteral("--time-limit"), QStringLiteral("0"), held},
         QStringLiteral("unit-designer-script: bad time limit '0'; see --help\n")},
        {{check, QStringLiteral("--margins"), QStringLiteral("--time-limit"),
          QStringLiteral("soon"), held},
         QStringLiteral("unit-designer-script: bad time limit 'soon'; see --help\n")},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, QString());
    }
}

} // namespace
} // namespace designer
