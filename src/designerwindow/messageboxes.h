// The two modal boxes of the designer window: the error message box and the question
// whether to save on closing. The window asks for them through DesignerDialogs, so that
// tests can answer them without a modal loop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

namespace designer {

class DesignerDialogs {
public:
    virtual ~DesignerDialogs() = default;
    // Shows an error; returns when the user has closed the box.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Asks "Сохранить изменения?" ("Save changes?" in English); true for Yes. No, Escape and
    // closing the box by its title bar give false.
    virtual bool askSave(QWidget* parent) = 0;
};

// The real boxes, each run modally.
class MessageBoxes : public DesignerDialogs {
public:
    void showError(QWidget* parent, const QString& text) override;
    bool askSave(QWidget* parent) override;
};

// The title of the error box: the program file's name without its folder and without
// everything from its first ".", every letter after the first in lower case.
QString applicationTitle(const QString& programPath);

// The error box: the application's title, the error icon, the text and one OK button.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text);

// The question on closing: title "Confirm", the question icon, "&Yes" the default button
// and "&No" the Escape button; it opens centred on the screen.
std::unique_ptr<QMessageBox> makeSaveQuestion(QWidget* parent);

} // namespace designer
