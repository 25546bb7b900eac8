// A test's own files read and written whole; a file that can't be read or written ends the
// test run with its name, as nothing the test checks could hold after it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace designer::testing {

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("can't read %s", qPrintable(path));
    return file.readAll();
}

// The file's text, read as UTF-8.
inline QString fileText(const QString& path) {
    return QString::fromUtf8(fileBytes(path));
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
}

} // namespace designer::testing
