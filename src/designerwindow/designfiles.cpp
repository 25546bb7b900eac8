// The questions and file dialogs of design files as the real boxes and the platform's
// file dialogs.
#include "designerwindow/designfiles.h"

#include "designerwindow/language.h"
#include "designerwindow/messageboxes.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace designer {

namespace {

// The translation context of the texts of the design files, the window's as well.
class DesignFiles {
    Q_DECLARE_TR_FUNCTIONS(DesignFiles)
};

QString filter() {
    return DesignFiles::tr("Проекты юнитов (*.ud)");
}

} // namespace

// ---- The real boxes -------------------------------------------------------------------

DesignFileDialogs::Answer DesignFileBoxes::askSaveDesign(QWidget* parent, const QString& fileName) {
    QMessageBox box(
        QMessageBox::Question, applicationTitle(QCoreApplication::applicationFilePath()),
        fileName.isEmpty() ? DesignFiles::tr("Сохранить проект?")
                           : DesignFiles::tr("Сохранить изменения в проекте «%1»?").arg(fileName),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Save;
    case QMessageBox::No:
        return Answer::Discard;
    default:
        return Answer::Cancel;
    }
}

bool DesignFileBoxes::confirmInexact(QWidget* parent, const QStringList& differences) {
    QMessageBox box(
        QMessageBox::Warning, applicationTitle(QCoreApplication::applicationFilePath()),
        DesignFiles::tr("Открытый заново, проект покажет не всё так, как сейчас в окне:"), {},
        parent);
    box.setInformativeText(QStringLiteral("• ") + differences.join(QStringLiteral("\n• ")));
    QPushButton* save =
        box.addButton(DesignFiles::tr("Сохранить всё равно"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == save;
}

bool DesignFileBoxes::confirmDiscardCoefficients(QWidget* parent) {
    QMessageBox box(
        QMessageBox::Question, applicationTitle(QCoreApplication::applicationFilePath()),
        DesignFiles::tr("Коэффициенты изменены в окне и не сохранены в world.ini. Проект "
                        "откроется с коэффициентами из world.ini, а изменения пропадут."),
        {}, parent);
    QPushButton* open = box.addButton(DesignFiles::tr("Открыть проект"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == open;
}

DesignFileDialogs::Recovery DesignFileBoxes::askRecover(QWidget* parent, const QDateTime& saved,
                                                        const QString& fileName,
                                                        UnsavedWork unsaved, bool worldChanged) {
    // A saved design with coefficients typed in the window: only those are unsaved, and
    // they belong to world.ini, not to the design.
    const bool onlyWorld = !unsaved.unit && unsaved.coefficients;
    QMessageBox box(QMessageBox::Question,
                    applicationTitle(QCoreApplication::applicationFilePath()),
                    onlyWorld ? DesignFiles::tr("Восстановить несохранённые коэффициенты?")
                              : DesignFiles::tr("Восстановить несохранённый проект?"),
                    {}, parent);
    // The date as the window's language writes it.
    const QLocale locale(language() == u"en" ? QLocale::English : QLocale::Russian);
    const QString when = locale.toString(saved, QLocale::ShortFormat);
    QString left;
    if (onlyWorld)
        left = fileName.isEmpty()
                   ? DesignFiles::tr("Окно закрылось не как обычно и оставило коэффициенты "
                                     "мира, изменённые в окне и не сохранённые в world.ini "
                                     "(записаны %1).")
                         .arg(when)
                   : DesignFiles::tr("Окно закрылось не как обычно и оставило коэффициенты "
                                     "мира, изменённые в окне и не сохранённые в world.ini "
                                     "(записаны %1). Проект «%2» сохранён.")
                         .arg(when, fileName);
    else
        left = fileName.isEmpty()
                   ? DesignFiles::tr("Окно закрылось не как обычно и оставило несохранённый "
                                     "проект (записан %1).")
                         .arg(when)
                   : DesignFiles::tr("Окно закрылось не как обычно и оставило несохранённые "
                                     "изменения проекта «%1» (записаны %2).")
                         .arg(fileName, when);
    if (unsaved.unit && unsaved.coefficients)
        left += u' ' + DesignFiles::tr("Коэффициенты мира, изменённые в окне, тоже не "
                                       "сохранены в world.ini.");
    if (!worldChanged) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setInformativeText(left);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Recovery::Restore : Recovery::Decline;
    }
    box.setInformativeText(left + QStringLiteral("\n\n") +
                           DesignFiles::tr("world.ini изменился после сбоя: восстановить "
                                           "коэффициенты окна или взять новые из файла?"));
    QPushButton* window =
        box.addButton(DesignFiles::tr("Коэффициенты окна"), QMessageBox::AcceptRole);
    QPushButton* file =
        box.addButton(DesignFiles::tr("Коэффициенты из файла"), QMessageBox::AcceptRole);
    QPushButton* decline =
        box.addButton(DesignFiles::tr("Не восстанавливать"), QMessageBox::RejectRole);
    box.setDefaultButton(window);
    box.setEscapeButton(decline);
    box.exec();
    if (box.clickedButton() == window)
        return Recovery::Restore;
    if (box.clickedButton() == file)
        return Recovery::TakeFileCoefficients;
    return Recovery::Decline;
}

QString DesignFileBoxes::openPath(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, DesignFiles::tr("Открыть проект"), folder,
                                        filter());
}

QString DesignFileBoxes::savePath(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, DesignFiles::tr("Сохранить проект"), suggested, filter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("ud"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString DesignFileBoxes::csvPath(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, DesignFiles::tr("Экспорт в CSV"), suggested,
                       DesignFiles::tr("Таблицы CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace designer
