#include "platform/savefile.h"

#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace designer {

namespace {

constexpr MessageCode writingCode(const char* text, const char* english) {
    return MessageCode{"FileWriting", text, english};
}

constexpr MessageCode folderCode = writingCode(
    QT_TRANSLATE_NOOP("FileWriting", "это папка, а не файл"), "it is a folder, not a file");
constexpr MessageCode pipeCode =
    writingCode(QT_TRANSLATE_NOOP("FileWriting", "это именованный канал, а не обычный файл"),
                "it is a named pipe, not a regular file");
constexpr MessageCode specialCode = writingCode(
    QT_TRANSLATE_NOOP("FileWriting", "это устройство или другой особый файл, а не обычный файл"),
    "it is a device or another special file, not a regular file");
constexpr MessageCode readOnlyCode = writingCode(
    QT_TRANSLATE_NOOP("FileWriting", "файл только для чтения"), "the file is read-only");
constexpr MessageCode systemCode =
    writingCode(QT_TRANSLATE_NOOP("FileWriting", "ошибка записи: %1"), "write error: %1");
constexpr MessageCode unknownCode =
    writingCode(QT_TRANSLATE_NOOP("FileWriting", "ошибка записи"), "write error");

// The system's reason for errno, in its own words.
Message systemFailure(int error) {
    const QString words = error != 0 ? systemErrorText(error) : QString();
    if (words.isEmpty())
        return Message(unknownCode);
    return Message(systemCode, {words});
}

// Anything but a regular file is refused with its kind.
std::optional<Message> notRegular(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return Message(folderCode);
    if (S_ISFIFO(mode))
        return Message(pipeCode);
    return Message(specialCode);
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// The file that path stands for: the last name of a chain of symbolic links, which need
// not exist yet (a link to a file still to be made). A chain too long for the system is
// left to the system, which refuses it.
QByteArray linkedFile(QByteArray path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length < 0 || length >= target.size())
            return path;
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return path;
}

// Closes the descriptor however the write ends.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes it now, where a failure to close still counts (the system may tell a failed
    // write only then).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Every byte at the descriptor's position, or the errno of the write that stopped.
int writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, at, static_cast<std::size_t>(left));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        if (wrote == 0)
            return ENOSPC;
        at += wrote;
        left -= wrote;
    }
    return 0;
}

// The file as it is now: what the writer may and may not do with it.
struct Target {
    QByteArray path;     // the file itself, links followed
    bool exists = false; // a regular file by that name is there
    mode_t mode = 0;     // its permissions
    uid_t owner = 0;
    gid_t group = 0;
    std::optional<Message> refused;
};

Target lookUp(const QString& name) {
    Target target;
    target.path = linkedFile(QFile::encodeName(name));
    struct stat status {};
    if (::lstat(target.path.constData(), &status) != 0)
        return target; // nothing there, or a path the writing itself will refuse
    target.refused = notRegular(status.st_mode);
    if (target.refused)
        return target;
    target.exists = true;
    target.mode = status.st_mode & 07777;
    target.owner = status.st_uid;
    target.group = status.st_gid;
    // Renaming a new file over a read-only one is what the folder allows; a user who made
    // the file read-only does not want it replaced.
    if (::access(target.path.constData(), W_OK) != 0 && errno == EACCES)
        target.refused = Message(readOnlyCode);
    return target;
}

enum class Replaced { Done, FolderRefused, Failed };

// A new file beside the target, named after it and hidden, that no one else has made.
int makeScratch(const QByteArray& target, QByteArray& scratch) {
    const QByteArray folder = folderOf(target);
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        scratch = folder + "/." + name + '.' +
                  QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        const int fd =
            ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

Replaced replace(const Target& target, const QByteArray& bytes, std::optional<Message>& why) {
    QByteArray scratch;
    Descriptor fd(makeScratch(target.path, scratch));
    if (fd.get() < 0) {
        why = systemFailure(errno);
        return Replaced::FolderRefused;
    }
    const auto fail = [&](int error) {
        why = systemFailure(error);
        ::unlink(scratch.constData());
        return Replaced::Failed;
    };
    if (target.exists) {
        // The new file takes the old one's permissions (and, where the system lets it, its
        // owner), as an edit of it would leave them.
        if (::fchown(fd.get(), target.owner, target.group) != 0) {
            // Only the superuser gives a file away; the user's own file stays theirs.
        }
        if (::fchmod(fd.get(), target.mode) != 0)
            return fail(errno);
    }
    if (const int error = writeAll(fd.get(), bytes))
        return fail(error);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (!fd.close())
        return fail(errno);
    // Something else may have been put there while the bytes were written.
    struct stat status {};
    if (::lstat(target.path.constData(), &status) == 0)
        if (auto kind = notRegular(status.st_mode)) {
            ::unlink(scratch.constData());
            why = std::move(kind);
            return Replaced::Failed;
        }
    if (::rename(scratch.constData(), target.path.constData()) != 0) {
        const int error = errno;
        ::unlink(scratch.constData());
        why = systemFailure(error);
        return Replaced::FolderRefused;
    }
    return Replaced::Done;
}

// The whole file becomes bytes, and has reached the disk; 0 or the errno.
int writeWhole(int fd, const QByteArray& bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = writeAll(fd, bytes))
        return error;
    if (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// Writes bytes over the file's own; a write that stops part-way puts the old bytes back.
std::optional<Message> writeInPlace(const Target& target, const QByteArray& bytes) {
    // Without O_NONBLOCK, a named pipe swapped in after the look-up would wait for a reader.
    Descriptor fd(::open(target.path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return systemFailure(errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return systemFailure(errno);
    if (auto kind = notRegular(status.st_mode))
        return kind;
    QByteArray old;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemFailure(errno);
        if (got == 0)
            break;
        old.append(buffer, got);
    }
    if (const int error = writeWhole(fd.get(), bytes)) {
        writeWhole(fd.get(), old);
        return systemFailure(error);
    }
    if (!fd.close())
        return systemFailure(errno);
    return std::nullopt;
}

} // namespace

std::optional<Message> refusedTarget(const QString& path) {
    return lookUp(path).refused;
}

std::optional<Message> writeFileAtOnce(const QString& path, const QByteArray& bytes,
                                       WhereFolderRefuses folderRefuses) {
    const Target target = lookUp(path);
    if (target.refused)
        return target.refused;
    std::optional<Message> why;
    switch (replace(target, bytes, why)) {
    case Replaced::Done:
        return std::nullopt;
    case Replaced::Failed:
        return why;
    case Replaced::FolderRefused:
        break;
    }
    if (folderRefuses == WhereFolderRefuses::WriteInPlace && target.exists)
        return writeInPlace(target, bytes);
    return why;
}

bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace designer
