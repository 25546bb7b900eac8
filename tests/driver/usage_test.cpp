// The driver's command line: a command refuses every option it does not take, naming the
// option and the command (exit code 2, before anything runs), and takes every option its
// usage line names.
#include "support/driverprogram.h"

#include <vector>

namespace designer {
namespace {

class Usage : public testing::DriverProgram {
protected:
    void SetUp() override {
        copy(QStringLiteral(UD_EXAMPLES_DIR "/scout.ud"), QStringLiteral("d.ud"));
        write(QStringLiteral("g.goal"), "vary tbGun 0 2\nminimise massTotal\n");
        write(QStringLiteral("old.ini"), "");
    }
    // The driver with a decimal comma.
    testing::DriverOutcome driver(const QStringList& arguments) {
        return run(QStringList{QStringLiteral("--separator"), QStringLiteral(",")} + arguments);
    }
};

QStringList words(const char* line) {
    return QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
}

TEST_F(Usage, AnOptionACommandDoesNotTakeIsRefusedByName) {
    struct Case {
        const char* arguments;
        const char* reason;
    };
    const Case cases[] = {
        // Options of another command, named as given, never the command they belong to.
        {"--check --threshold 5 d.ud", "--threshold does not go with --check"},
        {"--check --fit power d.ud", "--fit does not go with --check"},
        {"--check --from d.ud d.ud", "--from does not go with --check"},
        {"--check --output book.xlsx d.ud", "--output does not go with --check"},
        {"--check --margins --fit line d.ud", "--fit does not go with --margins"},
        {"--compare old.ini --time-limit 5 d.ud", "--time-limit does not go with --compare"},
        {"--compare old.ini --from d.ud d.ud", "--from does not go with --compare"},
        {"--compare old.ini --fit line d.ud", "--fit does not go with --compare"},
        {"--compare old.ini --resolution 3 d.ud", "--resolution does not go with --compare"},
        {"--cost-curve massTotal buildTime --time-limit 5 d.ud",
         "--time-limit does not go with --cost-curve"},
        {"--cost-curve massTotal buildTime --from d.ud d.ud",
         "--from does not go with --cost-curve"},
        {"--cost-curve massTotal buildTime --output book.xlsx d.ud",
         "--output does not go with --cost-curve"},
        {"--format xlsx --output book.xlsx --threshold 5 d.ud",
         "--threshold does not go with --format xlsx"},
        // Goal seeking refuses what it does not use, as every command does.
        {"--goal g.goal --threshold 5 --fit power", "--fit does not go with --goal"},
        {"--goal g.goal --threshold 5", "--threshold does not go with --goal"},
        {"--goal g.goal --output book.xlsx", "--output does not go with --goal"},
        {"--goal g.goal --resolution 3", "--resolution does not go with --goal"},
        // Two commands: the pair reads the same whichever comes first.
        {"--goal g.goal --margins", "--goal does not go with --margins"},
        {"--goal g.goal --check", "--goal does not go with --check"},
        {"--check --goal g.goal", "--goal does not go with --check"},
        {"--check --margins --cost-curve massTotal buildTime d.ud",
         "--margins does not go with --cost-curve"},
        {"--check --mend --compare old.ini d.ud", "--mend does not go with --compare"},
        {"--compare old.ini --format xlsx --output book.xlsx d.ud",
         "--compare does not go with --format xlsx"},
        {"--format xlsx --output book.xlsx --compare old.ini d.ud",
         "--compare does not go with --format xlsx"},
        // Without the command it belongs to, an option says what it needs.
        {"--fit line d.ud", "option '--fit' needs --cost-curve"},
        {"--from d.ud", "option '--from' needs --goal"},
        {"--output book.xlsx d.ud", "--output goes with --format xlsx"},
        {"--check --resolution 3 d.ud", "--resolution needs --margins"},
        {"--margins --resolution 3 d.ud", "--margins needs --check"},
        // A format the command does not print.
        {"--goal g.goal --format text", "format 'text' does not go with --goal"},
        {"--check --mend --format junit d.ud", "format 'junit' does not go with --mend"},
        {"--format text d.ud", "unknown format 'text'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const testing::DriverOutcome r = driver(words(c.arguments));
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, QStringLiteral("unit-designer-script: %1; see --help\n")
                             .arg(QString::fromLatin1(c.reason)));
        EXPECT_EQ(r.out, QString());
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("book.xlsx"))));
}

// Every option of a command's usage line is taken: the command runs.
TEST_F(Usage, EveryCommandTakesTheOptionsOfItsUsageLine) {
    write(QStringLiteral("world.ini"), "");
    const char* const lines[] = {
        "--settings world.ini --format design d.ud d.ud",
        "--settings world.ini --format diff-csv d.ud d.ud",
        "--compare old.ini --settings world.ini --format csv d.ud",
        "--settings world.ini --goal g.goal --from d.ud --time-limit 600 --format json",
        ("--settings world.ini --cost-curve massTotal buildTime --fit origin --threshold 5 "
         "--format csv d.ud"),
        "--settings world.ini --format xlsx --output book.xlsx d.ud",
        "--check --settings world.ini --compare old.ini --format junit --time-limit 600 d.ud",
        "--check --margins --resolution 2 --settings world.ini --format csv --time-limit 600 d.ud",
        "--check --mend --resolution 2 --settings world.ini --format text --time-limit 600 d.ud",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const testing::DriverOutcome r = driver(words(line));
        EXPECT_TRUE(r.code == 0 || r.code == 1) << r.code;
        EXPECT_FALSE(r.err.contains(QStringLiteral("see --help"))) << r.err.toStdString();
    }
}

} // namespace
} // namespace designer
