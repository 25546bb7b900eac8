// The designer window: a thin view over TFormDesigner. It builds its widgets from the
// layout table, mirrors every change that the core makes to its controls, and passes the
// user's edits, slider moves and selections to the core. It computes nothing itself.
#pragma once

#include "designer/formdesigner.h"
#include "document/designdocument.h"
#include "document/recentdesigns.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QStyle;
class QTimer;

namespace designer {

class BodySelector;
class DesignerDialogs;
class DesignFileDialogs;
class NumberField;
class TrackBar;

struct DesignerWindowOptions {
    // Where errors and the save question go; nullptr for the real message boxes.
    DesignerDialogs* dialogs = nullptr;
    // The settings file; by default world.ini in the current directory.
    std::optional<QString> settingsPath;
    // The screen's logical density in dots per inch; by default the primary screen's.
    std::optional<qreal> dpi;
    // Reads the decimal separator of the regional settings; by default the system's.
    std::function<QChar()> readSeparator;
    // The file dialogs and the questions about design files; nullptr for the real ones.
    DesignFileDialogs* fileDialogs = nullptr;
    // Creates the charts window (chartswindow/module.h); by default its module is loaded.
    std::function<QWidget*(QWidget& owner, TFormDesigner& core, qreal scale)> chartsWindow;
    // Where the list of recent designs is kept; by default the program's user settings.
    QString recentFile;
    // Where the unsaved work is kept against a crash (autosave.h); empty for nowhere.
    QString autosaveFolder;
};

class DesignerWindow : public QWidget,
                       private ErrorReporter,
                       private CloseConfirmation,
                       private ControlObserver {
public:
    explicit DesignerWindow(DesignerWindowOptions options = {});
    ~DesignerWindow() override;

    TFormDesigner& core() { return core_; }
    const TFormDesigner& core() const { return core_; }
    // The design as a document: its file, its history and whether it is saved.
    DesignDocument& document() { return *document_; }

    // The widget of the named control of the layout table; nullptr for an unknown name.
    QWidget* control(std::string_view name) const;
    // The factor from the layout's coordinates to this screen's pixels.
    qreal scale() const { return scale_; }
    // A layout coordinate in this screen's pixels.
    int scaled(int v) const;
    // A layout rectangle in this screen's pixels: its edges are scaled, so that
    // neighbouring controls stay neighbours.
    QRect scaled(const QRect& r) const;

    // The charts window beside this one, built the first time it is opened (nullptr until
    // then), and its toggle "Графики" (F2): checked while the window is shown.
    QWidget* chartsWindow() const { return charts_.get(); }
    QAction* chartsAction() const { return chartsAction_; }
    // The toggle "Сравнение" (F4) of the compare window, which the program wires
    // (workbench.h): checked while that window is shown.
    QAction* compareAction() const { return compareAction_; }
    // The toggle "Армия" (F3) of the army window, wired by the program as the compare
    // window's.
    QAction* armyAction() const { return armyAction_; }
    // "Подбор…" (Ctrl+G) of the Правка menu, which the program wires to the goal dialog.
    QAction* goalAction() const { return goalAction_; }
    // "Требования…" (Ctrl+R) of the Правка menu, which the program wires to the panel of the
    // design's requirements.
    QAction* requirementsAction() const { return requirementsAction_; }
    // Places a window that opens beside this one the first time (the charts, the panel of
    // the requirements): beside it where the screen has room, otherwise where it covers the
    // least of it and leaves the characteristics in sight; after that it stays where the
    // user puts it. A window that works down to a narrower client width (narrowest) stands
    // beside it narrowed before it covers it.
    void placeBeside(QWidget& window, int narrowest = 0);
    // Puts the cursor into the field of a coefficient of world.ini (section "main" or a body
    // type's) with its text selected, for the user to type over. A body type's coefficient
    // lives in the five fields of the selected type only, so another type's is first chosen
    // in the selector, as the user would choose it: one step of the history.
    void showCoefficient(const QString& section, const QString& key);
    // Types value into the field of a coefficient of world.ini (named as showCoefficient
    // names it) as the user's typing does, one step of the history of its own; another body
    // type's coefficient chooses that type first, in the same step. The field is left
    // selected.
    void applyCoefficient(const QString& section, const QString& key, const QString& value);
    // Shows an error in the window's error box, as the window's own errors are shown.
    void reportError(const QString& text) { showError(text); }

    // ---- Design files ------------------------------------------------------------------
    // The menu bar above the layout's area, and the area that holds the layout's controls.
    QMenuBar* menuBar() const { return menuBar_; }
    QWidget* layoutArea() const { return area_; }
    // The design file in use; empty while none is.
    QString designPath() const { return document_->path(); }
    // Opens a design file: asks about the unsaved changes of the design in use and of the
    // coefficients first, then replays the file from start-up as the user's own actions.
    // A line that can't be understood stops it before anything runs. Returns true when
    // the design was opened.
    bool openDesign(const QString& path);
    // Saves the unit into the design file in use, or asks for one; Save As always asks.
    // Returns true when the file was written.
    bool saveDesign();
    bool saveDesignAs();
    bool saveDesignTo(const QString& path);
    // A new design: the state start-up leaves under the coefficients the window holds, no
    // file; asks about an unsaved design first. Returns true when it was started.
    bool newDesign();
    // Offers the newest work that a window which did not close cleanly left behind, once,
    // and restores it when the user wants it (with the window's coefficients or, when
    // world.ini changed since, the file's). Tells about work that can't be read, which
    // stays on disk, and about a state folder where no work can be kept. Returns true when
    // work was restored.
    bool offerRecovery();
    // The note at the right of the menu bar that tells, once, that the unsaved work can't
    // be kept against a crash (the autosave's folder can't be written, the disk is full),
    // and then that it is kept again; hidden while there is nothing to tell.
    QLabel* autosaveNote() const { return autosaveNote_; }
    // Opens a design of the recent list; one whose file is gone leaves the list with a note.
    bool openRecent(const QString& path);
    // The unit's characteristics onto the clipboard as a table (characteristic, value,
    // unit), and the state as the scripted driver's CSV (a header and one row).
    void copyAsTable();
    bool exportCsv();
    bool exportCsvTo(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // ErrorReporter, CloseConfirmation
    void showError(const QString& text) override;
    bool askSave() override;
    // ControlObserver
    void textChanged(const TextField& field) override;
    void colorChanged(const TextField& field) override;
    void sliderChanged(const Slider& slider) override;
    void selectionChanged(const ComboBox& box) override;
    void captionChanged(const Label& label) override;

    void buildControls();
    void applyTabOrder();
    TextField& coreField(const QString& name);
    Slider& coreSlider(const QString& name);
    // Shows every text of the window in the language of the installed translator: the
    // window's caption, the captions, hints and screen reader's texts of the layout table,
    // and the body types. Runs at creation and whenever the language changes.
    void retranslate();
    // The designer's caption of the speed label with its unit in the window's language.
    QString speedCaption() const;
    NumberField* makeTextField(TextField& field, bool bold);
    TrackBar* makeSlider(Slider& slider);
    BodySelector* makeSelector();
    void setFieldColor(NumberField* edit, Color color);
    // The user's choice of a body type in the selector.
    void chooseBody(int index);
    // The user's text in a field, after choosing the body type bodyFirst when given, as one
    // step of the history.
    void typeInto(TextField& field, const QString& text, std::optional<int> bodyFirst = {});
    void fitCaption(QLabel* label);
    // Runs one action of the user on the designer. An action that arrives while another
    // one runs is dropped: the boxes that an action shows run their own event loops, in
    // which a slider's timer or a queued event could otherwise start a second action
    // inside the first. Returns false when the action was dropped.
    // A user action that changes the design is a step of the document's history.
    bool runUserAction(const std::function<void()>& action, const DesignDocument::Step& step = {});
    // The step of a control's change, named by what a screen reader calls the control.
    DesignDocument::Step controlStep(const char* control, std::function<Message()> value) const;
    // Shows the charts window, building it first if it is not there yet; false (with an
    // error box) when its module can't be loaded.
    bool showCharts();

    // Design files.
    // Builds the menu bar and moves the layout's controls into the area below it; the
    // window grows by the menu's height.
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildAutosaveNote();
    void placeMenuBar();
    void retranslateMenus();
    void retranslateHistory();
    void fillRecentMenu();
    void showHistory();
    void updateTitle();
    // Asks whether to save the changed design, in use or never saved; false for Cancel (or
    // a failed save).
    bool confirmDesignClose();
    // The autosave began to fail, or keeps the work again: the note tells it.
    void autosaveChanged();
    // Shows the note as it stands, in the window's language.
    void showAutosaveNote();

    std::function<QChar()> readSeparator_;
    std::function<QWidget*(QWidget&, TFormDesigner&, qreal)> makeCharts_;
    DesignerDialogs* dialogs_;
    std::unique_ptr<DesignerDialogs> ownDialogs_;
    TFormDesigner core_;
    qreal scale_ = 1;

    // Widgets in the order of the layout table.
    std::vector<QWidget*> widgets_;
    std::unordered_map<const TextField*, NumberField*> fields_;
    std::unordered_map<const Slider*, TrackBar*> sliders_;
    BodySelector* selector_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QStyle* controlStyle_ = nullptr;
    // Design files.
    DesignFileDialogs* fileDialogs_ = nullptr;
    std::unique_ptr<DesignFileDialogs> ownFileDialogs_;
    QWidget* area_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* historyAction_ = nullptr;
    std::unique_ptr<RecentDesigns> recent_;
    QMenu* viewMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* csvAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* englishAction_ = nullptr;
    QAction* russianAction_ = nullptr;
    QAction* chartsAction_ = nullptr;
    QAction* compareAction_ = nullptr;
    QAction* armyAction_ = nullptr;
    QAction* goalAction_ = nullptr;
    QAction* requirementsAction_ = nullptr;
    // What the autosave's note tells: nothing, that the work is not kept, that it is again.
    enum class AutosaveNote { None, Failing, Kept };
    AutosaveNote autosaveNoteShows_ = AutosaveNote::None;
    QLabel* autosaveNote_ = nullptr;
    QTimer* autosaveNoteEnd_ = nullptr; // hides the note that the work is kept again
    std::unique_ptr<DesignDocument> document_;
    std::unique_ptr<QWidget> historyWindow_; // the document's history; goes before it
    // After the core: it follows the core's actions until it goes.
    std::unique_ptr<QWidget> charts_;
};

} // namespace designer
