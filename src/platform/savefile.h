// The one writer of every file the program keeps for the user (a design, a table, a goal,
// an image, the settings, an autosave): a file is either all there or as it was, a symbolic
// link is written through to the file it names, and nothing that is not a regular file (a
// named pipe, a device, a socket, a folder) is ever opened, written or replaced.
#pragma once

#include "numbers/message.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace designer {

// What the writer does where the folder takes no new file beside the old one (a shared
// folder where only the file itself is writable).
enum class WhereFolderRefuses {
    Fail,
    // Writes the file's own bytes in place, and puts the old bytes back when a write stops
    // part-way. For the settings file, which other programs may share.
    WriteInPlace
};

// Writes bytes into the file at path at once or not at all: a new file beside the file
// (beside the file a symbolic link names, the link kept), renamed over it once every byte
// has reached the disk, with the old file's permissions. A short write (a full disk, a size
// limit) is a failure, and the old file stays as it was. A path that names an existing
// folder, named pipe, device or socket, or a read-only file, is refused and left as it is.
// Nothing when written; otherwise why not, a reason to put after the file's name.
std::optional<Message> writeFileAtOnce(const QString& path, const QByteArray& bytes,
                                       WhereFolderRefuses folderRefuses = WhereFolderRefuses::Fail);

// Why writeFileAtOnce would refuse path before writing anything (an existing file that is
// not a regular one, or a read-only file); nothing when the path may be written. What the
// system says once the writing starts (a missing folder, a full disk) is not told here.
std::optional<Message> refusedTarget(const QString& path);

// Whether two paths name the same existing file, through links and hard links.
bool sameFile(const QString& a, const QString& b);

} // namespace designer
