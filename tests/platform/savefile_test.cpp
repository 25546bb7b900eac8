// The one writer of the program's files: what it replaces, what it refuses and leaves as it
// was, and how it treats a symbolic link.
#include "platform/savefile.h"

#include "support/ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace designer {
namespace {

using testing::asOrdinaryUser;
using testing::expectPassed;
using testing::inChild;

class WriterTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    static QByteArray native(const QString& path) { return QFile::encodeName(path); }
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    static void put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static struct stat statusOf(const QString& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(native(path).constData(), &status), 0) << path.toStdString();
        return status;
    }
    // What the folder holds: nothing the writer left behind.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(WriterTest, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions) {
    const QString file = path("design.ud");
    EXPECT_EQ(writeFileAtOnce(file, "first\n"), std::nullopt);
    EXPECT_EQ(bytesOf(file), "first\n");

    ASSERT_EQ(::chmod(native(file).constData(), 0640), 0);
    const ino_t before = statusOf(file).st_ino;
    EXPECT_EQ(writeFileAtOnce(file, "second\n"), std::nullopt);
    EXPECT_EQ(bytesOf(file), "second\n");
    const struct stat after = statusOf(file);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // A new file took the old one's place: a reader that holds the old one sees it whole.
    EXPECT_NE(after.st_ino, before);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("design.ud")});
}

// What is not a regular file is refused with its kind, in the driver's English as in the
// window's Russian, and is there afterwards as it was: never replaced by a regular file.
struct NotAFile {
    const char* name;
    mode_t kind;
    const char* english;
    const char* russian;
};

void PrintTo(const NotAFile& target, std::ostream* out) {
    *out << target.name;
}

class RefusedTargets : public WriterTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(RefusedTargets, AreLeftAsTheyWere) {
    const NotAFile& target = GetParam();
    const QString at = path("target");
    const QByteArray name = native(at);
    int made = -1;
    int socketFd = -1;
    switch (target.kind) {
    case S_IFIFO:
        made = ::mkfifo(name.constData(), 0644);
        break;
    case S_IFDIR:
        made = ::mkdir(name.constData(), 0755);
        break;
    case S_IFCHR:
        // A node of our own with the numbers of the null device: never the machine's one.
        made = ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3));
        break;
    case S_IFSOCK: {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
            GTEST_SKIP() << "the temporary folder's path is too long for a socket";
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        made = ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        break;
    }
    }
    if (made != 0) {
        if (socketFd >= 0)
            ::close(socketFd);
        GTEST_SKIP() << "can't make a " << target.name << " here: " << std::strerror(errno);
    }
    const struct stat before = statusOf(at);
    const QString link = path("link");
    ASSERT_TRUE(QFile::link(at, link));

    for (const QString& named : {at, link}) {
        const std::optional<Message> why = writeFileAtOnce(named, "bytes\n");
        ASSERT_TRUE(why.has_value()) << named.toStdString();
        EXPECT_EQ(why->english().toStdString(), target.english);
        EXPECT_EQ(why->text().toStdString(), target.russian);
        EXPECT_EQ(refusedTarget(named), why);
    }
    const struct stat after = statusOf(at);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QStringList expected{QStringLiteral("link"), QStringLiteral("target")};
    EXPECT_EQ(entries(), expected);
    if (socketFd >= 0)
        ::close(socketFd);
}

INSTANTIATE_TEST_SUITE_P(
    Writer, RefusedTargets,
    ::testing::Values(
        NotAFile{"NamedPipe", S_IFIFO, "it is a named pipe, not a regular file",
                 "это именованный канал, а не обычный файл"},
        NotAFile{"Folder", S_IFDIR, "it is a folder, not a file", "это папка, а не файл"},
        NotAFile{"Device", S_IFCHR, "it is a device or another special file, not a regular file",
                 "это устройство или другой особый файл, а не обычный файл"},
        NotAFile{"Socket", S_IFSOCK, "it is a device or another special file, not a regular file",
                 "это устройство или другой особый файл, а не обычный файл"}),
    [](const auto& test) { return std::string(test.param.name); });

// A link is written through to the file it names, there and at once; the link stays a
// link, a relative one is read from the link's folder, a chain is followed to its end, and
// a link to a file not there yet makes that file.
TEST_F(WriterTest, WritesThroughASymbolicLinkKeepingIt) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = path("real/design.ud");
    put(target, "old\n");
    ASSERT_EQ(::chmod(native(target).constData(), 0600), 0);
    ASSERT_EQ(::symlink("real/design.ud", native(path("relative")).constData()), 0);
    ASSERT_TRUE(QFile::link(path("relative"), path("chain")));

    for (const char* link : {"relative", "chain"}) {
        const QByteArray bytes = QByteArray("through ") + link + '\n';
        EXPECT_EQ(writeFileAtOnce(path(link), bytes), std::nullopt) << link;
        EXPECT_EQ(bytesOf(target), bytes);
        EXPECT_TRUE(QFileInfo(path(link)).isSymLink()) << link;
        EXPECT_EQ(statusOf(target).st_mode & 07777, 0600u);
    }
    EXPECT_EQ(QDir(path("real")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("design.ud")});

    ASSERT_TRUE(QFile::link(path("real/new.ud"), path("dangling")));
    EXPECT_EQ(writeFileAtOnce(path("dangling"), "made\n"), std::nullopt);
    EXPECT_EQ(bytesOf(path("real/new.ud")), "made\n");
    EXPECT_TRUE(QFileInfo(path("dangling")).isSymLink());
}

// A read-only file is not replaced, though its folder would let a new file take its place.
TEST_F(WriterTest, ARefusedOrFailedWriteLeavesTheOldFile) {
    const QString file = path("table.csv");
    put(file, "old\n");
    ASSERT_EQ(::chmod(native(file).constData(), 0444), 0);
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0777), 0);
    expectPassed(asOrdinaryUser([&] {
        const std::optional<Message> why = writeFileAtOnce(file, "new\n");
        if (!why || why->english() != QStringLiteral("the file is read-only"))
            return 1;
        return bytesOf(file) == "old\n" ? 0 : 2;
    }));
    ASSERT_EQ(::chmod(native(file).constData(), 0644), 0);

    // A write that stops part-way (here at the process's file-size limit, as on a full
    // disk) is a failure with the system's reason, and leaves neither a short file nor a
    // scratch file behind.
    expectPassed(inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{512, 512};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return testing::cannotDropRights;
        const std::optional<Message> why = writeFileAtOnce(file, QByteArray(4096, 'x'));
        if (!why || !why->english().startsWith(QStringLiteral("write error: ")))
            return 1;
        if (bytesOf(file) != "old\n")
            return 2;
        return entries() == QStringList{QStringLiteral("table.csv")} ? 0 : 3;
    }));
}

// Where the folder takes no new file but the file itself is writable, the settings' way of
// writing changes the file in place; the others' fails and leaves it.
TEST_F(WriterTest, WritesInPlaceOnlyWhereAsked) {
    const QString file = path("world.ini");
    put(file, "[a]\n");
    ASSERT_EQ(::chmod(native(file).constData(), 0666), 0);
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0555), 0);
    expectPassed(asOrdinaryUser([&] {
        if (!writeFileAtOnce(file, "[b]\n"))
            return 1;
        if (bytesOf(file) != "[a]\n")
            return 2;
        if (writeFileAtOnce(file, "[c]\n", WhereFolderRefuses::WriteInPlace))
            return 3;
        return bytesOf(file) == "[c]\n" ? 0 : 4;
    }));
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
}

TEST_F(WriterTest, SameFileSeesThroughLinks) {
    put(path("a.ud"), "a\n");
    put(path("b.ud"), "a\n");
    ASSERT_TRUE(QFile::link(path("a.ud"), path("link")));
    ASSERT_EQ(::link(native(path("a.ud")).constData(), native(path("hard")).constData()), 0);
    EXPECT_TRUE(sameFile(path("a.ud"), path("link")));
    EXPECT_TRUE(sameFile(path("hard"), path("a.ud")));
    EXPECT_TRUE(sameFile(path("a.ud"), dir.path() + QStringLiteral("/./a.ud")));
    EXPECT_FALSE(sameFile(path("a.ud"), path("b.ud")));
    EXPECT_FALSE(sameFile(path("a.ud"), path("missing.ud")));
}

} // namespace
} // namespace designer
