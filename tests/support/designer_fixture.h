// A designer started on a settings file in a temporary folder, with the error box and the
// close question recorded.
#pragma once

#include "designer/formdesigner.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <ostream>

// Shows texts readably in failed assertions.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace designer::testing {

// Passes itself to the form as both error reporter and close confirmation, so what the form
// reports lands in the public members below.
class Designer : public ErrorReporter, public CloseConfirmation {
public:
    Designer() : path_(dir_.path() + QStringLiteral("/world.ini")) {}

    void showError(const QString& text) override { errors.push_back(text); }
    bool askSave() override {
        ++questions;
        return answer;
    }

    // The path must be set before create runs the start-up. Calling start again replaces the form
    // and invalidates references to the old one.
    TFormDesigner& start(QChar separator = u',') {
        form_ = std::make_unique<TFormDesigner>(*this, *this, separator);
        form_->setSettingsPath(path_);
        form_->create();
        return *form_;
    }

    TFormDesigner& form() { return *form_; }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }

    void writeFile(const QByteArray& bytes) const {
        QFile file(path_);
        // On failure this records a fatal failure and returns from writeFile only; the calling
        // test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile() const {
        QFile file(path_);
        // A missing file and an empty one both give empty bytes; fileExists tells them apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool fileExists() const { return QFile::exists(path_); }

    std::vector<QString> errors;
    bool answer = false;
    int questions = 0;

private:
    QTemporaryDir dir_;
    QString path_;
    // Declared last so that it is destroyed first, while the folder and path still exist. Null
    // until start.
    std::unique_ptr<TFormDesigner> form_;
};

} // namespace designer::testing
