// Faults of the settings file: saves that can't be written, and files in every shape a
// hand or another program can leave them. A failed save shows "Unable to write to PATH",
// keeps the window open and leaves the file byte for byte as it was; start-up never
// crashes, and a save keeps every line that is not one of the program's keys.
#include "support/fixture.h"
#include "support/ordinaryuser.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace designer {
namespace {

using testing::asOrdinaryUser;
using testing::cannotDropRights;
using testing::Designer;
using testing::expectPassed;
using testing::inChild;

const QByteArray handFile = "; tuned by hand\r\n"
                            "[main]\r\n"
                            "koeffBuildRate=0,5\r\n"
                            "koeffGunPower=3\r\n"
                            "[tools]\r\n"
                            "editor=vi\r\n";

QString writeError(const QString& path) {
    return QStringLiteral("Unable to write to ") + path + u'.';
}

// A change, then a confirmed close.
bool changeAndClose(Designer& d) {
    TFormDesigner& f = d.form();
    f.userEdit(f.koeffBuildRate, QStringLiteral("0,7"));
    d.rec.answer = true;
    return f.userClose();
}

// ---- Saves that fail --------------------------------------------------------------------

// Stops every write of the process past the first 512 bytes of a file, as a full disk does.
void limitFileSize() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(cannotDropRights);
}

// The save fails with the write error, the window stays open, and the folder holds exactly
// what it held, the file's bytes included. Gives 0, or the number of the first failed check
// (shown on the standard error), so that it can run in a child process.
int saveFailsAndChangesNothing(Designer& d, const QByteArray& before) {
    const QStringList entries = QDir(d.folder()).entryList(QDir::AllEntries | QDir::Hidden);
    d.start();
    if (!d.rec.errors.empty()) {
        std::fprintf(stderr, "start-up showed %s\n", qPrintable(d.rec.errors.front()));
        return 1;
    }
    if (changeAndClose(d)) {
        std::fprintf(stderr, "the save worked\n");
        return 2;
    }
    if (d.rec.errors != QStringList{writeError(d.path())}) {
        std::fprintf(stderr, "errors: %s\n",
                     d.rec.errors.empty() ? "none" : qPrintable(d.rec.errors[0]));
        return 3;
    }
    if (d.form().state() != TFormDesigner::State::Open)
        return 4;
    if (QDir(d.folder()).entryList(QDir::AllEntries | QDir::Hidden) != entries) {
        std::fprintf(stderr, "the folder's entries changed\n");
        return 5;
    }
    if (QFileInfo(d.path()).isFile() && d.readFile() != before) {
        std::fprintf(stderr, "the file changed\n");
        return 6;
    }
    return 0;
}

// The folder and the file open to the user nobody (the temporary folder is its owner's
// only). A read-only folder is read-only to its owner as well, for a run as an ordinary
// user.
void openToEveryone(const Designer& d, QFile::Permissions folder) {
    ASSERT_TRUE(QFile::setPermissions(d.folder(), folder));
    ASSERT_TRUE(QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::WriteGroup |
                                                    QFile::ReadOther | QFile::WriteOther));
}

const QFile::Permissions openFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

TEST(FailedSave, FolderAndFileNotWritable) {
    Designer d;
    d.writeFile(handFile);
    openToEveryone(d, readOnlyFolder);
    ASSERT_TRUE(
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    expectPassed(asOrdinaryUser([&] { return saveFailsAndChangesNothing(d, handFile); }));
    QFile::setPermissions(d.folder(), openFolder);
}

TEST(FailedSave, FolderNotWritableAndNoFile) {
    Designer d;
    ASSERT_TRUE(QFile::setPermissions(d.folder(), readOnlyFolder));
    expectPassed(asOrdinaryUser([&] { return saveFailsAndChangesNothing(d, {}); }));
    EXPECT_FALSE(d.fileExists());
    QFile::setPermissions(d.folder(), openFolder);
}

TEST(FailedSave, FileReadOnly) {
    Designer d;
    d.writeFile(handFile);
    openToEveryone(d, openFolder);
    ASSERT_TRUE(
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    expectPassed(asOrdinaryUser([&] { return saveFailsAndChangesNothing(d, handFile); }));
}

// The superuser may replace a read-only file: that is what the system allows it.
TEST(FailedSave, FileReadOnlyIsReplacedByTheSuperuser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can write a read-only file";
    Designer d;
    d.writeFile(handFile);
    ASSERT_TRUE(QFile::setPermissions(d.path(), QFile::ReadOwner));
    d.start();
    EXPECT_TRUE(changeAndClose(d));
    EXPECT_TRUE(d.readFile().contains("koeffBuildRate=0,7\r\n"));
}

TEST(FailedSave, SettingsPathIsAFolder) {
    Designer d;
    ASSERT_TRUE(QDir().mkpath(d.path()));
    ASSERT_TRUE(QFile(d.path() + QStringLiteral("/inside")).open(QIODevice::WriteOnly));
    EXPECT_EQ(saveFailsAndChangesNothing(d, {}), 0);
    EXPECT_TRUE(QFileInfo(d.path()).isDir());
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), QStringList{QStringLiteral("inside")});
}

TEST(FailedSave, DiskFull) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs the superuser";
    Designer d;
    if (mount("tmpfs", qPrintable(d.folder()), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "can't mount a tmpfs here: " << std::strerror(errno);
    const struct Unmount {
        QString at;
        ~Unmount() { umount2(qPrintable(at), MNT_DETACH); }
    } unmount{d.folder()};

    d.writeFile(handFile);
    // Fill the rest of the disk.
    QFile filler(d.folder() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    EXPECT_EQ(saveFailsAndChangesNothing(d, handFile), 0);
}

// A write that stops partway (here at the process's file-size limit, as on a full disk)
// fails the save instead of putting a short file in place.
TEST(FailedSave, WriteStopsPartway) {
    Designer d;
    d.writeFile(handFile);
    expectPassed(inChild([&] {
        limitFileSize();
        return saveFailsAndChangesNothing(d, handFile);
    }));
}

// The same where the file is written in place: the previous bytes are written back.
TEST(FailedSave, WriteInPlaceStopsPartway) {
    Designer d;
    d.writeFile(handFile);
    openToEveryone(d, readOnlyFolder);
    expectPassed(inChild([&] {
        limitFileSize();
        return asOrdinaryUser([&] { return saveFailsAndChangesNothing(d, handFile); });
    }));
    QFile::setPermissions(d.folder(), openFolder);
}

// The working folder is deleted while the window is open: without a current directory
// there is no settings path, so the save fails and writes nothing anywhere ("/world.ini"
// at the root of the file system included); the window stays open and asks again.
TEST(FailedSave, WorkingFolderDeleted) {
    const QString rootFile = QStringLiteral("/world.ini");
    const bool rootFileBefore = QFileInfo::exists(rootFile);
    Designer d;
    const QString work = d.folder() + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkdir(work));
    const int result = inChild([&] {
        if (chdir(qPrintable(work)) != 0)
            return 1;
        TFormDesigner f(d.rec, d.rec, u',');
        f.create();
        if (!QDir().rmdir(work) || !d.rec.errors.empty())
            return 2;
        // A start-up there takes the built-in values.
        TFormDesigner later(d.rec, d.rec, u',');
        later.create();
        if (!d.rec.errors.empty() || later.koeffGunPower.text() != QStringLiteral("2"))
            return 3;
        return asOrdinaryUser([&] {
            f.userEdit(f.koeffBuildRate, QStringLiteral("0,7"));
            d.rec.answer = true;
            if (f.userClose() || f.state() != TFormDesigner::State::Open)
                return 4;
            if (d.rec.errors != QStringList{QStringLiteral("Unable to write to world.ini.")}) {
                std::fprintf(stderr, "errors: %s\n",
                             d.rec.errors.empty() ? "none" : qPrintable(d.rec.errors[0]));
                return 5;
            }
            d.rec.answer = false;
            return f.userClose() && d.rec.questions == 2 ? 0 : 6;
        });
    });
    expectPassed(result);
    if (!rootFileBefore) {
        EXPECT_FALSE(QFileInfo::exists(rootFile));
    }
}

// ---- Saves in place ---------------------------------------------------------------------

// Where the folder does not let a new file replace world.ini but the file itself is
// writable, the save writes the file in place: the same file, the folder unchanged.
int savesInPlace(Designer& d) {
    const QStringList entries = QDir(d.folder()).entryList(QDir::AllEntries | QDir::Hidden);
    struct stat before {};
    if (stat(qPrintable(d.path()), &before) != 0)
        return 5;
    d.start();
    if (!changeAndClose(d) || !d.rec.errors.empty()) {
        std::fprintf(stderr, "errors: %s\n",
                     d.rec.errors.empty() ? "none" : qPrintable(d.rec.errors[0]));
        return 1;
    }
    if (QDir(d.folder()).entryList(QDir::AllEntries | QDir::Hidden) != entries)
        return 2;
    const QByteArray saved = d.readFile();
    if (!saved.startsWith("; tuned by hand\r\n[main]\r\nkoeffBuildRate=0,7\r\n") ||
        !saved.contains("[tools]\r\neditor=vi\r\n") || !saved.contains("[helicopter]\r\n")) {
        std::fprintf(stderr, "saved: %s\n", saved.constData());
        return 3;
    }
    struct stat after {};
    if (stat(qPrintable(d.path()), &after) != 0)
        return 5;
    return after.st_ino == before.st_ino && after.st_uid == before.st_uid ? 0 : 4;
}

TEST(SaveInPlace, FolderNotWritableButTheFileIs) {
    Designer d;
    d.writeFile(handFile);
    openToEveryone(d, readOnlyFolder);
    expectPassed(asOrdinaryUser([&] { return savesInPlace(d); }));
    QFile::setPermissions(d.folder(), openFolder);
}

// A shared folder with the sticky bit: anyone may add files, but only the owner of
// world.ini may replace it.
TEST(SaveInPlace, StickyFolderAndSomeoneElsesWritableFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the file must belong to another user";
    Designer d;
    d.writeFile(handFile);
    openToEveryone(d, openFolder);
    ASSERT_EQ(chmod(qPrintable(d.folder()), 01777), 0);
    expectPassed(asOrdinaryUser([&] { return savesInPlace(d); }));
}

// ---- Files in any shape -----------------------------------------------------------------

// Starts on bytes, saves after a change, and gives the saved file.
QByteArray startAndSave(Designer& d, const QByteArray& bytes) {
    d.writeFile(bytes);
    d.start();
    d.rec.errors.clear();
    EXPECT_TRUE(changeAndClose(d));
    EXPECT_TRUE(d.rec.errors.empty()) << (d.rec.errors.empty() ? "" : qPrintable(d.rec.errors[0]));
    return d.readFile();
}

TEST(FileShapes, ChangedByHandWhileTheWindowIsOpenKeepsTheNewLines) {
    Designer d;
    d.writeFile(handFile);
    TFormDesigner& f = d.start();
    d.writeFile(handFile + "; added later\r\n[tools]\r\neditor=emacs\r\n[main]\r\nlater=1\r\n");
    ASSERT_TRUE(changeAndClose(d));
    const QByteArray saved = d.readFile();
    EXPECT_TRUE(saved.startsWith("; tuned by hand\r\n[main]\r\nkoeffBuildRate=0,7\r\n"
                                 "koeffGunPower=3\r\n"));
    EXPECT_TRUE(saved.contains("[tools]\r\neditor=vi\r\n; added later\r\n[tools]\r\n"
                               "editor=emacs\r\n[main]\r\nlater=1\r\n"));
    EXPECT_EQ(f.koeffGunPower.text(), QStringLiteral("3"));
}

TEST(FileShapes, ByteOrderMarkIsSkippedWhenReadAndKept) {
    Designer d;
    const QByteArray saved = startAndSave(d, "\xEF\xBB\xBF[main]\nkoeffGunPower=4\n");
    EXPECT_EQ(d.form().koeffGunPower.text(), QStringLiteral("4"));
    EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF[main]\nkoeffGunPower=4\n"));
    EXPECT_EQ(saved.count("[main]"), 1);
}

TEST(FileShapes, MixedLineEndingsStayAsTheyWere) {
    Designer d;
    const QByteArray saved =
        startAndSave(d, "[main]\r\nkoeffGunPower=4\nkoeffBuildRate=1\r\n[tools]\n; note\nx=1");
    EXPECT_EQ(d.form().koeffGunPower.text(), QStringLiteral("4"));
    // New lines take the first line's CRLF; the last line gains one before the new section.
    EXPECT_TRUE(saved.startsWith("[main]\r\nkoeffGunPower=4\nkoeffBuildRate=0,7\r\n"));
    EXPECT_TRUE(saved.contains("[tools]\n; note\nx=1\r\n[wheel]\r\n"));
}

TEST(FileShapes, VeryLongLinesAndValues) {
    Designer d;
    const QByteArray comment = "; " + QByteArray(1 << 20, 'c');
    const QByteArray unknown = "notes=" + QByteArray(100000, 'n');
    const QByteArray longNumber = QByteArray(5000, '1');
    const QByteArray saved = startAndSave(d, "[main]\n" + comment + "\n" + unknown +
                                                 "\nkoeffGunPower=" + longNumber + "\n");
    // A value is read up to 2047 characters, and the program's key is saved as shown.
    EXPECT_EQ(d.form().koeffGunPower.text(), QString(2047, u'1'));
    EXPECT_TRUE(saved.contains("\n" + comment + "\n" + unknown + "\n"));
    EXPECT_TRUE(saved.contains("\nkoeffGunPower=" + QByteArray(2047, '1') + "\n"));
}

TEST(FileShapes, RepeatedSectionsAndKeysCountOnlyTheFirst) {
    Designer d;
    const QByteArray tail = "[MAIN]\nkoeffGunRange=9\n";
    const QByteArray saved = startAndSave(d, "[main]\nkoeffGunPower=3\nKOEFFGUNPOWER=4\n" + tail);
    EXPECT_EQ(d.form().koeffGunPower.text(), QStringLiteral("3"));
    EXPECT_EQ(d.form().koeffGunRange.text(), QStringLiteral("30")); // the built-in value
    EXPECT_TRUE(saved.startsWith("[main]\nkoeffGunPower=3\nKOEFFGUNPOWER=4\n"));
    EXPECT_TRUE(saved.contains("koeffGunRange=30\n"));
    EXPECT_TRUE(saved.contains(tail));
}

TEST(FileShapes, SpacesAroundNamesAndValues) {
    Designer d;
    const QByteArray saved =
        startAndSave(d, "[ main ]\n  koeffGunPower \t=  3  \n\tkoeffBuildRate = 1\n");
    EXPECT_EQ(d.form().koeffGunPower.text(), QStringLiteral("3"));
    // A line that holds its value already stays as it is; a changed one is rewritten.
    EXPECT_TRUE(saved.startsWith("[ main ]\n  koeffGunPower \t=  3  \nkoeffBuildRate=0,7\n"));
}

TEST(FileShapes, BinaryJunkAndInvalidUtf8AreKeptAndNeverCrashStartUp) {
    QByteArray junk;
    for (int i = 0; i < 256; ++i)
        junk += static_cast<char>(255 - i);
    const QByteArray files[] = {
        junk,
        "[main]\n" + junk + "\n\xC3\x28=\xFF\xFE\n[\xE2\x82\n",
        "[main]\nkoeffGunPower=\xFF\xFE\n[tools]\n\xF0\x28\x8C\x28\n",
        QByteArray("[main]\nkoeffGunPower=3") + '\0' + "junk\n[tools]\n" + QByteArray(3, '\0') +
            "\n",
    };
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toHex().left(80).toStdString());
        Designer d;
        d.writeFile(file);
        d.start();
        d.rec.errors.clear();
        ASSERT_TRUE(changeAndClose(d));
        const QByteArray saved = d.readFile();
        // Every line of the file that is none of the program's keys is still there.
        for (const QByteArray& line : file.split('\n')) {
            if (!line.startsWith("koeffGunPower")) {
                EXPECT_TRUE(saved.contains(line)) << line.toHex().toStdString();
            }
        }
    }
}

TEST(FileShapes, InvalidUtf8InAValueIsAConversionErrorAtStartUp) {
    Designer d;
    d.writeFile("[main]\nkoeffReactorEnergy=2\xFF\n");
    TFormDesigner& f = d.start();
    ASSERT_EQ(d.rec.errors.size(), 1u);
    EXPECT_EQ(d.rec.errors[0], QStringLiteral("'2\uFFFD' is not a valid floating point value."));
    EXPECT_EQ(f.state(), TFormDesigner::State::Open);
}

} // namespace
} // namespace designer
