/*
 * Tells the goal search which shortcuts the rules allow. levelProperties reads the coefficients
 * the form shows before a control is moved and turns their signs into trends of the fields that
 * depend on them; settledFrom needs no form and answers from the order of the controls alone. Both
 * draw on one table of support modules, so a module's slider, mass and outputs are named in one
 * place. Whatever can't be established stays Unknown or without collapse, which claims nothing.
 */
#include "goal/properties.h"

#include "goal/goal.h"

#include <climits>
#include <cmath>
#include <optional>

namespace designer {

Trend LevelProperties::trend(QStringView field) const {
    for (const auto& [name, trend] : trends)
        if (name == field)
            return trend;
    return Trend::Unknown;
}

namespace {

std::optional<Real> value(const TFormDesigner& form, const TextField& field) {
    return realOrNothing(field.text(), form.decimalSeparator());
}

Trend sign(Real x) {
    return x > 0 ? Trend::Rising : x < 0 ? Trend::Falling : Trend::Flat;
}

// One row for each support module. The names are those of the form's sliders and text fields: the
// coefficient fields are looked up by name and dereferenced without a test, so each must exist on
// the form.
struct SupportModule {
    const char* slider;
    const char* mass;
    const char* energyKoeff; // none for the accumulator, which draws nothing
    std::vector<std::pair<const char*, const char*>> outputs; // coefficient, output
};

const std::vector<SupportModule>& supportModules() {
    static const std::vector<SupportModule> list{
        {"tbReactor", "massReactor", "koeffReactorEnergy", {{"koeffReactorEnergy", "enerReactor"}}},
        {"tbAkk", "massAkk", nullptr, {{"koeffAkkCapacity", "akkCapacity"}}},
        {"tbRadar",
         "massRadar",
         "koeffRadarEnergy",
         {{"koeffRadarEnergy", "enerRadar"}, {"koeffRadarRange", "radarRange"}}},
        {"tbKuzov",
         "massKuzov",
         "koeffKuzovEnergy",
         {{"koeffKuzovEnergy", "enerKuzov"}, {"koeffKuzovMaxCargo", "kuzovMaxCargo"}}},
        {"tbDob",
         "massDob",
         "koeffDobEnergy",
         {{"koeffDobEnergy", "enerDob"}, {"koeffMiningRate", "miningRate"}}},
    };
    return list;
}

// The hull's energy must be zero or below and both coefficients zero or above. If a sign differs
// or a field shows no number, the default is returned: no collapse and each trend Unknown.
LevelProperties splitProperties(const TFormDesigner& form) {
    LevelProperties p;
    const auto hullEnergy = value(form, form.enerBody);
    const auto speed = value(form, form.koeffBodySpeed);
    const auto cargo = value(form, form.koeffBodyCargo);
    if (!hullEnergy || !speed || !cargo || *hullEnergy > 0 || *speed < 0 || *cargo < 0)
        return p;
    p.collapse = true;
    p.trends = {{QStringLiteral("bodyMaxVelocity"), Trend::Rising},
                {QStringLiteral("bodyMaxCargo"), Trend::Falling}};
    return p;
}

// Collapse and the two mass trends hold whatever the coefficients are. Every other trend is added
// only when the fields it rests on show a number, so an unreadable one costs just the trends that
// need it.
LevelProperties moduleProperties(const TFormDesigner& form, const SupportModule& module) {
    LevelProperties p;
    p.collapse = true;
    p.trends = {{QStringLiteral("massTotal"), Trend::Rising},
                {QString::fromLatin1(module.mass), Trend::Rising}};
    const auto hullKoeff = value(form, form.koeffBodyEnergy);
    if (hullKoeff)
        p.trends.push_back({QStringLiteral("enerCargo"), sign(*hullKoeff)});
    for (const auto& [koeff, output] : module.outputs)
        if (const auto k = value(form, *form.findTextField(QLatin1StringView(koeff))))
            p.trends.push_back({QString::fromLatin1(output), sign(*k)});
    // The accumulator has no energy coefficient and counts as 0, so the balance then follows the
    // hull's coefficient alone. An unreadable coefficient is a different case: it gives nothing
    // and drops the enerTotal trend.
    const auto moduleKoeff =
        module.energyKoeff ? value(form, *form.findTextField(QLatin1StringView(module.energyKoeff)))
                           : std::optional<Real>(0);
    if (hullKoeff && moduleKoeff) {
        // Each term of the balance is rounded to 15 digits; a net change per tonne far
        // above those roundings keeps the sum's direction.
        const Real net = *moduleKoeff + *hullKoeff;
        const Real scale = std::fabs(*moduleKoeff) + std::fabs(*hullKoeff);
        // With 3 for the module and -1 for the hull, net is 2 against a limit of 4e-6, so the
        // trend is Rising. With 5 and -5, net is 0 against 1e-5 and no trend is given. When both
        // are 0 the test still passes and the trend is Flat.
        if (std::fabs(net) >= scale * 1e-6L)
            p.trends.push_back({QStringLiteral("enerTotal"), sign(net)});
    }
    const auto rate = value(form, form.koeffBuildRate);
    if (rate && *rate > 0)
        p.trends.push_back({QStringLiteral("buildTime"), Trend::Rising});
    return p;
}

} // namespace

// The control must be a valid index. One that is neither the split nor a support module's slider
// gets the default, with no collapse and no trends.
LevelProperties levelProperties(const TFormDesigner& form, int control) {
    const QLatin1StringView name(goalControls()[control].name);
    if (name == u"tbSpeedCargo")
        return splitProperties(form);
    for (const SupportModule& module : supportModules())
        if (name == QLatin1StringView(module.slider))
            return moduleProperties(form, module);
    return {};
}

int settledFrom(QStringView field) {
    if (field == u"bodyMaxVelocity" || field == u"bodyMaxCargo")
        return 2;
    // A support module's mass and outputs, once the lines after it run.
    for (const SupportModule& module : supportModules()) {
        // One past the module's own line, since that line still changes these fields: for a slider
        // at index 4 they are settled from 5.
        const int after = goalControlIndex(QString::fromLatin1(module.slider)) + 1;
        if (field == QLatin1StringView(module.mass))
            return after;
        for (const auto& output : module.outputs)
            if (field == QLatin1StringView(output.second))
                return after;
    }
    if (field == u"massBody" || field == u"enerBody" || field == u"maxSpeed" ||
        field.startsWith(u"koeff"))
        return 1;
    // Above any control index, so a comparison with a level's control never takes the field for
    // settled.
    return INT_MAX;
}

} // namespace designer
