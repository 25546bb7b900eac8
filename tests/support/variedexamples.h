// A roster of many designs for the benchmarks: the example designs, each again with its
// slider lines moved by a few steps (up to ten either way, never below 0), in turn until
// there are count of them; and a design's requirements put in place of its own.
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

// The design's text with its own requirement lines left out and the given lines (each ending
// in a line break; none for a design without requirements) in their place, after the comment
// header.
inline QString withRequirements(const QString& design, const QString& lines) {
    QString text;
    bool placed = false;
    const QStringList designLines = design.split(u'\n');
    for (qsizetype i = 0; i < designLines.size(); ++i) {
        const QString& line = designLines[i];
        if (line.startsWith(QStringLiteral("require ")))
            continue;
        if (!placed && !line.startsWith(u'#')) {
            text += lines;
            placed = true;
        }
        text += line;
        if (i + 1 < designLines.size())
            text += u'\n';
    }
    return text;
}

} // namespace designer::support
