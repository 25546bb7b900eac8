// An SVG file a test saved, read back as an XML reader reads it: the text of each element of
// a name (its title, its description, the texts drawn), and the reader's error where the
// document is not well-formed. A file that can't be read ends the test run with its name.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamReader>
#include <QtGlobal>

namespace designer::testing {

struct SvgElements {
    QStringList texts; // in the document's order
    QString error;     // empty where the document reads whole
};

inline SvgElements svgElements(const QString& path, QStringView name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("can't read %s", qPrintable(path));
    QXmlStreamReader reader(&file);
    SvgElements read;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == name)
            read.texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (reader.hasError())
        read.error = reader.errorString();
    return read;
}

} // namespace designer::testing
