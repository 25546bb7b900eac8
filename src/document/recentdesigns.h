// The designs the user opened or saved last, newest first, kept between runs in the
// program's settings (QSettings), not in world.ini.
#pragma once

#include <QString>
#include <QStringList>

namespace designer {

class RecentDesigns {
public:
    static constexpr int most = 10;

    // Kept in the given settings file; by default in the user's settings of the program.
    explicit RecentDesigns(QString settingsFile = {});

    QStringList paths() const;
    // path goes to the top; the oldest beyond the tenth goes.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void store(const QStringList& paths);
    QString settingsFile_;
};

} // namespace designer
