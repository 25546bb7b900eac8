// Property: random sequences of the user's actions without an error, saved as a design and
// opened in a fresh designer on the same settings file, give the same state, field for
// field, slider for slider, with the same body type and km/h label; or else the design
// says so. A state whose every text follows from its controls is always rebuilt.
#include "script/design.h"
#include "support/fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

namespace designer {
namespace {

struct Action {
    enum class Kind { Select, Slide, Edit } kind;
    const char* name;
    int value = 0;
    QString text;
};

void apply(TFormDesigner& f, const Action& a) {
    switch (a.kind) {
    case Action::Kind::Select:
        f.userSelectBody(a.value);
        break;
    case Action::Kind::Slide:
        f.userSlide(*f.findSlider(QLatin1StringView(a.name)), a.value);
        break;
    case Action::Kind::Edit:
        f.userEdit(*f.findTextField(QLatin1StringView(a.name)), a.text);
        break;
    }
}

QString script(const std::vector<Action>& actions) {
    QString text;
    for (const Action& a : actions) {
        switch (a.kind) {
        case Action::Kind::Select:
            text += QStringLiteral("select %1\n").arg(a.value);
            break;
        case Action::Kind::Slide:
            text += QStringLiteral("slide %1 %2\n").arg(QLatin1StringView(a.name)).arg(a.value);
            break;
        case Action::Kind::Edit:
            text += QStringLiteral("edit %1 %2\n").arg(QLatin1StringView(a.name), a.text);
        }
    }
    return text;
}

// The coefficients of the world that the user may retune, and the texts the generator
// gives them: the value times a factor, to hundredths, so that the settings file keeps
// them as typed.
const char* const coefficients[] = {"maxSpeed",
                                    "koeffMaxSpeedRegress",
                                    "koeffBodyEnergy",
                                    "koeffBodySpeed",
                                    "koeffBodyCargo",
                                    "koeffReactorEnergy",
                                    "koeffAkkCapacity",
                                    "koeffRadarEnergy",
                                    "koeffRadarRange",
                                    "koeffKuzovEnergy",
                                    "koeffKuzovMaxCargo",
                                    "koeffDobEnergy",
                                    "koeffMiningRate",
                                    "koeffZPEnergy",
                                    "koeffZPCapacity",
                                    "koeffZPRestoringRate",
                                    "koeffGunEnergy",
                                    "koeffGunRange",
                                    "koeffGunPower",
                                    "koeffGunRestoringRate",
                                    "koeffRocketEnergy",
                                    "koeffRocketPower",
                                    "koeffRocketRestoringRate",
                                    "koeffBuildRate"};

class Generator {
public:
    Generator(unsigned seed, bool worldEdits) : rng_(seed), worldEdits_(worldEdits) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    Action next(const TFormDesigner& f) {
        const int op = pick(0, 39);
        if (op < 4)
            return {Action::Kind::Select, nullptr, pick(0, 6), {}};
        if (op < 8)
            return {Action::Kind::Edit, pick(0, 1) ? "barrelGunCount" : "barrelRocketCount", 0,
                    QString::number(pick(-2, 4))};
        if (op < 10)
            return {Action::Kind::Edit, "massBody", 0, QString::number(pick(0, 1200))};
        if (op < 11)
            return {Action::Kind::Edit, "massTotal", 0, QString::number(pick(0, 1000))};
        if (op < 15 && worldEdits_) {
            const char* name = coefficients[pick(0, std::size(coefficients) - 1)];
            const TextField& field = *f.findTextField(QLatin1StringView(name));
            if (&field == &f.maxSpeed)
                return {Action::Kind::Edit, name, 0, QString::number(pick(1, 40))};
            const long double value = readReal(field.text(), f.decimalSeparator());
            const long long hundredths = static_cast<long long>(value * pick(50, 200));
            return {Action::Kind::Edit, name, 0,
                    realText(static_cast<double>(hundredths) / 100, f.decimalSeparator())};
        }
        const Slider& s = *f.sliders()[pick(0, static_cast<int>(f.sliders().size()) - 1)];
        int position = 0;
        switch (pick(0, 3)) {
        case 0:
            position = pick(s.min(), s.max());
            break;
        case 1:
            position = pick(0, 1) ? s.min() : s.max();
            break;
        case 2:
            position = pick(-100, 1200);
            break;
        default:
            position = s.position() + pick(-5, 5);
        }
        return {Action::Kind::Slide, s.name(), position, {}};
    }

private:
    std::mt19937 rng_;
    bool worldEdits_;
};

// Everything the design must rebuild.
struct Snapshot {
    int body;
    QString label;
    QStringList texts;
    std::vector<std::array<int, 3>> sliders;
    Color color;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const TFormDesigner& f) {
    Snapshot s{f.BodyType(), f.LabelMaxSpeepKM.caption(), {}, {}, f.enerTotal.color()};
    for (const TextField* t : f.textFields())
        s.texts << t->text();
    for (const Slider* x : f.sliders())
        s.sliders.push_back({x->min(), x->max(), x->position()});
    return s;
}

// Whether every text of the state follows from its controls, found by the designer's own
// handlers: moving every slider to where it stands and recomputing the hull range change
// nothing, and a restoring or reload time whose rate is not above zero (the designer keeps
// the time then) still shows its start text. A state that is not clean keeps a value of an
// earlier calculation (see Design: the states it can't rebuild).
bool clean(TFormDesigner& f) {
    const Snapshot before = snapshot(f);
    for (Slider* s : f.sliders())
        f.userSlide(*s, s->position());
    try {
        f.calcMassRanges();
    } catch (const DesignerError&) {
    }
    if (!(snapshot(f) == before))
        return false;
    const std::pair<const TextField*, const TextField*> times[] = {
        {&f.zpRestoringRate, &f.zpRestoringTime},
        {&f.gunRestoringRate, &f.gunReloadTime},
        {&f.rocketRestoringRate, &f.rocketReloadTime}};
    for (const auto& [rate, time] : times)
        if (!(readReal(rate->text(), f.decimalSeparator()) > 0) && time->text() != u"0")
            return false;
    return true;
}

// A designer's error box and close question, recorded.
struct Owner : ErrorReporter, CloseConfirmation {
    void showError(const QString& text) override { errors.push_back(text); }
    bool askSave() override { return true; }
    std::vector<QString> errors;
};

// A designer started on the settings file at path.
std::unique_ptr<TFormDesigner> start(Owner& owner, const QString& path) {
    auto form = std::make_unique<TFormDesigner>(owner, owner, u',');
    form->setSettingsPath(path);
    form->create();
    return form;
}

// Runs a random sequence of the user's actions, leaving out each action that shows an
// error (the sequence is run again without it), and returns the actions kept.
std::vector<Action> errorFreeActions(Owner& owner, std::unique_ptr<TFormDesigner>& form,
                                     const QString& path, Generator& generator) {
    std::vector<Action> actions;
    form = start(owner, path);
    const int length = generator.pick(1, 25);
    for (int i = 0; i < length; ++i) {
        const Action a = generator.next(*form);
        owner.errors.clear();
        apply(*form, a);
        if (owner.errors.empty()) {
            actions.push_back(a);
            continue;
        }
        form = start(owner, path);
        for (const Action& b : actions)
            apply(*form, b);
    }
    owner.errors.clear();
    return actions;
}

struct Tally {
    int states = 0;
    int inexact = 0;
};

// One random state: its design, opened in a fresh designer on the same settings file (in
// folder, which holds no settings file to begin with).
void checkOne(Generator& generator, const QString& folder, bool saveWorld, Tally& tally) {
    const QString path = folder + QStringLiteral("/world.ini");
    QFile::remove(path);
    Owner owner;
    std::unique_ptr<TFormDesigner> window;
    const std::vector<Action> actions = errorFreeActions(owner, window, path, generator);
    // Whether the state is clean is asked of a copy (the question moves its sliders).
    Owner copyOwner;
    const auto copy = start(copyOwner, path);
    for (const Action& a : actions)
        apply(*copy, a);
    ASSERT_TRUE(copyOwner.errors.empty());
    const bool isClean = clean(*copy);
    std::optional<Design> unsaved;
    if (saveWorld) {
        unsaved.emplace(*window);
        ASSERT_TRUE(window->userClose());
    }

    const Design design(*window);
    if (unsaved) {
        // Before the save the design was replayed under a copy of the window's
        // coefficients, and told first that they differ from the settings file; after the
        // save it is replayed under the file itself. Both give the same lines and the same
        // differences of the unit.
        QStringList differences = unsaved->differences();
        const bool told = differences.value(0).startsWith(QStringLiteral("коэффициенты мира"));
        if (told)
            differences.removeFirst();
        EXPECT_EQ(unsaved->commands(), design.commands()) << script(actions).toStdString();
        EXPECT_EQ(differences, design.differences()) << script(actions).toStdString();
        if (told) {
            EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const Action& a) {
                return std::find(std::begin(coefficients), std::end(coefficients),
                                 std::string_view(a.name ? a.name : "")) != std::end(coefficients);
            })) << script(actions).toStdString();
        }
    }
    Owner reopenedOwner;
    const auto reopened = start(reopenedOwner, path);
    runDesign(*reopened, design.text());
    const bool same = snapshot(*reopened) == snapshot(*window);

    ++tally.states;
    tally.inexact += design.exact() ? 0 : 1;
    const QString context = script(actions) + QStringLiteral("----\n") + design.text();
    // The design tells the truth about itself...
    EXPECT_EQ(design.exact(), same) << context.toStdString();
    // ...is exact for every clean state...
    if (isClean) {
        EXPECT_TRUE(same) << context.toStdString();
    }
    // ...and is canonical: the rebuilt state gives the same lines.
    if (same) {
        EXPECT_EQ(Design(*reopened).commands(), design.commands()) << context.toStdString();
    }
}

TEST(DesignProperty, RandomStatesReopenAsTheyWereOrTheDesignSaysWhatDiffers) {
    Generator generator(20261, false);
    const QTemporaryDir folder;
    Tally tally;
    for (int run = 0; run < 3000 && !HasFailure(); ++run)
        checkOne(generator, folder.path(), false, tally);
    // The sequences reach both kinds of state.
    EXPECT_GT(tally.inexact, 0);
    EXPECT_LT(tally.inexact, tally.states / 2);
}

TEST(DesignProperty, RetunedCoefficientsSavedToTheSettingsFileReopenTheSameUnit) {
    Generator generator(20262, true);
    const QTemporaryDir folder;
    Tally tally;
    for (int run = 0; run < 1000 && !HasFailure(); ++run)
        checkOne(generator, folder.path(), true, tally);
    EXPECT_GT(tally.inexact, 0);
    EXPECT_LT(tally.inexact, tally.states / 2);
}

} // namespace
} // namespace designer
