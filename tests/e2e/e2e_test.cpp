// Runs each design script of this folder through unit-designer-script and compares every
// "dump" line with the matching entry of the script's .expected.json: each entry lists
// only the values that the case is about, in the shape of the dump.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

const QString scriptDir = QStringLiteral(UD_E2E_DIR);
const QString program = QStringLiteral(UD_SCRIPT_PROGRAM);

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    const QStringList files =
        QDir(scriptDir).entryList({QStringLiteral("*.ud")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        names.push_back(file.chopped(3).toStdString());
    return names;
}

// A value as compact JSON text.
std::string jsonText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

// Every value of expected is found at the same place in actual; objects may hold more.
void expectSubset(const QJsonValue& expected, const QJsonValue& actual, const std::string& path) {
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string where = path + "." + it.key().toStdString();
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
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "no expected values for " << GetParam();
    QJsonParseError parseError;
    const QJsonDocument expected = QJsonDocument::fromJson(expectedFile.readAll(), &parseError);
    ASSERT_TRUE(expected.isArray()) << parseError.errorString().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess run;
    run.start(program, {QStringLiteral("--settings"), dir.path() + QStringLiteral("/world.ini"),
                        QStringLiteral("--separator"), QStringLiteral(","),
                        scriptDir + u'/' + name + QStringLiteral(".ud")});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    const QList<QByteArray> lines = run.readAllStandardOutput().trimmed().split('\n');
    const QJsonArray entries = expected.array();
    ASSERT_EQ(lines.size(), entries.size()) << "dumps against expected entries";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonDocument dump = QJsonDocument::fromJson(lines[i], &parseError);
        ASSERT_TRUE(dump.isObject())
            << "dump " << i + 1 << ": " << parseError.errorString().toStdString();
        expectSubset(entries[i], dump.object(), "dump " + std::to_string(i + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& row) { return row.param; });

} // namespace
