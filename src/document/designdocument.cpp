#include "document/designdocument.h"

#include <QUndoCommand>

namespace designer {

// A step of the history: the designer's whole state before and after it. Undo and redo put
// a state back and show it, running no handler.
class DesignDocument::StateStep : public QUndoCommand {
public:
    StateStep(DesignDocument& document, TFormDesigner::Snapshot before,
              TFormDesigner::Snapshot after, const Step& step, QString from, QString to,
              bool mayMerge)
        : document_(document), before_(std::move(before)), after_(std::move(after)),
          control_(step.control), what_(step.what), from_(std::move(from)), to_(std::move(to)),
          mayMerge_(mayMerge) {
        name();
    }

    void undo() override { document_.core_.restoreAndShow(before_); }
    void redo() override {
        // Pushed after the action has run: the state is already there the first time.
        if (done_)
            document_.core_.restoreAndShow(after_);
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
    TFormDesigner::Snapshot before_;
    TFormDesigner::Snapshot after_;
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

void DesignDocument::takeStartup() {
    startup_ = core_.snapshot();
}

void DesignDocument::userAction(const Step& step, const std::function<void()>& action) {
    TFormDesigner::Snapshot before = core_.snapshot();
    const QString from = step.value ? step.value() : QString();
    action();
    TFormDesigner::Snapshot after = core_.snapshot();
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
    TFormDesigner::Snapshot before = core_.snapshot();
    core_.restoreAndShow(state);
    endMerge();
    history_.push(new StateStep(*this, std::move(before), state, Step{0, std::move(what), {}},
                                QString(), QString(), false));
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

} // namespace designer
