// A chart saved as an image: drawn into memory as PNG or SVG, then written through the
// program's one writer of files, so that a failed write leaves the old image as it was.
#pragma once

#include "numbers/message.h"

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QImage;
class QPainter;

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

} // namespace designer
