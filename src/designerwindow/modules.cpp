#include "designerwindow/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace designer {

namespace {

QString refused(const QString& name, const QString& offered) {
    return QCoreApplication::translate("DesignFiles", "модуль %1 не от этой версии программы (%2)")
        .arg(name, offered);
}

} // namespace

QObject* loadModule(const char* fileName, const char* iid, QString& error) {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QString::fromUtf8(fileName);
    const QString candidates[] = {
        programFolder.filePath(name),
        programFolder.filePath(QStringLiteral(UD_MODULE_DIR_FROM_BIN "/") + name),
    };
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        QPluginLoader module(path);
        // The plugin's identifier is read from the file without loading it, so that a
        // module of another version never runs any of its code in this process.
        const QJsonObject metaData = module.metaData();
        const QString offered = metaData.value(QStringLiteral("IID")).toString();
        if (!metaData.isEmpty() && offered != QLatin1String(iid)) {
            error = refused(name, offered);
            return nullptr;
        }
        QObject* root = module.instance();
        if (!root) {
            error = module.errorString();
            return nullptr;
        }
        // Declared in its metadata and offered by its object: both must agree.
        if (!root->qt_metacast(iid)) {
            error = refused(name, offered);
            return nullptr;
        }
        return root;
    }
    error = QCoreApplication::translate("DesignFiles", "файл %1 не найден").arg(name);
    return nullptr;
}

} // namespace designer
