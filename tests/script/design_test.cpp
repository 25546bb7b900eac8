// Design files: the canonical lines of a state, the comments, what a reopened design would
// show otherwise, the check that runs nothing, and the run on a started designer.
#include "script/characteristics.h"
#include "script/design.h"
#include "script/escape.h"
#include "script/requirement.h"
#include "support/fixture.h"
#include "support/translator.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace designer {
namespace {

class DesignOf : public ::testing::Test {
protected:
    // The designer after the script's lines, run as the user's actions.
    TFormDesigner& after(const char* script) {
        TFormDesigner& form = designer.start();
        runDesign(form, QString::fromUtf8(script));
        EXPECT_TRUE(designer.rec.errors.empty());
        return form;
    }
    static QStringList lines(const char* text) {
        QStringList list = QString::fromUtf8(text).split(u'\n');
        list.removeAll(QString());
        return list;
    }
    testing::Designer designer;
};

TEST_F(DesignOf, AFreshStartIsJustDump) {
    const Design design(designer.start());
    EXPECT_TRUE(design.exact());
    EXPECT_EQ(design.commands(), QStringList{QStringLiteral("dump")});
    EXPECT_EQ(design.comments().value(0), QStringLiteral("Тип кузова: Колесный"));
    EXPECT_EQ(design.comments().value(1), QStringLiteral("Корпус: 180 т"));
}

// The lines of a state, whatever the order of the actions that reached it: the fixed
// order, and only the controls that start-up and the earlier lines leave otherwise.
TEST_F(DesignOf, CommandsFollowTheFixedOrderAndSkipWhatStartUpLeaves) {
    const Design design(after("slide tbGunPowerVsRate 600\n"
                              "select 4\n"
                              "slide tbBodyMass 400\n"
                              "slide tbSpeedCargo 300\n"
                              "edit barrelGunCount 2\n"
                              "slide tbGun 20\n"
                              "slide tbZP 15\n"
                              "slide tbReactor 20\n"
                              "slide tbGunRangeVsETC 500\n"));
    EXPECT_TRUE(design.exact()) << design.differences().join(u'\n').toStdString();
    // The split stands where the speed cap put it: the tracked hull of 400 t has the energy
    // a = 0,2 * 400 = 80, and at 300 the speed 0,5 * 80 * 0,3 = 12 m/s is over the cap
    // 15 - 0,015 * (400 - 150) = 11,25 (150 t the lightest hull, 15 / (0,2 * 0,5)); the
    // split goes back to round(1000 * 11,25 / (0,5 * 80)) = round(281,25) = 281, 11,24 m/s.
    // The gun's range share is at its start.
    EXPECT_EQ(design.commands(), lines("select 4\n"
                                       "slide tbBodyMass 400\n"
                                       "slide tbSpeedCargo 281\n"
                                       "slide tbReactor 20\n"
                                       "slide tbZP 15\n"
                                       "edit barrelGunCount 2\n"
                                       "slide tbGun 20\n"
                                       "slide tbGunPowerVsRate 600\n"
                                       "dump\n"));
}

// Start-up leaves the split at 111: the wheeled hull of 180 t (a = 0,1 * 180 = 18, the
// lightest 5 / (0,1 * 0,5) = 100 t) has the cap 5 - 0,05 * (180 - 100) = 1 m/s, which sends
// the split back to round(1000 * 1 / (0,5 * 18)) = 111. On the tracked hull of 400 t
// (a = 80) it gives 0,5 * 80 * 0,111 = 4,44 m/s, under the cap of 11,25, and a capacity of
// round(7 * 0,889 * 80) = round(497,84) = 498 t. Total 400 + 20 + 5 + 2 * 20 = 465 t, built
// in 465 / 0,5 = 930 s. Balance: hull -80, payload -0,2 * 65 = -13, reactor 20 * 20 = 400,
// guns 2 * (-0,6 * 20) = -24: 283. The accumulator holds 5 * 300 = 1500 MJ. A barrel's
// 12 MJ/s go half to range (30 * 0,5 * 12 = 180 m); of the other 6, half to power
// (2 * 0,5 * 6 = 6 MJ) and half to reloading (0,15 * 0,5 * 6 = 0,45 MJ/s): it reloads in
// 6 / 0,45 = 13,3333333333333 s, shown with 15 significant digits.
TEST_F(DesignOf, CommentsTellTheUnitAndEachFittedModule) {
    const Design design(after("select 4\nslide tbBodyMass 400\nslide tbReactor 20\n"
                              "slide tbAkk 5\nedit barrelGunCount 2\nslide tbGun 20\n"));
    EXPECT_EQ(design.comments(), lines("Тип кузова: Траковый\n"
                                       "Корпус: 400 т\n"
                                       "Скорость: 4,44 м/с\n"
                                       "Грузоподъёмность: 498 т\n"
                                       "Всего: 465 т\n"
                                       "Энергобаланс: 283 МДж/с\n"
                                       "Построится на 1 заводе за 930 с\n"
                                       "Реактор: 20 т, энергия 400 МДж/с\n"
                                       "Аккумулятор: 5 т, запас 1500 МДж\n"
                                       "Пушка: 2 × 20 т, энергия -24 МДж/с, дальность 180 м, "
                                       "сила 6 МДж, перезарядка 0,45 МДж/с за "
                                       "13,3333333333333 с\n"));
    const QString text = design.text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("# Тип кузова: Траковый\n# Корпус: 400 т\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("slide tbGun 20\ndump\n")));
}

// States that the canonical order does not rebuild, and the variant that does. On the
// lightest wheeled hull of 100 t (a = 10) the split at 200 carries round(5 * 0,8 * 10) = 40 t,
// room for the reactor and the radar; at 500 it carries 25 t. The canonical order would move
// the split first and push the radar back; the variant opens the split fully (0: 50 t) before
// the modules.
TEST_F(DesignOf, VariantsOfTheOrderRebuildWhatTheCanonicalOneCannot) {
    struct Case {
        const char* name;
        const char* script;
        const char* commands;
    };
    const Case cases[] = {
        {"modules above the capacity that a later split leaves",
         "slide tbBodyMass 100\nslide tbSpeedCargo 200\nslide tbReactor 25\nslide tbRadar 15\n"
         "slide tbSpeedCargo 500\n",
         "slide tbBodyMass 100\nslide tbSpeedCargo 0\nslide tbReactor 25\nslide tbRadar 15\n"
         "slide tbSpeedCargo 500\ndump\n"},
        {"a negative barrel count frees payload for the others",
         "edit barrelRocketCount -1\nslide tbRocket 20\nslide tbReactor 80\nslide tbRadar 20\n",
         "edit barrelRocketCount -1\nslide tbRocket 20\nslide tbReactor 80\nslide tbRadar 20\n"
         "dump\n"},
        {"a share that stopped the rate before the module had mass",
         "slide tbZPBalance 1000\nslide tbZP 10\n",
         "slide tbZPBalance 1000\nslide tbZP 10\ndump\n"},
    };
    for (const Case& c : cases) {
        const Design design(after(c.script));
        EXPECT_TRUE(design.exact())
            << c.name << ": " << design.differences().join(u'\n').toStdString();
        EXPECT_EQ(design.commands(), lines(c.commands)) << c.name;
    }
}

// States that no order rebuilds: the design says what a reopened design shows otherwise.
// A gun's reload time does not depend on its mass: a barrel of m t draws 0,6m MJ/s, of which
// power gets 2 * 0,5 * 0,3m = 0,3m MJ and reloading 0,15 * 0,5 * 0,3m = 0,0225m MJ/s, so
// 0,3 / 0,0225 = 13,3333333333333 s; 180 t is the start-up hull with no modules.
TEST_F(DesignOf, WhatCannotBeRebuiltIsToldInPlainWords) {
    struct Case {
        const char* name;
        const char* script;
        const char* differences;
    };
    const Case cases[] = {
        {"a reload time kept from a removed gun", "slide tbGun 10\nslide tbGun 0\n",
         "Пушка: перезарядка: в окне 13,3333333333333 с, при открытии 0 с"},
        {"a total mass typed by the user", "edit massTotal 999\n",
         "Всего: вес: в окне 999 т, при открытии 180 т"},
        {"a hull coefficient typed with a digit the settings file drops",
         "edit koeffBodyEnergy -0,10\nclose yes\n",
         "Корпус: коэфф. энергии: в окне -0,10, при открытии -0,1"},
    };
    for (const Case& c : cases) {
        designer.rec.answer = true;
        const Design design(after(c.script));
        EXPECT_FALSE(design.exact()) << c.name;
        EXPECT_EQ(design.differences(), QStringList{QString::fromUtf8(c.differences)}) << c.name;
        // The file says it too, before its commands.
        EXPECT_TRUE(
            design.text().contains(QStringLiteral("# При открытии проекта будет иначе:\n# - ") +
                                   QString::fromUtf8(c.differences) + u'\n'))
            << c.name;
    }
}

// A radar of 5 t draws -3 * 5 = -15 MJ/s and sees 60 * 5 = 300 m under the edited range
// coefficient (250 m under world.ini's 50).
TEST_F(DesignOf, UnsavedCoefficientsAreToldAndTheUnitIsReplayedUnderTheWindowsOwn) {
    TFormDesigner& form = after("edit koeffRadarRange 60\nslide tbRadar 5\n");
    const Design unsaved(form);
    ASSERT_EQ(unsaved.differences().size(), 1);
    EXPECT_EQ(unsaved.differences()[0],
              QStringLiteral("коэффициенты мира в окне отличаются от world.ini, а проект их не "
                             "хранит и откроется с коэффициентами из файла (Радар: коэфф. "
                             "радиуса: в окне 60, в world.ini 50)"));
    EXPECT_EQ(unsaved.commands(), lines("slide tbRadar 5\ndump\n"));
    EXPECT_TRUE(
        unsaved.comments().contains(QStringLiteral("Радар: 5 т, энергия -15 МДж/с, радиус 300 м")));

    designer.rec.answer = true;
    ASSERT_TRUE(form.userClose());
    EXPECT_TRUE(Design(form).exact());
}

// A translation changes nothing of the file: its comments and its notes are the same bytes
// in every language. The notes that the window shows before saving follow the language,
// and the driver tells them in its English.
TEST_F(DesignOf, TheFileIsTheSameInEveryLanguage) {
    using English = designer::testing::MarkingTranslator;
    int argc = 1;
    char name[] = "design_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TFormDesigner& form = after("select 4\nslide tbGun 10\nslide tbGun 0\nslide tbRadar 5\n"
                                "edit koeffRadarRange 60\n");
    const Design russian(form);
    English english;
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    const Design translated(form);
    QCoreApplication::removeTranslator(&english);

    EXPECT_EQ(translated.text(), russian.text());
    EXPECT_EQ(translated.comments().value(0), QStringLiteral("Тип кузова: Траковый"));
    EXPECT_TRUE(russian.text().contains(
        QStringLiteral("\n# При открытии проекта будет иначе:\n# - коэффициенты мира в окне")))
        << russian.text().toStdString();
    EXPECT_TRUE(russian.text().contains(
        QStringLiteral("\n# - Пушка: перезарядка: в окне 13,3333333333333 с, при открытии 0 с\n")))
        << russian.text().toStdString();
    // The notes shown before saving follow the language; the driver's do not.
    ASSERT_EQ(translated.differences().size(), 2);
    EXPECT_TRUE(translated.differences()[0].startsWith(u"EN "));
    EXPECT_TRUE(translated.differences()[1].startsWith(u"EN "));
    EXPECT_EQ(russian.differences(),
              (QStringList{russian.notes()[0].source(), russian.notes()[1].source()}));
    EXPECT_EQ(russian.notes()[0].english(),
              QStringLiteral("the window's coefficients of the world differ from world.ini; the "
                             "design does not keep them and opens with the file's "
                             "(koeffRadarRange: 60 in the window, 50 in world.ini)"));
    EXPECT_EQ(russian.notes()[1].english(),
              QStringLiteral("gunReloadTime: 13,3333333333333 s in the window, 0 s when opened"));
}

TEST(CheckDesign, FindsTheFirstLineItCannotUnderstandWithoutRunningAnything) {
    struct Case {
        const char* text;
        long line;
        const char* reason;
    };
    const Case cases[] = {
        {"# a comment\n\nselect 4\r\nslide tbGun 10\ndump\n", 0, ""},
        {"# x\nselect 4\njump 3\nslide nothing 3\n", 3, "unknown command 'jump'"},
        {"slide tbGun 10\nedit enerTotal 3\n", 2, "'enerTotal' is an output field"},
        {"slide tbGun 10\nclose yes\ndump\n", 2, "a design does not close the window"},
        {"close maybe\n", 1, "close takes yes or no"},
        // Checking runs no action: a huge count ends at once.
        {"erase koeffGunPower 100000\nselect 9\n", 2, "bad body type '9'"},
        {"erase koeffGunPower 999999999999999\n", 1, "more than 100000 presses"},
        // The unit's contract reads as goal files' requirements do, and runs nothing.
        {"require bodyMaxVelocity >= 20\nrequire buildTime <= 9,5e2\ndump\n", 0, ""},
        {"slide tbGun 10\nrequire speed >= 20\n", 2, "unknown field 'speed'"},
        {"require bodyMaxVelocity => 20\n", 1, "unknown operator '=>' (>=, <= or =)"},
        {"require bodyMaxVelocity >= fast\n", 1, "bad number 'fast'"},
        {"require bodyMaxVelocity >= 20 30\n", 1, "require needs FIELD OP NUMBER"},
        {"require\n", 1, "require needs FIELD OP NUMBER"},
        // Files as editors write them: a byte-order mark before the first line, a comment
        // after a requirement as in a goal file. A mark further on is no mark.
        {"\xEF\xBB\xBFselect 4\nrequire massTotal <= 90 # light\ndump\n", 0, ""},
        {"require massTotal <= 90#light\n", 0, ""},
        {"require massTotal # <= 90\n", 1, "require needs FIELD OP NUMBER"},
        {"select 4\n\xEF\xBB\xBF"
         "dump\n",
         2,
         "unknown command '\xEF\xBB\xBF"
         "dump'"},
    };
    for (const Case& c : cases) {
        // As the driver reads a file, which keeps a byte-order mark.
        const std::optional<ScriptError> error = checkDesign(decodeBytes(c.text));
        if (c.line == 0) {
            EXPECT_FALSE(error) << c.text;
            continue;
        }
        ASSERT_TRUE(error) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_EQ(error->reason.english(), QString::fromUtf8(c.reason)) << c.text;
    }
}

// The contract stands between the comments and the commands in its written order, and
// a design printed by the driver keeps the requirement lines its script ran.
TEST_F(DesignOf, RequirementsStandBetweenTheCommentsAndTheCommands) {
    const char* written = "# old comment\n"
                          "slide tbReactor 20\n"
                          "require enerTotal >= 0\n"
                          "require bodyMaxVelocity >= 2,5\n"
                          "require buildTime = 900\n"
                          "dump\n";
    const std::vector<Requirement> contract = designRequirements(QString::fromUtf8(written));
    ASSERT_EQ(contract.size(), 3U);
    EXPECT_EQ(contract[1].field, QStringLiteral("bodyMaxVelocity"));
    EXPECT_EQ(contract[1].line, 4);
    EXPECT_EQ(contract[1].value, Real(2.5L));

    TFormDesigner& form = after(written);
    const Design design(form, contract);
    const QStringList text = design.text().split(u'\n');
    const qsizetype first = text.indexOf(QStringLiteral("require enerTotal >= 0"));
    ASSERT_GT(first, 0);
    EXPECT_TRUE(text[first - 1].startsWith(u'#'));
    EXPECT_EQ(text.mid(first, 4), (QStringList{QStringLiteral("require enerTotal >= 0"),
                                               QStringLiteral("require bodyMaxVelocity >= 2,5"),
                                               QStringLiteral("require buildTime = 900"),
                                               QStringLiteral("slide tbReactor 20")}));
    // The canonical text reads back as the same contract and the same unit.
    EXPECT_EQ(designRequirements(design.text()), contract);
    EXPECT_EQ(Design(after(design.text().toUtf8().constData()), contract).text(), design.text());

    ScriptDriver::Options options;
    options.settingsPath = designer.path();
    options.separator = u',';
    options.format = ScriptDriver::Options::Format::Design;
    ScriptDriver driver(options);
    std::istringstream script(written);
    std::ostringstream out, err;
    ASSERT_EQ(driver.run(script, out, err), 0) << err.str();
    EXPECT_EQ(QString::fromStdString(out.str()), design.text());
}

// A design file as editors write it reads the same in every reader of design files: the
// check, the contract, the run on the window's designer, the replay of the army and the
// contracts, and the driver, which reads it as bytes.
TEST_F(DesignOf, AFileAsEditorsWriteItReadsTheSameEverywhere) {
    const char* bytes = "\xEF\xBB\xBFrequire bodyMaxVelocity >= 0,5 # fast enough\r\n"
                        "slide tbRadar 5\r\n"
                        "dump\r\n";
    // The window's files decode as UTF-8, which drops the mark; the driver keeps the bytes
    // that are not UTF-8 for its error lines, and with them the mark.
    const QString byWindow = QString::fromUtf8(bytes);
    const QString byDriver = decodeBytes(bytes);
    ASSERT_TRUE(byDriver.startsWith(QChar(QChar::ByteOrderMark)));
    std::vector<Requirement> contract;
    for (const QString& text : {byWindow, byDriver}) {
        EXPECT_FALSE(checkDesign(text));
        contract = designRequirements(text);
        ASSERT_EQ(contract.size(), 1U);
        EXPECT_EQ(contract[0].text(), QStringLiteral("bodyMaxVelocity >= 0,5"));
        EXPECT_EQ(contract[0].line, 1);
        TFormDesigner& form = designer.start();
        runDesign(form, text);
        EXPECT_EQ(form.tbRadar.position(), 5);
        ScratchDesigner scratch(u',');
        scratch.start(designer.path());
        EXPECT_TRUE(replayDesign(scratch, text).empty());
        EXPECT_EQ(scratch.form().tbRadar.position(), 5);
    }
    TFormDesigner& form = after(bytes);

    ScriptDriver::Options options;
    options.settingsPath = designer.path();
    options.separator = u',';
    options.format = ScriptDriver::Options::Format::Design;
    ScriptDriver driver(options);
    std::istringstream script(bytes);
    std::ostringstream out, err;
    ASSERT_EQ(driver.run(script, out, err), 0) << err.str();
    EXPECT_EQ(QString::fromStdString(out.str()), Design(form, contract).text());
}

TEST_F(DesignOf, RunningADesignIsTheUsersOwnActionsEachWithItsErrorBox) {
    TFormDesigner& form = designer.start();
    runDesign(form,
              QStringLiteral("slide tbRadar 5\nedit barrelGunCount x\nslide tbAkk 3\ndump\n"));
    EXPECT_EQ(form.tbRadar.position(), 5);
    EXPECT_EQ(form.tbAkk.position(), 3);
    // The bad barrel count fails its own line and, as every budget check reads it, the
    // accumulator's too; each line shows its error and the next one runs.
    const QString error = QStringLiteral("'x' is not a valid integer value.");
    EXPECT_EQ(designer.rec.errors, (QStringList{error, error}));
}

TEST(Characteristics, NameEveryControlOnceAndListTheUnitInTheWindowsOrder) {
    testing::Designer designer;
    TFormDesigner& form = designer.start();
    std::set<std::string> named;
    for (const char* name : controlsInWindowOrder()) {
        EXPECT_TRUE(named.insert(name).second) << name;
        EXPECT_NE(controlName(name).text(), QLatin1StringView(name)) << name;
    }
    EXPECT_EQ(named.size(), form.textFields().size() + form.sliders().size());

    const std::vector<Characteristic> table = characteristics(form);
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(table[0].name.text(), QStringLiteral("Тип кузова"));
    EXPECT_EQ(table[0].value, QStringLiteral("Колесный"));
    EXPECT_EQ(table[1].name.text(), QStringLiteral("Корпус: вес"));
    EXPECT_EQ(table[1].value, QStringLiteral("180"));
    EXPECT_EQ(table[1].unit.text(), QStringLiteral("т"));
    EXPECT_EQ(table.back().name.text(), QStringLiteral("Построится на 1 заводе за"));
    for (const Characteristic& row : table)
        EXPECT_FALSE(row.name.text().contains(QStringLiteral("коэфф"))) << row.name.toStdString();
    EXPECT_TRUE(characteristicsText(form, &Message::text)
                    .startsWith(QStringLiteral("Тип кузова\tКолесный\t\nКорпус: вес\t180\tт\n")));
}

// What the goal dialog and the requirement box offer: every text field once, the unit's
// characteristics before the coefficients of the world.
TEST(Characteristics, OfferEveryFieldOnceTheUnitsBeforeTheCoefficients) {
    testing::Designer designer;
    const TFormDesigner& form = designer.start();
    const QStringList offered = offeredFields(form);
    EXPECT_EQ(offered.size(), static_cast<qsizetype>(form.textFields().size()));
    EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()).size(), offered.size());
    EXPECT_EQ(offered.value(0), QStringLiteral("massBody"));
    const qsizetype lastCharacteristic = offered.indexOf(QStringLiteral("buildTime"));
    ASSERT_GE(lastCharacteristic, 0);
    for (const char* coefficient : {"maxSpeed", "koeffBodyEnergy", "koeffReactorEnergy"})
        EXPECT_GT(offered.indexOf(QLatin1StringView(coefficient)), lastCharacteristic)
            << coefficient;
}

} // namespace
} // namespace designer
