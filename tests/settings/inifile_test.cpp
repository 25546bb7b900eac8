/*
 * Checks that settings text can be read, edited and saved with the untouched bytes left alone,
 * first in memory with IniDocument and then on disk with IniFile. The document tests are tables:
 * each row gives the text, the lookup or writes, and the exact result. The accessor tests queue
 * changes with writeString, let updateFile bring them to disk and compare the raw bytes through
 * putFile and fileBytes. The failure cases first put a folder into a state that stops the save,
 * then expect an EIniFileException, whose text failure() returns, and an unchanged folder. Rights
 * taken away by a case must be given back before the disk is compared.
 */
#include "numbers/errors.h"
#include "settings/inifile.h"
#include "support/ordinaryuser.h"
#include "support/printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace designer {
namespace {

// The tables hold UTF-8 bytes, so a row can spell out a sequence such as \xEF\xBF\xBD, the
// replacement character; this turns them into the QString that the document's calls take and
// return.
QString str(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// ---- Reading ----------------------------------------------------------------------

struct ReadCase {
    const char* name;
    // A C string, so the text that reaches the document ends at the first NUL; a row can't hold a
    // NUL byte inside its content.
    const char* content;
    const char* section;
    const char* key;
    const char* expected; // nullptr: the key is missing
};

// A missing key and an empty value are different results: "[a]\nk=\n" gives an empty string for k,
// while asking the same kind of text for x gives no value at all. Expected values show the
// trimming too: "\tkey \t= \tv w \t" yields "v w", with the inner space kept.
TEST(IniDocumentRead, FindsValuesByTheFormatRules) {
    const ReadCase cases[] = {
        {"missing section", "[a]\nk=1\n", "b", "k", nullptr},
        {"missing key", "[a]\nk=1\n", "a", "x", nullptr},
        {"empty text", "", "a", "k", nullptr},
        {"empty value", "[a]\nk=\n", "a", "k", ""},
        {"value of spaces only", "[a]\nk=   \n", "a", "k", ""},
        {"names in other letter case", "[MAIN]\nKOEFFGUNPOWER=2\n", "main", "koeffGunPower", "2"},
        {"spaces and tabs around names and values", "  [ main ] \t\n \tkey \t= \tv w \t\n", "main",
         "key", "v w"},
        {"text after the closing bracket", "[a] ; note\nk=1\n", "a", "k", "1"},
        {"comment lines", "[a]\n;k=1\n  #k=2\nk=3\n", "a", "k", "3"},
        {"commented header opens no section", "[a]\n;[b]\nk=1\n", "a", "k", "1"},
        {"commented header is not found", "[a]\n;[b]\nk=1\n", "b", "k", nullptr},
        {"first of repeated keys", "[a]\nk=1\nK=2\n", "a", "k", "1"},
        {"first of repeated sections", "[a]\nk=1\n[b]\n[A]\nk=2\n", "a", "k", "1"},
        {"keys of a repeated section are ignored", "[a]\nk=1\n[A]\nx=2\n", "a", "x", nullptr},
        {"junk lines", "[a]\njunk\n[broken\n=orphan\n\n  \nk=v\n", "a", "k", "v"},
        {"key before the first section", "k=1\n[a]\n", "a", "k", nullptr},
        {"value keeps = ; # and quotes", "[a]\nk=\"x=y\" ;#z\n", "a", "k", "\"x=y\" ;#z"},
        {"byte-order mark before the first section", "\xEF\xBB\xBF[main]\nk=1\n", "main", "k", "1"},
        {"CRLF endings", "[a]\r\nk=1\r\n", "a", "k", "1"},
        {"mixed endings", "[a]\r\nk=1\n[b]\nk=2\r\n", "b", "k", "2"},
        {"last line without ending", "[a]\nk=last", "a", "k", "last"},
        {"UTF-8 value", "[a]\nk=Ховер\n", "a", "k", "Ховер"},
        {"invalid UTF-8 read leniently", "[a]\nk=x\xFFy\n", "a", "k", "x\xEF\xBF\xBDy"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const IniDocument document(QByteArray(c.content));
        const std::optional<QString> value = document.value(str(c.section), str(c.key));
        // The null pointer has to be sorted out before str() is used, because it stands for "no
        // value" and not for an empty text.
        if (c.expected)
            EXPECT_EQ(value, str(c.expected));
        else
            EXPECT_EQ(value, std::nullopt);
    }
}

TEST(IniDocumentRead, CutsValuesAt2047Characters) {
    // It takes two UTF-16 units in a QString and four bytes in UTF-8, so it shows both how the
    // limit counts and whether a cut can split a character.
    const QString smile = str("\xF0\x9F\x98\x80"); // one character, a surrogate pair
    struct Case {
        const char* name;
        QString value;
        QString expected;
    };
    // The limit counts QString units. With 2046 x's the smile takes units 2047 and 2048, so it
    // straddles the cut and is dropped whole, leaving 2046. With 2045 it ends exactly at 2047 and
    // stays, and only the y is lost.
    const Case cases[] = {
        {"exactly 2047", QString(2047, u'x'), QString(2047, u'x')},
        {"longer", QString(3000, u'x'), QString(2047, u'x')},
        // Counted in characters, not in the two bytes each takes in UTF-8.
        {"two-byte characters", QString(2100, u'ж'), QString(2047, u'ж')},
        {"pair across the cut", QString(2046, u'x') + smile + u'y', QString(2046, u'x')},
        {"pair before the cut", QString(2045, u'x') + smile + u'y', QString(2045, u'x') + smile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is encoded before it is parsed: the 2100 two-byte letters become 4200 bytes
        // here, yet 2047 letters are expected back, so a limit applied to the bytes would fail.
        const IniDocument document("[a]\nk=" + c.value.toUtf8() + "\n");
        EXPECT_EQ(document.value(u"a", u"k"), c.expected);
    }
}

// ---- Writing ----------------------------------------------------------------------

struct Write {
    const char* section;
    const char* key;
    const char* value;
};

struct WriteCase {
    const char* name;
    const char* before;
    // Applied in order to one document, so a later write sees what an earlier one added. In "add
    // section at the end" the write to b creates the section and the write to B then lands in it.
    std::vector<Write> writes;
    // The whole text byte for byte, line endings included, not just the changed line.
    const char* after;
};

// A replaced line keeps its own ending and its own spelling of the name but loses its spaces:
// "\tKoeffGunPower = 1\r\n" becomes "KoeffGunPower=2\r\n" even though the first line ends in LF.
// An added line takes the ending of the first line instead: in "[a]\r\nx=1\n" the new y=2 gets
// CRLF although the line above it has LF.
TEST(IniDocumentWrite, ChangesOnlyTheLinesItMust) {
    const WriteCase cases[] = {
        {"replace keeps every other byte",
         "; note\r\n[a]\nx = 1 \n\n[b]\t\n  K=old\n  junk\n#end",
         {{"b", "k", "new"}},
         "; note\r\n[a]\nx = 1 \n\n[b]\t\n"
         "K=new\n  junk\n#end"},
        {"replace keeps the name's spelling",
         "[Main]\n\tKoeffGunPower = 1\r\n",
         {{"main", "koeffgunpower", "2"}},
         "[Main]\nKoeffGunPower=2\r\n"},
        {"same value keeps the line", "[a]\n k = 1 ;x\n", {{"a", "k", "1 ;x"}}, "[a]\n k = 1 ;x\n"},
        {"replace to the empty value", "[a]\nk=1\n", {{"a", "k", ""}}, "[a]\nk=\n"},
        {"add key after the section's last non-blank line",
         "[a]\nx=1\n; c\n\n \n[b]\ny=2\n",
         {{"a", "z", "3"}},
         "[a]\nx=1\n; c\nz=3\n\n \n[b]\ny=2\n"},
        {"add key to a section with only its header",
         "[a]\n\n[b]\n",
         {{"a", "k", "v"}},
         "[a]\nk=v\n\n[b]\n"},
        {"add key to the first of repeated sections",
         "[a]\nx=1\n[A]\ny=2\n",
         {{"a", "y", "9"}},
         "[a]\nx=1\ny=9\n[A]\ny=2\n"},
        {"a key before the first section is not the section's",
         "k=1\n[a]\n",
         {{"a", "k", "2"}},
         "k=1\n[a]\nk=2\n"},
        {"add section at the end",
         "[a]\nx=1\n\n",
         {{"b", "y", "2"}, {"B", "z", "3"}},
         "[a]\nx=1\n\n[b]\ny=2\nz=3\n"},
        {"empty text",
         "",
         {{"main", "k", "v"}, {"wheel", "maxSpeed", "5"}},
         "[main]\nk=v\n[wheel]\nmaxSpeed=5\n"},
        {"CRLF text gets CRLF lines",
         "[a]\r\nx=1\n",
         {{"a", "y", "2"}, {"b", "z", "3"}},
         "[a]\r\nx=1\ny=2\r\n[b]\r\nz=3\r\n"},
        {"LF text with CRLF lines further on gets LF lines",
         "[a]\nx=1\r\n",
         {{"a", "y", "2"}},
         "[a]\nx=1\r\ny=2\n"},
        {"add key after a last line without ending",
         "[a]\r\nx=1",
         {{"a", "y", "2"}},
         "[a]\r\nx=1\r\ny=2\r\n"},
        {"add section after a last line without ending",
         "[a]\nx=1",
         {{"b", "y", "2"}},
         "[a]\nx=1\n[b]\ny=2\n"},
        {"replace in a last line without ending", "[a]\nx=1", {{"a", "x", "2"}}, "[a]\nx=2"},
        {"byte-order mark is kept and the first section found",
         "\xEF\xBB\xBF[main]\r\nk=1\r\n",
         {{"main", "k", "2"}, {"main", "n", "3"}},
         "\xEF\xBB\xBF[main]\r\nk=2\r\nn=3\r\n"},
        {"invalid UTF-8 lines are kept",
         "[a]\nj=\xFF\xFE\n\xC3\n",
         {{"a", "k", "Ховер"}},
         "[a]\nj=\xFF\xFE\n\xC3\nk=Ховер\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument document{QByteArray(c.before)};
        for (const Write& w : c.writes)
            document.setValue(str(w.section), str(w.key), str(w.value));
        // Compared before the read-back below, which checks every write against the final
        // document. A row that wrote one key twice with different values would therefore fail
        // there.
        EXPECT_EQ(document.content(), QByteArray(c.after));
        // What was written reads back.
        for (const Write& w : c.writes)
            EXPECT_EQ(document.value(str(w.section), str(w.key)), str(w.value)) << w.key;
    }
}

// ---- The accessor -----------------------------------------------------------------

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A marker instead of an empty array, so that a file that can't be opened is not mistaken for
    // an empty one and shows up by name in the failed comparison.
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Replaces the whole file. The assertions return from this helper only, so a failed write marks
// the test as failed but the calling test goes on.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The message of the EIniFileException that action raises.
QString failure(const std::function<void()>& action) {
    // Only EIniFileException is turned into text; an exception of another type passes through to
    // the caller.
    try {
        action();
    } catch (const EIniFileException& e) {
        return e.message();
    }
    // What a successful action gives, so a test can also compare against this text to state that
    // nothing was raised.
    return QStringLiteral("<no error>");
}

// Gives each test its own temporary folder, removed with the fixture, so no test sees another's
// world.ini.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name = QStringLiteral("world.ini")) const {
        return dir_.filePath(name);
    }

    QTemporaryDir dir_;
};

TEST_F(IniFileTest, ReadsDefaultsWithoutAFile) {
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"main", u"koeffGunPower", QStringLiteral("2")), QStringLiteral("2"));
    // QString compares a null and an empty string as equal, so this checks that the result is
    // empty, not which of the two it is.
    EXPECT_EQ(ini.readString(u"main", u"x", QString()), QString());
}

TEST_F(IniFileTest, ReadsTheFileOnceAndSeesItsOwnQueuedWrites) {
    putFile(path(), "[main]\nk=1\nn=2\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"main", u"k", QStringLiteral("d")), QStringLiteral("1"));
    // The new text no longer has n. The next read still gives 2 rather than the default d, which
    // shows that the accessor answers from the text it loaded at the first read.
    putFile(path(), "[main]\nk=changed\n");
    EXPECT_EQ(ini.readString(u"main", u"n", QStringLiteral("d")), QStringLiteral("2"));
    ini.writeString(u"main", u"k", QStringLiteral("3"));
    ini.writeString(u"other", u"k", QStringLiteral("4"));
    // The queued 3 wins over both the loaded 1 and the text now on disk. The next line finds the
    // queued key by names in another letter case, although no file ever held that section.
    EXPECT_EQ(ini.readString(u"main", u"k", QStringLiteral("d")), QStringLiteral("3"));
    EXPECT_EQ(ini.readString(u"OTHER", u"K", QStringLiteral("d")), QStringLiteral("4"));
}

TEST_F(IniFileTest, WritesReachTheDiskOnlyWithUpdateFile) {
    IniFile ini(path());
    ini.writeString(u"main", u"koeffReactorEnergy", QStringLiteral("20"));
    ini.writeString(u"main", u"koeffKuzovEnergy", QStringLiteral("-0,1"));
    ini.writeString(u"wheel", u"maxSpeed", QStringLiteral("5"));
    // The second write to a key replaces its value but not its place: 21 stands on the first line
    // below, ahead of koeffKuzovEnergy, and the key appears once.
    ini.writeString(u"main", u"koeffReactorEnergy", QStringLiteral("21"));
    EXPECT_FALSE(QFileInfo::exists(path()));
    ini.updateFile();
    EXPECT_EQ(fileBytes(path()),
              "[main]\nkoeffReactorEnergy=21\nkoeffKuzovEnergy=-0,1\n[wheel]\nmaxSpeed=5\n");
    // Written once: a second update has nothing queued and leaves the file alone.
    putFile(path(), "[main]\nkoeffReactorEnergy=by hand\n");
    ini.updateFile();
    EXPECT_EQ(fileBytes(path()), "[main]\nkoeffReactorEnergy=by hand\n");
}

TEST_F(IniFileTest, UpdateComposesFromTheFileAsItIsThen) {
    putFile(path(), "[main]\nk=1\n");
    IniFile ini(path());
    // This read makes the accessor load the old text, so the test would fail if updateFile built
    // its result from that copy: the comment, the CRLF endings and hand=yes would be lost.
    EXPECT_EQ(ini.readString(u"main", u"k", QString()), QStringLiteral("1"));
    // Someone edits the file while the accessor is alive; the edit survives.
    putFile(path(), "; by hand\r\n[main]\r\nk=1\r\nhand=yes\r\n");
    ini.writeString(u"main", u"k", QStringLiteral("2"));
    ini.updateFile();
    EXPECT_EQ(fileBytes(path()), "; by hand\r\n[main]\r\nk=2\r\nhand=yes\r\n");
}

TEST_F(IniFileTest, LoadAndSaveOfTheSameValuesKeepsTheFileByteForByte) {
    // The second text collects what a rewrite could easily disturb: a byte-order mark, mixed
    // endings, spaces around names, a repeated key, text after a header and a last line without an
    // ending.
    const QByteArray files[] = {
        // As the program writes it.
        "[main]\nkoeffReactorEnergy=20\nkoeffKuzovEnergy=-0,1\nkoeffGunPower=\n"
        "[wheel]\nkoeffBodyEnergy=-0,1\nmaxSpeed=5\n[walker2]\nmaxSpeed=5\n",
        // Edited by hand.
        "\xEF\xBB\xBF; world\r\n[MAIN]\r\n  KoeffReactorEnergy = 20 \r\nkoeffKuzovEnergy=-0,1\r\n"
        "koeffGunPower=\r\nkoeffGunPower=7\r\n\r\n[wheel] # type 0\r\nextra\r\n"
        "koeffBodyEnergy\t=\t-0,1\r\nmaxSpeed=5\r\n[walker2]\nmaxSpeed=5",
    };
    const struct {
        const char16_t* section;
        const char16_t* key;
    } keys[] = {{u"main", u"koeffReactorEnergy"}, {u"main", u"koeffKuzovEnergy"},
                {u"main", u"koeffGunPower"},      {u"wheel", u"koeffBodyEnergy"},
                {u"wheel", u"maxSpeed"},          {u"walker2", u"maxSpeed"}};
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.constData());
        putFile(path(), bytes);
        IniFile load(path());
        QStringList values;
        // Values are appended in the order of keys, so values[i] belongs to keys[i] when they are
        // written back below.
        for (const auto& k : keys)
            values << load.readString(k.section, k.key, QStringLiteral("default"));
        // The third value is empty in both files: an empty value does not fall back to the
        // default, and in the second file the first koeffGunPower counts, not the later 7.
        EXPECT_EQ(values, QStringList({"20", "-0,1", "", "-0,1", "5", "5"}));

        // A fresh accessor that has read nothing, so the comparison with the existing lines has to
        // happen during the update.
        IniFile save(path());
        for (qsizetype i = 0; i < values.size(); ++i)
            save.writeString(keys[i].section, keys[i].key, values[i]);
        save.updateFile();
        EXPECT_EQ(fileBytes(path()), bytes);
    }
}

TEST_F(IniFileTest, UpdateKeepsTheFilePermissions) {
    putFile(path(), "[a]\nk=1\n");
    // The group may read and others may not, so a replacement file created with the common modes
    // 0644 or 0600 would not match.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), permissions));
    IniFile ini(path());
    ini.writeString(u"a", u"k", QStringLiteral("2"));
    ini.updateFile();
    EXPECT_EQ(fileBytes(path()), "[a]\nk=2\n");
    // Only the owner, group and other bits: Qt adds those of the current user.
    EXPECT_EQ(QFileInfo(path()).permissions() & 0x7077, permissions);
}

TEST_F(IniFileTest, UpdateWithNothingQueuedLeavesTheDiskAlone) {
    // Neither a missing file nor a path that could not be written matters then.
    const QString paths[] = {path(), dir_.path(), path(QStringLiteral("missing/world.ini"))};
    for (const QString& p : paths) {
        SCOPED_TRACE(p.toStdString());
        IniFile ini(p);
        EXPECT_EQ(ini.readString(u"a", u"k", QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_NO_THROW(ini.updateFile());
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

// ---- Failures ---------------------------------------------------------------------

TEST_F(IniFileTest, LineBreakInAValueOrNameIsRefusedAtOnce) {
    const QByteArray before = "[a]\nk=1\n";
    putFile(path(), before);
    const QString message = QStringLiteral("Unable to write to ") + path();
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    // Breaks are tried in the value, the key and the section. Written as it stands, "\r\n[b]"
    // would end the line of k and open a new section b.
    const Case cases[] = {{u"a", u"k", u"x\ny"},
                          {u"a", u"k", u"x\r"},
                          {u"a", u"k", u"\r\n[b]"},
                          {u"a", u"k\n", u"1"},
                          {u"a\r\n", u"k", u"1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.section) + u'/' + QString::fromUtf16(c.key) + u'=' +
                      QString::fromUtf16(c.value))
                         .toStdString());
        IniFile ini(path());
        // A good write queued first, to show that the refusal after it does not discard the queue.
        ini.writeString(u"a", u"ok", QStringLiteral("1"));
        EXPECT_EQ(failure([&] { ini.writeString(c.section, c.key, QString::fromUtf16(c.value)); }),
                  message);
        EXPECT_EQ(fileBytes(path()), before);
        // The refused write is not queued; the earlier one still is.
        ini.updateFile();
        // k is still 1 and ok has been added, so just the refused write is absent.
        EXPECT_EQ(fileBytes(path()), "[a]\nk=1\nok=1\n");
        putFile(path(), before);
    }
}

// Each case prepares a folder and gives the path for the accessor; the file there, if
// any, holds beforeBytes.
const QByteArray beforeBytes = "; keep\r\n[a]\r\nk=1\r\n";

struct FailureCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits without
    // spaces.
    const char* name;
    bool permissionBits; // the case relies on permission bits, which don't stop the superuser
    bool hasFile;
    // Runs inside the check, not when the table is built, so the files are created and restricted
    // by the same user who then tries to save.
    QString (*prepare)(const QString& dir);
};

QString existingFile(const QString& dir, QFile::Permissions permissions) {
    const QString p = dir + QStringLiteral("/world.ini");
    // The file is written before its rights are set, since a read-only file could not be opened
    // for writing afterwards.
    putFile(p, beforeBytes);
    EXPECT_TRUE(QFile::setPermissions(p, permissions));
    return p;
}

const FailureCase failureCases[] = {
    {"PathIsAFolder", false, false,
     [](const QString& dir) {
         const QString p = dir + QStringLiteral("/world.ini");
         EXPECT_TRUE(QDir(dir).mkpath(p));
         return p;
     }},
    {"FolderIsMissing", false, false,
     [](const QString& dir) { return dir + QStringLiteral("/missing/world.ini"); }},
    {"FileIsReadOnly", true, true,
     [](const QString& dir) {
         return existingFile(dir, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
     }},
    {"FileIsUnreadable", true, true,
     [](const QString& dir) { return existingFile(dir, QFile::WriteOwner); }},
    // A writable file in a folder that is not writable is written in place (see below).
    {"FolderAndFileAreNotWritable", true, true,
     [](const QString& dir) {
         // The file has to come first: once the folder has lost its write permission, no file can
         // be created in it.
         const QString p = existingFile(dir, QFile::ReadOwner);
         EXPECT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
         return p;
     }},
    {"FolderIsNotWritableAndHasNoFile", true, false,
     [](const QString& dir) {
         EXPECT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
         return dir + QStringLiteral("/world.ini");
     }},
};

class UpdateFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A folder below the temporary one, so that a case can restrict it while its parent stays
        // as it was.
        folder_ = dir_.filePath(QStringLiteral("folder"));
        ASSERT_TRUE(QDir().mkpath(folder_));
    }
    // Runs twice for a case: the check calls it before it compares the disk, and gtest calls it
    // after the test. The results are ignored because in some cases there is no world.ini to
    // change.
    void TearDown() override {
        // Give the folder and the file back to the owner so that they can be compared and
        // removed.
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(folder_ + QStringLiteral("/world.ini"),
                              QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir dir_;
    QString folder_;
};

// The cases that rely on permission bits run as the user nobody when the tests run as the
// superuser, whom the bits don't stop.
TEST_P(UpdateFailure, RaisesAndLeavesTheFileAsItWas) {
    const FailureCase& c = GetParam();
    const auto check = [&] {
        const QString p = c.prepare(folder_);
        // Listed after the case is prepared and before the save. Hidden entries are included so
        // that a leftover temporary file with a leading dot would be noticed too.
        const QStringList entries = QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden);

        IniFile ini(p);
        ini.writeString(u"a", u"k", QStringLiteral("2"));
        ini.writeString(u"b", u"k", QStringLiteral("3"));
        // The message must name the path exactly as it was given to the accessor.
        EXPECT_EQ(failure([&] { ini.updateFile(); }), QStringLiteral("Unable to write to ") + p);

        // Nothing changed on disk: the same entries, no temporary file left, the same bytes.
        TearDown();
        EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden), entries);
        if (c.hasFile)
            EXPECT_EQ(fileBytes(p), beforeBytes);
        else
            EXPECT_FALSE(QFileInfo(p).isFile());
    };
    if (!c.permissionBits)
        check();
    else
        testing::expectPassed(testing::gtestChecksAsOrdinaryUser(check, {dir_.path(), folder_}));
}

INSTANTIATE_TEST_SUITE_P(IniFile, UpdateFailure, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& row) {
                             // Names each test after its case, as in
                             // IniFile/UpdateFailure.RaisesAndLeavesTheFileAsItWas/FileIsReadOnly,
                             // instead of by its index.
                             return std::string(row.param.name);
                         });

// A folder that takes no new file but holds a writable file: the file is written in place,
// the same file with the new bytes, and nothing else appears in the folder.
TEST_F(IniFileTest, UpdateWritesInPlaceWhereTheFolderIsNotWritable) {
    testing::expectPassed(testing::gtestChecksAsOrdinaryUser(
        [&] {
            putFile(path(), "[a]\nk=1\n");
            const QString folder = QFileInfo(path()).path();
            // Read and enter only: the existing file can still be opened, but nothing can be
            // created, renamed or removed in the folder, so replacing world.ini by a new file is
            // ruled out.
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
            IniFile ini(path());
            ini.writeString(u"a", u"k", QStringLiteral("2"));
            EXPECT_EQ(failure([&] { ini.updateFile(); }), QStringLiteral("<no error>"));
            // Given back before the comparisons, and so that the temporary folder can be emptied
            // and removed afterwards.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            EXPECT_EQ(fileBytes(path()), QByteArray("[a]\nk=2\n"));
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), entries);
        },
        {dir_.path()}));
}

} // namespace
} // namespace designer
