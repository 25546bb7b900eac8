/*
 * Drives a form designer as a user would, on a settings file in a temporary folder. The
 * constructor fixes the path, a test may write the file, and start then builds the form. The
 * action helpers dereference that form, so start must come first.
 */
#include "support/designer.h"

#include <QFile>
#include <stdexcept>

namespace designer::testing {

QString notReal(const char* text) {
    return u'\'' + QString::fromUtf8(text) +
           QStringLiteral("' is not a valid floating point value.");
}

QString notInteger(const char* text) {
    return u'\'' + QString::fromUtf8(text) + QStringLiteral("' is not a valid integer value.");
}

Designer::Designer() : path_(dir_.path() + QStringLiteral("/world.ini")) {
    if (!dir_.isValid())
        throw std::runtime_error("can't make a temporary folder");
}

// A second call destroys the earlier form, so references to it dangle; the folder and its file
// stay.
TFormDesigner& Designer::start(QChar separator) {
    f = std::make_unique<TFormDesigner>(rec, rec, separator);
    f->setSettingsPath(path_);
    f->create();
    return *f;
}

void Designer::writeFile(const QByteArray& bytes) const {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("can't write the settings file");
}

QByteArray Designer::readFile() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Designer::fileExists() const {
    return QFile::exists(path_);
}

void Designer::edit(TextField& field, const char* text) {
    f->userEdit(field, QString::fromUtf8(text));
}

// Reads the field anew for each character: "1,5" typed after "2" sends "21", "21," and "21,5" if
// the form leaves the text alone.
void Designer::type(TextField& field, const char* chars) {
    for (const QChar c : QString::fromUtf8(chars))
        f->userEdit(field, field.text() + c);
}

// Stops once the field is empty, so count may exceed the text's length.
void Designer::erase(TextField& field, int count) {
    for (int i = 0; i < count && !field.text().isEmpty(); ++i)
        f->userEdit(field, field.text().chopped(1));
}

void Designer::slide(Slider& slider, int position) {
    f->userSlide(slider, position);
}

} // namespace designer::testing
