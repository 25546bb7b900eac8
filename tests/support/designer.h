// A designer on a settings file in its own temporary folder, with what its error box
// showed and the answer to its close question; the tests drive it with the user's actions.
#pragma once

#include "designer/formdesigner.h"
#include "support/recorder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace designer::testing {

// The texts of the error box, period included.
using Errors = QStringList;
QString notReal(const char* text);
QString notInteger(const char* text);
inline const QString invalidOperation = QStringLiteral("Invalid floating point operation.");
inline const QString divisionByZero = QStringLiteral("Floating point division by zero.");
inline const QString overflow = QStringLiteral("Floating point overflow.");

inline std::string txt(const TextField& field) {
    return field.text().toStdString();
}

class Designer {
public:
    // Throws when the temporary folder can't be made.
    Designer();

    // Creates the designer for the file world.ini in the folder and runs its start-up.
    TFormDesigner& start(QChar separator = u',');
    TFormDesigner& form() { return *f; }

    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    // Throws when the file can't be written.
    void writeFile(const QByteArray& bytes) const;
    // The file's bytes; empty when it can't be read.
    QByteArray readFile() const;
    bool fileExists() const;

    // The user's actions. edit replaces the whole text at once (as a paste does), type
    // adds one character at a time, erase deletes the last characters one at a time.
    void edit(TextField& field, const char* text);
    void type(TextField& field, const char* chars);
    void erase(TextField& field, int count);
    void slide(Slider& slider, int position);

    // What the error box showed since the last call, oldest first.
    Errors errors() { return rec.take(); }

    Recorder rec;
    std::unique_ptr<TFormDesigner> f;

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace designer::testing
