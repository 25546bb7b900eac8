#include "chartswindow/imagefile.h"

#include "platform/savefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#ifdef UD_HAVE_SVG
#include <QSvgGenerator>
#endif

namespace designer {

namespace {

constexpr MessageCode notDrawn{"FileWriting",
                               QT_TRANSLATE_NOOP("FileWriting", "изображение не нарисовано"),
                               "the image could not be drawn"};
// Told only by a build without Qt SVG.
[[maybe_unused]] constexpr MessageCode noSvg{
    "FileWriting", QT_TRANSLATE_NOOP("FileWriting", "эта сборка не пишет SVG"),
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

std::optional<Message> saveWithTitleLine(const QString& path, QWidget& source, const QFont& font,
                                         int padding, const QString& line, const QString& svgTitle,
                                         const std::function<void(QPainter&, QPoint)>& draw) {
    const int lineHeight = QFontMetrics(font).height() + 2 * padding;
    const QSize size(source.width(), source.height() + lineHeight);
    const auto drawLine = [&](QPainter& painter) {
        painter.fillRect(QRect(0, 0, size.width(), lineHeight), Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(padding, 0, size.width() - 2 * padding, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
    };
    if (isSvgPath(path))
        return saveSvg(path, size, svgTitle, line, [&](QPainter& painter) {
            drawLine(painter);
            draw(painter, QPoint(0, lineHeight));
        });
    const QPixmap shot = source.grab();
    const qreal ratio = shot.devicePixelRatio();
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawLine(painter);
    painter.drawPixmap(QPoint(0, lineHeight), shot);
    painter.end();
    return savePng(path, image);
}

} // namespace designer
