// The program unit-designer-script on design files: the examples are canonical, several
// files make one table, each from its own start-up, and a file that can't be run stops the
// run with its name.
#include "support/driverprogram.h"
#include "support/printing.h"
#include "support/worlds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utility>

namespace {

const QString examples = QStringLiteral(UD_EXAMPLES_DIR);

using Outcome = designer::testing::DriverOutcome;

// Runs the program in an empty folder, so that the world is the built-in one.
Outcome run(const QStringList& arguments, const QString& separator = QStringLiteral(",")) {
    QTemporaryDir folder;
    return designer::testing::runDriver(
        folder.path(), QStringList{QStringLiteral("--separator"), separator} + arguments);
}

QString example(const char* name) {
    return examples + u'/' + QLatin1StringView(name);
}

// The lines that replay runs: neither comments nor blank lines.
QStringList commands(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    return lines;
}

TEST(Examples, AreCanonicalRegeneratingOneChangesNothingButItsComments) {
    const QStringList files = QDir(examples).entryList({QStringLiteral("*.ud")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(examples + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        const Outcome r =
            run({QStringLiteral("--format"), QStringLiteral("design"), file.fileName()});
        EXPECT_EQ(r.code, 0) << name.toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(commands(r.out), commands(text)) << name.toStdString();
    }
}

// The design of the window's test under the same worlds, through --settings.
TEST(Program, DesignsRunUnderTheWorldNamedBySettings) {
    QTemporaryDir folder;
    const QString design = folder.filePath(QStringLiteral("unit.ud"));
    {
        QFile file(design);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(designer::test::worldDesign);
    }
    for (const designer::test::WorldCase& c : designer::test::worldCases) {
        SCOPED_TRACE(c.name);
        const QString world = folder.filePath(QStringLiteral("world.ini"));
        QFile file(world);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
        const Outcome r = run({QStringLiteral("--settings"), world, design});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonObject dump = QJsonDocument::fromJson(r.out.toUtf8()).object();
        EXPECT_EQ(dump.value(QStringLiteral("errors")).toArray().size(), 0) << r.out.toStdString();
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(designer::test::dumpValue(dump, name), value) << name;
    }
}

TEST(Program, SeveralDesignsMakeOneTableEachFromItsOwnStartUp) {
    const Outcome csv = run({QStringLiteral("--format"), QStringLiteral("csv"), example("scout.ud"),
                             example("assault.ud")});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    const QStringList rows = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    const QStringList header = rows[0].split(u';');
    const QStringList assault = rows[2].split(u';');
    // The assault unit has no radar and no accumulator of the scout before it.
    EXPECT_EQ(assault.value(header.indexOf(QStringLiteral("body"))), QStringLiteral("4"));
    EXPECT_EQ(assault.value(header.indexOf(QStringLiteral("tbRadar"))), QStringLiteral("0"));
    EXPECT_EQ(assault.value(header.indexOf(QStringLiteral("tbAkk"))), QStringLiteral("0"));
    EXPECT_EQ(rows[1].split(u';').value(header.indexOf(QStringLiteral("tbRadar"))),
              QStringLiteral("5"));

    const Outcome json = run({example("scout.ud"), example("assault.ud")});
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out.count(u'\n'), 2);
}

TEST(Program, AFileThatCantBeRunStopsTheRunWithItsName) {
    QTemporaryDir folder;
    const QString bad = folder.filePath(QStringLiteral("bad.ud"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("dump\njump\n");
    file.close();

    const Outcome badLine = run({example("scout.ud"), bad});
    EXPECT_EQ(badLine.code, 2);
    EXPECT_EQ(badLine.err, bad + QStringLiteral(": line 2: unknown command 'jump'\n"));
    EXPECT_EQ(badLine.out.count(u'\n'), 2); // the scout's dump and the first of bad.ud

    // A file that can't be read stops the run before anything is printed.
    const Outcome missing = run({example("scout.ud"), folder.filePath(QStringLiteral("none.ud"))});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.out, QString());
    EXPECT_EQ(missing.err, QStringLiteral("unit-designer-script: %1: no such file\n")
                               .arg(folder.filePath(QStringLiteral("none.ud"))));

    // A name's control characters are escaped.
    const Outcome escaped = run({folder.filePath(QStringLiteral("none\x1b[2J.ud"))});
    EXPECT_EQ(escaped.err, QStringLiteral("unit-designer-script: %1: no such file\n")
                               .arg(folder.filePath(QStringLiteral("none\\x1b[2J.ud"))));
}

// Two designs side by side, each from its own start-up, as the compare window shows them:
// the scout (wheeled, hull 110 t, radar and accumulator) and the assault unit (tracked,
// hull 300 t, reactor, shield and two rocket launchers).
TEST(Program, DiffShowsTwoDesignsSideBySide) {
    const QStringList designs{example("scout.ud"), example("assault.ud")};
    const Outcome text =
        run(QStringList{QStringLiteral("--format"), QStringLiteral("diff")} + designs);
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_EQ(text.err, QString());
    const QStringList lines = text.out.split(u'\n');
    // The header, its rule, a row for each of the 45 characteristics (the dumps print
    // nothing).
    ASSERT_EQ(lines.size(), 2 + 45 + 1) << text.out.toStdString();
    EXPECT_EQ(lines.back(), QString());
    // A line without the padding around its cells.
    const auto simplified = [](const QString& line) {
        QStringList cells = line.split(u'|');
        for (QString& cell : cells)
            cell = cell.trimmed();
        return cells.join(u'|');
    };
    EXPECT_EQ(simplified(lines[0]), QStringLiteral("характеристика|A|B|разница|%"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("-----"))) << lines[1].toStdString();
    EXPECT_EQ(simplified(lines[2]), QStringLiteral("Тип кузова|Колесный|Траковый|-|-"));
    EXPECT_EQ(simplified(lines[3]), QStringLiteral("Корпус: вес, т|110|300|190|172,727272727273"));
    EXPECT_EQ(simplified(lines[5]),
              QStringLiteral("Скорость, м/с|0,61|3,33|2,72|445,901639344262"));
    // Every line of the table is as wide as the header: the columns are aligned.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), lines[0].size()) << lines[i].toStdString();

    struct Case {
        const char* separator;
        const char* header;
        const char* speed;
        const char* radar;
    };
    const Case cases[] = {
        {",", "характеристика;A;B;разница;%", "Скорость, м/с;0,61;3,33;2,72;445,901639344262",
         "Радар: энергия, МДж/с;-15;0;15;100"},
        {".", "характеристика,A,B,разница,%", "\"Скорость, м/с\",0.61,3.33,2.72,445.901639344262",
         "\"Радар: энергия, МДж/с\",-15,0,15,100"},
    };
    for (const Case& c : cases) {
        const Outcome csv =
            run(QStringList{QStringLiteral("--format"), QStringLiteral("diff-csv")} + designs,
                QString::fromUtf8(c.separator));
        ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
        const QStringList rows = csv.out.split(QStringLiteral("\r\n"));
        ASSERT_EQ(rows.size(), 1 + 45 + 1) << csv.out.toStdString();
        EXPECT_EQ(rows[0], QString::fromUtf8(c.header));
        EXPECT_EQ(rows[4], QString::fromUtf8(c.speed));
        EXPECT_TRUE(rows.contains(QString::fromUtf8(c.radar))) << csv.out.toStdString();
    }
}

// The state a design leaves at its end is compared, whatever it dumped on the way; an
// error box of a design is told on standard error as in CSV, and a line that can't be
// understood stops the run before the table.
TEST(Program, DiffComparesTheStatesTheDesignsEndWith) {
    QTemporaryDir folder;
    const auto write = [&](const char* name, const char* text) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    };
    const QString five = write("five.ud", "slide tbGun 5\ndump\n");
    const QString ten =
        write("ten.ud", "slide tbGun 7\ndump\nslide tbGun 10\nedit barrelGunCount x\n");
    const QString bad = write("bad.ud", "slide tbGun 5\njump\n");

    const Outcome r = run({QStringLiteral("--format"), QStringLiteral("diff-csv"), five, ten});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, QStringLiteral("error: 'x' is not a valid integer value.\n"));
    const QStringList rows = r.out.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Пушка: вес ствола, т;5;10;5;100")))
        << r.out.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Пушка: стволов;1;x;-;-"))) << r.out.toStdString();

    const Outcome stopped = run({QStringLiteral("--format"), QStringLiteral("diff"), five, bad});
    EXPECT_EQ(stopped.code, 2);
    EXPECT_EQ(stopped.out, QString());
    EXPECT_EQ(stopped.err, bad + QStringLiteral(": line 2: unknown command 'jump'\n"));
}

// A script that is not a regular file, or one larger than 1 MiB, is refused at once with
// its reason, before anything runs: a named pipe without a writer and a device that never
// ends are never read.
TEST(Program, RefusesScriptsThatAreNotRegularFilesAtOnce) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.ud"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A file of exactly 1 MiB of comments runs; one byte more is too large.
    const QString limit = folder.filePath(QStringLiteral("limit.ud"));
    const QString large = folder.filePath(QStringLiteral("large.ud"));
    QByteArray comments(1024 * 1024, '#');
    for (qsizetype i = 63; i < comments.size(); i += 64)
        comments[i] = '\n';
    for (const auto& [path, bytes] : {std::pair{limit, comments}, {large, comments + "\n"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const std::pair<QString, QString> cases[] = {
        {folder.path(), QStringLiteral("a folder, not a script")},
        {fifo, QStringLiteral("a named pipe, not a script (give it on standard input)")},
        {QStringLiteral("/dev/zero"),
         QStringLiteral("a device or other special file, not a script")},
        {QStringLiteral("/dev/null"),
         QStringLiteral("a device or other special file, not a script")},
        {large, QStringLiteral("larger than 1 MiB (give a longer script on standard input)")},
    };
    for (const auto& [path, reason] : cases) {
        const Outcome r = run({example("scout.ud"), path});
        EXPECT_EQ(r.code, 2) << path.toStdString();
        EXPECT_EQ(r.out, QString()) << path.toStdString();
        EXPECT_EQ(r.err, QStringLiteral("unit-designer-script: %1: %2\n").arg(path, reason));
    }
    const Outcome atTheLimit = run({limit, example("scout.ud")});
    EXPECT_EQ(atTheLimit.code, 0) << atTheLimit.err.toStdString();
    EXPECT_EQ(atTheLimit.out.count(u'\n'), 1);
}

// A settings file named for a comparison or a check that is not a regular file is refused
// as a settings file, not as a script: it can't come on standard input.
TEST(Program, RefusesSettingsFilesThatAreNotRegularFilesAsSettingsFiles) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("world.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, QString> cases[] = {
        {folder.path(), QStringLiteral("a folder, not a settings file")},
        {fifo, QStringLiteral("a named pipe, not a settings file")},
        {QStringLiteral("/dev/null"),
         QStringLiteral("a device or other special file, not a settings file")},
    };
    for (const auto& [path, reason] : cases) {
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("--compare"), path, example("scout.ud")},
              QStringList{QStringLiteral("--check"), QStringLiteral("--settings"), path,
                          example("scout.ud")}}) {
            const Outcome r = run(arguments);
            EXPECT_EQ(r.code, 2) << arguments.join(u' ').toStdString();
            EXPECT_EQ(r.out, QString()) << arguments.join(u' ').toStdString();
            EXPECT_EQ(r.err, QStringLiteral("unit-designer-script: %1: %2\n").arg(path, reason));
        }
    }
}

// --help and --version answer on standard output; a wrong option is one line on standard
// error and exit code 2, before anything runs.
TEST(CommandLine, HelpVersionAndWrongOptions) {
    const Outcome help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: unit-designer-script")))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--format"))) << help.out.toStdString();
    const Outcome version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("unit-designer-script ")))
        << version.out.toStdString();
    EXPECT_EQ(version.out.count(u'\n'), 1);
    // The window's program words them the same (tests/app/command_line.sh).
    const std::pair<QStringList, QString> wrong[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("unknown option '--bogus'")},
        {{QStringLiteral("-x")}, QStringLiteral("unknown option '-x'")},
        {{QStringLiteral("--bo\x1b[2Jgus")}, QStringLiteral("unknown option '--bo\\x1b[2Jgus'")},
        {{QStringLiteral("--settings")}, QStringLiteral("option '--settings' needs a value")},
        {{QStringLiteral("--format"), QStringLiteral("xml")},
         QStringLiteral("unknown format 'xml'")},
        // A comparison is of exactly two designs, checked before any is read.
        {{QStringLiteral("--format"), QStringLiteral("diff")},
         QStringLiteral("format 'diff' needs exactly two designs")},
        {{QStringLiteral("--format"), QStringLiteral("diff"), QStringLiteral("a.ud")},
         QStringLiteral("format 'diff' needs exactly two designs")},
        {{QStringLiteral("--format"), QStringLiteral("diff-csv"), QStringLiteral("a.ud"),
          QStringLiteral("b.ud"), QStringLiteral("c.ud")},
         QStringLiteral("format 'diff-csv' needs exactly two designs")},
    };
    for (const auto& [arguments, reason] : wrong) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.code, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(r.err, QStringLiteral("unit-designer-script: %1; see --help\n").arg(reason));
    }
}

// A separator that a number's text holds anyway (a digit, a sign, the exponent's e) would
// read "5" as 0 and print "-0-1"; whitespace and control characters can't be seen. Each is a
// command-line error; any other character separates the decimals.
TEST(CommandLine, RefusesSeparatorsThatBelongToNumbersOrCantBeSeen) {
    const QString reason = QStringLiteral("unit-designer-script: the separator can't be a digit, "
                                          "a sign, e, E, whitespace or a control character: ");
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("5"), QStringLiteral("'5'")},
        {QStringLiteral("0"), QStringLiteral("'0'")},
        {QStringLiteral("-"), QStringLiteral("'-'")},
        {QStringLiteral("+"), QStringLiteral("'+'")},
        {QStringLiteral("\u2212"), QStringLiteral("'\u2212'")},
        {QStringLiteral("e"), QStringLiteral("'e'")},
        {QStringLiteral("E"), QStringLiteral("'E'")},
        {QStringLiteral(" "), QStringLiteral("' '")},
        {QStringLiteral("\u00a0"), QStringLiteral("'\u00a0'")},
        {QStringLiteral("\u0665"), QStringLiteral("'\u0665'")}, // an Arabic-Indic five
        {QStringLiteral("\t"), QStringLiteral("'\\t'")},
        {QStringLiteral("\x1b"), QStringLiteral("'\\x1b'")},
        {QStringLiteral("\x7f"), QStringLiteral("'\\x7f'")},
    };
    const QStringList design{example("scout.ud")};
    for (const auto& [separator, shown] : refused) {
        SCOPED_TRACE(shown.toStdString());
        const Outcome r = run(design, separator);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(r.err, reason + shown + QStringLiteral("; see --help\n"));
    }
    const QStringList accepted{QStringLiteral(","), QStringLiteral("."), QStringLiteral("'"),
                               QStringLiteral("\u066b")};
    for (const QString& separator : accepted) {
        const QStringList arguments =
            QStringList{QStringLiteral("--format"), QStringLiteral("csv")} + design;
        const Outcome r = run(arguments, separator);
        EXPECT_EQ(r.code, 0) << separator.toStdString();
        EXPECT_EQ(r.err, QString()) << separator.toStdString();
    }
}

} // namespace
