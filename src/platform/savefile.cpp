#include "platform/savefile.h"

#include <QSaveFile>

namespace designer {

std::optional<QString> writeFileAtOnce(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails here, where it is seen, and the
    // cut file is thrown away instead of being put in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace designer
