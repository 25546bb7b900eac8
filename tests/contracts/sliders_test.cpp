// The properties of the rules that the margin search rests on (contracts/margins.h), each
// enumerated over designs of every body type: which coefficients can move a slider and
// which cannot, which designs a body type's coefficient can touch at all, and that along a
// coefficient's values each set of slider positions holds over one unbroken run within which
// every characteristic moves one way only.
#include "contracts/margins.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "settings/bodytypes.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

namespace designer {
namespace {

// Designs of every body type: the lines of each example (its own body-type line left out)
// after a line that selects the type, and again with every slider moved up by a tenth.
std::vector<QString> designsOfEveryType() {
    std::vector<QString> bodies;
    for (const char* name : {"scout.ud", "assault.ud", "heavy-tank.ud"}) {
        QString lines;
        for (const QString& line : test::example(name).split(u'\n'))
            if (line.startsWith(QStringLiteral("slide ")) ||
                line.startsWith(QStringLiteral("edit ")))
                lines += line + u'\n';
        bodies.push_back(lines);
    }
    static const QRegularExpression slide(QStringLiteral("^slide (\\w+) (\\d+)$"),
                                          QRegularExpression::MultilineOption);
    std::vector<QString> designs;
    for (int type = 0; type < bodyTypeCount; ++type)
        for (const QString& body : bodies) {
            const QString select = QStringLiteral("select %1\n").arg(type);
            designs.push_back(select + body);
            QString moved = body;
            for (auto it = slide.globalMatch(body); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const int position = match.captured(2).toInt();
                moved.replace(match.captured(0), QStringLiteral("slide %1 %2")
                                                     .arg(match.captured(1))
                                                     .arg(position + position / 10 + 1));
            }
            designs.push_back(select + moved);
        }
    return designs;
}

// What a replay leaves: every slider's range and position and the payload capacity; each
// characteristic as a number (none where it shows none); and the rows of the body-type
// table it read.
struct Replay {
    std::vector<int> full;
    std::vector<int> positions; // detail::sliderState
    std::vector<std::optional<Real>> numbers;
    QStringList texts;
    std::uint32_t bodyTypes = 0;
    int bodyType = 0; // at the end
};

Replay replayUnder(ScratchDesigner& scratch, const DesignerState& start, const QString& design) {
    TFormDesigner& form = scratch.restore(start);
    form.bodyTypesRead = 1u << form.BodyType();
    replayDesign(scratch, design);
    Replay r;
    for (const Slider* slider : form.sliders()) {
        r.full.insert(r.full.end(), {slider->min(), slider->max(), slider->position()});
    }
    r.full.push_back(form.maxCargo);
    r.positions = detail::sliderState(form);
    for (const char* name : characteristicFields()) {
        const TextField* field = form.findTextField(QLatin1StringView(name));
        if (!field)
            continue;
        r.texts << field->text();
        r.numbers.push_back(realOrNothing(field->text(), u','));
    }
    r.bodyTypes = form.bodyTypesRead;
    r.bodyType = form.BodyType();
    return r;
}

// The values of a coefficient, as world.ini's texts: every value of the grid at three
// significant digits within `reach` of the value, in order, or with `ends` as many values
// again spread evenly (on a log scale) out to a tenth and ten times the value.
QStringList valuesOf(const Coefficient& coefficient, Real reach, int ends) {
    const Real value = readReal(coefficientText(IniDocument(), coefficient, u','), u',');
    const std::optional<detail::Grid> grid = detail::gridOf(value, 3, coefficient.integer);
    EXPECT_TRUE(grid);
    QStringList texts;
    if (!grid)
        return texts;
    const Real units = std::fabs(grid->units);
    for (int i = -ends; i <= ends; ++i) {
        if (ends != 0 && i == 0)
            continue;
        const Real factor = ends == 0 ? 1 : std::pow(10.0L, static_cast<Real>(i) / ends);
        texts << gridText(coefficient, std::llround(grid->units * factor), grid->exponent, u',');
    }
    if (ends != 0)
        return texts;
    texts.clear();
    const auto low = static_cast<long long>(std::ceil(units * (1 - reach)));
    const auto high = static_cast<long long>(std::floor(units * (1 + reach)));
    for (long long m = low; m <= high; ++m)
        texts << gridText(coefficient, value < 0 ? -m : m, grid->exponent, u',');
    if (value < 0)
        std::reverse(texts.begin(), texts.end());
    return texts;
}

// The replays of every design under each of the coefficient's values.
std::vector<std::vector<Replay>> replaysAlong(const Coefficient& coefficient,
                                              const QStringList& values,
                                              const std::vector<QString>& designs) {
    ScratchDesigner scratch(u',');
    std::vector<std::vector<Replay>> along(designs.size());
    for (const QString& text : values) {
        IniDocument world;
        world.setValue(coefficient.section, coefficient.key, text);
        const DesignerState start = startupState(world, u',');
        for (std::size_t d = 0; d < designs.size(); ++d)
            along[d].push_back(replayUnder(scratch, start, designs[d]));
    }
    return along;
}

std::optional<int> typeOf(const Coefficient& coefficient) {
    for (int t = 0; t < bodyTypeCount; ++t)
        if (coefficient.section == QLatin1StringView(bodyTypes[t].section))
            return t;
    return std::nullopt;
}

// A coefficient of section "main" moves no slider of any design over its whole range (a
// tenth to ten times the value); every coefficient of a body type's section moves one of
// some design of that type. So the search treats exactly those as movesSliders tells.
TEST(MarginProperties, OnlyTheBodyTypesCoefficientsMoveASlider) {
    const std::vector<QString> designs = designsOfEveryType();
    for (const Coefficient& coefficient : worldCoefficients()) {
        SCOPED_TRACE(coefficient.section.toStdString() + "/" + coefficient.key.toStdString());
        const QStringList values = valuesOf(coefficient, 0, 12);
        const auto along = replaysAlong(coefficient, values, designs);
        const auto base =
            replaysAlong(coefficient, {coefficientText({}, coefficient, u',')}, designs);
        bool moved = false;
        for (std::size_t d = 0; d < designs.size(); ++d)
            for (qsizetype v = 0; v < values.size(); ++v) {
                if (along[d][static_cast<std::size_t>(v)].full == base[d][0].full)
                    continue;
                moved = true;
                EXPECT_TRUE(movesSliders(coefficient))
                    << values[v].toStdString() << " moves a slider of design " << d;
            }
        if (movesSliders(coefficient)) {
            EXPECT_TRUE(moved) << "no value moves a slider";
        }
    }
}

// A design whose replay never reads a body type's row of the table shows the same under
// every value of that type's coefficients: the search leaves it out of their margins.
TEST(MarginProperties, ABodyTypesCoefficientTouchesOnlyTheDesignsThatReadItsRow) {
    const std::vector<QString> designs = designsOfEveryType();
    for (const Coefficient& coefficient : worldCoefficients()) {
        const std::optional<int> type = typeOf(coefficient);
        if (!type)
            continue;
        SCOPED_TRACE(coefficient.section.toStdString() + "/" + coefficient.key.toStdString());
        const QStringList values = valuesOf(coefficient, 0, 6);
        const auto along = replaysAlong(coefficient, values, designs);
        const auto base =
            replaysAlong(coefficient, {coefficientText({}, coefficient, u',')}, designs);
        int readers = 0;
        for (std::size_t d = 0; d < designs.size(); ++d) {
            if (base[d][0].bodyTypes & (1u << *type)) {
                ++readers;
                continue;
            }
            for (qsizetype v = 0; v < values.size(); ++v) {
                EXPECT_EQ(along[d][static_cast<std::size_t>(v)].texts, base[d][0].texts)
                    << values[v].toStdString();
                EXPECT_EQ(along[d][static_cast<std::size_t>(v)].full, base[d][0].full)
                    << values[v].toStdString();
                EXPECT_EQ(along[d][static_cast<std::size_t>(v)].bodyTypes, base[d][0].bodyTypes);
            }
        }
        // The designs of the type read it, and start-up's type is read by every design.
        EXPECT_GE(readers, 6);
        if (*type != 0) {
            EXPECT_LT(readers, static_cast<int>(designs.size()));
        }
    }
}

// Along every grid value within 20 % of a body type's coefficient, for every design that
// ends with that type selected, and along the whole range of a coefficient of "main" (a
// tenth to ten times the value) for every design: each set of slider positions holds over one
// unbroken run of values, and within a run every characteristic moves one way only, and one that
// shows no number does so over one end of the run. Between two values with the same positions, a
// requirement whose field is a number at both with the same verdict keeps it in between: what the
// search halves on.
TEST(MarginProperties, EachSetOfSliderPositionsHoldsOverOneRunWhereEveryFieldMovesOneWay) {
    const std::vector<QString> designs = designsOfEveryType();
    const std::vector<const char*> fields = characteristicFields();
    int runs = 0;
    int moving = 0;
    for (const Coefficient& coefficient : worldCoefficients()) {
        SCOPED_TRACE(coefficient.section.toStdString() + "/" + coefficient.key.toStdString());
        const std::optional<int> type = typeOf(coefficient);
        const auto base =
            replaysAlong(coefficient, {coefficientText({}, coefficient, u',')}, designs);
        std::vector<QString> readers;
        for (std::size_t d = 0; d < designs.size(); ++d)
            if (!type || base[d][0].bodyType == *type)
                readers.push_back(designs[d]);
        // A coefficient of "main" over its whole range, where the search halves all of it.
        const QStringList values =
            type ? valuesOf(coefficient, 0.2L, 0) : valuesOf(coefficient, 0, 40);
        const auto along = replaysAlong(coefficient, values, readers);
        for (std::size_t d = 0; d < readers.size(); ++d) {
            SCOPED_TRACE(readers[d].toStdString());
            const std::vector<Replay>& replays = along[d];
            std::set<std::vector<int>> ended;
            std::size_t from = 0;
            while (from < replays.size()) {
                std::size_t to = from;
                while (to + 1 < replays.size() &&
                       replays[to + 1].positions == replays[from].positions)
                    ++to;
                ++runs;
                EXPECT_TRUE(ended.insert(replays[from].positions).second)
                    << "the positions at " << values[from].toStdString()
                    << " held before, then others in between";
                for (std::size_t f = 0; f < replays[from].numbers.size(); ++f) {
                    int rises = 0;
                    int falls = 0;
                    int edges = 0; // changes between a number and none
                    std::optional<Real> last;
                    for (std::size_t i = from; i <= to; ++i) {
                        const std::optional<Real>& x = replays[i].numbers[f];
                        if (i > from && x.has_value() != replays[i - 1].numbers[f].has_value())
                            ++edges;
                        if (!x)
                            continue;
                        if (last && *x > *last)
                            ++rises;
                        if (last && *x < *last)
                            ++falls;
                        last = x;
                    }
                    moving += rises + falls > 0;
                    EXPECT_FALSE(rises > 0 && falls > 0)
                        << fields[f] << " rises and falls between " << values[from].toStdString()
                        << " and " << values[to].toStdString();
                    EXPECT_LE(edges, 1) << fields[f] << " shows a number only inside the run from "
                                        << values[from].toStdString();
                }
                from = to + 1;
            }
        }
    }
    EXPECT_GT(runs, 500);
    EXPECT_GT(moving, 500);
}

// A design that reads start-up's body type only before its first line selects another does
// not keep to that: under the coefficients of start-up's type its slider state comes back
// after others in between. But it shows the same wherever start-up and that first line
// leave the same state (the table of body types aside, whose row of start-up's type it
// never reads again): what lets the search replay it once for each such state.
TEST(MarginProperties, ADesignOfAnotherTypeDependsOnlyOnTheStateItsFirstLineLeaves) {
    const std::vector<QString> designs = designsOfEveryType();
    int comeBack = 0;
    int shared = 0;
    for (const Coefficient& coefficient : worldCoefficients()) {
        const std::optional<int> type = typeOf(coefficient);
        if (type != 0)
            continue;
        SCOPED_TRACE(coefficient.key.toStdString());
        const QStringList values = valuesOf(coefficient, 0.2L, 0);
        for (int other = 1; other < bodyTypeCount; ++other) {
            std::vector<QString> ofType;
            for (const QString& design : designs)
                if (design.startsWith(QStringLiteral("select %1\n").arg(other)))
                    ofType.push_back(design);
            const auto along = replaysAlong(coefficient, values, ofType);
            ScratchDesigner scratch(u',');
            std::vector<TFormDesigner::Snapshot> states;
            for (const QString& text : values) {
                IniDocument world;
                world.setValue(coefficient.section, coefficient.key, text);
                TFormDesigner& form = scratch.restore(startupState(world, u','));
                replayDesign(scratch, QStringLiteral("select %1").arg(other));
                states.push_back(form.snapshot());
                states.back().bodyTable = {};
            }
            for (std::size_t d = 0; d < ofType.size(); ++d) {
                std::set<std::vector<int>> ended;
                for (std::size_t i = 0; i < states.size(); ++i) {
                    if (i > 0 && along[d][i].positions != along[d][i - 1].positions &&
                        !ended.insert(along[d][i - 1].positions).second)
                        ++comeBack;
                    for (std::size_t j = 0; j < i; ++j) {
                        if (!(states[j] == states[i]))
                            continue;
                        ++shared;
                        EXPECT_EQ(along[d][i].texts, along[d][j].texts)
                            << values[static_cast<qsizetype>(i)].toStdString();
                        EXPECT_EQ(along[d][i].full, along[d][j].full);
                        break;
                    }
                }
            }
        }
    }
    // The case exists: positions that come back, and values that share a state.
    EXPECT_GT(comeBack, 0);
    EXPECT_GT(shared, 1000);
}

} // namespace
} // namespace designer
