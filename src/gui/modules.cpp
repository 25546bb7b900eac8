/*
 * Looks for a module file in two places under the program's folder, in order, and resolves one
 * entry in it.
 */
#include "gui/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace designer {

QFunctionPointer moduleEntry(const char* fileName, const char* entry, QString& error) {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QString::fromUtf8(fileName);
    const QString candidates[] = {
        programFolder.filePath(name),
        programFolder.filePath(QStringLiteral(UD_CHARTS_MODULE_DIR "/") + name),
    };
    // The first file that exists decides: if it fails to load or lacks the entry, the second place
    // isn't tried.
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        // QLibrary's destructor doesn't unload, so the entry outlives this object.
        QLibrary module(path);
        if (const QFunctionPointer found = module.resolve(entry))
            return found;
        error = module.errorString();
        return nullptr;
    }
    error = QCoreApplication::translate("DesignFiles", "файл %1 не найден").arg(name);
    return nullptr;
}

} // namespace designer
