/*
 * Reads and rewrites one list of paths in the settings: every operation opens the settings anew,
 * so nothing but the file name is held between calls, and a change starts from the cleaned list
 * that paths() gives.
 */
#include "document/recentdesigns.h"

#include <QSettings>
#include <memory>

namespace designer {

namespace {
const QString key = QStringLiteral("recentDesigns");

std::unique_ptr<QSettings> open(const QString& file) {
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("unit-designer"),
                                       QStringLiteral("unit-designer"));
}
} // namespace

RecentDesigns::RecentDesigns(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

QStringList RecentDesigns::paths() const {
    QStringList list = open(settingsFile_)->value(key).toStringList();
    list.removeAll(QString());
    list.removeDuplicates();
    return list.mid(0, most);
}

void RecentDesigns::add(const QString& path) {
    QStringList list = paths();
    // Taking the path out first makes a repeated add a move: b added to a, b, c gives b, a, c.
    list.removeAll(path);
    list.prepend(path);
    store(list.mid(0, most));
}

void RecentDesigns::remove(const QString& path) {
    QStringList list = paths();
    list.removeAll(path);
    store(list);
}

void RecentDesigns::store(const QStringList& list) {
    const auto settings = open(settingsFile_);
    settings->setValue(key, list);
    settings->sync();
}

} // namespace designer
