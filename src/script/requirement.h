// Requirements: what a unit must stay, "require FIELD OP NUMBER", a line of goal files and
// of design files alike. In a goal file they bound the search; in a design file they are
// the unit's contract, which the driver's replay skips and `--check` evaluates.
#pragma once

#include "numbers/message.h"
#include "numbers/numbers.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace designer {

struct Requirement {
    enum class Op { AtLeast, AtMost, Equal };
    QString field;
    Op op = Op::AtLeast;
    Real value = 0;
    QString valueText; // as the file writes it
    long line = 0;

    // Whether a value shown by the window meets it.
    bool met(Real shown) const;
    // "bodyMaxVelocity >= 10"
    QString text() const;
    // "require bodyMaxVelocity >= 10", the line a file keeps it as.
    QString statement() const { return QStringLiteral("require ") + text(); }

    friend bool operator==(const Requirement& a, const Requirement& b) {
        return a.field == b.field && a.op == b.op && a.valueText == b.valueText;
    }
};

// Whether NAME is a field of the driver's dump.
bool isDumpField(QStringView name);

// The requirement of the words after "require" (FIELD OP NUMBER); the number is written
// with "." or "," before its fraction. Throws MessageError with the reason it can't be
// used, in the words of goal files' errors (translation context GoalErrors).
Requirement parseRequirement(const QStringList& words, long line = 0);

// The same from the text after "require", its words separated by blanks; a "#" starts a
// comment, as in a goal file.
Requirement parseRequirement(const QString& arguments, long line = 0);

// The requirement lines of a design text, in their order, each with its line number. The
// text has been checked (checkDesign): a line that can't be read is skipped.
std::vector<Requirement> designRequirements(const QString& text);

} // namespace designer
