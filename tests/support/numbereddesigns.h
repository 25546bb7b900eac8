// A roster of designs told apart by their number alone, for tests that make the evaluation
// of a chosen design show or throw what they need: each design is "# N" and a dump.
#pragma once

#include "roster/roster.h"

#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

namespace designer::support {

// The designs "# 0" to "# count - 1", checked as a roster.
inline Roster numberedDesigns(std::size_t count) {
    QStringList texts;
    for (std::size_t i = 0; i < count; ++i)
        texts << QStringLiteral("# %1\ndump\n").arg(i);
    return std::make_shared<const std::vector<RosterDesign>>(checkRoster(texts));
}

// The design's number in its first line, "# N".
inline int caseOf(const RosterDesign& design) {
    return design.text.section(u'\n', 0, 0).mid(2).toInt();
}

} // namespace designer::support
