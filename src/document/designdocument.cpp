#include "document/designdocument.h"

#include "designer/scratch.h"
#include "document/scriptreasons.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "script/design.h"
#include "script/scriptdriver.h"
#include "settings/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUndoCommand>

namespace designer {

namespace {

// The texts of design files share the window's translation context.
class DesignFiles {
    Q_DECLARE_TR_FUNCTIONS(DesignFiles)
};

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

constexpr MessageCode designNotSaved{
    "DesignFiles", QT_TRANSLATE_NOOP("DesignFiles", "Не удалось сохранить проект %1: %2"),
    "could not save the design %1: %2"};
constexpr MessageCode tableNotSaved{
    "DesignFiles", QT_TRANSLATE_NOOP("DesignFiles", "Не удалось сохранить таблицу %1: %2"),
    "could not save the table %1: %2"};

// Writes bytes into path at once or not at all. Returns why not, in the words of code,
// empty when written.
Message writeWhole(const QString& path, const QByteArray& bytes, const MessageCode& code) {
    const std::optional<Message> reason = writeFileAtOnce(path, bytes);
    return reason ? Message(code, {nativePath(path), *reason}) : Message();
}

} // namespace

// A step of the history: the designer's whole state and the design's requirements before
// and after it. Undo and redo put them back and show them, running no handler.
class DesignDocument::StateStep : public QUndoCommand {
public:
    StateStep(DesignDocument& document, Whole before, Whole after, const Step& step, QString from,
              QString to, bool mayMerge)
        : document_(document), before_(std::move(before)), after_(std::move(after)),
          control_(step.control), what_(step.what), from_(std::move(from)), to_(std::move(to)),
          mayMerge_(mayMerge) {
        name();
    }

    void undo() override { document_.putBack(before_); }
    void redo() override {
        // Pushed after the action has run: the state is already there the first time.
        if (done_)
            document_.putBack(after_);
        done_ = true;
    }
    // Names the step again, in the language of the moment.
    void name() {
        const QString what = what_ ? what_() : QString();
        if (from_.isNull() && to_.isNull())
            setText(what);
        else
            setText(QStringLiteral("%1: %2 → %3").arg(what, from_, to_));
    }

    int id() const override { return control_ > 0 ? control_ : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const StateStep*>(other);
        if (!next->mayMerge_ || next->control_ != control_)
            return false;
        after_ = next->after_;
        to_ = next->to_;
        name();
        // A drag that ends where it began leaves nothing to undo.
        if (after_ == before_)
            setObsolete(true);
        return true;
    }

private:
    DesignDocument& document_;
    Whole before_;
    Whole after_;
    int control_;
    std::function<QString()> what_;
    QString from_;
    QString to_;
    bool mayMerge_;
    bool done_ = false;
};

DesignDocument::DesignDocument(TFormDesigner& core, QObject* parent)
    : QObject(parent), core_(core) {
    // At least a thousand steps back; a step is about two kilobytes.
    history_.setUndoLimit(2000);
    connect(&history_, &QUndoStack::cleanChanged, this, &DesignDocument::documentChanged);
}

QString DesignDocument::folder() const {
    return path_.isEmpty() ? QDir::currentPath() : QFileInfo(path_).absolutePath();
}

void DesignDocument::takeStartup() {
    startup_ = core_.snapshot();
    startupWorld_ = worldDigest(startup_, core_);
}

bool DesignDocument::act(const std::function<void()>& action) {
    if (acting_)
        return false;
    const QScopedValueRollback<bool> running(acting_, true);
    action();
    return true;
}

DesignDocument::Whole DesignDocument::whole() const {
    return {core_.snapshot(), requirements_};
}

void DesignDocument::putBack(const Whole& whole) {
    core_.restoreAndShow(whole.state);
    takeRequirements(whole.requirements);
}

void DesignDocument::takeRequirements(const std::vector<Requirement>& requirements) {
    if (requirements == requirements_)
        return;
    requirements_ = requirements;
    emit requirementsChanged();
}

void DesignDocument::userAction(const Step& step, const std::function<void()>& action) {
    Whole before = whole();
    const QString from = step.value ? step.value() : QString();
    {
        const QScopedValueRollback<bool> running(acting_, true);
        action();
    }
    Whole after = whole();
    if (after == before)
        return;
    const QString to = step.value ? step.value() : QString();
    const bool mayMerge = step.control != 0 && step.control == mergeOpen_;
    history_.push(
        new StateStep(*this, std::move(before), std::move(after), step, from, to, mayMerge));
    mergeOpen_ = step.control;
}

void DesignDocument::replaceState(const TFormDesigner::Snapshot& state,
                                  std::function<QString()> what) {
    replaceState({state, requirements_}, std::move(what));
}

void DesignDocument::replaceState(const Whole& state, std::function<QString()> what) {
    Whole before = whole();
    {
        // A box the state shows lets the windows' events run.
        const QScopedValueRollback<bool> running(acting_, true);
        putBack(state);
    }
    endMerge();
    history_.push(new StateStep(*this, std::move(before), state, Step{0, std::move(what), {}},
                                QString(), QString(), false));
}

void DesignDocument::setRequirements(const std::vector<Requirement>& requirements,
                                     std::function<QString()> what) {
    if (requirements == requirements_)
        return;
    Step step;
    step.what = std::move(what);
    endMerge();
    userAction(step, [&] { takeRequirements(requirements); });
}

QString DesignDocument::designText() const {
    return designer::designText(core_, requirements_);
}

void DesignDocument::renameSteps() {
    // The history hands out its steps as const; each is a StateStep of this document.
    for (int i = 0; i < history_.count(); ++i)
        static_cast<StateStep*>(const_cast<QUndoCommand*>(history_.command(i)))->name();
}

void DesignDocument::markSaved(const QString& path) {
    path_ = path;
    endMerge();
    history_.setClean();
    emit documentChanged();
}

DesignDocument::DesignFile DesignDocument::readDesign(const QString& path) {
    const FileContents file = readRegularFile(path);
    if (file.failure)
        return {{}, unreadableDesign(path, file)};
    QString text = QString::fromUtf8(file.bytes);
    if (const std::optional<ScriptError> error = checkDesign(text))
        return {{}, unopenedDesign(path, *error)};
    return {std::move(text), {}};
}

bool DesignDocument::coefficientsChanged() const {
    return coefficientsDiffer(core_.snapshot());
}

bool DesignDocument::coefficientsDiffer(const TFormDesigner::Snapshot& state) const {
    if (state.bodyTable.bodyKoeffs != startup_.bodyTable.bodyKoeffs ||
        state.bodyTable.bodyMaxSpeeds != startup_.bodyTable.bodyMaxSpeeds)
        return true;
    const std::vector<TextField*>& fields = core_.textFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (const MainKey& key : mainKeys)
            if (QLatin1StringView(fields[i]->name()) == QLatin1StringView(key.key) &&
                state.texts[i] != startup_.texts[i])
                return true;
    return false;
}

void DesignDocument::openDesign(const QString& path, const QString& text) {
    // From the state that start-up left, the lines run as the user's own actions. The
    // whole open is one step of the history.
    runFromStartup(
        startup_, text,
        [name = QFileInfo(path).fileName()] {
            return DesignFiles::tr("открытие проекта %1").arg(name);
        },
        designRequirements(text));
    markSaved(QFileInfo(path).absoluteFilePath());
    savedDesign_ = designDigest(text);
}

void DesignDocument::runFromStartup(const TFormDesigner::Snapshot& start, const QString& text,
                                    std::function<QString()> what,
                                    std::optional<std::vector<Requirement>> requirements) {
    Step step;
    step.what = std::move(what);
    endMerge();
    userAction(step, [&] {
        core_.restoreAndShow(start);
        runDesign(core_, text);
        if (requirements)
            takeRequirements(*requirements);
    });
}

Message DesignDocument::saveDesign(const QString& path, const QString& text) {
    const Message reason = writeWhole(path, text.toUtf8(), designNotSaved);
    if (!reason.isEmpty())
        return reason;
    markSaved(QFileInfo(path).absoluteFilePath());
    savedDesign_ = designDigest(text);
    return {};
}

Message DesignDocument::exportCsv(const QString& path) const {
    // The columns and the separator of the scripted driver's --format csv.
    ScriptDriver driver(const_cast<TFormDesigner&>(core_), ScriptDriver::Options::Format::Csv);
    const QString text =
        driver.csvHeader() + QStringLiteral("\r\n") + driver.csvRow() + QStringLiteral("\r\n");
    return writeWhole(path, text.toUtf8(), tableNotSaved);
}

void DesignDocument::enableAutosave(const QString& folder, int delayMs) {
    autosave_ = std::make_unique<Autosave>(*this, folder, delayMs);
}

bool DesignDocument::worldChanged(const Autosave::LeftWork& work) const {
    return work.work.world != startupWorld_;
}

void DesignDocument::recover(const Autosave::LeftWork& work, Coefficients coefficients) {
    const auto what = [] { return DesignFiles::tr("восстановление проекта"); };
    // Under the work, the design as its file holds it now: undo goes back to it, and a save
    // there writes what the file holds, never the unit start-up leaves.
    if (!work.designPath.isEmpty()) {
        const DesignFile file = readDesign(work.designPath);
        bool clean = false;
        if (file.error.isEmpty()) {
            openDesign(work.designPath, file.text);
            // Clean only while the file holds what the window that left the work last read
            // or wrote there; a file changed since is not what that window had saved.
            clean = !work.work.savedDesign.isEmpty() && savedDesign_ == work.work.savedDesign;
        }
        if (!clean) {
            history_.resetClean();
            savedDesign_.clear();
        }
    }
    // The file first, so that the autosave written as the state changes names it.
    path_ = work.designPath;
    if (coefficients == Coefficients::File) {
        // The unit of the work as a design (its lines read on a designer nobody sees),
        // opened from start-up under world.ini.
        ScratchDesigner scratch(core_.decimalSeparator());
        const QString text =
            designer::designText(scratch.restore({work.work.state, core_.decimalSeparator()}));
        runFromStartup(startup_, text, what, work.work.requirements);
    } else {
        TFormDesigner::Snapshot state = work.work.state;
        // Coefficients of another world.ini than the file holds now are the user's to save.
        if (coefficientsDiffer(state))
            state.modified = true;
        replaceState({state, work.work.requirements}, what);
    }
    emit documentChanged();
}

void DesignDocument::startNew() {
    TFormDesigner::Snapshot state = startupUnder(core_);
    // The coefficients stay as the window holds them, and so does whether they are saved.
    state.modified = core_.modified;
    // A new unit has no contract yet.
    replaceState({state, {}}, [] { return DesignFiles::tr("новый проект"); });
    markSaved(QString());
    savedDesign_.clear();
}

} // namespace designer
