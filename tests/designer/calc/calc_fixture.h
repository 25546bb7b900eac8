// A designer started without a settings file, with the decimal comma, and what its error
// box showed; the tests drive it with the user's actions.
#pragma once

#include "designer/formdesigner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Lets failing comparisons print Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace designer::testing {

// Records what the error box shows and answers the close question.
class Recorder : public ErrorReporter, public CloseConfirmation {
public:
    void showError(const QString& text) override { errors << text; }
    bool askSave() override {
        ++questions;
        return answer;
    }

    // The recorded messages, oldest first, and forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (const QString& e : errors)
            out.push_back(e.toStdString());
        errors.clear();
        return out;
    }

    QStringList errors;
    int questions = 0;
    bool answer = false;
};

// The texts of the error box, period included.
inline std::string notReal(const std::string& text) {
    return "'" + text + "' is not a valid floating point value.";
}
inline std::string notInteger(const std::string& text) {
    return "'" + text + "' is not a valid integer value.";
}
inline const std::string invalidOperation = "Invalid floating point operation.";
inline const std::string divisionByZero = "Floating point division by zero.";
inline const std::string overflow = "Floating point overflow.";

using Errors = std::vector<std::string>;

inline std::string txt(const TextField& field) {
    return field.text().toStdString();
}

// The designer before start-up; start() runs it, with or without a settings file.
class Designer : public ::testing::Test {
protected:
    QString settingsPath() const { return dir.path() + QStringLiteral("/world.ini"); }

    void start(const char* settings = nullptr) {
        ASSERT_TRUE(dir.isValid());
        if (settings) {
            QFile file(settingsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        f = std::make_unique<TFormDesigner>(rec, rec, QChar(u','));
        f->setSettingsPath(settingsPath());
        f->create();
    }

    // The user's actions. edit replaces the whole text at once (as a paste does), type
    // adds one character at a time, erase deletes the last characters one at a time.
    void edit(TextField& field, const char* text) { f->userEdit(field, QString::fromUtf8(text)); }
    void type(TextField& field, const char* chars) {
        for (QChar c : QString::fromUtf8(chars))
            f->userEdit(field, field.text() + c);
    }
    void erase(TextField& field, int count) {
        for (int i = 0; i < count && !field.text().isEmpty(); ++i)
            f->userEdit(field, field.text().chopped(1));
    }
    void slide(Slider& slider, int position) { f->userSlide(slider, position); }

    Errors errors() { return rec.take(); }

    QTemporaryDir dir;
    Recorder rec;
    std::unique_ptr<TFormDesigner> f;
};

// The designer as it opens after a start without a settings file: the wheeled body, hull
// 180 in 100 to 180, split at 111, payload capacity 80, every module at 0.
class Started : public Designer {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(errors(), Errors{}) << "start-up showed an error";
    }
};

} // namespace designer::testing
