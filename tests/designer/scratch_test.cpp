// Start-up from coefficients held in memory against start-up from a settings file of the
// same bytes, and the designers that nobody sees.
#include "designer/scratch.h"
#include "support/fixture.h"
#include "support/worlds.h"

#include <QDir>

namespace designer {
namespace {

using testing::Designer;

struct Start {
    TFormDesigner::Snapshot snapshot;
    QStringList errors;
};

Start fromFile(const QByteArray& bytes, QChar separator) {
    Designer d;
    d.writeFile(bytes);
    const TFormDesigner& f = d.start(separator);
    return {f.snapshot(), d.rec.errors};
}

Start fromMemory(const QByteArray& bytes, QChar separator) {
    ScratchDesigner scratch(separator);
    const TFormDesigner& f = scratch.start(IniDocument(bytes));
    return {f.snapshot(), scratch.reporter().errors};
}

struct OddFile {
    const char* name;
    QByteArray bytes;
};

// Worlds that start-up reads in full, and worlds where it stops on a bad value, leaves a
// text as the file has it or takes a built-in value for what the file lacks.
const std::vector<OddFile>& oddFiles() {
    static const std::vector<OddFile> files = [] {
        std::vector<OddFile> list{
            {"empty", ""},
            {"missing keys and sections", "[main]\nkoeffGunPower=4\n[hover]\nmaxSpeed=33\n"},
            {"bad per-type number", "[main]\nkoeffGunPower=4\n[track]\nkoeffBodySpeed=abc\n"},
            {"bad main number", "[main]\nkoeffReactorEnergy=x1\n"},
            {"empty main value", "[main]\nkoeffBuildRate=\nkoeffGunPower=\n"},
            {"other separator", "[wheel]\nkoeffBodySpeed=0.5\n"},
            {"integer out of range", "[wheel]\nmaxSpeed=99999999999\n"},
            {"byte-order mark, CRLF, letter case, repeated keys",
             "\xEF\xBB\xBF[MAIN]\r\nKoeffGunPower=7\r\nkoeffgunpower=8\r\n[main]\r\n"
             "koeffZPEnergy=9\r\n"},
            {"spaces and comments", "; world\n [ main ] \n koeffGunRange = 3 \n#x=1\n"},
            {"invalid UTF-8", "[main]\nkoeffGunRange=\xff\xfe\n"},
            {"no line end", "[track]\nkoeffBodyCargo=10"},
        };
        for (const test::WorldCase& world : test::worldCases)
            list.push_back({world.name, world.ini});
        return list;
    }();
    return files;
}

TEST(StartFromMemory, EqualsTheStartFromAFileOfTheSameBytes) {
    for (const QChar separator : {QChar(u','), QChar(u'.')})
        for (const OddFile& file : oddFiles()) {
            SCOPED_TRACE(file.name);
            const Start disk = fromFile(file.bytes, separator);
            const Start memory = fromMemory(file.bytes, separator);
            EXPECT_TRUE(memory.snapshot == disk.snapshot);
            EXPECT_EQ(memory.errors, disk.errors);
        }
}

// The memory start opens no file: world.ini in the current folder is not read.
TEST(StartFromMemory, ReadsNoFile) {
    Designer d;
    d.writeFile("[main]\nkoeffGunPower=4\n");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(d.folder()));
    ScratchDesigner scratch(u',');
    const QString power = scratch.start(IniDocument()).koeffGunPower.text();
    const QString fromFolder = scratch.start(QStringLiteral("world.ini")).koeffGunPower.text();
    QDir::setCurrent(previous);
    EXPECT_EQ(power, QStringLiteral("2"));
    EXPECT_EQ(fromFolder, QStringLiteral("4"));
}

// The window's own coefficients, unsaved, give the start-up that the file a save would
// write gives; a text with a line break can't be in a file and is left out.
TEST(CoefficientsDocument, StartsAsTheSavedFileWould) {
    Designer d;
    d.writeFile("[track]\nkoeffBodyCargo=10\n");
    TFormDesigner& f = d.start();
    f.userEdit(f.koeffReactorEnergy, QStringLiteral("30"));
    f.userSelectBody(4);
    f.userEdit(f.maxSpeed, QStringLiteral("21"));
    f.userEdit(f.koeffBodySpeed, QStringLiteral("0,75"));
    const IniDocument document = f.coefficientsDocument();
    EXPECT_EQ(document.value(u"track", u"maxSpeed"), QStringLiteral("21"));
    const Start memory = fromMemory(document.content(), u',');
    d.rec.answer = true;
    ASSERT_TRUE(f.userClose());
    const Start disk = fromFile(d.readFile(), u',');
    EXPECT_TRUE(memory.snapshot == disk.snapshot);
    EXPECT_EQ(memory.errors, disk.errors);

    Designer other;
    TFormDesigner& g = other.start();
    g.userEdit(g.koeffGunRange, QStringLiteral("1\n2"));
    EXPECT_EQ(g.coefficientsDocument().value(u"main", u"koeffGunRange"), std::nullopt);
}

TEST(ScratchDesigner, RestoreTakesTheSeparatorAndForgetsTheErrors) {
    ScratchDesigner source(u'.');
    const DesignerState state = stateOf(source.start(IniDocument()));
    ScratchDesigner scratch(u',');
    scratch.start(IniDocument("[main]\nkoeffGunPower=x\n"));
    ASSERT_EQ(scratch.reporter().errors.size(), 1);
    TFormDesigner& f = scratch.restore(state);
    EXPECT_TRUE(scratch.reporter().errors.isEmpty());
    EXPECT_EQ(f.decimalSeparator(), u'.');
    EXPECT_TRUE(f.snapshot() == state.snapshot);
    f.userEdit(f.koeffGunPower, QStringLiteral("2,5"));
    EXPECT_EQ(scratch.reporter().errors,
              QStringList{QStringLiteral("'2,5' is not a valid floating point value.")});
}

} // namespace
} // namespace designer
