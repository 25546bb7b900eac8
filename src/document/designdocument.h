// The design the user works on, as a document: the design file in use, the state that
// start-up left, and the history of the user's steps, each of which puts the whole state
// of the designer back when undone. The windows show it and forward the user's actions
// through it; it knows no widget.
#pragma once

#include "designer/formdesigner.h"
#include "document/autosave.h"
#include "numbers/message.h"
#include "script/requirement.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

class DesignDocument : public QObject {
    Q_OBJECT

public:
    explicit DesignDocument(TFormDesigner& core, QObject* parent = nullptr);

    TFormDesigner& core() { return core_; }
    const TFormDesigner& core() const { return core_; }

    // ---- The design file --------------------------------------------------------------
    // The design file in use, as an absolute path; empty while none is.
    QString path() const { return path_; }
    // The folder of the design file in use, or the current one while none is: where the
    // windows' file questions start.
    QString folder() const;

    // A design file read and checked before anything runs: its text, or why it can't be
    // opened, as the window tells the user.
    struct DesignFile {
        QString text;
        Message error; // why it can't be opened, rendered when shown; empty when it can
    };
    static DesignFile readDesign(const QString& path);
    // Whether the coefficients the window holds differ from those start-up read: a design
    // opens under the settings file, and the window's own coefficients would go.
    bool coefficientsChanged() const;
    // Opens a design read with readDesign: the lines run from start-up as the user's own
    // actions, as one step of the history; its file is then the one in use.
    void openDesign(const QString& path, const QString& text);
    // Start-up, then the design's lines, as one step named what: from start (the state
    // start-up left, under the coefficients the design is to run with) the lines of text
    // run as the user's own actions, as an opened design's do. The file in use stays.
    // The design's requirements become the given ones when set, and stay otherwise.
    void runFromStartup(const TFormDesigner::Snapshot& start, const QString& text,
                        std::function<QString()> what,
                        std::optional<std::vector<Requirement>> requirements = std::nullopt);
    // The design file text of the unit as it stands, with its requirements.
    QString designText() const;
    // Writes a design text into path at once or not at all; the file is then the one in
    // use. Returns why it could not be written, empty when it was.
    Message saveDesign(const QString& path, const QString& text);
    // Writes the state as the scripted driver's CSV (a header and one row). Returns why it
    // could not be written, empty when it was.
    Message exportCsv(const QString& path) const;
    // A new design: the state start-up leaves under the coefficients the window holds, no
    // file, as one step.
    void startNew();

    // ---- The requirements -------------------------------------------------------------
    // The unit's contract: what it must stay ("require bodyMaxVelocity >= 20"), read from
    // the design file it was opened from and saved with it, in their order.
    const std::vector<Requirement>& requirements() const { return requirements_; }
    // Puts the requirements in place as one step of the history named what; the same list
    // leaves no step.
    void setRequirements(const std::vector<Requirement>& requirements,
                         std::function<QString()> what);

    // ---- The history ------------------------------------------------------------------
    // One step of the user: what it changed and its values before and after, for the
    // history's name of the step ("Корпус: 180 → 400").
    struct Step {
        // Steps of the same control merge while the merge is open (a drag, a run of arrow
        // keys, the characters typed into one field); 0 never merges.
        int control = 0;
        // What changed, asked again whenever the steps are named anew (renameSteps), so
        // that the names follow the window's language.
        std::function<QString()> what;
        std::function<QString()> value;
    };
    // Runs one action of the user on the designer as one step of the history: the state
    // before and after it are kept, and an action that changed nothing leaves no step.
    void userAction(const Step& step, const std::function<void()>& action);
    // Ends the merging of steps: the next step of the same control is a step of its own
    // (the control lost the keyboard, or another control was used).
    void endMerge() { mergeOpen_ = 0; }
    // Puts a whole state in place as one step (an opened design, a new one) named what.
    void replaceState(const TFormDesigner::Snapshot& state, std::function<QString()> what);
    // Names every step of the history anew: the window's language changed.
    void renameSteps();
    QUndoStack& history() { return history_; }

    // ---- Saved or not -----------------------------------------------------------------
    // Whether the unit differs from the state last opened, saved or newly started (the
    // history's clean state): undo back to it clears the mark, redo past it sets it again.
    bool isModified() const { return !history_.isClean(); }
    // The design was opened from or saved to path (empty: newly started, no file): the
    // state now is the clean one.
    void markSaved(const QString& path);
    // The digest of the design file's text as it was opened or saved (designDigest), while
    // the clean state is that text; empty otherwise.
    const QByteArray& savedDesign() const { return savedDesign_; }

    // ---- Autosave ----------------------------------------------------------------------
    // Keeps the unsaved work in folder from now on (autosave.h); nullptr until then.
    void enableAutosave(const QString& folder, int delayMs = 2000);
    Autosave* autosave() const { return autosave_.get(); }
    // Whether work that a window left behind was computed under another world.ini than the
    // one this window's start-up read (worldDigest).
    bool worldChanged(const Autosave::LeftWork& work) const;
    // Which coefficients recovered work comes back with: those its window held, or those
    // this window's start-up read from world.ini.
    enum class Coefficients { Window, File };
    // Puts work that a window left behind in place as one step, with the design file it
    // had open, unsaved. With the window's coefficients the state comes back as it was; its
    // coefficients count as unsaved when they differ from those start-up read. With the
    // file's, its unit is rebuilt from start-up as an opened design is.
    // Under that step lies the design as its file holds it now, opened from start-up as one
    // step: the clean state when the file still holds what that window last read or wrote
    // there. A file changed since leaves no clean state at all, and so does a file that is
    // gone or can't be opened, whose step is left out (start-up lies under the work then).
    // Work without a design file lies on start-up, the clean state as at any start.
    void recover(const Autosave::LeftWork& work, Coefficients coefficients = Coefficients::Window);
    // An action of the user runs now (a box it shows lets the windows' events run): no
    // other starts until it ends. Every change of the state through the document is one.
    bool acting() const { return acting_; }
    // Runs action as an action of the user; false, without running it, while one runs.
    bool act(const std::function<void()>& action);

    // The state that start-up left, taken once the designer has started.
    const TFormDesigner::Snapshot& startup() const { return startup_; }
    void takeStartup();
    // The digest of the world.ini that start-up read (worldDigest).
    const QByteArray& startupWorld() const { return startupWorld_; }

signals:
    // The design file in use or the saved state changed: the title follows.
    void documentChanged();
    // The requirements changed (an edit, an undo, an opened design).
    void requirementsChanged();

private:
    class StateStep;
    // What a step of the history keeps: the designer's whole state and the requirements.
    struct Whole {
        TFormDesigner::Snapshot state;
        std::vector<Requirement> requirements;
        friend bool operator==(const Whole&, const Whole&) = default;
    };
    Whole whole() const;
    void putBack(const Whole& whole);
    void replaceState(const Whole& state, std::function<QString()> what);
    void takeRequirements(const std::vector<Requirement>& requirements);
    // Whether the coefficients of state differ from those start-up read.
    bool coefficientsDiffer(const TFormDesigner::Snapshot& state) const;

    TFormDesigner& core_;
    QUndoStack history_;
    QString path_;
    TFormDesigner::Snapshot startup_;
    QByteArray startupWorld_;
    std::vector<Requirement> requirements_;
    QByteArray savedDesign_;
    int mergeOpen_ = 0; // the control whose steps merge now; 0 for none
    bool acting_ = false;
    std::unique_ptr<Autosave> autosave_; // last: it follows the history
};

} // namespace designer
