// The replay of a candidate on a scratch designer: start-up restored from its snapshot, the
// body type selected, then each control of goalControls() in canonical order, moved to the
// position the candidate's key asks or to the starting state's, as the lines of a design
// file run. The tree walk (goal/walk.h) runs the same lines one level at a time, from the
// snapshot of the prefix before it.
#pragma once

#include "designer/formdesigner.h"
#include "designer/scratch.h"
#include "goal/search.h"

#include <QLatin1StringView>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace designer {

// The position a candidate's key asks of control c (an index into goalControls()), or
// nothing when no vary line moves it and it keeps the starting state's.
std::optional<qlonglong> keyPosition(const GoalSpace& space, const std::vector<qlonglong>& key,
                                     int c);

class Replay {
public:
    // On the given scratch designer, or on one of its own when none is given; either is
    // restored to the start-up snapshot.
    Replay(const GoalSpace& space, ScratchDesigner* given);
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    const GoalSpace& space() const { return space_; }
    TFormDesigner& form() { return form_; }
    const TFormDesigner& form() const { return form_; }
    // The errors the window would have shown since the last clear.
    SilentReporter& errors() { return silent_; }
    // Control c's slider, or nullptr for a barrel count, which is typed.
    const Slider* slider(int c) const { return sliders_[c]; }

    // Start-up, its errors forgotten, and the body type's select line.
    void start(int body);
    // Puts back a state the replay left.
    void restore(const TFormDesigner::Snapshot& state) { form_.restore(state); }

    // Control c's line: the slide or the edit to `position`, an edit only when the text
    // changes, as the user's typing of the same text runs nothing.
    void move(int c, qlonglong position);
    // Control c's line as the starting state has it.
    void moveToStart(int c);
    // The starting state's lines of the controls after `after` and before `before`.
    void fixedLines(int after, int before);
    // The control of the level after `level`, or the number of controls after the last.
    int nextControl(std::size_t level) const;
    // The searched range of a level on the state shown: the slider's range with the vary
    // line's bounds clamped into it, or a barrel count's FROM to TO.
    std::pair<qlonglong, qlonglong> range(std::size_t level) const;

    // The candidate's whole replay from start-up; the state it leaves.
    TFormDesigner::Snapshot replay(const std::vector<qlonglong>& key);

    // Whether control c's line in the starting state is start-up's own.
    bool isStartup(int c) const;
    // Start-up's text of the named field.
    QString startupText(QLatin1StringView name) const;
    // Whether the lines after the last varied control leave the state alone: each control
    // there holds its start-up position, which nothing before it moves.
    bool trailingNoOp() const { return trailingNoOp_; }

    // The value a field shows, or nothing when it shows no number.
    std::optional<Real> read(const TextField& field) const;

private:
    int startupPosition(QLatin1StringView name) const;

    const GoalSpace& space_;
    std::unique_ptr<ScratchDesigner> owned_;
    SilentReporter& silent_;
    TFormDesigner& form_;
    TFormDesigner::Snapshot startup_; // the space's, with texts of this replay's own
    // Each control of goalControls(): its slider, or its field for a barrel count.
    std::vector<Slider*> sliders_;
    std::vector<TextField*> fields_;
    bool trailingNoOp_ = true;
};

} // namespace designer
