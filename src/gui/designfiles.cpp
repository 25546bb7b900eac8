// The window's menu bar and its design files: open, save, save as, the unit as a table on
// the clipboard and as the scripted driver's CSV.
#include "gui/designfiles.h"

#include "gui/designerwindow.h"
#include "gui/language.h"
#include "gui/layout.h"
#include "gui/messageboxes.h"
#include "script/characteristics.h"
#include "script/design.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUndoView>
#include <QUrl>
#include <algorithm>

namespace designer {

namespace {

// The translation context of the texts of this file.
class DesignFiles {
    // Gives this helper class a static tr() that looks texts up in the context "DesignFiles", so
    // free functions, the boxes and the window's methods share one set of translations. Inside
    // DesignerWindow a plain tr() would search another context, which is why the calls below name
    // DesignFiles explicitly.
    Q_DECLARE_TR_FUNCTIONS(DesignFiles)
};

// The file dialogs take their pattern from the part in parentheses, so a translation may change
// the words but has to keep (*.ud).
QString filter() {
    return DesignFiles::tr("Проекты юнитов (*.ud)");
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The .ud file among the dropped URLs; empty when there is none.
QString droppedDesign(const QMimeData* data) {
    // The drag may carry plain text or an image instead of files; that ends here with an empty
    // path, which both drag handlers read as "not for us".
    if (!data || !data->hasUrls())
        return {};
    // The first match wins and further files in the same drop are ignored. Web addresses are
    // skipped because openDesign() needs a local path. The suffix is compared without case, so
    // TANK.UD counts as well.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".ud"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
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
    // Closing the box or pressing Escape counts as Cancel, which confirmDesignClose() turns into
    // false, so the design in use stays as it is.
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

// Returns true only for a click on the save button. Cancel is the default, so pressing Enter
// without reading the list writes nothing.
bool DesignFileBoxes::confirmInexact(QWidget* parent, const QStringList& differences) {
    QMessageBox box(
        QMessageBox::Warning, applicationTitle(QCoreApplication::applicationFilePath()),
        DesignFiles::tr("Открытый заново, проект покажет не всё так, как сейчас в окне:"), {},
        parent);
    // join() puts its separator only between the entries, so the first one needs its own bullet:
    // the differences A and B become "• A", a line break, then "• B".
    box.setInformativeText(QStringLiteral("• ") + differences.join(QStringLiteral("\n• ")));
    QPushButton* save =
        box.addButton(DesignFiles::tr("Сохранить всё равно"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.exec();
    // The save button was added with a role instead of as a standard button, so exec() has no
    // standard value for it. Comparing the clicked button's pointer identifies it; Cancel, Escape
    // and closing the box all give false.
    return box.clickedButton() == save;
}

// Asked by openDesign() after the question about the design itself, and only when coefficients
// were changed in the window. False stops the open, and the changed coefficients stay.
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

// Returns an empty string when the user cancels; the caller checks for that before opening.
QString DesignFileBoxes::openPath(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, DesignFiles::tr("Открыть проект"), folder,
                                        filter());
}

// Uses a dialog object, not the static getSaveFileName(), because only the object can be given a
// default suffix. The suggested path carries both the folder to start in and the name to fill in.
QString DesignFileBoxes::savePath(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, DesignFiles::tr("Сохранить проект"), suggested, filter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix: "tank" is returned as "tank.ud", which the open
    // dialog's filter and the drop handler both recognise.
    dialog.setDefaultSuffix(QStringLiteral("ud"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Works like savePath(), with the CSV suffix: "tank" becomes "tank.csv", and an empty result means
// that the user cancelled.
QString DesignFileBoxes::csvPath(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, DesignFiles::tr("Экспорт в CSV"), suggested,
                       DesignFiles::tr("Таблицы CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// ---- The menu bar -----------------------------------------------------------------------

void DesignerWindow::buildMenus() {
    if (!fileDialogs_) {
        ownFileDialogs_ = std::make_unique<DesignFileBoxes>();
        fileDialogs_ = ownFileDialogs_.get();
    }
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    QPalette menuPalette = menuBar_->palette();
    menuPalette.setColor(QPalette::Window, menuPalette.color(QPalette::Button));
    menuBar_->setPalette(menuPalette);
    menuBar_->setAutoFillBackground(true);

    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    retranslateMenus();
    buildAutosaveNote();
    placeMenuBar();
    control(layout::tabOrder.front())->setFocus();
    setAcceptDrops(true);
}

// Файл: the design's files, the recent ones, its copy as a table and its CSV, the end; their
// shortcuts work wherever the focus is in the window.
void DesignerWindow::buildFileMenu() {
    fileMenu_ = menuBar_->addMenu(QString());
    newAction_ = fileMenu_->addAction(QString(), this, [this] { newDesign(); });
    newAction_->setObjectName(QStringLiteral("newDesign"));
    newAction_->setShortcut(QKeySequence::New);
    openAction_ = fileMenu_->addAction(QString(), this, [this] {
        const QString path = fileDialogs_->openPath(this, document_->folder());
        if (!path.isEmpty())
            openDesign(path);
    });
    openAction_->setObjectName(QStringLiteral("openDesign"));
    openAction_->setShortcut(QKeySequence::Open);
    recentMenu_ = fileMenu_->addMenu(QString());
    recentMenu_->setObjectName(QStringLiteral("recentDesigns"));
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    saveAction_ = fileMenu_->addAction(QString(), this, [this] { saveDesign(); });
    saveAction_->setObjectName(QStringLiteral("saveDesign"));
    saveAction_->setShortcut(QKeySequence::Save);
    saveAsAction_ = fileMenu_->addAction(QString(), this, [this] { saveDesignAs(); });
    saveAsAction_->setObjectName(QStringLiteral("saveDesignAs"));
    saveAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    fileMenu_->addSeparator();
    copyAction_ = fileMenu_->addAction(QString(), this, [this] { copyAsTable(); });
    copyAction_->setObjectName(QStringLiteral("copyAsTable"));
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    csvAction_ = fileMenu_->addAction(QString(), this, [this] { exportCsv(); });
    csvAction_->setObjectName(QStringLiteral("exportCsv"));
    fileMenu_->addSeparator();
    quitAction_ = fileMenu_->addAction(QString(), this, [this] { close(); });
    quitAction_->setObjectName(QStringLiteral("quit"));
    quitAction_->setShortcut(QKeySequence::Quit);
    for (QAction* a : {newAction_, openAction_, saveAction_, saveAsAction_, copyAction_, csvAction_,
                       quitAction_})
        addAction(a);
}

// Правка: undo and redo go back and forth through the document's history (nothing happens
// while an action runs or a box is open); the goal dialog and the requirements panel.
void DesignerWindow::buildEditMenu() {
    editMenu_ = menuBar_->addMenu(QString());
    QUndoStack& history = document_->history();
    undoAction_ = editMenu_->addAction(QString(), this, [this] {
        if (!document_->acting())
            document_->history().undo();
    });
    undoAction_->setObjectName(QStringLiteral("undo"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = editMenu_->addAction(QString(), this, [this] {
        if (!document_->acting())
            document_->history().redo();
    });
    redoAction_->setObjectName(QStringLiteral("redo"));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {undoAction_, redoAction_}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(&history, &QUndoStack::indexChanged, this, [this] { retranslateHistory(); });
    editMenu_->addSeparator();
    goalAction_ = editMenu_->addAction(QString());
    goalAction_->setObjectName(QStringLiteral("goal"));
    goalAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    goalAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(goalAction_);
    requirementsAction_ = editMenu_->addAction(QString());
    requirementsAction_->setObjectName(QStringLiteral("requirements"));
    requirementsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    requirementsAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(requirementsAction_);
}

// Вид: the charts, the compare and army windows, the history, the language.
void DesignerWindow::buildViewMenu() {
    viewMenu_ = menuBar_->addMenu(QString());
    viewMenu_->addAction(chartsAction());
    compareAction_ = viewMenu_->addAction(QString());
    compareAction_->setObjectName(QStringLiteral("compare"));
    compareAction_->setCheckable(true);
    compareAction_->setShortcut(QKeySequence(Qt::Key_F4));
    compareAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(compareAction_);
    armyAction_ = viewMenu_->addAction(QString());
    armyAction_->setObjectName(QStringLiteral("army"));
    armyAction_->setCheckable(true);
    armyAction_->setShortcut(QKeySequence(Qt::Key_F3));
    armyAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(armyAction_);
    historyAction_ = viewMenu_->addAction(QString(), this, [this] { showHistory(); });
    historyAction_->setObjectName(QStringLiteral("history"));
    languageMenu_ = viewMenu_->addMenu(QString());
    auto* languages = new QActionGroup(this);
    languages->setExclusive(true);
    englishAction_ = languageMenu_->addAction(QStringLiteral("English"));
    russianAction_ = languageMenu_->addAction(QStringLiteral("Русский"));
    englishAction_->setObjectName(QStringLiteral("languageEnglish"));
    russianAction_->setObjectName(QStringLiteral("languageRussian"));
    for (QAction* a : {englishAction_, russianAction_}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    connect(englishAction_, &QAction::triggered, this, [] { setLanguage(QStringLiteral("en")); });
    connect(russianAction_, &QAction::triggered, this, [] { setLanguage(QStringLiteral("ru")); });
}

// The autosave's note, at the right of the menus; it follows the autosave's failures.
void DesignerWindow::buildAutosaveNote() {
    autosaveNote_ = new QLabel(menuBar_);
    autosaveNote_->setObjectName(QStringLiteral("autosaveNote"));
    autosaveNote_->setContentsMargins(scaled(8), 0, scaled(8), 0);
    autosaveNote_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    autosaveNote_->hide();
    menuBar_->setCornerWidget(autosaveNote_, Qt::TopRightCorner);
    autosaveNoteEnd_ = new QTimer(this);
    autosaveNoteEnd_->setSingleShot(true);
    autosaveNoteEnd_->setInterval(10000);
    connect(autosaveNoteEnd_, &QTimer::timeout, this, [this] {
        autosaveNoteShows_ = AutosaveNote::None;
        showAutosaveNote();
    });
    if (Autosave* autosave = document_->autosave())
        connect(autosave, &Autosave::failingChanged, this, [this] { autosaveChanged(); });
}

// The window grows by the menu's height; its outer corner stays where it is.
void DesignerWindow::placeMenuBar() {
    const int menuHeight = menuBar_->sizeHint().height();
    const QSize areaSize(scaled(layout::clientWidth), scaled(layout::clientHeight));
    menuBar_->setGeometry(0, 0, areaSize.width(), menuHeight);
    area_->setGeometry(0, menuHeight, areaSize.width(), areaSize.height());
    setFixedSize(areaSize.width(), menuHeight + areaSize.height());
}

void DesignerWindow::retranslateMenus() {
    if (!menuBar_)
        return;
    fileMenu_->setTitle(DesignFiles::tr("&Файл"));
    newAction_->setText(DesignFiles::tr("&Новый проект"));
    recentMenu_->setTitle(DesignFiles::tr("&Недавние проекты"));
    historyAction_->setText(DesignFiles::tr("&История"));
    if (historyWindow_) {
        historyWindow_->setWindowTitle(DesignFiles::tr("История"));
        static_cast<QUndoView*>(historyWindow_.get())->setEmptyLabel(DesignFiles::tr("<начало>"));
    }
    openAction_->setText(DesignFiles::tr("&Открыть проект…"));
    saveAction_->setText(DesignFiles::tr("&Сохранить проект"));
    saveAsAction_->setText(DesignFiles::tr("Сохранить проект &как…"));
    copyAction_->setText(DesignFiles::tr("Копировать как &таблицу"));
    csvAction_->setText(DesignFiles::tr("&Экспорт в CSV…"));
    quitAction_->setText(DesignFiles::tr("В&ыход"));
    editMenu_->setTitle(DesignFiles::tr("&Правка"));
    retranslateHistory();
    viewMenu_->setTitle(DesignFiles::tr("&Вид"));
    languageMenu_->setTitle(DesignFiles::tr("&Язык"));
    chartsAction_->setText(QCoreApplication::translate("ChartsWindow", "Графики"));
    compareAction_->setText(QCoreApplication::translate("CompareWindow", "Сравнение"));
    armyAction_->setText(QCoreApplication::translate("ArmyWindow", "Армия"));
    goalAction_->setText(QCoreApplication::translate("GoalWindow", "Подбор…"));
    requirementsAction_->setText(QCoreApplication::translate("RequirementsPanel", "Требования…"));
    const bool english = language() == u"en";
    englishAction_->setChecked(english);
    russianAction_->setChecked(!english);
    updateTitle();
    showAutosaveNote();
}

void DesignerWindow::autosaveChanged() {
    const bool failing = document_->autosave()->failure().has_value();
    autosaveNoteShows_ = failing ? AutosaveNote::Failing : AutosaveNote::Kept;
    // That the work is kept again is told for a while; a failure for as long as it lasts.
    if (failing)
        autosaveNoteEnd_->stop();
    else
        autosaveNoteEnd_->start();
    showAutosaveNote();
}

void DesignerWindow::showAutosaveNote() {
    if (!autosaveNote_)
        return;
    QString text;
    QString hint;
    QPalette palette = menuBar_->palette();
    switch (autosaveNoteShows_) {
    case AutosaveNote::None:
        autosaveNote_->hide();
        return;
    case AutosaveNote::Failing: {
        const Autosave::Failure& failure = *document_->autosave()->failure();
        const QString reason =
            failure.reason.isEmpty() ? DesignFiles::tr("ошибка записи") : failure.reason.text();
        text = DesignFiles::tr("Работа не сохраняется на случай сбоя: %1").arg(reason);
        hint = DesignFiles::tr("Несохранённая работа не записана на случай сбоя в %1: %2. Запись "
                               "повторяется каждые несколько секунд.")
                   .arg(nativePath(failure.path), reason);
        // The label paints with the menu bar's role for its text.
        palette.setColor(QPalette::ButtonText, Qt::darkRed);
        break;
    }
    case AutosaveNote::Kept:
        text = DesignFiles::tr("Работа снова сохраняется на случай сбоя");
        hint = text;
        break;
    }
    // Within the room the menus leave; the whole text is its hint.
    const int menusEnd = menuBar_->actionGeometry(viewMenu_->menuAction()).right();
    const QMargins margins = autosaveNote_->contentsMargins();
    const int room =
        std::max(0, menuBar_->width() - menusEnd - margins.left() - margins.right() - scaled(8));
    autosaveNote_->setPalette(palette);
    autosaveNote_->setText(autosaveNote_->fontMetrics().elidedText(text, Qt::ElideRight, room));
    autosaveNote_->setToolTip(hint);
    autosaveNote_->setAccessibleName(text);
    autosaveNote_->setAccessibleDescription(hint);
    autosaveNote_->show();
}

// The recent designs, newest first, each with its number and its file's name; the whole
// path is its hint.
void DesignerWindow::fillRecentMenu() {
    // Clearing also deletes the old entries, which belong to the menu.
    recentMenu_->clear();
    const QStringList paths = recent_->paths();
    if (paths.isEmpty()) {
        recentMenu_->addAction(DesignFiles::tr("(пусто)"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        // The digit is also the access key: the first design gets &1, the tenth gets &0 because 10
        // % 10 is 0, and an eleventh would share &1 with the first. The handler copies the path,
        // since it runs long after this loop has ended.
        QAction* entry = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(QFileInfo(path).fileName()), this,
            [this, path] { openRecent(path); });
        entry->setToolTip(nativePath(path));
        entry->setStatusTip(nativePath(path));
    }
}

bool DesignerWindow::openRecent(const QString& path) {
    // Checked before openDesign(), so that a vanished file leaves the list with a note of its own
    // instead of a read error. A file that exists but can't be understood stays in the list.
    if (!QFileInfo::exists(path)) {
        recent_->remove(path);
        showError(
            DesignFiles::tr("Проекта %1 больше нет; он убран из недавних.").arg(nativePath(path)));
        return false;
    }
    return openDesign(path);
}

// The history of the steps, in a window of its own built the first time it is asked for;
// a click on a step goes back (or forward) to it.
void DesignerWindow::showHistory() {
    if (!historyWindow_) {
        // The view has two owners, the parent window and historyWindow_. That works because
        // members are destroyed before the QWidget base deletes its children: the pointer deletes
        // the view first, and the view then removes itself from its parent.
        auto* view = new QUndoView(&document_->history(), this);
        // A widget with a parent is normally drawn inside it; this flag makes the view a separate
        // window that still belongs to this one.
        view->setWindowFlag(Qt::Window);
        view->setWindowTitle(DesignFiles::tr("История"));
        view->setEmptyLabel(DesignFiles::tr("<начало>"));
        view->resize(scaled(320), scaled(400));
        historyWindow_.reset(view);
    }
    historyWindow_->show();
    historyWindow_->raise();
}

// The names of the steps that undo and redo would take back or do again.
void DesignerWindow::retranslateHistory() {
    // Guards against a call made before buildMenus() has created the two actions.
    if (!undoAction_)
        return;
    // Comes before undoText() and redoText() are read, so that the menu shows the names it has
    // just set.
    document_->renameSteps();
    const QUndoStack& history = document_->history();
    const QString undo = history.undoText();
    const QString redo = history.redoText();
    undoAction_->setText(undo.isEmpty() ? DesignFiles::tr("&Отменить")
                                        : DesignFiles::tr("&Отменить: %1").arg(undo));
    redoAction_->setText(redo.isEmpty() ? DesignFiles::tr("&Повторить")
                                        : DesignFiles::tr("&Повторить: %1").arg(redo));
    undoAction_->setEnabled(history.canUndo());
    redoAction_->setEnabled(history.canRedo());
}

// The design file's name with the mark of unsaved changes; a window without a design file
// keeps the caption alone, marked once its unit has changed.
void DesignerWindow::updateTitle() {
    const QString caption = QCoreApplication::translate("Layout", layout::caption);
    const QString path = designPath();
    const bool modified = document_->isModified();
    if (path.isEmpty()) {
        setWindowFilePath(QString());
        // The "[*]" placeholder used below isn't needed here: the asterisk is appended by hand,
        // and the title is set anew on each call.
        setWindowTitle(modified ? caption + u'*' : caption);
        return;
    }
    setWindowFilePath(path);
    // Qt shows "[*]" as an asterisk while the window is marked modified and as nothing otherwise:
    // "tank.ud* — caption" or "tank.ud — caption". The placeholder has to be in the title before
    // setWindowModified() is called.
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] — ") + caption);
    setWindowModified(modified);
}

// True means that the caller may replace or close the design. Callers must stop on false, before
// they have changed anything.
bool DesignerWindow::confirmDesignClose() {
    if (!document_->isModified())
        return true;
    const QString path = designPath();
    switch (fileDialogs_->askSaveDesign(this,
                                        path.isEmpty() ? QString() : QFileInfo(path).fileName())) {
    case DesignFileDialogs::Answer::Save:
        // The result of the save is the answer. A cancelled file dialog, a refused inexact save or
        // a failed write therefore keeps the design open, just as Cancel does.
        return path.isEmpty() ? saveDesignAs() : saveDesign();
    case DesignFileDialogs::Answer::Discard:
        return true;
    case DesignFileDialogs::Answer::Cancel:
        break;
    }
    return false;
}

// ---- Open and save ----------------------------------------------------------------------

bool DesignerWindow::openDesign(const QString& path) {
    // A request that comes while an action runs is dropped without a message, for example a file
    // dropped on the window while one of the action's boxes is open.
    if (document_->acting())
        return false;
    // A line that can't be understood stops the open before any question.
    const DesignDocument::DesignFile file = DesignDocument::readDesign(path);
    if (!file.error.isEmpty()) {
        showError(file.error.text());
        return false;
    }
    // The two questions come in this order, and the coefficients are asked about last. If the user
    // saves the design and then refuses the second question, the file stays saved and the window
    // keeps its design.
    if (!confirmDesignClose())
        return false;
    // A design is the unit under world.ini: coefficients changed in the window go.
    if (document_->coefficientsChanged() && !fileDialogs_->confirmDiscardCoefficients(this))
        return false;
    // The lines run as an action of the user: no other starts meanwhile.
    document_->openDesign(path, file.text);
    // Taken from the document after the open, so that the list holds the path in the form in which
    // the document keeps it.
    recent_->add(designPath());
    return true;
}

bool DesignerWindow::offerRecovery() {
    Autosave* autosave = document_->autosave();
    if (!autosave || document_->acting())
        return false;
    if (!autosave->active())
        showError(DesignFiles::tr("Несохранённые изменения не будут сохраняться на случай сбоя: "
                                  "папка %1 недоступна для записи.")
                      .arg(nativePath(autosave->folder())));
    const Autosave::LeftBehind left = autosave->claimLeftWork();
    // Work that can't be read is never restored, not even in part; its files stay.
    if (!left.refused.isEmpty()) {
        QStringList names;
        for (const QString& path : left.refused)
            names << QFileInfo(path).fileName();
        showError(DesignFiles::tr("Несохранённая работа не восстановлена: %1 повреждён или "
                                  "записан другой версией программы. Файлы оставлены в папке %2.")
                      .arg(names.join(QStringLiteral(", ")), nativePath(autosave->folder())));
    }
    if (!left.work)
        return false;
    const Autosave::LeftWork& work = *left.work;
    const QString name =
        work.designPath.isEmpty() ? QString() : QFileInfo(work.designPath).fileName();
    const DesignFileDialogs::Recovery answer = fileDialogs_->askRecover(
        this, work.saved, name, work.work.unsaved, document_->worldChanged(work));
    const bool restore = answer != DesignFileDialogs::Recovery::Decline;
    if (restore)
        document_->recover(work, answer == DesignFileDialogs::Recovery::TakeFileCoefficients
                                     ? DesignDocument::Coefficients::File
                                     : DesignDocument::Coefficients::Window);
    // Offered once: restored or declined, it goes once this window's own work is on disk.
    autosave->releaseLeftWork(work);
    return restore;
}

bool DesignerWindow::saveDesign() {
    if (designPath().isEmpty())
        return saveDesignAs();
    return saveDesignTo(designPath());
}

bool DesignerWindow::newDesign() {
    // The order matters: while an action runs, the first test ends the method, so no save question
    // opens on top of it.
    if (document_->acting() || !confirmDesignClose())
        return false;
    document_->startNew();
    return true;
}

bool DesignerWindow::saveDesignAs() {
    // A design without a file is offered under the translated word plus ".ud" in the current
    // directory, "юнит.ud" in Russian. One that has a file starts from its own path, so accepting
    // the suggestion writes to the same file.
    const QString suggested =
        designPath().isEmpty()
            ? QDir::current().filePath(DesignFiles::tr("юнит") + QStringLiteral(".ud"))
            : designPath();
    const QString path = fileDialogs_->savePath(this, suggested);
    if (path.isEmpty())
        return false;
    return saveDesignTo(path);
}

bool DesignerWindow::saveDesignTo(const QString& path) {
    const Design design(core_, document_->requirements());
    if (!design.exact() && !fileDialogs_->confirmInexact(this, design.differences()))
        return false;
    const Message error = document_->saveDesign(path, design.text());
    if (!error.isEmpty()) {
        showError(error.text());
        return false;
    }
    recent_->add(designPath());
    return true;
}

// ---- The unit as a table ----------------------------------------------------------------

void DesignerWindow::copyAsTable() {
    QApplication::clipboard()->setText(characteristicsText(core_, &Message::text));
}

bool DesignerWindow::exportCsv() {
    // completeBaseName() cuts only the last suffix: "tank.v2.ud" suggests "tank.v2.csv", where
    // baseName() would leave just "tank".
    const QString base = designPath().isEmpty() ? DesignFiles::tr("юнит")
                                                : QFileInfo(designPath()).completeBaseName();
    const QString path = fileDialogs_->csvPath(
        this, QDir(document_->folder()).filePath(base + QStringLiteral(".csv")));
    if (path.isEmpty())
        return false;
    return exportCsvTo(path);
}

bool DesignerWindow::exportCsvTo(const QString& path) {
    const Message error = document_->exportCsv(path);
    if (!error.isEmpty()) {
        showError(error.text());
        return false;
    }
    return true;
}

// ---- Drop -------------------------------------------------------------------------------

void DesignerWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers the drop only if the drag was accepted on entry, so this test also decides
    // whether dropEvent() is called.
    if (!droppedDesign(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DesignerWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedDesign(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The result isn't needed: openDesign() shows the error of an unreadable file itself, and a
    // cancelled question calls for no further message.
    openDesign(path);
}

} // namespace designer
