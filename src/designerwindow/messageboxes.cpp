/*
 * Builds the error box and the save question, and runs them modally for the designer window. The
 * make functions return a configured box without showing it; the MessageBoxes methods call exec()
 * on it and own it until the user has answered. Only the save question centres itself, when it is
 * shown.
 */
#include "designerwindow/messageboxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>

namespace designer {

namespace {

// Opens centred on the screen rather than over its parent.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // lays the box out
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        // Read after the base class has handled the event, since centring needs the final size.
        // The frame is centred, not the client area, because move() places a widget by its frame's
        // corner.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
};

} // namespace

QString applicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    // The first dot counts, not the last: "/opt/DESIGNER.v2.bin" gives "DESIGNER", then
    // "Designer".
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Critical, applicationTitle(QCoreApplication::applicationFilePath()), text,
        QMessageBox::Ok, parent);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

std::unique_ptr<QMessageBox> makeSaveQuestion(QWidget* parent) {
    // The title and the buttons are English in both languages; the question is Russian,
    // or English when the user chose English.
    auto box = std::make_unique<ScreenCentredBox>(
        QMessageBox::Question, QCoreApplication::translate("MessageBoxes", "Confirm"),
        QCoreApplication::translate("MessageBoxes", "Сохранить изменения?"), QMessageBox::NoButton,
        parent);
    QPushButton* yes =
        box->addButton(QCoreApplication::translate("MessageBoxes", "&Yes"), QMessageBox::YesRole);
    QPushButton* no =
        box->addButton(QCoreApplication::translate("MessageBoxes", "&No"), QMessageBox::NoRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void MessageBoxes::showError(QWidget* parent, const QString& text) {
    makeErrorBox(parent, text)->exec();
}

bool MessageBoxes::askSave(QWidget* parent) {
    const auto box = makeSaveQuestion(parent);
    box->exec();
    // The buttons are custom ones, so the answer is told by comparing pointers, not by exec()'s
    // result. This relies on makeSaveQuestion making Yes the default button.
    return box->clickedButton() == box->defaultButton();
}

} // namespace designer
