// Design files: a unit kept as a script of the driver's language (".ud").
//
// A design is the unit, not the world: the body type, the hull and split sliders, the
// barrel counts, the eight module sliders and the four share sliders. Its canonical form
// is the commands that rebuild that state from start-up, in a fixed order, each written
// only when the control differs from what start-up and the earlier lines leave:
//
//   select, tbBodyMass, tbSpeedCargo,
//   tbReactor, tbAkk, tbRadar, tbKuzov, tbDob, tbZP, tbZPBalance,
//   barrelGunCount, tbGun, tbGunRangeVsETC, tbGunPowerVsRate,
//   barrelRocketCount, tbRocket, tbRocketBalance1,
//   dump
//
// A state that this order does not rebuild is tried with its variants (design.cpp,
// lineOrder): the split at 0 before the modules and at its place after them, for modules
// above the capacity that the split leaves; a weapon with a negative barrel count before
// the other modules; the share sliders before their modules. A state that no order
// rebuilds keeps a value of an earlier calculation that none of its controls determines
// (a restoring or reload time kept while its rate is not above zero, the characteristics
// of a module that the budget check pushed back without fitting, modules above any
// capacity the hull allows, a hull range that follows a new maximum speed lazily, a total
// mass typed by the user); the design then tells in plain words what a reopened design
// would show otherwise.
//
// Above the commands, comment lines tell what the unit is under the world it was saved
// with; replay skips them. Every line is the same in every language: the comments are
// written in Russian whatever the window shows, so the same unit is always saved as the
// same bytes. Between the comments and the commands stand
// the unit's requirements ("require bodyMaxVelocity >= 20", script/requirement.h), its
// contract, in the order they were written; replay skips them too.
#pragma once

#include "designer/formdesigner.h"
#include "designer/scratch.h"
#include "script/requirement.h"
#include "script/scriptdriver.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace designer {

class Design {
public:
    // The canonical design of the designer's state. It is found by replaying the
    // candidate lines on a scratch designer started from the same settings file (or, when
    // the window's coefficients differ from that file, from the window's own coefficients
    // held in memory), and the replay is then compared with the state, so that what a
    // reopened design would show otherwise is known before the file is written.
    explicit Design(const TFormDesigner& form, const std::vector<Requirement>& requirements = {});

    // The command lines, "dump" last.
    const QStringList& commands() const { return commands_; }
    // The comment lines (without "# ") that tell what the unit is, the same in every
    // language.
    const QStringList& comments() const { return comments_; }
    // Whether opening the design in a fresh window with the settings file rebuilds every
    // field, slider, the body type and the km/h label of the state.
    bool exact() const { return notes_.empty(); }
    // What would differ, one message each; empty when exact.
    const std::vector<Message>& notes() const { return notes_; }
    // The same in plain words, in the language of the moment the design was made.
    const QStringList& differences() const { return differences_; }

    // The design file: the comments, then (when not exact) what would differ, then the
    // requirements, then the commands; every line ends with "\n". Its lines are the same
    // whatever the window's language: the comments and the notes in their source texts.
    const QString& text() const { return text_; }

private:
    QStringList comments_;
    QStringList commands_;
    std::vector<Message> notes_;
    QStringList differences_;
    QString text_;
};

// The design file text of the designer's state, with its requirements.
QString designText(const TFormDesigner& form, const std::vector<Requirement>& requirements = {});

// The first line of a design text that can't be understood, found without running
// anything, with the driver's reasons; a design also never closes the window.
std::optional<ScriptError> checkDesign(const QString& text);

// Runs the lines of a design (checked with checkDesign) on a designer that has been
// started, each line as the user's own action with its own error boundary. The design
// rebuilds its unit exactly on a designer that has just been started.
void runDesign(TFormDesigner& form, const QString& text);

// Runs the lines of a design (checked with checkDesign) on a scratch designer as runDesign
// does, and tells in plain words, one item each, what the replay did otherwise than its
// lines ask: the message of every error the lines raised, in their order, then each slider
// that stands elsewhere than its last slide line asked, in the order of the window's rows.
// Empty when the design came out as written.
std::vector<Message> replayDesign(ScratchDesigner& scratch, const QString& text);

// The state that start-up leaves under the coefficients the window holds now, saved to
// world.ini or not: a designer that nobody sees, started from those coefficients held in
// memory (TFormDesigner::coefficientsDocument).
TFormDesigner::Snapshot startupUnder(const TFormDesigner& window);

} // namespace designer
