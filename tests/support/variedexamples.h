// A roster of many designs for the benchmarks: the example designs, each again with its
// slider lines moved by a few steps (up to ten either way, never below 0), in turn until
// there are count of them.
#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace designer::support {

inline QStringList variedExamples(const QString& folder, int count) {
    QStringList examples;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ud")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            examples << QString::fromUtf8(file.readAll());
    }
    static const QRegularExpression slide(QStringLiteral("^slide (\\w+) (-?\\d+)$"),
                                          QRegularExpression::MultilineOption);
    QStringList texts;
    for (int i = 0; !examples.isEmpty() && texts.size() < count; ++i) {
        const QString text = examples[i % examples.size()];
        const int shift = (i / static_cast<int>(examples.size())) % 21 - 10;
        QString varied;
        qsizetype from = 0;
        for (auto it = slide.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            varied += text.mid(from, match.capturedStart() - from);
            const int position = std::max(0, match.captured(2).toInt() + shift);
            varied += QStringLiteral("slide %1 %2").arg(match.captured(1)).arg(position);
            from = match.capturedEnd();
        }
        texts << varied + text.mid(from);
    }
    return texts;
}

} // namespace designer::support
