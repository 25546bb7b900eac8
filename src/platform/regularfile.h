// Reading a file that the user names: only a regular file is read, and no read waits.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace designer {

// The most bytes a named file may hold. Designs are a few hundred bytes; a larger file is
// not one, and a script that long comes from standard input.
constexpr qint64 mostFileBytes = 1024 * 1024;

struct FileContents {
    enum class Failure {
        NotFound,    // nothing by that name, or a part of the path is not a folder
        NotReadable, // no permission
        Folder,
        NamedPipe,
        Special,  // a device, a socket or another file that is not a regular one
        TooLarge, // more than mostFileBytes
        ReadError // any other refusal of the system, told by systemError
    };
    QByteArray bytes;
    std::optional<Failure> failure;
    int systemError = 0; // the errno of NotReadable and ReadError
};

// Reads the regular file at path (in the file system's own bytes) without ever waiting:
// the kind of file is looked up before it is opened, the file is opened without blocking
// and looked up again through its descriptor, so that a named pipe, a device or a folder
// is refused at once and a file swapped in between is not read.
FileContents readRegularFile(const QByteArray& nativePath);
FileContents readRegularFile(const QString& path);

// The system's own words for errno, in the user's language where the system has it.
QString systemErrorText(int error);

} // namespace designer
