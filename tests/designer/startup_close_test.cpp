// Start-up from the settings file, the unsaved-changes flag, and closing with or without
// a save.
#include "support/defaults.h"
#include "support/fixture.h"

#include <QDir>
#include <QFileInfo>

namespace designer {
namespace {

using testing::BodyTypeDefaults;
using testing::bodyTypeDefaults;
using testing::Designer;
using testing::MainDefault;
using testing::mainDefaults;

// The file that a save writes after a start without a settings file.
QByteArray defaultFile(char sep) {
    QByteArray text = "[main]\n";
    for (const MainDefault& main : mainDefaults)
        text += QByteArray(main.key) + "=" + main.text + "\n";
    for (const BodyTypeDefaults& type : bodyTypeDefaults) {
        text += QByteArray("[") + type.section + "]\n";
        for (std::size_t k = 0; k < type.texts.size(); ++k)
            text += QByteArray(bodyTypeKeys[k]) + "=" + type.texts[k] + "\n";
    }
    return text.replace(',', sep);
}

TEST(Save, AfterAStartWithoutAFileWritesTheDefaultsAndLoadingThatFileChangesNoByte) {
    Designer d;
    TFormDesigner& f = d.start();
    f.userSlide(f.tbBodyMass, 150); // the hull mass is not saved, but counts as a change
    EXPECT_TRUE(f.modified);
    d.rec.answer = true;
    EXPECT_TRUE(f.userClose());
    EXPECT_EQ(d.rec.questions, 1);
    EXPECT_EQ(d.readFile(), defaultFile(','));

    // Load that file, change a coefficient to the same value through another text, save.
    Designer again;
    again.writeFile(defaultFile(','));
    TFormDesigner& g = again.start();
    EXPECT_FALSE(g.modified);
    g.userSlide(g.tbBodyMass, 120);
    again.rec.answer = true;
    EXPECT_TRUE(g.userClose());
    EXPECT_EQ(again.readFile(), defaultFile(','));
}

TEST(Save, KeepsUnknownLinesAndReadsNamesInAnyLetterCase) {
    Designer d;
    const QByteArray file = "; balance of the spring patch\r\n"
                            "[MAIN]\r\n"
                            "KOEFFGUNPOWER=7\r\n"
                            "someOtherKey=keep me\r\n"
                            "\r\n"
                            "[notes]\r\n"
                            "author=level team\r\n";
    d.writeFile(file);
    TFormDesigner& f = d.start();
    EXPECT_EQ(f.koeffGunPower.text(), QStringLiteral("7"));
    f.userEdit(f.koeffGunPower, QStringLiteral("8"));
    d.rec.answer = true;
    ASSERT_TRUE(f.userClose());
    const QByteArray saved = d.readFile();
    EXPECT_TRUE(saved.startsWith("; balance of the spring patch\r\n[MAIN]\r\nKOEFFGUNPOWER=8\r\n"
                                 "someOtherKey=keep me\r\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("[notes]\r\nauthor=level team\r\n"));
    EXPECT_FALSE(saved.contains("\r\r"));
    EXPECT_EQ(saved.count("\n"), saved.count("\r\n")); // the file's CRLF endings are kept
}

TEST(Close, QuestionIsAskedOnlyAfterAChangeAndNoSavesNothing) {
    struct Case {
        const char* what;
        std::function<void(TFormDesigner&)> action;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"module slider", [](TFormDesigner& f) { f.userSlide(f.tbReactor, 10); }, false},
        {"barrel count",
         [](TFormDesigner& f) { f.userEdit(f.barrelGunCount, QStringLiteral("2")); }, false},
        {"share slider", [](TFormDesigner& f) { f.userSlide(f.tbGunPowerVsRate, 10); }, false},
        {"walker4 to walker6",
         [](TFormDesigner& f) {
             f.userSelectBody(2);
             f.modified = false;
             f.userSelectBody(3);
         },
         false},
        {"body type", [](TFormDesigner& f) { f.userSelectBody(4); }, true},
        {"coefficient",
         [](TFormDesigner& f) { f.userEdit(f.koeffRadarRange, QStringLiteral("51")); }, true},
    };
    for (const Case& c : cases) {
        Designer d;
        TFormDesigner& f = d.start();
        c.action(f);
        d.rec.answer = false;
        EXPECT_TRUE(f.userClose()) << c.what;
        EXPECT_EQ(f.lastCloseAsked(), c.asked) << c.what;
        EXPECT_EQ(d.rec.questions, c.asked ? 1 : 0) << c.what;
        EXPECT_FALSE(d.fileExists()) << c.what;
    }
}

TEST(Close, AFailedSaveKeepsTheWindowOpenAndAsksAgain) {
    Designer d;
    ASSERT_TRUE(QDir(d.folder()).mkdir(QStringLiteral("world.ini"))); // not a file
    TFormDesigner& f = d.start();
    f.userEdit(f.koeffBuildRate, QStringLiteral("1"));
    d.rec.answer = true;
    EXPECT_FALSE(f.userClose());
    EXPECT_EQ(f.state(), TFormDesigner::State::Open);
    EXPECT_TRUE(f.modified);
    EXPECT_EQ(d.rec.errors,
              QStringList{QStringLiteral("Unable to write to ") + d.path() + QStringLiteral(".")});
    d.rec.answer = false;
    EXPECT_TRUE(f.userClose());
    EXPECT_EQ(d.rec.questions, 2);
    EXPECT_TRUE(QFileInfo(d.path()).isDir());
}

TEST(Save, IsAtomicAndRefusesALineBreakInAValue) {
    Designer d;
    const QByteArray file = "[main]\nkoeffGunPower=3\n";
    d.writeFile(file);
    TFormDesigner& f = d.start();
    f.userEdit(f.koeffBuildRate, QStringLiteral("1"));
    f.userEdit(f.koeffGunRange, QStringLiteral("31\n[main]")); // not a number, but kept
    d.rec.answer = true;
    EXPECT_FALSE(f.userClose());
    EXPECT_EQ(d.readFile(), file); // nothing half-written
    ASSERT_FALSE(d.rec.errors.empty());
    EXPECT_EQ(d.rec.errors.back(), QStringLiteral("Unable to write to ") + d.path() + u'.');
}

TEST(StartUp, ABadPerTypeValueStopsStartUpWithWhatWasReadSoFar) {
    Designer d;
    d.writeFile("[main]\nkoeffGunPower=4\n[track]\nkoeffBodyEnergy=-0,25\nkoeffBodySpeed=abc\n"
                "koeffBodyCargo=9\n[hover]\nmaxSpeed=33\n");
    TFormDesigner& f = d.start();
    EXPECT_EQ(d.rec.errors,
              QStringList{QStringLiteral("'abc' is not a valid floating point value.")});
    EXPECT_EQ(f.koeffGunPower.text(), QStringLiteral("4"));
    EXPECT_EQ(f.bodyTable.koeff(kgEnergy, 3), -0.15);
    EXPECT_EQ(f.bodyTable.koeff(kgEnergy, 4), -0.25);
    EXPECT_EQ(f.bodyTable.koeff(kgSpeed, 4), 0.0);
    EXPECT_EQ(f.bodyTable.bodyMaxSpeeds[5], 0);
    // Type 0 was not shown and the hull mass was not set.
    EXPECT_EQ(f.koeffBodyEnergy.text(), QStringLiteral("0"));
    EXPECT_EQ(f.maxSpeed.text(), QStringLiteral("0"));
    EXPECT_EQ(f.massBody.text(), QStringLiteral("0"));
    EXPECT_TRUE(f.modified); // start-up ended before clearing it
}

// After a start-up that stopped early, a save writes what the user changed and what was
// read, and leaves the values that were never read as they stand in the file.
TEST(Save, AfterAStartUpThatStoppedEarlyKeepsTheValuesItNeverRead) {
    Designer d;
    d.writeFile("[track]\nkoeffBodySpeed=abc\nkoeffBodyCargo=9\n[hover]\nmaxSpeed=33\n");
    TFormDesigner& f = d.start();
    ASSERT_EQ(d.rec.errors.size(), 1u);
    f.userSelectBody(5); // hover: its row holds zeros, shown as "0"
    f.userEdit(f.maxSpeed, QStringLiteral("21"));
    d.rec.answer = true;
    ASSERT_TRUE(f.userClose());
    const QByteArray saved = d.readFile();
    EXPECT_TRUE(saved.contains("[track]\nkoeffBodySpeed=abc\nkoeffBodyCargo=9\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("[hover]\nmaxSpeed=21\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("[helicopter]")); // nothing of it was read or changed
    EXPECT_TRUE(saved.contains("[wheel]\nkoeffBodyEnergy=-0,1\n")); // read at start-up
    EXPECT_TRUE(saved.contains("koeffGunPower=2\n"));
}

TEST(StartUp, DefaultsFollowAPointSeparator) {
    Designer d;
    TFormDesigner& f = d.start(u'.');
    EXPECT_TRUE(d.rec.errors.empty());
    EXPECT_EQ(f.koeffKuzovEnergy.text(), QStringLiteral("-0.1"));
    EXPECT_EQ(f.koeffBodyEnergy.text(), QStringLiteral("-0.1"));
    EXPECT_EQ(f.massBody.text(), QStringLiteral("180"));
    EXPECT_EQ(f.buildTime.text(), QStringLiteral("360"));
    f.userSlide(f.tbBodyMass, 150);
    d.rec.answer = true;
    ASSERT_TRUE(f.userClose());
    EXPECT_EQ(d.readFile(), defaultFile('.'));
}

TEST(StartUp, APerTypeValueWithTheOtherSeparatorIsReported) {
    Designer d;
    d.writeFile("[wheel]\nkoeffBodySpeed=0.5\n");
    d.start(u',');
    EXPECT_EQ(d.rec.errors,
              QStringList{QStringLiteral("'0.5' is not a valid floating point value.")});
}

TEST(StartUp, AnEmptyMainValueGoesIntoItsFieldAndItsHandlerMakesItZero) {
    Designer d;
    d.writeFile("[main]\nkoeffBuildRate=\nkoeffGunPower=\n");
    TFormDesigner& f = d.start();
    // koeffGunPower has no empty-text rule: start-up stops at that write.
    EXPECT_EQ(d.rec.errors, QStringList{QStringLiteral("'' is not a valid floating point value.")});
    EXPECT_EQ(f.koeffGunPower.text(), QString());
    EXPECT_EQ(f.koeffGunRestoringRate.text(), QStringLiteral("0")); // never reached
}

// The defaults each type shows when it is selected are a table of the hull tests.
TEST(BodyTypes, AnEditedValueComesBackWithFifteenDigits) {
    Designer d;
    TFormDesigner& f = d.start();
    f.userSelectBody(1);
    f.userEdit(f.koeffBodyCargo, QStringLiteral("6,123456789012345678"));
    EXPECT_EQ(f.bodyTable.koeff(kgCargo, 1), 6.123456789012345678);
    f.userSelectBody(0);
    f.userSelectBody(1);
    // Shown again with 15 significant digits; the store keeps the value of that text.
    EXPECT_EQ(f.koeffBodyCargo.text(), QStringLiteral("6,12345678901235"));
    EXPECT_EQ(f.bodyTable.koeff(kgCargo, 1), 6.12345678901235);
    EXPECT_TRUE(d.rec.errors.empty());
}

} // namespace
} // namespace designer
