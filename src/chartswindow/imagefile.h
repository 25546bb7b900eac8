// A chart saved as an image: drawn into memory as PNG or SVG, then written through the
// program's one writer of files, so that a failed write leaves the old image as it was.
#pragma once

#include "numbers/message.h"

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QFont;
class QImage;
class QPainter;
class QPoint;
class QWidget;

namespace designer {

// Whether path asks for SVG (by its suffix ".svg") rather than PNG.
bool isSvgPath(const QString& path);

// The picture that paint draws on size as SVG at path, with its title and description,
// which are the user's words (a folder's or a design's name) kept as text. Nothing when
// written; otherwise why not.
std::optional<Message> saveSvg(const QString& path, QSize size, const QString& title,
                               const QString& description,
                               const std::function<void(QPainter&)>& paint);

// The image as PNG at path. Nothing when written; otherwise why not.
std::optional<Message> savePng(const QString& path, const QImage& image);

// A chart saved as the windows save theirs: source with a line of text above it and,
// unless footer is empty, the footer's lines (wrapped to the width) below it, black on white
// as the charts are, in font, padded by padding; SVG or PNG by the path's suffix. title is
// also the SVG's description, svgTitle its title. As PNG the picture is source as it shows
// on the screen; as SVG, draw renders source with its top left corner at the offset given,
// as vectors. Nothing when written; otherwise why not.
std::optional<Message> saveChartImage(const QString& path, QWidget& source, const QFont& font,
                                      int padding, const QString& title, const QString& footer,
                                      const QString& svgTitle,
                                      const std::function<void(QPainter&, QPoint)>& draw);

} // namespace designer
