// Start-up from the settings file, the unsaved-changes flag, and closing with or without
// a save.
#include "support/designer_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace designer {
namespace {

using testing::Designer;

// The file that a save writes after a start without a settings file.
QByteArray defaultFile(char sep) {
    QByteArray text = "[main]\n"
                      "koeffReactorEnergy=20\nkoeffRadarEnergy=-3\nkoeffKuzovEnergy=-0,1\n"
                      "koeffDobEnergy=-0,3\nkoeffZPEnergy=-0,2\nkoeffGunEnergy=-0,6\n"
                      "koeffRocketEnergy=-0,9\nkoeffAkkCapacity=300\nkoeffRadarRange=50\n"
                      "koeffKuzovMaxCargo=5\nkoeffMiningRate=0,5\nkoeffZPCapacity=10\n"
                      "koeffZPRestoringRate=0,2\nkoeffGunRange=30\nkoeffGunPower=2\n"
                      "koeffGunRestoringRate=0,15\nkoeffRocketPower=5\n"
                      "koeffRocketRestoringRate=0,05\nkoeffBuildRate=0,5\n";
    const char* rows[][6] = {
        {"wheel", "-0,1", "0,5", "5", "0,05", "5"},
        {"walker2", "-0,15", "0,4", "6", "0,05", "5"},
        {"walker4", "-0,15", "0,4", "6", "0,01", "10"},
        {"walker6", "-0,15", "0,4", "6", "0,01", "10"},
        {"track", "-0,2", "0,5", "7", "0,015", "15"},
        {"hover", "-0,3", "0,8", "4", "0,02", "20"},
        {"helicopter", "-0,4", "0,9", "3", "0,025", "25"},
    };
    for (const auto& row : rows) {
        text += QByteArray("[") + row[0] + "]\n";
        for (int k = 0; k < 5; ++k)
            text += QByteArray(bodyTypeKeys[k]) + "=" + row[k + 1] + "\n";
    }
    return text.replace(',', sep);
}

TEST(StartUp, WithoutAFileShowsTheDefaultsAndClosesWithoutAQuestionOrAFile) {
    Designer d;
    TFormDesigner& f = d.start();
    EXPECT_TRUE(d.errors.empty());
    EXPECT_FALSE(f.modified);
    for (const MainKey& key : mainKeys)
        EXPECT_EQ(f.findTextField(QLatin1StringView(key.key))->text(),
                  QString::fromLatin1(key.defaultText))
            << key.key;
    EXPECT_EQ(f.koeffBodyEnergy.text(), QStringLiteral("-0,1"));
    EXPECT_EQ(f.koeffBodySpeed.text(), QStringLiteral("0,5"));
    EXPECT_EQ(f.koeffBodyCargo.text(), QStringLiteral("5"));
    EXPECT_EQ(f.koeffMaxSpeedRegress.text(), QStringLiteral("0,05"));
    EXPECT_EQ(f.maxSpeed.text(), QStringLiteral("5"));

    EXPECT_TRUE(f.userClose());
    EXPECT_EQ(d.questions, 0);
    EXPECT_FALSE(f.lastCloseAsked());
    EXPECT_FALSE(d.fileExists());
}

TEST(Save, AfterAStartWithoutAFileWritesTheDefaultsAndLoadingThatFileChangesNoByte) {
    Designer d;
    TFormDesigner& f = d.start();
    f.userSlide(f.tbBodyMass, 150); // the hull mass is not saved, but counts as a change
    EXPECT_TRUE(f.modified);
    d.answer = true;
    EXPECT_TRUE(f.userClose());
    EXPECT_EQ(d.questions, 1);
    EXPECT_EQ(d.readFile(), defaultFile(','));

    // Load that file, change a coefficient to the same value through another text, save.
    Designer again;
    again.writeFile(defaultFile(','));
    TFormDesigner& g = again.start();
    EXPECT_FALSE(g.modified);
    g.userSlide(g.tbBodyMass, 120);
    again.answer = true;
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
    d.answer = true;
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
        d.answer = false;
        EXPECT_TRUE(f.userClose()) << c.what;
        EXPECT_EQ(f.lastCloseAsked(), c.asked) << c.what;
        EXPECT_EQ(d.questions, c.asked ? 1 : 0) << c.what;
        EXPECT_FALSE(d.fileExists()) << c.what;
    }
}

TEST(Close, AFailedSaveKeepsTheWindowOpenAndAsksAgain) {
    Designer d;
    ASSERT_TRUE(QDir(d.folder()).mkdir(QStringLiteral("world.ini"))); // not a file
    TFormDesigner& f = d.start();
    f.userEdit(f.koeffBuildRate, QStringLiteral("1"));
    d.answer = true;
    EXPECT_FALSE(f.userClose());
    EXPECT_EQ(f.state(), TFormDesigner::State::Open);
    EXPECT_TRUE(f.modified);
    EXPECT_EQ(d.errors, std::vector<QString>{QStringLiteral("Unable to write to ") + d.path() +
                                             QStringLiteral(".")});
    d.answer = false;
    EXPECT_TRUE(f.userClose());
    EXPECT_EQ(d.questions, 2);
    EXPECT_TRUE(QFileInfo(d.path()).isDir());
}

TEST(Save, IsAtomicAndRefusesALineBreakInAValue) {
    Designer d;
    const QByteArray file = "[main]\nkoeffGunPower=3\n";
    d.writeFile(file);
    TFormDesigner& f = d.start();
    f.userEdit(f.koeffBuildRate, QStringLiteral("1"));
    f.userEdit(f.koeffGunRange, QStringLiteral("31\n[main]")); // not a number, but kept
    d.answer = true;
    EXPECT_FALSE(f.userClose());
    EXPECT_EQ(d.readFile(), file); // nothing half-written
    ASSERT_FALSE(d.errors.empty());
    EXPECT_EQ(d.errors.back(), QStringLiteral("Unable to write to ") + d.path() + u'.');
}

TEST(StartUp, ABadPerTypeValueStopsStartUpWithWhatWasReadSoFar) {
    Designer d;
    d.writeFile("[main]\nkoeffGunPower=4\n[track]\nkoeffBodyEnergy=-0,25\nkoeffBodySpeed=abc\n"
                "koeffBodyCargo=9\n[hover]\nmaxSpeed=33\n");
    TFormDesigner& f = d.start();
    EXPECT_EQ(d.errors,
              std::vector<QString>{QStringLiteral("'abc' is not a valid floating point value.")});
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
    ASSERT_EQ(d.errors.size(), 1u);
    f.userSelectBody(5); // hover: its row holds zeros, shown as "0"
    f.userEdit(f.maxSpeed, QStringLiteral("21"));
    d.answer = true;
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
    EXPECT_TRUE(d.errors.empty());
    EXPECT_EQ(f.koeffKuzovEnergy.text(), QStringLiteral("-0.1"));
    EXPECT_EQ(f.koeffBodyEnergy.text(), QStringLiteral("-0.1"));
    EXPECT_EQ(f.massBody.text(), QStringLiteral("180"));
    EXPECT_EQ(f.buildTime.text(), QStringLiteral("360"));
    f.userSlide(f.tbBodyMass, 150);
    d.answer = true;
    ASSERT_TRUE(f.userClose());
    EXPECT_EQ(d.readFile(), defaultFile('.'));
}

TEST(StartUp, APerTypeValueWithTheOtherSeparatorIsReported) {
    Designer d;
    d.writeFile("[wheel]\nkoeffBodySpeed=0.5\n");
    d.start(u',');
    EXPECT_EQ(d.errors,
              std::vector<QString>{QStringLiteral("'0.5' is not a valid floating point value.")});
}

TEST(StartUp, AnEmptyMainValueGoesIntoItsFieldAndItsHandlerMakesItZero) {
    Designer d;
    d.writeFile("[main]\nkoeffBuildRate=\nkoeffGunPower=\n");
    TFormDesigner& f = d.start();
    // koeffGunPower has no empty-text rule: start-up stops at that write.
    EXPECT_EQ(d.errors,
              std::vector<QString>{QStringLiteral("'' is not a valid floating point value.")});
    EXPECT_EQ(f.koeffGunPower.text(), QString());
    EXPECT_EQ(f.koeffGunRestoringRate.text(), QStringLiteral("0")); // never reached
}

TEST(BodyTypes, EachTypeShowsItsDefaultsAndAnEditedValueComesBack) {
    Designer d;
    TFormDesigner& f = d.start();
    const char* expected[7][5] = {
        {"-0,1", "0,5", "5", "0,05", "5"},   {"-0,15", "0,4", "6", "0,05", "5"},
        {"-0,15", "0,4", "6", "0,01", "10"}, {"-0,15", "0,4", "6", "0,01", "10"},
        {"-0,2", "0,5", "7", "0,015", "15"}, {"-0,3", "0,8", "4", "0,02", "20"},
        {"-0,4", "0,9", "3", "0,025", "25"},
    };
    for (int t = 0; t < 7; ++t) {
        f.userSelectBody(t);
        const TextField* fields[] = {&f.koeffBodyEnergy, &f.koeffBodySpeed, &f.koeffBodyCargo,
                                     &f.koeffMaxSpeedRegress, &f.maxSpeed};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(fields[k]->text(), QString::fromLatin1(expected[t][k])) << t << " " << k;
    }
    f.userSelectBody(1);
    f.userEdit(f.koeffBodyCargo, QStringLiteral("6,123456789012345678"));
    EXPECT_EQ(f.bodyTable.koeff(kgCargo, 1), 6.123456789012345678);
    f.userSelectBody(0);
    f.userSelectBody(1);
    // Shown again with 15 significant digits; the store keeps the value of that text.
    EXPECT_EQ(f.koeffBodyCargo.text(), QStringLiteral("6,12345678901235"));
    EXPECT_EQ(f.bodyTable.koeff(kgCargo, 1), 6.12345678901235);
    EXPECT_TRUE(d.errors.empty());
}

TEST(BodyTypes, AFractionalMaximumSpeedIsRejectedAndTheRowKeepsItsValue) {
    Designer d;
    TFormDesigner& f = d.start();
    f.userEdit(f.maxSpeed, QStringLiteral("7,5"));
    EXPECT_EQ(d.errors,
              std::vector<QString>{QStringLiteral("'7,5' is not a valid integer value.")});
    EXPECT_EQ(f.bodyTable.bodyMaxSpeeds[0], 5);
    EXPECT_EQ(f.maxSpeed.text(), QStringLiteral("7,5"));
}

} // namespace
} // namespace designer
