// The driver's cost curve (--cost-curve) and the roster as a workbook (--format xlsx): the
// fit and the deviations of a small table worked out by hand, as text and as CSV; the
// command line's columns, fits and thresholds and its errors; the examples through the
// program; the workbook read back by a real reader against the driver's CSV.
#include "driver/costcurvereport.h"
#include "driver/rosterworkbook.h"

#include "support/driverprogram.h"
#include "support/numbereddesigns.h"
#include "support/printing.h"
#include "support/workbookreader.h"
#include "support/worlds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace designer {
namespace {

const QString examples = QStringLiteral(UD_EXAMPLES_DIR);

// Rows of the army's table whose characteristics are empty but those given, named a.ud, b.ud…
std::vector<RosterRow> tableOf(const std::vector<std::map<const char*, const char*>>& designs) {
    const RosterColumns table;
    std::vector<DesignOutcome> outcomes;
    QStringList names;
    for (const auto& design : designs) {
        DesignOutcome outcome;
        outcome.characteristics.resize(static_cast<std::size_t>(table.characteristicCount()));
        for (const auto& [field, text] : design)
            outcome.characteristics
                .at(static_cast<std::size_t>(table.columnOf(QLatin1StringView(field))))
                .value = QString::fromUtf8(text);
        outcomes.push_back(std::move(outcome));
        names << QChar(static_cast<char16_t>(u'a' + names.size())) + QStringLiteral(".ud");
    }
    return rosterRows(table, outcomes, names, u',');
}

CostCurveCommand commandOf(const char* x, const char* y, const char* fit = nullptr,
                           const char* threshold = nullptr) {
    QString why;
    const std::optional<CostCurveCommand> command = costCurveCommand(
        QString::fromLatin1(x), QString::fromLatin1(y),
        fit ? std::optional<QString>(QString::fromLatin1(fit)) : std::nullopt,
        threshold ? std::optional<QString>(QString::fromLatin1(threshold)) : std::nullopt, u',',
        why);
    EXPECT_TRUE(command) << why.toStdString();
    return command.value_or(CostCurveCommand{});
}

// Points (1; 1), (2; 3), (3; 2) and one without a y. The line: x̄ = ȳ = 2, Sxy = 1,
// Sxx = 2, so y = 1 + 0,5·x through 1,5, 2 and 2,5; the deviations −33,3 %, +50 % and
// −20 %; SSres = 0,25 + 1 + 0,25 = 1,5 of SStot = 2, R² = 0,25. Through the origin:
// b = Σxy / Σx² = 13 / 14.
const std::vector<std::map<const char*, const char*>> smallTable{
    {{"massTotal", "1"}, {"bodyMaxVelocity", "1"}},
    {{"massTotal", "2"}, {"bodyMaxVelocity", "3"}},
    {{"massTotal", "3"}, {"bodyMaxVelocity", "2"}},
    {{"massTotal", "4"}, {"bodyMaxVelocity", "-"}},
};

TEST(CostCurveReport, TheFitAndTheDeviationsAsText) {
    const RosterColumns table;
    const std::vector<RosterRow> rows = tableOf(smallTable);
    const QString line =
        costCurveText(costCurve(table, rows, commandOf("massTotal", "bodyMaxVelocity")), u',');
    EXPECT_EQ(line, QStringLiteral("bodyMaxVelocity (Скорость, м/с) against massTotal (Всего: "
                                   "вес, т)\n"
                                   "a line through 3 of 4 designs: y = 1 + 0,5·x; R² = 0,25\n"
                                   "  a.ud: x 1, y 1, curve 1,5 -33,3 % beyond\n"
                                   "  b.ud: x 2, y 3, curve 2 +50,0 % beyond\n"
                                   "  c.ud: x 3, y 2, curve 2,5 -20,0 %\n"
                                   "  d.ud: x 4, y -, curve 3, left out of the fit: no number\n"
                                   "2 of 4 designs beyond ±25 %\n"));
    const QString origin = costCurveText(
        costCurve(table, rows, commandOf("massTotal", "bodyMaxVelocity", "origin", "70")), u',');
    EXPECT_TRUE(origin.contains(QStringLiteral("\na line through the origin through 3 of 4 "
                                               "designs: y = ") +
                                realText(Real(13) / 14, u',') + QStringLiteral("·x; R² = ")))
        << origin.toStdString();
    EXPECT_TRUE(origin.endsWith(QStringLiteral("\n0 of 4 designs beyond ±70 %\n")))
        << origin.toStdString();
    // A power law takes logarithms: a y of 0 stays out, and with one point left no curve.
    const std::vector<RosterRow> flat = tableOf({{{"massTotal", "1"}, {"bodyMaxVelocity", "0"}},
                                                 {{"massTotal", "2"}, {"bodyMaxVelocity", "3"}}});
    const QString none = costCurveText(
        costCurve(table, flat, commandOf("massTotal", "bodyMaxVelocity", "power")), u',');
    EXPECT_EQ(none, QStringLiteral("bodyMaxVelocity (Скорость, м/с) against massTotal (Всего: "
                                   "вес, т)\n"
                                   "a power law: no curve, fewer than two designs can enter the "
                                   "fit\n"
                                   "  a.ud: x 1, y 0, left out of the fit: not above 0\n"
                                   "  b.ud: x 2, y 3\n"));

    // Each "-" says why: the power law at x = 0, an R² with nothing to explain.
    const std::vector<RosterRow> dashes = tableOf({{{"massTotal", "0"}, {"bodyMaxVelocity", "2"}},
                                                   {{"massTotal", "1"}, {"bodyMaxVelocity", "2"}},
                                                   {{"massTotal", "2"}, {"bodyMaxVelocity", "2"}}});
    const CostCurveReport power =
        costCurve(table, dashes, commandOf("massTotal", "bodyMaxVelocity", "power"));
    EXPECT_EQ(costCurveText(power, u','),
              QStringLiteral("bodyMaxVelocity (Скорость, м/с) against massTotal (Всего: вес, т)\n"
                             "a power law through 2 of 3 designs: y = 2·x^0; R² = - (every y of "
                             "the fit is the same)\n"
                             "  a.ud: x 0, y 2, no deviation: a power law has no value at x 0 or "
                             "below, left out of the fit: not above 0\n"
                             "  b.ud: x 1, y 2, curve 2 0,0 %\n"
                             "  c.ud: x 2, y 2, curve 2 0,0 %\n"
                             "0 of 3 designs beyond ±25 %\n"));
    const QStringList csvRows = costCurveCsv(power, u',').split(QStringLiteral("\r\n"));
    EXPECT_EQ(csvRows.value(1),
              QStringLiteral("a.ud;0;2;-;-;;not above 0;power;2;0;-;a power law has "
                             "no value at x 0 or below;every y of the fit is the "
                             "same"));
    EXPECT_EQ(csvRows.value(2),
              QStringLiteral("b.ud;1;2;2;0;;;power;2;0;-;;every y of the fit is the "
                             "same"));
}

// The CSV holds the full numbers, with the separators of the driver's other tables.
TEST(CostCurveReport, TheFitAndTheDeviationsAsCsv) {
    const CostCurveReport report =
        costCurve(RosterColumns(), tableOf(smallTable), commandOf("massTotal", "bodyMaxVelocity"));
    const QStringList comma = costCurveCsv(report, u',').split(QStringLiteral("\r\n"));
    ASSERT_EQ(comma.size(), 6) << comma.join(u'|').toStdString();
    EXPECT_EQ(comma[0], QStringLiteral("file;massTotal;bodyMaxVelocity;curve;deviation %;beyond;"
                                       "left out;fit;a;b;R²;no deviation;no R²"));
    EXPECT_EQ(comma[1], QStringLiteral("a.ud;1;1;1,5;-33,3333333333333;yes;;line;1;0,5;0,25;;"));
    EXPECT_EQ(comma[3], QStringLiteral("c.ud;3;2;2,5;-20;;;line;1;0,5;0,25;;"));
    EXPECT_EQ(comma[4], QStringLiteral("d.ud;4;-;3;-;;no number;line;1;0,5;0,25;;"));
    EXPECT_EQ(comma[5], QString());
    const QStringList point = costCurveCsv(report, u'.').split(QStringLiteral("\r\n"));
    EXPECT_EQ(point.value(2), QStringLiteral("b.ud,2,3,2,50,yes,,line,1,0.5,0.25,,"));
}

// The columns by their fields, the three fits, a threshold with the separator or a point;
// the reason for each argument that can't be used.
TEST(CostCurveReport, TheCommandLinesArguments) {
    const RosterColumns table;
    const CostCurveCommand command = commandOf("buildTime", "weaponOutput", "power", "12,5");
    EXPECT_EQ(command.x, table.columnOf(u"buildTime"));
    EXPECT_EQ(command.y, table.columnOf(u"weaponOutput"));
    EXPECT_EQ(command.kind, CurveKind::Power);
    EXPECT_EQ(command.threshold, Real(12.5));
    EXPECT_EQ(commandOf("massTotal", "gunOutput", "origin", "7.5").threshold, Real(7.5));
    EXPECT_EQ(commandOf("massTotal", "gunOutput").kind, CurveKind::Line);
    EXPECT_EQ(commandOf("massTotal", "gunOutput").threshold, defaultCurveThreshold);

    struct Bad {
        const char* x;
        const char* y;
        std::optional<QString> fit;
        std::optional<QString> threshold;
        const char* why;
    };
    const Bad bad[] = {
        {"cost", "weaponOutput", {}, {}, "unknown column 'cost' (the columns: massBody "},
        {"buildTime", "WeaponOutput", {}, {}, "unknown column 'WeaponOutput'"},
        {"koeffBuildRate", "buildTime", {}, {}, "unknown column 'koeffBuildRate'"},
        {"body", "buildTime", {}, {}, "the column 'body' holds no numbers"},
        {"massTotal", "buildTime", QStringLiteral("cubic"), {}, "unknown fit 'cubic'"},
        {"massTotal", "buildTime", {}, QStringLiteral("-1"), "the threshold must be"},
        {"massTotal", "buildTime", {}, QStringLiteral("lots"), "the threshold must be"},
    };
    for (const Bad& b : bad) {
        QString why;
        EXPECT_FALSE(costCurveCommand(QString::fromLatin1(b.x), QString::fromLatin1(b.y), b.fit,
                                      b.threshold, u',', why));
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(b.why))) << why.toStdString();
    }
}

// A design whose evaluation fails ends either command with its reason and exit code 5:
// nothing on standard output, no file written.
TEST(CostCurveReport, AFailedEvaluationIsReported) {
    WorkerPool pool(2);
    const Roster roster = support::numberedDesigns(3);
    const Evaluate failing = [](ScratchDesigner& scratch, const RosterDesign& design) {
        if (support::caseOf(design) == 1)
            throw std::runtime_error("no memory\x1b[2J");
        return evaluateDesign(scratch, design);
    };
    const std::string told =
        "unit-designer-script: the designs could not be evaluated: no memory\\x1b[2J\n";
    std::ostringstream out, err;
    EXPECT_EQ(reportCostCurve(pool, roster, {}, IniDocument(), u',',
                              commandOf("massTotal", "buildTime"), out, err, failing),
              evaluationFailed);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), told);
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("army.xlsx"));
    std::ostringstream bookErr;
    EXPECT_EQ(writeRosterWorkbook(pool, roster, {}, IniDocument(), u',', book, bookErr, failing),
              evaluationFailed);
    EXPECT_EQ(bookErr.str(), told);
    EXPECT_FALSE(QFile::exists(book));
}

using testing::readWorkbook;

using Outcome = testing::DriverOutcome;

class RosterProgram : public testing::DriverProgram {
protected:
    // Runs the program in the test's folder, where no world.ini is: the built-in world;
    // locale, when given, is the environment's LC_ALL.
    Outcome run(const QStringList& arguments, const QString& locale = {}) {
        return testing::runDriver(folder.path(), arguments, {}, locale);
    }
    static QStringList designs() {
        QStringList paths;
        for (const char* name : {"assault.ud", "heavy-tank.ud", "scout.ud"})
            paths << examples + u'/' + QLatin1StringView(name);
        return paths;
    }
};

// The examples' build time is their total mass over the build rate 0,5 t/s: the line
// through the origin y = 2·x, every design on it. The scout has no weapon: its output is
// "-", and it stays out of the fit.
TEST_F(RosterProgram, TheCostCurveOfTheExamples) {
    const Outcome csv = run(QStringList{QStringLiteral("--separator"), QStringLiteral(","),
                                        QStringLiteral("--cost-curve"), QStringLiteral("massTotal"),
                                        QStringLiteral("buildTime"), QStringLiteral("--fit"),
                                        QStringLiteral("origin"), QStringLiteral("--format"),
                                        QStringLiteral("csv")} +
                            designs());
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    EXPECT_EQ(csv.err, QString());
    const QStringList lines = csv.out.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << csv.out.toStdString();
    EXPECT_EQ(lines[1], designs()[0] + QStringLiteral(";359;718;718;0;;;origin;0;2;1;;"));
    EXPECT_EQ(lines[3], designs()[2] + QStringLiteral(";118;236;236;0;;;origin;0;2;1;;"));

    const Outcome text =
        run(QStringList{QStringLiteral("--separator"), QStringLiteral("."),
                        QStringLiteral("--cost-curve"), QStringLiteral("buildTime"),
                        QStringLiteral("weaponOutput")} +
            designs());
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("a line through 2 of 3 designs: ")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(designs()[2] +
                                  QStringLiteral(": x 236, y -, curve -0.105322314049587, left "
                                                 "out of the fit: no number\n")))
        << text.out.toStdString();
}

// A design that the world makes do otherwise than its lines ask is still a point, as the
// window shows it; what it does otherwise goes to standard error, and to the workbook's
// last column.
TEST_F(RosterProgram, AReplayThatDoesOtherwiseIsStillAPoint) {
    const QString world = folder.filePath(QStringLiteral("world.ini"));
    const QString design = folder.filePath(QStringLiteral("tank.ud"));
    for (const auto& [path, bytes] : {std::pair{world, QByteArray("[track]\nkoeffBodyCargo=2\n")},
                                      std::pair{design, QByteArray(test::worldDesign)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString problem = QStringLiteral("tbGun: the line asks for 100, it stands at 15");
    const Outcome curve =
        run({QStringLiteral("--separator"), QStringLiteral(","), QStringLiteral("--cost-curve"),
             QStringLiteral("massTotal"), QStringLiteral("buildTime"), design, designs()[0]});
    ASSERT_EQ(curve.code, 0) << curve.err.toStdString();
    EXPECT_EQ(curve.err, design + QStringLiteral(": ") + problem + u'\n');
    EXPECT_TRUE(curve.out.contains(QStringLiteral("a line through 2 of 2 designs: ")))
        << curve.out.toStdString();

    const QString book = folder.filePath(QStringLiteral("army.xlsx"));
    const Outcome written = run({QStringLiteral("--format"), QStringLiteral("xlsx"),
                                 QStringLiteral("--output"), book, design});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    const QJsonArray row =
        readWorkbook(book)[u"sheets"].toArray()[0].toObject()[u"cells"].toArray()[1].toArray();
    EXPECT_EQ(row.last().toArray()[1].toString(), problem);
}

// Arguments the driver can't use end it with exit code 2 and one line that tells why,
// before anything is written.
TEST_F(RosterProgram, ArgumentsThatCantBeUsed) {
    const QString book = folder.filePath(QStringLiteral("army.xlsx"));
    const QString curve = QStringLiteral("--cost-curve");
    const QString scout = designs()[2];
    struct Case {
        QStringList arguments;
        const char* says;
    };
    const Case cases[] = {
        {{curve, QStringLiteral("cost"), QStringLiteral("buildTime"), scout},
         "unknown column 'cost'"},
        {{curve, QStringLiteral("massTotal"), QStringLiteral("buildTime"), QStringLiteral("--fit"),
          QStringLiteral("cubic"), scout},
         "unknown fit 'cubic'"},
        {{curve, QStringLiteral("massTotal")}, "option '--cost-curve' needs a value"},
        {{curve, QStringLiteral("massTotal"), QStringLiteral("buildTime")},
         "--cost-curve needs at least one design"},
        {{curve, QStringLiteral("massTotal"), QStringLiteral("buildTime"),
          QStringLiteral("--format"), QStringLiteral("json"), scout},
         "format 'json' does not go with --cost-curve"},
        {{QStringLiteral("--fit"), QStringLiteral("line"), scout},
         "option '--fit' needs --cost-curve"},
        {{QStringLiteral("--format"), QStringLiteral("xlsx"), scout},
         "--format xlsx needs --output FILE"},
        {{QStringLiteral("--output"), book, scout}, "--output goes with --format xlsx"},
        {{QStringLiteral("--compare"), QStringLiteral("old.ini"), QStringLiteral("--format"),
          QStringLiteral("xlsx"), QStringLiteral("--output"), book, scout},
         "--compare does not go with --format xlsx"},
        {{QStringLiteral("--format"), QStringLiteral("xlsx"), QStringLiteral("--output"), book,
          folder.filePath(QStringLiteral("missing.ud"))},
         "missing.ud: no such file"},
        {{QStringLiteral("--settings"), folder.filePath(QStringLiteral("none.ini")), curve,
          QStringLiteral("massTotal"), QStringLiteral("buildTime"), scout},
         "none.ini: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QString());
    }
    EXPECT_FALSE(QFile::exists(book));
}

// The workbook's --output is written as every file of the program is: never over what is
// not a regular file (a named pipe, a device node, a folder), which stays as it was, never
// over one of the run's own input files, and through a symbolic link to its file, the link
// kept. Each refusal is one English line and exit code 2, before any work.
TEST_F(RosterProgram, TheWorkbookIsWrittenOnlyOverARegularFileThatIsNoInput) {
    const QString scout = designs()[2];
    const QByteArray scoutBytes = [&] {
        QFile file(scout);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString world = folder.filePath(QStringLiteral("world.ini"));
    {
        QFile file(world);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[main]\nkoeffGunPower=2,5\n");
    }
    const QString copy = folder.filePath(QStringLiteral("scout.ud"));
    ASSERT_TRUE(QFile::copy(scout, copy));
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString device = folder.filePath(QStringLiteral("device"));
    // A node of the test's own, never the machine's; only the superuser makes one.
    const bool haveDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const QString linkToCopy = folder.filePath(QStringLiteral("link-to-input.xlsx"));
    ASSERT_TRUE(QFile::link(copy, linkToCopy));

    const auto xlsx = [&](const QStringList& outputs) {
        QStringList arguments{QStringLiteral("--format"), QStringLiteral("xlsx")};
        for (const QString& output : outputs)
            arguments << QStringLiteral("--output") << output;
        return run(arguments << copy);
    };
    struct Case {
        QStringList outputs;
        QString says;
    };
    std::vector<Case> cases = {
        {{pipe}, pipe + QStringLiteral(": it is a named pipe, not a regular file")},
        {{folder.path()}, folder.path() + QStringLiteral(": it is a folder, not a file")},
        {{copy}, QStringLiteral("--output '%1' is one of the run's input files ('%1')").arg(copy)},
        {{linkToCopy},
         QStringLiteral("--output '%1' is one of the run's input files ('%2')")
             .arg(linkToCopy, copy)},
        {{QStringLiteral("world.ini")},
         QStringLiteral("--output 'world.ini' is one of the run's input files ('world.ini')")},
        {{folder.filePath(QStringLiteral("a.xlsx")), folder.filePath(QStringLiteral("b.xlsx"))},
         QStringLiteral("--output is given more than once")},
    };
    if (haveDevice)
        cases.push_back({{device},
                         device + QStringLiteral(": it is a device or another special "
                                                 "file, not a regular file")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputs.join(u' ').toStdString());
        const Outcome outcome = xlsx(c.outputs);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("unit-designer-script: ") + c.says))
            << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QString());
    }
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    struct stat status {};
    if (haveDevice) {
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
        EXPECT_EQ(status.st_rdev, makedev(1, 3));
    }
    QFile input(copy);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(input.readAll(), scoutBytes);
    EXPECT_TRUE(QFileInfo(linkToCopy).isSymLink());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a.xlsx"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("b.xlsx"))));

    // A link to a workbook of before: the new one is written where the link points.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("books")));
    const QString book = folder.filePath(QStringLiteral("books/army.xlsx"));
    {
        QFile old(book);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older workbook");
    }
    const QString link = folder.filePath(QStringLiteral("army.xlsx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("books/army.xlsx"), link));
    const Outcome written = xlsx({link});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QJsonArray sheets = readWorkbook(book)[u"sheets"].toArray();
    EXPECT_EQ(sheets.size(), 2);
}

// A workbook that can't be written ends the run with exit code 2 and one line in the
// driver's English under a Russian environment too: its own words and the system's reason
// (a folder that is not there, a file where a folder should be, which the C library tells
// in the environment's language unless told otherwise).
TEST_F(RosterProgram, AWorkbookThatCantBeWrittenIsToldInEnglish) {
    const QString plain = folder.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const QString& book : {folder.filePath(QStringLiteral("no/such/army.xlsx")),
                                plain + QStringLiteral("/army.xlsx")}) {
        SCOPED_TRACE(book.toStdString());
        const Outcome outcome = run({QStringLiteral("--format"), QStringLiteral("xlsx"),
                                     QStringLiteral("--output"), book, designs()[2]},
                                    QStringLiteral("ru_RU.UTF-8"));
        EXPECT_EQ(outcome.code, 2);
        EXPECT_TRUE(outcome.err.startsWith(
            QStringLiteral("unit-designer-script: could not write ") + book + QStringLiteral(": ")))
            << outcome.err.toStdString();
        EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
        EXPECT_FALSE(outcome.err.contains(cyrillic)) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QString());
    }
}

double hexDouble(const QJsonValue& value) {
    return std::strtod(value.toString().toLatin1().constData(), nullptr);
}

// The value of "=AB2*AC2/AD2" or "=AB2+AC2" over the row's cells as a spreadsheet computes
// it, an empty cell as 0.
double computed(const QString& formula, const QJsonArray& row) {
    static const QRegularExpression cell(QStringLiteral("([A-Z]+)[0-9]+"));
    std::vector<double> operands;
    for (const QRegularExpressionMatch& m : cell.globalMatch(formula)) {
        int column = 0;
        for (const QChar letter : m.captured(1))
            column = column * 26 + (letter.unicode() - u'A' + 1);
        const QJsonArray entry = row.at(column - 1).toArray();
        operands.push_back(
            entry.at(0).toString() == QLatin1StringView("empty") ? 0.0 : hexDouble(entry.at(1)));
    }
    if (formula.contains(u'+'))
        return operands.at(0) + operands.at(1);
    if (operands.size() == 3)
        return operands[0] * operands[1] / operands[2];
    return operands.at(0) / operands.at(1);
}

// The workbook of the examples under a world of its own: every number of the sheet "Армия"
// is the double of the driver's CSV value of the same field, "-" an empty cell, texts
// text; each derived value is its formula, whose cached value is the program's to 14
// digits, as is what the formula computes over the cells; the coefficients' sheet holds the
// world's 54 coefficients.
TEST_F(RosterProgram, TheWorkbookHoldsTheDriversValues) {
    const QString world = folder.filePath(QStringLiteral("world.ini"));
    {
        QFile file(world);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[main]\nkoeffGunPower=2,5\n");
    }
    const QString book = folder.filePath(QStringLiteral("army.xlsx"));
    const QStringList common{QStringLiteral("--separator"), QStringLiteral(",")};
    const Outcome written = run(common +
                                QStringList{QStringLiteral("--format"), QStringLiteral("xlsx"),
                                            QStringLiteral("--output"), book} +
                                designs());
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    EXPECT_EQ(written.out, QString());
    const Outcome csv =
        run(common + QStringList{QStringLiteral("--format"), QStringLiteral("csv")} + designs());
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    const QStringList csvLines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(csvLines.size(), 4);
    const QStringList header = csvLines[0].split(u';');

    const QJsonObject read = readWorkbook(book);
    const QJsonArray sheets = read[u"sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject army = sheets[0].toObject();
    EXPECT_EQ(army[u"name"].toString(), QStringLiteral("Армия"));
    const QJsonArray cells = army[u"cells"].toArray();
    ASSERT_EQ(cells.size(), 4);
    const RosterColumns table;
    int formulas = 0;
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        const QJsonArray row = cells[r].toArray();
        ASSERT_EQ(row.size(), table.count() + 2);
        EXPECT_EQ(row[0].toArray()[1].toString(), designs()[r - 1]);
        const QStringList values = csvLines[r].split(u';');
        for (int c = 0; c < table.characteristicCount(); ++c) {
            const QString field = QString::fromLatin1(table.field(c));
            SCOPED_TRACE(field.toStdString());
            const QJsonArray cell = row[c + 1].toArray();
            const QString text =
                values.value(header.indexOf(field == u"body" ? QStringLiteral("bodyName") : field));
            if (!table.numeric(c)) {
                EXPECT_EQ(cell[0].toString(), QStringLiteral("text"));
                EXPECT_EQ(cell[1].toString(), text);
            } else if (text == u"-") {
                EXPECT_EQ(cell[0].toString(), QStringLiteral("empty"));
            } else {
                EXPECT_EQ(cell[0].toString(), QStringLiteral("number"));
                EXPECT_EQ(hexDouble(cell[1]),
                          static_cast<double>(readReal(text, u','))); // the very double
            }
        }
        for (int d = 0; d < derivedColumnCount; ++d) {
            const QJsonArray cell = row[table.firstDerived() + d + 1].toArray();
            if (cell[0].toString() == u"empty")
                continue;
            ++formulas;
            ASSERT_EQ(cell[0].toString(), QStringLiteral("formula"));
            const double cached = hexDouble(cell[1]);
            const double recomputed = computed(cell[2].toString(), row);
            EXPECT_NEAR(recomputed, cached, std::fabs(cached) * 1e-14)
                << cell[2].toString().toStdString();
        }
    }
    // The assault unit's rockets and the heavy tank's gun, each with the weapons' sum and
    // the six values per second of build time and per tonne; the scout, without a weapon,
    // its speed and payload per second and per tonne.
    EXPECT_EQ(formulas, 8 + 8 + 4);
    // The weapon output's cached value against the driver's own figure for it.
    const Outcome curve =
        run(common +
            QStringList{QStringLiteral("--cost-curve"), QStringLiteral("massTotal"),
                        QStringLiteral("weaponOutput"), QStringLiteral("--format"),
                        QStringLiteral("csv")} +
            designs());
    ASSERT_EQ(curve.code, 0) << curve.err.toStdString();
    const QString heavy = curve.out.split(QStringLiteral("\r\n")).value(2).split(u';').value(2);
    const QJsonArray weapons = cells[2].toArray()[table.columnOf(u"weaponOutput") + 1].toArray();
    EXPECT_NEAR(hexDouble(weapons[1]), static_cast<double>(readReal(heavy, u',')), 1e-14);

    const QJsonObject coefficients = sheets[1].toObject();
    EXPECT_EQ(coefficients[u"name"].toString(), QStringLiteral("Коэффициенты"));
    const QJsonArray rows = coefficients[u"cells"].toArray();
    ASSERT_EQ(rows.size(), 1 + 54);
    bool found = false;
    for (const QJsonValue& value : rows) {
        const QJsonArray row = value.toArray();
        if (row[1].toArray()[1].toString() != u"koeffGunPower")
            continue;
        found = true;
        EXPECT_EQ(row[2].toArray()[1].toString(), QStringLiteral("2,5"));
        EXPECT_EQ(hexDouble(row[3].toArray()[1]), 2.5);
    }
    EXPECT_TRUE(found);
}

// Start-up stops at a coefficient it can't read, and the fields after it keep what they held
// before: the designs are computed under those, so the sheet of coefficients lists them,
// not what the file holds (the build rate 0, and so no build times, however the file goes on).
TEST_F(RosterProgram, TheCoefficientsAreThoseTheTableWasComputedUnder) {
    const QString world = folder.filePath(QStringLiteral("world.ini"));
    {
        QFile file(world);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[main]\nkoeffAkkCapacity=2,5\nkoeffRadarRange=abc\nkoeffBuildRate=0,7\n"
                   "[track]\nkoeffBodyCargo=2\n");
    }
    const QString book = folder.filePath(QStringLiteral("army.xlsx"));
    const Outcome written =
        run({QStringLiteral("--separator"), QStringLiteral(","), QStringLiteral("--format"),
             QStringLiteral("xlsx"), QStringLiteral("--output"), book, designs()[0]});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    const QJsonArray sheets = readWorkbook(book)[u"sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const RosterColumns table;
    const QJsonArray design = sheets[0].toObject()[u"cells"].toArray()[1].toArray();
    EXPECT_EQ(design[table.columnOf(u"buildTime") + 1].toArray()[0].toString(),
              QStringLiteral("empty"));
    std::map<QString, QJsonArray> held;
    for (const QJsonValue& value : sheets[1].toObject()[u"cells"].toArray()) {
        const QJsonArray row = value.toArray();
        held[row[0].toArray()[1].toString() + u'/' + row[1].toArray()[1].toString()] = row;
    }
    ASSERT_EQ(held.size(), std::size_t{1 + 54});
    const struct {
        const char* key;
        const char* text;
        std::optional<double> number;
    } expected[] = {
        {"main/koeffAkkCapacity", "2,5", 2.5}, // read before the stop
        {"main/koeffRadarRange", "abc", {}},   // the field took the text, then its handler failed
        {"main/koeffBuildRate", "0", 0.0},     // never read
        {"track/koeffBodyCargo", "0", 0.0},    // the body types' table never read
        {"track/maxSpeed", "0", 0.0},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const QJsonArray row = held[QString::fromLatin1(e.key)];
        ASSERT_EQ(row.size(), 4);
        EXPECT_EQ(row[2].toArray()[1].toString(), QString::fromUtf8(e.text));
        if (e.number)
            EXPECT_EQ(hexDouble(row[3].toArray()[1]), *e.number);
        else
            EXPECT_EQ(row[3].toArray()[0].toString(), QStringLiteral("empty"));
    }
}

} // namespace
} // namespace designer
