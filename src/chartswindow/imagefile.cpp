#include "chartswindow/imagefile.h"

#include "platform/savefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#ifdef UD_HAVE_SVG
#include <QSvgGenerator>
#endif

namespace designer {

namespace {

constexpr MessageCode notDrawn{"FileWriting",
                               QT_TRANSLATE_NOOP("FileWriting", "изображение не нарисовано"),
                               "the image could not be drawn"};
constexpr MessageCode noSvg{"FileWriting",
                            QT_TRANSLATE_NOOP("FileWriting", "эта сборка не пишет SVG"),
                            "this build does not write SVG"};

} // namespace

bool isSvgPath(const QString& path) {
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

std::optional<Message> saveSvg(const QString& path, QSize size, const QString& title,
                               const QString& description,
                               const std::function<void(QPainter&)>& paint) {
#ifdef UD_HAVE_SVG
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // The generator puts both into the XML as they are: "R&D" would end the document's
        // well-formedness.
        generator.setTitle(title.toHtmlEscaped());
        generator.setDescription(description.toHtmlEscaped());
        QPainter painter;
        if (!painter.begin(&generator))
            return Message(notDrawn);
        paint(painter);
        if (!painter.end())
            return Message(notDrawn);
    }
    if (buffer.data().isEmpty())
        return Message(notDrawn);
    return writeFileAtOnce(path, buffer.data());
#else
    (void)path;
    (void)size;
    (void)title;
    (void)description;
    (void)paint;
    return Message(noSvg);
#endif
}

std::optional<Message> savePng(const QString& path, const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return Message(notDrawn);
    return writeFileAtOnce(path, buffer.data());
}

} // namespace designer
