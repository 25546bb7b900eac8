/*
 * Turns a chart widget into an image file, with a title band above it and an optional footer band
 * below. saveChartImage measures the bands, then the path's suffix picks the route: vectors drawn
 * again through the caller's draw, or a grab of the widget's pixels. Both routes share drawTexts,
 * so the texts sit alike in either format. Each ends in a function that encodes into a memory
 * buffer first, so a failed drawing returns its message before the file writer is called.
 */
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
    // The case is ignored and only the end counts: "a.SVG" is SVG, "a.svg.png" is not.
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

std::optional<Message> saveSvg(const QString& path, QSize size, const QString& title,
                               const QString& description,
                               const std::function<void(QPainter&)>& paint) {
#ifdef UD_HAVE_SVG
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the generator, in reverse order of
        // declaration, before the buffer is read below.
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
    // A null image fails here, as does an encoder error.
    if (!image.save(&buffer, "PNG"))
        return Message(notDrawn);
    return writeFileAtOnce(path, buffer.data());
}

std::optional<Message> saveChartImage(const QString& path, QWidget& source, const QFont& font,
                                      int padding, const QString& title, const QString& footer,
                                      const QString& svgTitle,
                                      const std::function<void(QPainter&, QPoint)>& draw) {
    const QFontMetrics metrics(font);
    const int titleHeight = metrics.height() + 2 * padding;
    const int textWidth = source.width() - 2 * padding;
    // The height of 100000 only leaves room for wrapping. Width and flags match those drawText
    // gets below, so the measured height is the one the footer needs.
    const QRect footerText = footer.isEmpty()
                                 ? QRect()
                                 : metrics.boundingRect(QRect(0, 0, textWidth, 100000),
                                                        Qt::AlignLeft | Qt::TextWordWrap, footer);
    const int footerHeight = footer.isEmpty() ? 0 : footerText.height() + 2 * padding;
    const int chartHeight = source.height();
    // In logical pixels: with a font height of 16, padding 6, a chart 400 high and a footer of two
    // lines measuring 32, the height is 28 + 400 + 44 = 472.
    const QSize size(source.width(), titleHeight + chartHeight + footerHeight);
    const auto drawTexts = [&](QPainter& painter) {
        painter.fillRect(QRect(0, 0, size.width(), titleHeight), Qt::white);
        painter.fillRect(QRect(0, titleHeight + chartHeight, size.width(), footerHeight),
                         Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(padding, 0, textWidth, titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
        if (!footer.isEmpty())
            painter.drawText(
                QRect(padding, titleHeight + chartHeight + padding, textWidth, footerText.height()),
                Qt::AlignLeft | Qt::TextWordWrap, footer);
    };
    if (isSvgPath(path))
        return saveSvg(path, size, svgTitle, title, [&](QPainter& painter) {
            drawTexts(painter);
            draw(painter, QPoint(0, titleHeight));
        });
    const QPixmap shot = source.grab();
    const qreal ratio = shot.devicePixelRatio();
    // The image has the grab's density: 800 by 472 at a ratio of 1.5 gives 1200 by 708 pixels.
    // Setting the ratio before painting lets drawTexts keep using logical coordinates.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawTexts(painter);
    painter.drawPixmap(QPoint(0, titleHeight), shot);
    painter.end();
    return savePng(path, image);
}

} // namespace designer
