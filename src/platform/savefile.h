// Writing a whole file the user keeps (a design, a table, a goal, an autosave) so that it is
// either all there or as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace designer {

// Writes bytes into the file at path at once or not at all: a new file beside it, renamed
// over it once every byte is written. A short write (a full disk, a size limit) is a
// failure, and the old file stays as it was. Nothing when written; otherwise the system's
// reason, which may be empty.
std::optional<QString> writeFileAtOnce(const QString& path, const QByteArray& bytes);

} // namespace designer
