// Runs each design script of this folder through unit-designer-script and compares every
// "dump" line with the matching entry of the script's .expected.json: each entry lists
// only the values that the case is about, in the shape of the dump.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <locale.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// UD_E2E_DIR and UD_SCRIPT_PROGRAM have to reach the compiler as string literals, because
// QStringLiteral takes nothing else. The program runs as a child process, so these tests see its
// output and exit code and none of its internal state.
const QString scriptDir = QStringLiteral(UD_E2E_DIR);
const QString program = QStringLiteral(UD_SCRIPT_PROGRAM);

// The base names serve both as test parameters and as test names. GoogleTest accepts only letters,
// digits and underscores in a name, so a script called "a-b.ud" would be rejected at registration.
std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    const QStringList files =
        QDir(scriptDir).entryList({QStringLiteral("*.ud")}, QDir::Files, QDir::Name);
    // The filter guarantees a three-character ending, so "tank.ud" becomes "tank"; the test adds
    // ".ud" or ".expected.json" back.
    for (const QString& file : files)
        names.push_back(file.chopped(3).toStdString());
    return names;
}

// A value as compact JSON text.
std::string jsonText(const QJsonValue& value) {
    // A QJsonDocument holds an array or object at its top level, so a bare value is wrapped first
    // and the brackets are cut off again: 5 becomes "[5]" and then "5". Strings keep their quotes,
    // so "5" and 5 stay different.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

// Every value of expected is found at the same place in actual; objects may hold more.
void expectSubset(const QJsonValue& expected, const QJsonValue& actual, const std::string& path) {
    // Only a pair of objects is compared loosely. Anything else goes to the text comparison below,
    // so an array must match in full, with its length, its order and every key of the objects
    // inside it.
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string where = path + "." + it.key().toStdString();
            // A missing key gets its own message, with a path such as "dump 2.fields.massTotal",
            // and the loop goes on so that one run reports all differences.
            if (!a.contains(it.key())) {
                ADD_FAILURE() << where << " is missing";
                continue;
            }
            expectSubset(it.value(), a.value(it.key()), where);
        }
        return;
    }
    EXPECT_EQ(jsonText(expected), jsonText(actual)) << path;
}

class DesignScript : public ::testing::TestWithParam<std::string> {};

TEST_P(DesignScript, DumpsShowTheExpectedValues) {
    const QString name = QString::fromStdString(GetParam());
    QFile expectedFile(scriptDir + u'/' + name + QStringLiteral(".expected.json"));
    // A script without its expected file fails here instead of passing unchecked.
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "no expected values for " << GetParam();
    QJsonParseError parseError;
    const QJsonDocument expected = QJsonDocument::fromJson(expectedFile.readAll(), &parseError);
    ASSERT_TRUE(expected.isArray()) << parseError.errorString().toStdString();

    // The test puts no world.ini in this new folder, so settings left on the machine can't change
    // the results.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess run;
    // The separator is fixed to a comma to keep the dumps independent of the machine's locale.
    run.start(program, {QStringLiteral("--settings"), dir.path() + QStringLiteral("/world.ini"),
                        QStringLiteral("--separator"), QStringLiteral(","),
                        scriptDir + u'/' + name + QStringLiteral(".ud")});
    ASSERT_TRUE(run.waitForFinished(60000));
    // The exit code means something only after a normal exit, so the exit status is checked first.
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    // Without trimmed() the last newline would yield an extra empty line. Empty output still
    // splits into one empty element, which then fails to parse as an object.
    const QList<QByteArray> lines = run.readAllStandardOutput().trimmed().split('\n');
    const QJsonArray entries = expected.array();
    // Dumps and entries are paired by position, so a differing count stops the test before any
    // pair is compared.
    ASSERT_EQ(lines.size(), entries.size()) << "dumps against expected entries";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonDocument dump = QJsonDocument::fromJson(lines[i], &parseError);
        ASSERT_TRUE(dump.isObject())
            << "dump " << i + 1 << ": " << parseError.errorString().toStdString();
        expectSubset(entries[i], dump.object(), "dump " + std::to_string(i + 1));
    }
}

// Naming each test after its script lets a single design be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Designs, DesignScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& row) { return row.param; });

// The program under a real locale, without --separator: it reads and shows numbers with
// the locale's decimal separator, and the built-in defaults follow it.
struct LocaleCase {
    // Also the test's name, so it is limited to letters, digits and underscores.
    const char* name;
    std::vector<std::pair<QString, QString>> environment; // on top of no locale at all
    QChar separator;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

class UnderLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(UnderLocale, NumbersUseTheLocalesSeparator) {
    const LocaleCase& c = GetParam();
    // Each locale is only probed: the handle is freed at once, and a locale that can't be created
    // skips the case instead of failing it.
    for (const auto& [variable, locale] : c.environment) {
        const locale_t installed =
            newlocale(LC_ALL_MASK, locale.toUtf8().constData(), locale_t(nullptr));
        if (installed == locale_t(nullptr))
            GTEST_SKIP() << locale.toStdString()
                         << " is not installed (bash scripts/test generates it)";
        freelocale(installed);
    }
    // The rest of the environment is kept for the child process, but every inherited locale
    // variable goes. An LC_ALL from the machine would otherwise override the LANG that the case
    // sets.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // keys() returns a separate list, so removing variables inside the loop doesn't disturb the
    // iteration.
    for (const QString& variable : environment.keys())
        if (variable == u"LANG" || variable == u"LANGUAGE" || variable.startsWith(u"LC_"))
            environment.remove(variable);
    for (const auto& [variable, locale] : c.environment)
        environment.insert(variable, locale);

    // Texts are written with a comma here; "wrong" stands for the other separator.
    const QChar sep = c.separator;
    // With a comma as separator, badText is "1.5" and text("-0,35") stays as it is; with a point,
    // they are "1,5" and "-0.35".
    const QChar wrong = sep == u',' ? u'.' : u',';
    const auto text = [sep](const char* s) { return QString::fromUtf8(s).replace(u',', sep); };
    const QString badText = QStringLiteral("1,5").replace(u',', wrong);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess run;
    // The environment must be set before start(), which hands it to the new process.
    run.setProcessEnvironment(environment);
    run.start(program, {QStringLiteral("--settings"), dir.path() + QStringLiteral("/world.ini")});
    ASSERT_TRUE(run.waitForStarted(60000));
    // Three dumps are requested: the untouched defaults, the state after a valid edit, and the
    // state after an edit with the wrong separator.
    run.write((QStringLiteral("dump\nedit koeffBodyEnergy ") + text("-0,35") +
               QStringLiteral("\ndump\nedit koeffBodyCargo ") + badText +
               QStringLiteral("\ndump\n"))
                  .toUtf8());
    // Closing the channel signals the end of input, so the program can finish.
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(60000));
    // A rejected number is expected in the dump's error list, not in the exit code, which stays 0.
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QList<QByteArray> lines = run.readAllStandardOutput().trimmed().split('\n');
    // The helpers below index dumps without a bounds check, so the count has to be right first.
    ASSERT_EQ(lines.size(), 3);
    std::vector<QJsonObject> dumps;
    for (const QByteArray& line : lines)
        dumps.push_back(QJsonDocument::fromJson(line).object());
    // A missing field gives an empty string, which fails the comparisons below.
    const auto field = [&dumps](std::size_t i, const char* name) {
        return dumps[i][QStringLiteral("fields")][QLatin1String(name)].toString();
    };
    const auto errors = [&dumps](std::size_t i) {
        return dumps[i][QStringLiteral("errors")].toArray();
    };

    // The built-in defaults: of section main and of the body-type table.
    EXPECT_EQ(field(0, "koeffBodyEnergy"), text("-0,1"));
    EXPECT_EQ(field(0, "koeffKuzovEnergy"), text("-0,1"));
    EXPECT_EQ(field(0, "koeffMaxSpeedRegress"), text("0,05"));
    EXPECT_EQ(field(0, "koeffBodySpeed"), text("0,5"));
    EXPECT_TRUE(errors(0).isEmpty()) << jsonText(errors(0));
    // A typed number is read, and a result shown, with the separator.
    EXPECT_EQ(field(1, "enerBody"), text("-38,15"));
    EXPECT_EQ(field(1, "bodyMaxVelocity"), text("0,99"));
    EXPECT_TRUE(errors(1).isEmpty()) << jsonText(errors(1));
    // The other separator is not a number.
    EXPECT_EQ(jsonText(errors(2)),
              jsonText(QJsonArray{
                  QStringLiteral("'%1' is not a valid floating point value.").arg(badText)}));
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale,
                         ::testing::Values(LocaleCase{"ru_RU", {{"LANG", "ru_RU.UTF-8"}}, u','},
                                           LocaleCase{"de_DE", {{"LANG", "de_DE.UTF-8"}}, u','},
                                           LocaleCase{"en_US", {{"LANG", "en_US.UTF-8"}}, u'.'},
                                           LocaleCase{"C_UTF8", {{"LANG", "C.UTF-8"}}, u'.'},
                                           // Numbers in German on an English desktop.
                                           LocaleCase{"en_US_numbers_de_DE",
                                                      {{"LANG", "en_US.UTF-8"},
                                                       {"LC_NUMERIC", "de_DE.UTF-8"}},
                                                      u','},
                                           // LC_ALL wins over both.
                                           LocaleCase{"LC_ALL_ru_RU",
                                                      {{"LANG", "en_US.UTF-8"},
                                                       {"LC_NUMERIC", "en_US.UTF-8"},
                                                       {"LC_ALL", "ru_RU.UTF-8"}},
                                                      u','}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
