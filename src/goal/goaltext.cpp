/*
 * Builds a goal file's text as a list of lines joined at the end, each statement taken straight
 * from a member of Goal; nothing is checked here, so each vary must hold a valid index into
 * goalControls().
 */
#include "goal/goaltext.h"

#include <QStringList>

namespace designer {

QString goalText(const Goal& goal) {
    QStringList lines;
    // No bodies, no line: its absence is what asks for the starting state's body type.
    if (!goal.bodies.empty()) {
        QString line = QStringLiteral("body");
        for (const int body : goal.bodies)
            line += u' ' + QString::number(body);
        lines << line;
    }
    for (const Vary& vary : goal.varies) {
        QString line =
            QStringLiteral("vary ") +
            QLatin1StringView(goalControls()[static_cast<std::size_t>(vary.control)].name);
        // Bounds 10 and 20 add " 10 20"; without them the line ends at the control's name, which
        // leaves the slider its whole range.
        if (vary.from && vary.to)
            line += QStringLiteral(" %1 %2").arg(*vary.from).arg(*vary.to);
        lines << line;
    }
    for (const Requirement& requirement : goal.requirements)
        lines << QStringLiteral("require ") + requirement.text();
    if (goal.pareto()) {
        QString line = QStringLiteral("pareto");
        for (const Objective& objective : goal.objectives)
            line += (objective.maximise ? QStringLiteral(" max ") : QStringLiteral(" min ")) +
                    objective.field;
        lines << line;
    } else if (!goal.objectives.empty()) {
        const Objective& objective = goal.objectives.front();
        lines << (objective.maximise ? QStringLiteral("maximise ") : QStringLiteral("minimise ")) +
                     objective.field;
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace designer
