// The properties of the rules that the goal search rests on (goal/properties.h), each
// enumerated over every body type under the built-in world, where the search uses them.
#include "goal/goal.h"
#include "goal/properties.h"

#include "designer/scratch.h"
#include "support/printing.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>

namespace designer {
namespace {

class Properties : public ::testing::Test {
protected:
    void SetUp() override {
        f.setSettingsPath(folder.filePath(QStringLiteral("world.ini")));
        f.create();
        startup = f.snapshot();
    }
    Real value(const char* field) const {
        return readReal(f.findTextField(QLatin1StringView(field))->text(), u'.');
    }
    // The texts of the fields that are settled before `control`: the controls from there
    // on must leave them as they are.
    std::vector<QString> settled(int control) const {
        std::vector<QString> texts;
        for (const TextField* field : f.textFields())
            if (settledFrom(QString::fromLatin1(field->name())) <= control)
                texts.push_back(field->text());
        return texts;
    }
    // The positions of the sliders of the controls before `control`.
    std::vector<int> earlierPositions(int control) const {
        std::vector<int> positions;
        for (int c = 0; c < control; ++c)
            if (!goalControls()[c].typed)
                positions.push_back(
                    f.findSlider(QLatin1StringView(goalControls()[c].name))->position());
        return positions;
    }
    // Checks the trends the search would use when moving `control` from the state H over
    // positions 0 to `last`: the prefix where it stays, one state after it, each trend
    // within the prefix, and the fields settled before it unchanged.
    void checkLevel(int control, int last, const std::string& where) {
        const TFormDesigner::Snapshot state = f.snapshot();
        const LevelProperties props = levelProperties(f, control);
        ASSERT_TRUE(props.collapse) << where;
        const std::vector<QString> before = settled(control);
        Slider& slider = *f.findSlider(QLatin1StringView(goalControls()[control].name));
        std::optional<TFormDesigner::Snapshot> movedState;
        qsizetype movedErrors = 0;
        std::vector<std::optional<Real>> previous(props.trends.size());
        bool moved = false;
        for (int p = 0; p <= last; ++p) {
            f.restore(state);
            silent.errors.clear();
            f.userSlide(slider, p);
            ASSERT_EQ(settled(control), before) << where << " at " << p;
            ASSERT_GE(value("massTotal"), value("massBody")) << where << " at " << p;
            const int clamped = std::clamp(p, slider.min(), std::max(slider.min(), slider.max()));
            if (slider.position() != clamped) {
                moved = true;
                if (!movedState) {
                    movedState = f.snapshot();
                    movedErrors = silent.errors.size();
                } else {
                    // The same state, and the same error box or none.
                    ASSERT_TRUE(f.snapshot() == *movedState) << where << " at " << p;
                    ASSERT_EQ(silent.errors.size(), movedErrors) << where << " at " << p;
                }
                continue;
            }
            ASSERT_FALSE(moved) << where << ": stays at " << p << " after a position moved back";
            // A position whose move shows an error is no candidate: the trends hold among
            // the others.
            if (!silent.errors.isEmpty())
                continue;
            for (std::size_t i = 0; i < props.trends.size(); ++i) {
                const Real v = readReal(f.findTextField(props.trends[i].first)->text(), u'.');
                if (previous[i]) {
                    const Trend t = props.trends[i].second;
                    const bool ok = t == Trend::Rising    ? v >= *previous[i]
                                    : t == Trend::Falling ? v <= *previous[i]
                                                          : v == *previous[i];
                    ASSERT_TRUE(ok)
                        << where << " at " << p << ": " << props.trends[i].first.toStdString();
                }
                previous[i] = v;
            }
        }
    }

    QTemporaryDir folder; // no world.ini: the built-in world
    SilentReporter silent;
    TFormDesigner f{silent, silent, u'.'};
    TFormDesigner::Snapshot startup;
};

// Every body type, every hull position, every split position.
TEST_F(Properties, TheSplitOverEveryHullOfEveryBodyType) {
    const int split = goalControlIndex(u"tbSpeedCargo");
    for (int body = 0; body < bodyTypeCount; ++body) {
        f.restore(startup);
        f.userSelectBody(body);
        const TFormDesigner::Snapshot selected = f.snapshot();
        for (int hull = f.tbBodyMass.min(); hull <= f.tbBodyMass.max(); ++hull) {
            f.restore(selected);
            f.userSlide(f.tbBodyMass, hull);
            checkLevel(split, 1000,
                       "body " + std::to_string(body) + " hull " + std::to_string(hull));
            if (HasFatalFailure())
                return;
        }
    }
}

// Every body type, hulls across the range, splits from all energy for cargo to the speed
// cap, every position of each support module, alone and beside other modules.
TEST_F(Properties, TheSupportModulesOverEveryPosition) {
    const char* const modules[] = {"tbReactor", "tbAkk", "tbRadar", "tbKuzov", "tbDob"};
    for (int body = 0; body < bodyTypeCount; ++body) {
        f.restore(startup);
        f.userSelectBody(body);
        const TFormDesigner::Snapshot selected = f.snapshot();
        const int lo = f.tbBodyMass.min();
        const int hi = f.tbBodyMass.max();
        for (int step = 0; step <= 6; ++step) {
            const int hull = lo + (hi - lo) * step / 6;
            for (const int split : {0, 37, 111, 400, 1000}) {
                for (const bool others : {false, true}) {
                    for (const char* module : modules) {
                        f.restore(selected);
                        f.userSlide(f.tbBodyMass, hull);
                        f.userSlide(f.tbSpeedCargo, split);
                        if (others) {
                            // Other modules take part of the capacity first.
                            for (const char* other : modules)
                                if (qstrcmp(other, module) != 0)
                                    f.userSlide(*f.findSlider(QLatin1StringView(other)),
                                                f.tbReactor.max() / 9);
                        }
                        const int control = goalControlIndex(QString::fromLatin1(module));
                        checkLevel(control, f.tbReactor.max() + 5,
                                   std::string(module) + " body " + std::to_string(body) +
                                       " hull " + std::to_string(hull) + " split " +
                                       std::to_string(split) + (others ? " with others" : ""));
                        if (HasFatalFailure())
                            return;
                    }
                }
            }
        }
    }
}

// The lines of every control from the modules on leave the fields settled before it: the
// hull's, the top speed and the payload capacity, and the outputs of the modules before; and
// the sliders of the controls before it stand where they stood.
TEST_F(Properties, LaterLinesLeaveTheSettledFields) {
    for (int body = 0; body < bodyTypeCount; ++body) {
        f.restore(startup);
        f.userSelectBody(body);
        const int lo = f.tbBodyMass.min();
        const int hi = f.tbBodyMass.max();
        for (const int hull : {lo, (lo + hi) / 2, hi}) {
            for (const int split : {0, 111, 1000}) {
                f.restore(startup);
                f.userSelectBody(body);
                f.userSlide(f.tbBodyMass, hull);
                f.userSlide(f.tbSpeedCargo, split);
                // Every module fitted, so that each one's outputs are there to be kept.
                for (const char* module : {"tbReactor", "tbAkk", "tbRadar", "tbKuzov", "tbDob",
                                           "tbZP", "tbGun", "tbRocket"})
                    f.userSlide(*f.findSlider(QLatin1StringView(module)), f.tbReactor.max() / 10);
                const TFormDesigner::Snapshot state = f.snapshot();
                for (int c = goalControlIndex(u"tbSpeedCargo") + 1;
                     c < static_cast<int>(goalControls().size()); ++c) {
                    const QLatin1StringView name(goalControls()[c].name);
                    f.restore(state);
                    const std::vector<QString> before = settled(c);
                    const std::vector<int> standing = earlierPositions(c);
                    const int last = goalControls()[c].typed ? 4 : 1000;
                    for (int p = goalControls()[c].typed ? -2 : 0; p <= last; ++p) {
                        f.restore(state);
                        if (goalControls()[c].typed)
                            f.userEdit(*f.findTextField(name), QString::number(p));
                        else
                            f.userSlide(*f.findSlider(name), p);
                        ASSERT_EQ(settled(c), before)
                            << name.data() << " at " << p << ", body " << body << " hull " << hull
                            << " split " << split;
                        ASSERT_EQ(earlierPositions(c), standing)
                            << name.data() << " at " << p << ", body " << body << " hull " << hull
                            << " split " << split;
                    }
                }
            }
        }
    }
}

// Where a property's condition fails, the search is told not to use it.
TEST_F(Properties, ConditionsOfTheWorldTurnThemOff) {
    f.userSelectBody(4);
    EXPECT_TRUE(levelProperties(f, goalControlIndex(u"tbSpeedCargo")).collapse);
    f.userEdit(f.koeffBodySpeed, QStringLiteral("-0.5"));
    EXPECT_FALSE(levelProperties(f, goalControlIndex(u"tbSpeedCargo")).collapse);

    const int reactor = goalControlIndex(u"tbReactor");
    EXPECT_EQ(levelProperties(f, reactor).trend(u"enerTotal"), Trend::Rising);
    // A reactor that gives as much as its mass costs the payload: no direction.
    f.userEdit(f.koeffReactorEnergy, QStringLiteral("0.2"));
    EXPECT_EQ(levelProperties(f, reactor).trend(u"enerTotal"), Trend::Unknown);
    f.userEdit(f.koeffReactorEnergy, QStringLiteral("0.1"));
    EXPECT_EQ(levelProperties(f, reactor).trend(u"enerTotal"), Trend::Falling);
    EXPECT_EQ(levelProperties(f, reactor).trend(u"buildTime"), Trend::Rising);
    f.userEdit(f.koeffBuildRate, QStringLiteral("0"));
    EXPECT_EQ(levelProperties(f, reactor).trend(u"buildTime"), Trend::Unknown);
    // Shares and weapons rest on no property.
    EXPECT_FALSE(levelProperties(f, goalControlIndex(u"tbGun")).collapse);
    EXPECT_FALSE(levelProperties(f, goalControlIndex(u"tbBodyMass")).collapse);
}

} // namespace
} // namespace designer
