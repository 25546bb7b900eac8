#include "platform/regularfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace designer {

namespace {

using Failure = FileContents::Failure;

FileContents failed(Failure failure, int error = 0) {
    FileContents result;
    result.failure = failure;
    result.systemError = error;
    return result;
}

FileContents failedOpen(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return failed(Failure::NotFound);
    case EACCES:
    case EPERM:
        return failed(Failure::NotReadable, error);
    case EISDIR:
        return failed(Failure::Folder);
    default:
        return failed(Failure::ReadError, error);
    }
}

// Anything but a regular file is refused with its kind.
std::optional<Failure> notRegular(const struct stat& status) {
    if (S_ISREG(status.st_mode))
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return Failure::Folder;
    if (S_ISFIFO(status.st_mode))
        return Failure::NamedPipe;
    return Failure::Special;
}

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileContents readRegularFile(const QByteArray& nativePath) {
    // Opening some devices already acts on them (a tape rewinds, a modem line hangs up):
    // the kind is looked up first, and only a regular file is opened.
    struct stat status {};
    if (::stat(nativePath.constData(), &status) != 0)
        return failedOpen(errno);
    if (const std::optional<Failure> kind = notRegular(status))
        return failed(*kind);

    // Without O_NONBLOCK, opening a named pipe that was swapped in after the look-up
    // would wait for a writer.
    const Descriptor fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return failedOpen(errno);
    if (::fstat(fd.get(), &status) != 0)
        return failed(Failure::ReadError, errno);
    if (const std::optional<Failure> kind = notRegular(status))
        return failed(*kind);
    if (status.st_size > mostFileBytes)
        return failed(Failure::TooLarge);

    // The file may grow while it is read: reading stops one byte past the limit.
    FileContents result;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 wanted =
            std::min<qint64>(sizeof buffer, mostFileBytes + 1 - result.bytes.size());
        const ssize_t got = ::read(fd.get(), buffer, static_cast<std::size_t>(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(Failure::ReadError, errno);
        if (got == 0)
            break;
        result.bytes.append(buffer, got);
        if (result.bytes.size() > mostFileBytes)
            return failed(Failure::TooLarge);
    }
    return result;
}

FileContents readRegularFile(const QString& path) {
    return readRegularFile(QFile::encodeName(path));
}

QString systemErrorText(int error) {
    return qt_error_string(error);
}

} // namespace designer
