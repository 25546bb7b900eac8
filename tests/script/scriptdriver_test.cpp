// The scripted driver: its commands, its JSON dump and its refusal of lines it can't
// understand.
#include "script/escape.h"
#include "script/scriptdriver.h"
#include "support/designer.h"
#include "support/printing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace designer {
namespace {

struct Outcome {
    int code;
    std::vector<QJsonObject> dumps;
    std::string err;
};

class Script : public ::testing::Test {
protected:
    Outcome run(const std::string& script, QChar separator = u',') {
        ScriptDriver::Options options;
        options.settingsPath = dir.path() + QStringLiteral("/world.ini");
        options.separator = separator;
        ScriptDriver driver(options);
        std::istringstream in(script);
        std::ostringstream out, err;
        Outcome result{driver.run(in, out, err), {}, err.str()};
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            QJsonParseError parseError;
            const QJsonDocument doc =
                QJsonDocument::fromJson(QByteArray::fromStdString(line), &parseError);
            EXPECT_EQ(parseError.error, QJsonParseError::NoError) << line;
            result.dumps.push_back(doc.object());
        }
        return result;
    }
    static QString field(const QJsonObject& dump, const char* name) {
        return dump[QStringLiteral("fields")].toObject()[QLatin1StringView(name)].toString();
    }
    static QStringList errors(const QJsonObject& dump) {
        QStringList list;
        for (const QJsonValue& v : dump[QStringLiteral("errors")].toArray())
            list << v.toString();
        return list;
    }
    QTemporaryDir dir;
};

TEST_F(Script, DumpShowsTheWholeWindowAfterStartUp) {
    const Outcome r = run("# a comment\n\ndump\n");
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.dumps.size(), 1u);
    const QJsonObject& d = r.dumps[0];
    EXPECT_EQ(d[QStringLiteral("fields")].toObject().size(), 68);
    EXPECT_EQ(d[QStringLiteral("sliders")].toObject().size(), 14);
    EXPECT_EQ(field(d, "koeffKuzovEnergy"), QStringLiteral("-0,1"));
    EXPECT_EQ(field(d, "maxSpeed"), QStringLiteral("5"));
    EXPECT_EQ(field(d, "akkLiveTime"), QStringLiteral("0"));
    const QJsonObject hull =
        d[QStringLiteral("sliders")].toObject()[QStringLiteral("tbBodyMass")].toObject();
    EXPECT_EQ(hull[QStringLiteral("min")].toInt(), 100);
    EXPECT_EQ(hull[QStringLiteral("max")].toInt(), 180);
    EXPECT_EQ(hull[QStringLiteral("position")].toInt(), 180);
    EXPECT_EQ(d[QStringLiteral("body")].toInt(), 0);
    EXPECT_EQ(d[QStringLiteral("labels")].toObject()[QStringLiteral("LabelMaxSpeepKM")].toString(),
              QStringLiteral("( 18 км / ч )"));
    EXPECT_EQ(d[QStringLiteral("colors")].toObject()[QStringLiteral("enerTotal")].toString(),
              QStringLiteral("clRed"));
    EXPECT_FALSE(d[QStringLiteral("modified")].toBool());
    EXPECT_FALSE(d[QStringLiteral("asked")].toBool());
    EXPECT_FALSE(d[QStringLiteral("closed")].toBool());
    EXPECT_TRUE(errors(d).isEmpty());
}

TEST_F(Script, TypingAMinusFirstShowsTheErrorThenTheDigitsMakeItValid) {
    const Outcome r = run("slide tbRadar 3\n"
                          "edit koeffRadarEnergy -\n"
                          "type koeffRadarEnergy 4\n"
                          "dump\n"
                          "erase koeffRadarEnergy 5\n"
                          "dump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(errors(r.dumps[0]),
              QStringList{QStringLiteral("'-' is not a valid floating point value.")});
    EXPECT_EQ(field(r.dumps[0], "enerRadar"), QStringLiteral("-12"));
    // Erasing past the start stops at the empty text, which the handler turns into "0".
    EXPECT_EQ(field(r.dumps[1], "koeffRadarEnergy"), QStringLiteral("0"));
    EXPECT_EQ(field(r.dumps[1], "enerRadar"), QStringLiteral("0"));
    EXPECT_TRUE(r.dumps[1][QStringLiteral("modified")].toBool());
}

// "erase NAME N" is N presses of Backspace, each on whatever the field holds after the
// press before, even when the handler wrote a text back, and each with its error boxes.
TEST_F(Script, EraseNIsNPressesOfBackspace) {
    struct Case {
        const char* before;
        const char* field;
        int presses;
    };
    const Case cases[] = {
        // The hull's handlers read the bad coefficient and show an error at each press;
        // the emptied mass and speed become "0" again and the next press erases the "0".
        {"edit koeffBodyEnergy abc\nedit massBody 74\n", "massBody", 4},
        {"edit koeffBodySpeed abc\nedit maxSpeed 7\n", "maxSpeed", 3},
        // An emptied coefficient becomes "0" again, without errors.
        {"slide tbRadar 3\nedit koeffRadarEnergy 12\n", "koeffRadarEnergy", 5},
        // A field holding an error, erased to empty and pressed on.
        {"edit koeffGunPower abc\n", "koeffGunPower", 5},
        // An empty field: the presses change nothing and show nothing.
        {"edit barrelGunCount\n", "barrelGunCount", 3},
        {"edit barrelGunCount 12\n", "barrelGunCount", 0},
    };
    for (const Case& c : cases) {
        const std::string erase = std::string("erase ") + c.field;
        const std::string line = erase + ' ' + std::to_string(c.presses);
        std::string presses;
        for (int i = 0; i < c.presses; ++i)
            presses += erase + '\n';
        const Outcome once = run(c.before + ("dump\n" + line) + "\ndump\n");
        const Outcome oneByOne = run(c.before + ("dump\n" + presses) + "dump\n");
        ASSERT_EQ(once.code, 0) << line << once.err;
        ASSERT_EQ(oneByOne.code, 0) << line << oneByOne.err;
        ASSERT_EQ(once.dumps.size(), 2u) << line;
        for (std::size_t i = 0; i < once.dumps.size() && i < oneByOne.dumps.size(); ++i)
            EXPECT_EQ(QJsonDocument(once.dumps[i]).toJson(QJsonDocument::Compact),
                      QJsonDocument(oneByOne.dumps[i]).toJson(QJsonDocument::Compact))
                << c.before << line;
        EXPECT_EQ(once.dumps.size(), oneByOne.dumps.size()) << line;
    }
    // A field that stays empty: its presses run no handler.
    const Outcome empty = run("edit barrelGunCount\ndump\nerase barrelGunCount 3\ndump\n");
    ASSERT_EQ(empty.dumps.size(), 2u);
    EXPECT_EQ(errors(empty.dumps[1]), QStringList());
}

// A count above 100000 is refused before the first press.
TEST_F(Script, EraseRefusesMoreThan100000PressesBeforeAnyPress) {
    const Outcome r = run("edit koeffGunPower 12\ndump\nerase koeffGunPower 100001\ndump\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "line 3: more than 100000 presses\n");

    ScriptDriver::Options options;
    options.settingsPath = dir.path() + QStringLiteral("/world.ini");
    options.separator = u',';
    ScriptDriver driver(options);
    std::ostringstream out;
    ASSERT_EQ(driver.runLine(QStringLiteral("edit koeffGunPower 12"), out).english(), QString());
    driver.dump();
    EXPECT_EQ(driver.runLine(QStringLiteral("erase koeffGunPower 100001"), out).english(),
              QStringLiteral("more than 100000 presses"));
    EXPECT_EQ(driver.form().koeffGunPower.text(), QStringLiteral("12"));
    EXPECT_EQ(QJsonDocument::fromJson(driver.dump().toUtf8())[QStringLiteral("errors")].toArray(),
              QJsonArray());
}

TEST_F(Script, CloseYesSavesAndOnlyDumpMayFollow) {
    const Outcome r = run("edit koeffGunPower 3\nclose yes\ndump\nslide tbGun 1\ndump\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "line 4: the window has closed\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_TRUE(r.dumps[0][QStringLiteral("asked")].toBool());
    EXPECT_TRUE(r.dumps[0][QStringLiteral("closed")].toBool());
    QFile file(dir.path() + QStringLiteral("/world.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("koeffGunPower=3\n"));
}

TEST_F(Script, RefusesLinesItCannotUnderstandWithoutRunningThem) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"jump tbGun 3", "unknown command 'jump'"},
        {"edit nothing 3", "unknown field 'nothing'"},
        {"edit enerTotal 3", "'enerTotal' is an output field"},
        {"type buildTime 3", "'buildTime' is an output field"},
        {"slide tbGun x", "bad position 'x'"},
        {"slide massBody 3", "unknown slider 'massBody'"},
        {"select 7", "bad body type '7'"},
        {"erase koeffGunPower -1", "bad count '-1'"},
        {"close maybe", "close takes yes or no"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(std::string("dump\n") + c.line + "\ndump\n");
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_EQ(r.err, std::string("line 2: ") + c.reason + "\n") << c.line;
        EXPECT_EQ(r.dumps.size(), 1u) << c.line;
    }
}

// The user's words in a reason never reach the terminal raw: control characters and the
// bytes that are not UTF-8 are escaped, readable text (Cyrillic too) stays as it is.
TEST_F(Script, ReasonsEscapeTheWordsTheyQuote) {
    struct Case {
        std::string line;
        const char* reason;
    };
    const Case cases[] = {
        {"jump\x1b[31mred", R"(unknown command 'jump\x1b[31mred')"},
        {"edit koeffGunPower\x1b]0;title\x07 3",
         R"(unknown field 'koeffGunPower\x1b]0;title\x07')"},
        {std::string("slide tbGun 1\0", 14), R"(bad position '1\x00')"},
        {"erase koeffGunPower 1\rx\ty", R"(bad count '1\rx\ty')"},
        {"select \xff", R"(bad body type '\xff')"},
        {"edit поле 3", "unknown field 'поле'"},
        {"edit по\xffле 3", R"(unknown field 'по\xffле')"},
        {"jump\\n", R"(unknown command 'jump\\n')"},
        // DEL, and a C1 control as its two bytes.
        {"jump\x7f\xc2\x9b", R"(unknown command 'jump\x7f\xc2\x9b')"},
        // An overlong form, an encoded surrogate and a cut sequence: each byte on its own.
        {"jump\xc0\xaf\xed\xa0\x80\xe2\x82",
         R"(unknown command 'jump\xc0\xaf\xed\xa0\x80\xe2\x82')"},
        {"jump😀", "unknown command 'jump😀'"},
        // Non-characters, which no text holds and XML can't always, by their bytes.
        {"jump\xef\xbf\xbe\xef\xbf\xbf\xef\xb7\x90\xf0\x9f\xbf\xbf",
         R"(unknown command 'jump\xef\xbf\xbe\xef\xbf\xbf\xef\xb7\x90\xf0\x9f\xbf\xbf')"},
        {"jump\xef\xb7\xaf\xef\xb7\xb0", R"(unknown command 'jump\xef\xb7\xaf)"
                                         "\xef\xb7\xb0'"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.line + "\n");
        EXPECT_EQ(r.code, 2) << c.reason;
        EXPECT_EQ(r.err, std::string("line 1: ") + c.reason + "\n");
    }
}

// A word too long for a line is quoted by its beginning and told by its length, in the
// driver's English and the window's language; a word of 60 characters is quoted whole.
TEST_F(Script, AHugeWordIsQuotedByItsBeginningAndItsLength) {
    const Outcome huge = run("jump" + std::string(100000, 'x') + "\n");
    EXPECT_EQ(huge.code, 2);
    EXPECT_EQ(huge.err, "line 1: unknown command 'jump" + std::string(36, 'x') +
                            "'... (100004 characters)\n");
    const Outcome bound = run("slide tbGun " + std::string(60, '7') + "\n");
    EXPECT_EQ(bound.err, "line 1: bad position '" + std::string(60, '7') + "'\n");

    // Characters, not UTF-16 units, and a pair is never cut.
    const QString smiles = QString(30, u'a') + QStringLiteral("😀").repeated(31);
    EXPECT_EQ(quotedWord(smiles).english(), QStringLiteral("'") + QString(30, u'a') +
                                                QStringLiteral("😀").repeated(10) +
                                                QStringLiteral("'... (61 characters)"));
    EXPECT_EQ(quotedWord(QString(61, u'ж')).text(),
              QStringLiteral("'") + QString(40, u'ж') + QStringLiteral("'… (длина 61)"));
}

// Each of the 33 control characters, C0 and DEL, as a quoted word and as the script's name
// show it: tab, line feed and carriage return by their letters, every other one as \xHH.
TEST_F(Script, EveryControlCharacterIsEscapedInErrorLines) {
    ScriptDriver::Options options;
    options.settingsPath = dir.path() + QStringLiteral("/world.ini");
    std::vector<char16_t> controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls.push_back(c);
    controls.push_back(0x7F);
    ASSERT_EQ(controls.size(), 33u);
    for (const char16_t c : controls) {
        const QString expected = c == u'\t'   ? QStringLiteral("\\t")
                                 : c == u'\n' ? QStringLiteral("\\n")
                                 : c == u'\r'
                                     ? QStringLiteral("\\r")
                                     : QStringLiteral("\\x%1").arg(unsigned(c), 2, 16, QChar(u'0'));
        SCOPED_TRACE(expected.toStdString());
        const QString text = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        EXPECT_EQ(quoted(text), QStringLiteral("'a") + expected + QStringLiteral("b'"));

        ScriptDriver driver(options);
        std::istringstream script("jump\n");
        std::ostringstream out, err;
        EXPECT_EQ(driver.run(script, out, err, text + QStringLiteral(".ud")), 2);
        EXPECT_EQ(QString::fromStdString(err.str()),
                  QStringLiteral("a") + expected +
                      QStringLiteral("b.ud: line 1: unknown command 'jump'\n"));
    }
}

// The error box's messages and the script's name are escaped on the error stream too; a
// byte that is not UTF-8 reaches the field as U+FFFD, as the window shows it.
TEST_F(Script, ErrorLinesAndTheScriptNameAreEscaped) {
    ScriptDriver::Options options;
    options.settingsPath = dir.path() + QStringLiteral("/world.ini");
    options.format = ScriptDriver::Options::Format::Csv;
    ScriptDriver driver(options);
    std::istringstream script("edit koeffGunPower \x1b[2J\xff\\\njump\n");
    std::ostringstream out, err;
    EXPECT_EQ(driver.run(script, out, err, QStringLiteral("a\x1b[2J.ud")), 2);
    EXPECT_EQ(err.str(), "error: '\\x1b[2J\xef\xbf\xbd\\\\' is not a valid floating point value.\n"
                         "a\\x1b[2J.ud: line 2: unknown command 'jump'\n");
    EXPECT_EQ(driver.form().koeffGunPower.text(), QStringLiteral("\x1b[2J\uFFFD\\"));
}

TEST_F(Script, EditsOfTheTotalMassAreAcceptedAndReplacedByTheNextCheck) {
    const Outcome r = run("edit massTotal 999\ndump\nslide tbReactor 1\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(field(r.dumps[0], "massTotal"), QStringLiteral("999"));
    EXPECT_EQ(field(r.dumps[1], "massTotal"), QStringLiteral("181"));
}

TEST_F(Script, SlidePositionsAreClampedAndSelectRunsOnlyOnAChange) {
    const Outcome r = run("slide tbBodyMass -50\nselect 0\ndump\nselect 6\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto position = [](const QJsonObject& d, const char* name) {
        return d[QStringLiteral("sliders")]
            .toObject()[QLatin1StringView(name)]
            .toObject()[QStringLiteral("position")]
            .toInt();
    };
    EXPECT_EQ(position(r.dumps[0], "tbBodyMass"), 100);
    EXPECT_EQ(r.dumps[1][QStringLiteral("body")].toInt(), 6);
    EXPECT_EQ(field(r.dumps[1], "koeffBodyEnergy"), QStringLiteral("-0,4"));
}

// Several scripts through one driver: each from its own start-up, one CSV header.
TEST_F(Script, EachScriptRunsFromItsOwnStartUpAndTheOutputGoesOn) {
    ScriptDriver::Options options;
    options.settingsPath = dir.path() + QStringLiteral("/world.ini");
    options.separator = u',';
    options.format = ScriptDriver::Options::Format::Csv;
    ScriptDriver driver(options);
    std::istringstream scout("slide tbRadar 5\ndump\n"), assault("select 4\ndump\n");
    std::ostringstream out, err;
    ASSERT_EQ(driver.run(scout, out, err, QStringLiteral("scout.ud")), 0);
    driver.restart();
    ASSERT_EQ(driver.run(assault, out, err, QStringLiteral("assault.ud")), 0);
    const QStringList rows = QString::fromStdString(out.str()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 4); // header, two rows, the empty text after the last line end
    const QStringList header = rows[0].split(u';');
    const qsizetype radar = header.indexOf(QStringLiteral("tbRadar"));
    EXPECT_EQ(rows[1].split(u';').value(radar), QStringLiteral("5"));
    EXPECT_EQ(rows[2].split(u';').value(radar), QStringLiteral("0"));
    EXPECT_EQ(err.str(), "");
}

TEST_F(Script, AnErrorNamesTheScriptAndItsLine) {
    ScriptDriver::Options options;
    options.settingsPath = dir.path() + QStringLiteral("/world.ini");
    ScriptDriver driver(options);
    std::istringstream script("dump\njump\n");
    std::ostringstream out, err;
    EXPECT_EQ(driver.run(script, out, err, QStringLiteral("tank.ud")), 2);
    EXPECT_EQ(err.str(), "tank.ud: line 2: unknown command 'jump'\n");
}

// The design format: one design at each dump, a blank line between them; a design that
// opens as another state is told on the error stream and makes the exit code 1.
TEST_F(Script, DesignFormatPrintsEachDumpAsADesign) {
    ScriptDriver::Options options;
    options.settingsPath = dir.path() + QStringLiteral("/world.ini");
    options.separator = u',';
    options.format = ScriptDriver::Options::Format::Design;
    ScriptDriver driver(options);
    std::istringstream script("slide tbRadar 5\ndump\nslide tbGun 10\nslide tbGun 0\ndump\n");
    std::ostringstream out, err;
    EXPECT_EQ(driver.run(script, out, err), 1);
    const QStringList designs = QString::fromStdString(out.str()).split(QStringLiteral("\n\n"));
    ASSERT_EQ(designs.size(), 2);
    EXPECT_TRUE(designs[0].endsWith(QStringLiteral("\nslide tbRadar 5\ndump")));
    EXPECT_TRUE(designs[1].endsWith(QStringLiteral("\nslide tbRadar 5\ndump\n")));
    EXPECT_EQ(QString::fromStdString(err.str()),
              QStringLiteral("line 5: the design opens otherwise: gunReloadTime: "
                             "13,3333333333333 s in the window, 0 s when opened\n"));
}

// The window runs designs on its own designer through the same driver.
TEST(ScriptOnADesigner, LinesRunAsTheUsersActionsAndErrorsGoToItsErrorBox) {
    testing::Designer designer;
    TFormDesigner& form = designer.start();
    ScriptDriver driver(form);
    std::ostringstream out;
    EXPECT_EQ(driver.runLine(QStringLiteral("slide tbRadar 5"), out).english(), QString());
    EXPECT_EQ(driver.runLine(QStringLiteral("edit koeffRadarEnergy -"), out).english(), QString());
    EXPECT_EQ(driver.runLine(QStringLiteral("slide nothing 5"), out).english(),
              QStringLiteral("unknown slider 'nothing'"));
    EXPECT_EQ(&driver.form(), &form);
    EXPECT_EQ(form.radarRange.text(), QStringLiteral("250"));
    EXPECT_EQ(designer.errors(),
              QStringList{QStringLiteral("'-' is not a valid floating point value.")});
}

// A CSV cell that begins like a formula is written as text, with the apostrophe that
// spreadsheets read as the mark of one; numbers, signed ones too, and the tables' "-" of no
// value stay as they are. Every CSV of the program goes through csvLine.
TEST(CsvCells, ATextThatBeginsLikeAFormulaIsMarkedAsText) {
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"=HYPERLINK(x).ud", "'=HYPERLINK(x).ud"},
        {"+7 495", "'+7 495"},
        {"-abc", "'-abc"},
        {"-INF", "'-INF"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"\rcmd", "\"'\rcmd\""},
        {"-22,4", "\"-22,4\""}, // quoted for the column separator ",", not marked
        {"-22.4", "-22.4"},
        {"+5", "+5"},
        {"-.5e-3", "-.5e-3"},
        {"-1e", "'-1e"},
        {"-", "-"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(csvLine({QString::fromUtf8(c.cell), QStringLiteral("x")}, u','),
                  QString::fromUtf8(c.written) + QStringLiteral(",x"));
    }
}

// The design's CSV holds the fields' texts as typed: a text typed into a coefficient's
// field that begins with "=" is marked, the negative values beside it are not.
TEST_F(Script, TheDesignsCsvMarksATypedFormulaAsText) {
    ScriptDriver::Options options;
    options.settingsPath = dir.path() + QStringLiteral("/world.ini");
    options.format = ScriptDriver::Options::Format::Csv;
    options.separator = u',';
    ScriptDriver driver(options);
    std::istringstream script("slide tbRadar 3\nedit koeffGunPower =1+1\ndump\n");
    std::ostringstream out, err;
    driver.run(script, out, err);
    const QStringList lines = QString::fromStdString(out.str()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    const QStringList header = lines[0].split(u';');
    const QStringList row = lines[1].split(u';');
    EXPECT_EQ(row.value(header.indexOf(QStringLiteral("koeffGunPower"))), QStringLiteral("'=1+1"));
    EXPECT_EQ(row.value(header.indexOf(QStringLiteral("enerRadar"))), QStringLiteral("-9"));
}

} // namespace
} // namespace designer
