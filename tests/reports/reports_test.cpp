// Runs each case of the folders here through unit-designer-script and compares what it
// prints with what the case expects, as text. A case NAME in a folder is three plain files:
// NAME.case, the command line (after comment lines starting with #) and, when it is not 0,
// the exit code on a line "exit N"; NAME.expected.txt, the standard output; NAME.errors.txt,
// the standard error where the program writes any. Each case runs in a copy of its folder,
// so that the design files and worlds it names stand beside it and nothing it writes
// stays; without --settings the world is the folder's world.ini, and without one the
// built-in world. README.md tells a designer how to add one.
#include "support/driverprogram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace designer {
namespace {

const QString casesDir = QStringLiteral(UD_REPORTS_DIR);

// A case by its folder, relative to this one, and its name.
struct ReportCase {
    QString folder;
    QString name;
};

void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << (c.folder + u'/' + c.name).toStdString();
}

std::vector<ReportCase> reportCases() {
    std::vector<ReportCase> cases;
    QDirIterator files(casesDir, {QStringLiteral("*.case")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        cases.push_back({QDir(casesDir).relativeFilePath(file.path()), file.completeBaseName()});
    }
    std::sort(cases.begin(), cases.end(), [](const ReportCase& a, const ReportCase& b) {
        return a.folder + u'/' + a.name < b.folder + u'/' + b.name;
    });
    return cases;
}

// The case's name as a test's: its folder and name, every other sign an underscore.
std::string testName(const ReportCase& c) {
    QString name = c.folder + u'_' + c.name;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return name.toStdString();
}

// The file's text with line breaks as plain "\n"; nothing when it is not there.
std::optional<QString> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The words of a command line: separated by spaces, a word in double quotes kept whole.
QStringList words(const QString& line) {
    QStringList result;
    static const QRegularExpression word(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
    for (const QRegularExpressionMatch& m : word.globalMatch(line)) {
        const QString quoted = m.captured(1);
        result << (m.capturedStart(1) >= 0 ? quoted : m.captured(2));
    }
    return result;
}

struct Command {
    QStringList arguments;
    int exitCode = 0;
    QString error; // why the case file can't be read; empty when it can
};

Command readCase(const QString& text) {
    const QString program = QStringLiteral("unit-designer-script");
    Command command;
    bool ran = false;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = words(line);
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        if (parts.value(0) == program && !ran) {
            command.arguments = parts.mid(1);
            ran = true;
        } else if (parts.value(0) == u"exit" && parts.size() == 2 && ran) {
            bool number = false;
            command.exitCode = parts[1].toInt(&number);
            if (!number)
                command.error = where + QStringLiteral("the exit code is no number");
        } else {
            command.error = where + QStringLiteral("expected \"%1 OPTIONS...\" once, then "
                                                   "\"exit N\" or nothing")
                                        .arg(program);
        }
        if (!command.error.isEmpty())
            return command;
    }
    if (!ran)
        command.error = QStringLiteral("no line \"%1 OPTIONS...\"").arg(program);
    return command;
}

// Copies every file of the folder (not its subfolders) into the other.
bool copyFiles(const QString& from, const QString& to) {
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::copy(file.filePath(), to + u'/' + file.fileName()))
            return false;
    return true;
}

class ReportCases : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportCases, IsPrintedAsTheCaseExpects) {
    const ReportCase& c = GetParam();
    const QString base = casesDir + u'/' + c.folder + u'/' + c.name;
    const std::optional<QString> caseText = readText(base + QStringLiteral(".case"));
    ASSERT_TRUE(caseText);
    const Command command = readCase(*caseText);
    ASSERT_TRUE(command.error.isEmpty())
        << c.name.toStdString() << ".case: " << command.error.toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(copyFiles(casesDir + u'/' + c.folder, folder.path()));
    const testing::DriverOutcome run = testing::runDriver(folder.path(), command.arguments);
    const QString out = QString(run.out).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString err = QString(run.err).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    const std::optional<QString> expected = readText(base + QStringLiteral(".expected.txt"));
    EXPECT_TRUE(expected) << c.name.toStdString()
                          << ".expected.txt is missing; the program printed:\n"
                          << out.toStdString();
    if (expected) {
        EXPECT_EQ(out.toStdString(), expected->toStdString()) << "the standard output";
    }
    EXPECT_EQ(err.toStdString(),
              readText(base + QStringLiteral(".errors.txt")).value_or(QString()).toStdString())
        << "the standard error";
    EXPECT_EQ(run.code, command.exitCode) << "the exit code";
}

INSTANTIATE_TEST_SUITE_P(Driver, ReportCases, ::testing::ValuesIn(reportCases()),
                         [](const auto& row) { return testName(row.param); });

} // namespace
} // namespace designer
