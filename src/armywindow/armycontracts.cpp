/*
 * Judges a design's requirements against the fields of its replay and turns the verdicts into the
 * cells of one army table column. readRequirements makes the checks from the scratch designer; the
 * cell functions work later, from the checks stored in an ArmyEntry, and don't touch a designer.
 * Checks and requirements are matched by position, so a cell shows verdicts only when both lists
 * have the same length.
 */
#include "armywindow/armycontracts.h"

#include "armywindow/armymodel.h"

#include <QColor>
#include <QCoreApplication>

namespace designer {

std::vector<RequirementCheck> readRequirements(const ScratchDesigner& scratch,
                                               const DesignOutcome& outcome,
                                               const std::vector<Requirement>& requirements) {
    const TFormDesigner& form = scratch.form();
    const QChar separator = form.decimalSeparator();
    std::vector<RequirementCheck> checks;
    checks.reserve(requirements.size());
    for (const Requirement& requirement : requirements) {
        RequirementCheck check;
        // Tested before the field lookup, so that after an unreadable design no leftover text on
        // the form is judged. The check's shown text stays empty, as it does for a missing field.
        if (outcome.unreadable) {
            check.verdict = Verdict::Unreadable;
        } else if (const TextField* field = form.findTextField(requirement.field)) {
            check.shown = field->text();
            check.verdict = judge(requirement, check.shown, separator);
        } else {
            check.verdict = Verdict::NoField;
        }
        // Every requirement yields exactly one check, in the same order, whatever its verdict;
        // brokenLines pairs the two lists by index.
        checks.push_back(std::move(check));
    }
    return checks;
}

int brokenCount(const std::vector<RequirementCheck>& checks) {
    int broken = 0;
    for (const RequirementCheck& check : checks)
        if (!check.held())
            ++broken;
    return broken;
}

// ---- The column "Требования" -------------------------------------------------------------

namespace {

// A broken requirement's text: red on a light base and on a dark one.
const QColor brokenColour(220, 50, 47);

QString brokenLines(const std::vector<Requirement>& requirements,
                    const std::vector<RequirementCheck>& checks) {
    QStringList lines;
    // Stops at the shorter list, so lists of different lengths can't be read past their end.
    for (std::size_t i = 0; i < checks.size() && i < requirements.size(); ++i) {
        const RequirementCheck& check = checks[i];
        if (check.held())
            continue;
        // An empty text means the field was blank, or was never read because the design was
        // unreadable or the field unknown; the tip then says there is no value.
        const QString value = check.shown.isEmpty()
                                  ? QCoreApplication::translate("ArmyWindow", "нет значения")
                                  : check.shown;
        lines << requirements[i].text() + QStringLiteral(": ") + value;
    }
    return lines.join(u'\n');
}

} // namespace

QString contractsText(const ArmyEntry& entry) {
    // Until the first replay of the design its requirements have no checks.
    if (entry.requirements.empty() || entry.liveChecks.size() != entry.requirements.size())
        return {};
    const int broken = brokenCount(entry.liveChecks);
    const int count = static_cast<int>(entry.liveChecks.size());
    // Three checks that all hold give "✓ 3"; with one of them broken the text below reads "✗ 1 из
    // 3".
    if (broken == 0)
        return QStringLiteral("✓ %1").arg(count);
    return QCoreApplication::translate("ArmyWindow", "✗ %1 из %2").arg(broken).arg(count);
}

QVariant contractsData(const ArmyEntry& entry, int role) {
    // The same condition as in contractsText. While it fails, broken is 0, so the cell gets
    // neither the red text nor a tip.
    const bool checked =
        !entry.requirements.empty() && entry.liveChecks.size() == entry.requirements.size();
    const int broken = checked ? brokenCount(entry.liveChecks) : 0;
    switch (role) {
    case Qt::DisplayRole:
        return contractsText(entry);
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return broken > 0 ? QVariant(brokenColour) : QVariant();
    case Qt::ToolTipRole:
        return broken == 0 ? QVariant()
                           : QVariant(brokenLines(entry.requirements, entry.liveChecks));
    // Ascending order puts -1 (no contract, or not replayed yet) before 0 (all hold), then 1, 2
    // and so on.
    case ArmyModel::SortRole:
        // The designs without a contract first, then by how many requirements they break.
        return checked ? broken : -1;
    case ArmyModel::ChangedRole:
        // Whether the window's coefficients turn the verdict of world.ini as read.
        return checked && brokenCount(entry.savedChecks) != broken;
    default:
        return {};
    }
}

} // namespace designer
