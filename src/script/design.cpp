#include "script/design.h"

#include "designer/scratch.h"
#include "script/characteristics.h"
#include "script/reasons.h"
#include "settings/bodytypes.h"
#include "settings/inifile.h"

#include <QCoreApplication>
#include <algorithm>
#include <sstream>

namespace designer {

namespace {

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

QString bodyCaption(const TFormDesigner& form) {
    return form.cbBody.items().value(form.cbBody.itemIndex());
}

// The body type of the designer as the notes name it: translated in the window, its
// section ("track") in the driver's English.
Message bodyMessage(const QString& caption) {
    for (const BodyTypeInfo& type : bodyTypes)
        if (caption == QString::fromUtf8(type.caption))
            return Message(MessageCode{"BodyType", type.caption, type.section});
    return Message(caption);
}

// ---- What the unit is ------------------------------------------------------------------

// The comments are the file's own lines: the same unit is saved as the same bytes whatever
// the window's language, so they are written in one language, the source texts', and never
// translated.
QStringList unitComments(const TFormDesigner& f) {
    QStringList lines;
    lines << QStringLiteral("Тип кузова: %1").arg(bodyCaption(f));
    lines << QStringLiteral("Корпус: %1 т").arg(f.massBody.text());
    lines << QStringLiteral("Скорость: %1 м/с").arg(f.bodyMaxVelocity.text());
    lines << QStringLiteral("Грузоподъёмность: %1 т").arg(f.bodyMaxCargo.text());
    lines << QStringLiteral("Всего: %1 т").arg(f.massTotal.text());
    if (f.enerTotal.color() == Color::clRed)
        lines << QStringLiteral("Энергобаланс: %1 МДж/с, на аккумуляторах %2 с")
                     .arg(f.enerTotal.text(), f.akkLiveTime.text());
    else
        lines << QStringLiteral("Энергобаланс: %1 МДж/с").arg(f.enerTotal.text());
    if (f.buildTime.text() == u"-")
        lines << QStringLiteral("Время постройки не считается: скорость постройки не больше нуля");
    else
        lines << QStringLiteral("Построится на 1 заводе за %1 с").arg(f.buildTime.text());

    // Each fitted module with its main characteristics.
    if (f.tbReactor.position() > 0)
        lines << QStringLiteral("Реактор: %1 т, энергия %2 МДж/с")
                     .arg(f.massReactor.text(), f.enerReactor.text());
    if (f.tbAkk.position() > 0)
        lines << QStringLiteral("Аккумулятор: %1 т, запас %2 МДж")
                     .arg(f.massAkk.text(), f.akkCapacity.text());
    if (f.tbRadar.position() > 0)
        lines << QStringLiteral("Радар: %1 т, энергия %2 МДж/с, радиус %3 м")
                     .arg(f.massRadar.text(), f.enerRadar.text(), f.radarRange.text());
    if (f.tbKuzov.position() > 0)
        lines << QStringLiteral("Кузов: %1 т, энергия %2 МДж/с, макс. груз %3 т")
                     .arg(f.massKuzov.text(), f.enerKuzov.text(), f.kuzovMaxCargo.text());
    if (f.tbDob.position() > 0)
        lines << QStringLiteral("Добывалка: %1 т, энергия %2 МДж/с, скорость добычи %3 т/с")
                     .arg(f.massDob.text(), f.enerDob.text(), f.miningRate.text());
    if (f.tbZP.position() > 0)
        lines << QStringLiteral("Генератор ЗП: %1 т, энергия %2 МДж/с, ёмкость %3 МДж, "
                                "восстановление %4 МДж/с за %5 с")
                     .arg(f.massZP.text(), f.enerZP.text(), f.zpCapacity.text(),
                          f.zpRestoringRate.text(), f.zpRestoringTime.text());
    if (f.tbGun.position() > 0)
        lines << QStringLiteral("Пушка: %1 × %2 т, энергия %3 МДж/с, дальность %4 м, сила %5 "
                                "МДж, перезарядка %6 МДж/с за %7 с")
                     .arg(f.barrelGunCount.text(), f.massGun.text(), f.enerGunAll.text(),
                          f.gunRange.text(), f.gunPower.text(), f.gunRestoringRate.text(),
                          f.gunReloadTime.text());
    if (f.tbRocket.position() > 0)
        lines << QStringLiteral("Ракетница: %1 × %2 т, энергия %3 МДж/с, сила %4 МДж, "
                                "перезарядка %5 МДж/с за %6 с")
                     .arg(f.barrelRocketCount.text(), f.massRocket.text(), f.enerRocketAll.text(),
                          f.rocketPower.text(), f.rocketRestoringRate.text(),
                          f.rocketReloadTime.text());
    return lines;
}

// ---- The world -------------------------------------------------------------------------

// The coefficients of the world that differ between the window and a designer started
// from the window's settings file.
std::vector<Message> worldDifferences(const TFormDesigner& window, const TFormDesigner& started) {
    const QChar separator = window.decimalSeparator();
    std::vector<Message> items;
    const auto item = [&](Message name, const QString& mine, const QString& file) {
        static constexpr MessageCode differs{
            "Design", QT_TRANSLATE_NOOP("Design", "%1: в окне %2, в world.ini %3"),
            "%1: %2 in the window, %3 in world.ini"};
        items.emplace_back(differs, std::vector<Message>{std::move(name), mine, file});
    };
    static constexpr MessageCode ofBody{"Design", QT_TRANSLATE_NOOP("Design", "%1, %2"), "%1, %2"};
    for (const MainKey& key : mainKeys) {
        const QString& mine = window.findTextField(QLatin1StringView(key.key))->text();
        const QString& file = started.findTextField(QLatin1StringView(key.key))->text();
        if (mine != file)
            item(controlName(key.key), mine, file);
    }
    for (int t = 0; t < bodyTypeCount; ++t) {
        const Message type = bodyMessage(QString::fromUtf8(bodyTypes[t].caption));
        for (int k = 0; k < bodyKoeffGroups; ++k) {
            const double mine = window.bodyTable.koeff(k, t);
            const double file = started.bodyTable.koeff(k, t);
            if (mine != file)
                item(Message(ofBody, {type, controlName(bodyTypeKeys[k])}),
                     realText(mine, separator), realText(file, separator));
        }
        const std::int32_t mine = window.bodyTable.bodyMaxSpeeds[t];
        const std::int32_t file = started.bodyTable.bodyMaxSpeeds[t];
        if (mine != file)
            item(Message(ofBody, {type, controlName(bodyTypeKeys[4])}), intText(mine),
                 intText(file));
    }
    return items;
}

// ---- The commands ----------------------------------------------------------------------

struct Step {
    enum class Kind { Select, Slide, Edit } kind;
    const char* control;
    // For a slide: the position to move to instead of the window's.
    std::optional<int> position = std::nullopt;
};

// Runs the steps on the scratch designer, each one only where the scratch differs from the
// window, and returns the lines run.
QStringList replay(const TFormDesigner& window, TFormDesigner& scratch,
                   const std::vector<Step>& order) {
    // Only the state the lines leave counts: a dump prints nothing.
    ScriptDriver driver(scratch, ScriptDriver::Options::Format::Diff);
    std::ostringstream discarded;
    QStringList lines;
    const auto runAndKeep = [&](const QString& line) {
        driver.runLine(line, discarded);
        lines << line;
    };
    for (const Step& step : order) {
        switch (step.kind) {
        case Step::Kind::Select:
            if (scratch.BodyType() != window.BodyType())
                runAndKeep(QStringLiteral("select %1").arg(window.BodyType()));
            break;
        case Step::Kind::Slide: {
            const int wanted = step.position.value_or(
                window.findSlider(QLatin1StringView(step.control))->position());
            if (scratch.findSlider(QLatin1StringView(step.control))->position() != wanted)
                runAndKeep(QStringLiteral("slide %1 %2").arg(latin(step.control)).arg(wanted));
            break;
        }
        case Step::Kind::Edit: {
            const QString& wanted = window.findTextField(QLatin1StringView(step.control))->text();
            // A text with a line break can't be a line of the file.
            if (scratch.findTextField(QLatin1StringView(step.control))->text() != wanted &&
                !wanted.contains(u'\n') && !wanted.contains(u'\r'))
                runAndKeep(QStringLiteral("edit %1 %2").arg(latin(step.control), wanted));
            break;
        }
        }
    }
    runAndKeep(QStringLiteral("dump"));
    return lines;
}

// A module with its share sliders and, for a weapon, its barrel count.
struct Module {
    const char* slider;
    const char* barrels;
    std::vector<const char*> shares;
};

const std::vector<Module>& modules() {
    static const std::vector<Module> list{
        {"tbReactor", nullptr, {}},
        {"tbAkk", nullptr, {}},
        {"tbRadar", nullptr, {}},
        {"tbKuzov", nullptr, {}},
        {"tbDob", nullptr, {}},
        {"tbZP", nullptr, {"tbZPBalance"}},
        {"tbGun", "barrelGunCount", {"tbGunRangeVsETC", "tbGunPowerVsRate"}},
        {"tbRocket", "barrelRocketCount", {"tbRocketBalance1"}},
    };
    return list;
}

// Whether the module takes less than nothing from the payload: a weapon of some mass with
// a negative barrel count.
bool negative(const TFormDesigner& window, const Module& module) {
    if (!module.barrels || window.findSlider(QLatin1StringView(module.slider))->position() <= 0)
        return false;
    try {
        return readInt(window.findTextField(QLatin1StringView(module.barrels))->text()) < 0;
    } catch (const DesignerError&) {
        return false;
    }
}

// The order of the lines. The canonical one: the body type and the hull first, as they set
// the range of the hull slider and the payload capacity; then the split, which sets the
// capacity that each module must fit into; then the modules in the order of the window's
// rows, a weapon's barrel count just before its mass, each module followed by its share
// sliders (a share moved after its module keeps the time that the window keeps when the
// share stops the module's rate).
//
// Three kinds of state need a variant of it:
// - capacityFirst: the modules take more than the capacity that the split leaves (the
//   split, the hull or the body type changed after the modules). The split first gives all
//   the hull's energy to cargo, and goes to its place after the modules.
// - negativeFirst: a weapon with a negative barrel count frees payload for the others, so
//   it comes before them.
// - sharesFirst: a share slider stopped its module's rate before the module had any mass,
//   so the time still shows its start text; the shares come before their modules.
std::vector<Step> lineOrder(const TFormDesigner& window, bool capacityFirst, bool negativeFirst,
                            bool sharesFirst) {
    std::vector<Step> order{{Step::Kind::Select, "cbBody"}, {Step::Kind::Slide, "tbBodyMass"}};
    if (capacityFirst)
        order.push_back({Step::Kind::Slide, "tbSpeedCargo", 0});
    else
        order.push_back({Step::Kind::Slide, "tbSpeedCargo"});
    const auto addModule = [&](const Module& module) {
        if (module.barrels)
            order.push_back({Step::Kind::Edit, module.barrels});
        if (sharesFirst)
            for (const char* share : module.shares)
                order.push_back({Step::Kind::Slide, share});
        order.push_back({Step::Kind::Slide, module.slider});
        if (!sharesFirst)
            for (const char* share : module.shares)
                order.push_back({Step::Kind::Slide, share});
    };
    for (const Module& module : modules())
        if (negativeFirst && negative(window, module))
            addModule(module);
    for (const Module& module : modules())
        if (!(negativeFirst && negative(window, module)))
            addModule(module);
    if (capacityFirst)
        order.push_back({Step::Kind::Slide, "tbSpeedCargo"});
    return order;
}

// ---- The comparison --------------------------------------------------------------------

Message shown(const QString& text, const Message& unit) {
    if (text.isEmpty())
        return QStringLiteral("«»");
    if (unit.isEmpty())
        return text;
    static constexpr MessageCode withUnit{"Design", QT_TRANSLATE_NOOP("Design", "%1 %2"), "%1 %2"};
    return Message(withUnit, {text, unit});
}

Message colorWord(Color color) {
    static constexpr MessageCode red{"Design", QT_TRANSLATE_NOOP("Design", "красный"), "red"};
    static constexpr MessageCode green{"Design", QT_TRANSLATE_NOOP("Design", "зелёный"), "green"};
    static constexpr MessageCode window{"Design", QT_TRANSLATE_NOOP("Design", "цвета окна"),
                                        "the window's colour"};
    switch (color) {
    case Color::clRed:
        return red;
    case Color::clMoneyGreen:
        return green;
    case Color::clWindow:
        break;
    }
    return window;
}

// What the reopened designer shows otherwise than the window, in the window's order.
std::vector<Message> stateDifferences(const TFormDesigner& window, const TFormDesigner& reopened) {
    std::vector<Message> items;
    const auto item = [&](Message name, Message was, Message will) {
        static constexpr MessageCode differs{
            "Design", QT_TRANSLATE_NOOP("Design", "%1: в окне %2, при открытии %3"),
            "%1: %2 in the window, %3 when opened"};
        items.emplace_back(differs,
                           std::vector<Message>{std::move(name), std::move(was), std::move(will)});
    };
    static constexpr MessageCode body{"Design", QT_TRANSLATE_NOOP("Design", "Тип кузова"), "body"};
    static constexpr MessageCode speed{
        "Design", QT_TRANSLATE_NOOP("Design", "Максимальная скорость в км/ч"), "LabelMaxSpeepKM"};
    static constexpr MessageCode range{
        "Design",
        QT_TRANSLATE_NOOP("Design", "%1: пределы в окне от %2 до %3, при открытии от %4 до %5"),
        "%1: from %2 to %3 in the window, from %4 to %5 when opened"};
    static constexpr MessageCode color{
        "Design", QT_TRANSLATE_NOOP("Design", "Цвет поля «Всего: энергия»"), "enerTotal's colour"};
    if (window.BodyType() != reopened.BodyType())
        item(body, bodyMessage(bodyCaption(window)), bodyMessage(bodyCaption(reopened)));
    if (window.LabelMaxSpeepKM.caption() != reopened.LabelMaxSpeepKM.caption())
        item(speed, window.LabelMaxSpeepKM.caption(), reopened.LabelMaxSpeepKM.caption());
    for (const char* name : controlsInWindowOrder()) {
        const QLatin1StringView control(name);
        if (const Slider* mine = window.findSlider(control)) {
            const Slider* other = reopened.findSlider(control);
            if (mine->position() != other->position())
                item(controlName(name), QString::number(mine->position()),
                     QString::number(other->position()));
            if (mine->min() != other->min() || mine->max() != other->max())
                items.emplace_back(range, std::vector<Message>{controlName(name),
                                                               QString::number(mine->min()),
                                                               QString::number(mine->max()),
                                                               QString::number(other->min()),
                                                               QString::number(other->max())});
            continue;
        }
        const TextField* mine = window.findTextField(control);
        const TextField* other = reopened.findTextField(control);
        if (mine->text() != other->text())
            item(controlName(name), shown(mine->text(), controlUnit(name)),
                 shown(other->text(), controlUnit(name)));
    }
    if (window.enerTotal.color() != reopened.enerTotal.color())
        item(color, colorWord(window.enerTotal.color()), colorWord(reopened.enerTotal.color()));
    return items;
}

QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

// A requirement line: the unit's contract, which changes nothing of the unit, so a replay
// passes over it without reading it (a design's lines are checked before it is replayed).
bool isRequirementLine(const QString& line) {
    return line.startsWith(QLatin1StringView("require")) && (line.size() == 7 || line[7] == u' ');
}

} // namespace

Design::Design(const TFormDesigner& form, const std::vector<Requirement>& requirements)
    : comments_(unitComments(form)) {
    ScratchDesigner scratch(form.decimalSeparator());
    // The design keeps the unit only: when the window's coefficients are not those of its
    // settings file, the design is replayed under the window's own and the difference of
    // the worlds is told first.
    const std::vector<Message> world = worldDifferences(form, scratch.start(form.settingsPath()));
    if (!world.empty())
        scratch.start(form.coefficientsDocument());
    // Each order is replayed from the state that start-up left.
    const DesignerState startup = stateOf(scratch.form());
    // The canonical order first; the variants only for a state that it does not rebuild.
    // The first order that rebuilds the state wins; when none does, the canonical lines
    // stay and what differs is told.
    std::vector<Message> differences;
    for (int variant = 0; variant < 8; ++variant) {
        const bool capacityFirst = variant & 1;
        const bool negativeFirst = variant & 2;
        const bool sharesFirst = variant & 4;
        if (negativeFirst && std::none_of(modules().begin(), modules().end(),
                                          [&](const Module& m) { return negative(form, m); }))
            continue;
        scratch.restore(startup);
        const QStringList lines = replay(
            form, scratch.form(), lineOrder(form, capacityFirst, negativeFirst, sharesFirst));
        std::vector<Message> found = stateDifferences(form, scratch.form());
        const bool rebuilt = found.empty();
        if (commands_.isEmpty() || rebuilt) {
            commands_ = lines;
            differences = std::move(found);
        }
        if (rebuilt)
            break;
    }
    if (!world.empty()) {
        static constexpr MessageCode coefficients{
            "Design",
            QT_TRANSLATE_NOOP("Design",
                              "коэффициенты мира в окне отличаются от world.ini, а проект их не "
                              "хранит и откроется с коэффициентами из файла (%1)"),
            "the window's coefficients of the world differ from world.ini; the design does not "
            "keep them and opens with the file's (%1)"};
        static constexpr MessageCode joined{"Design", QT_TRANSLATE_NOOP("Design", "%1; %2"),
                                            "%1; %2"};
        Message items = world.front();
        for (std::size_t i = 1; i < world.size(); ++i)
            items = Message(joined, {items, world[i]});
        notes_.emplace_back(coefficients, std::vector<Message>{items});
    }
    notes_.insert(notes_.end(), differences.begin(), differences.end());
    for (const Message& note : notes_)
        differences_ << note.text();

    // The file's lines are the same in every language: the notes in their source texts.
    for (const QString& comment : comments_)
        text_ += QStringLiteral("# ") + oneLine(comment) + u'\n';
    if (!exact()) {
        text_ += QStringLiteral("# При открытии проекта будет иначе:\n");
        for (const Message& note : notes_)
            text_ += QStringLiteral("# - ") + oneLine(note.source()) + u'\n';
    }
    for (const Requirement& requirement : requirements)
        text_ += requirement.statement() + u'\n';
    for (const QString& command : commands_)
        text_ += command + u'\n';
}

QString designText(const TFormDesigner& form, const std::vector<Requirement>& requirements) {
    return Design(form, requirements).text();
}

std::optional<ScriptError> checkDesign(const QString& text) {
    std::optional<ScriptError> error = ScriptDriver::check(text);
    const QStringList lines = scriptLines(text);
    const long checked = error ? error->line - 1 : static_cast<long>(lines.size());
    for (long i = 0; i < checked; ++i) {
        const QString& line = lines[i];
        if (line == u"close" || line.startsWith(QStringLiteral("close ")))
            return ScriptError{i + 1, reasons::designCloses};
    }
    return error;
}

TFormDesigner::Snapshot startupUnder(const TFormDesigner& window) {
    return startupState(window.coefficientsDocument(), window.decimalSeparator()).snapshot;
}

std::vector<Message> replayDesign(ScratchDesigner& scratch, const QString& text) {
    TFormDesigner& form = scratch.form();
    // Only the state the lines leave counts: a dump prints nothing.
    ScriptDriver driver(form, ScriptDriver::Options::Format::Diff);
    std::ostringstream discarded;
    // The position each slider's last slide line asked for.
    std::vector<std::optional<qlonglong>> asked(form.sliders().size());
    for (const QString& line : scriptLines(text)) {
        if (isRequirementLine(line))
            continue;
        const Message reason = driver.runLine(line, discarded);
        discarded.str({});
        if (!reason.isEmpty() || !line.startsWith(QStringLiteral("slide ")))
            continue;
        const QStringList words = line.split(u' ');
        const auto slider =
            std::find_if(form.sliders().begin(), form.sliders().end(), [&](const Slider* s) {
                return words.value(1) == QLatin1StringView(s->name());
            });
        bool number = false;
        const qlonglong position = words.value(2).toLongLong(&number);
        if (slider != form.sliders().end() && number)
            asked[static_cast<std::size_t>(slider - form.sliders().begin())] = position;
    }
    // The designer's messages read the same in every language.
    std::vector<Message> items(scratch.reporter().errors.begin(), scratch.reporter().errors.end());
    static constexpr MessageCode elsewhere{
        "Design", QT_TRANSLATE_NOOP("Design", "%1: строка просит %2, стоит %3"),
        "%1: the line asks for %2, it stands at %3"};
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const Slider* slider = form.sliders()[i];
        const int position = slider->position();
        if (asked[i] && *asked[i] != position)
            items.emplace_back(elsewhere, std::vector<Message>{controlName(slider->name()),
                                                               QString::number(*asked[i]),
                                                               QString::number(position)});
    }
    return items;
}

void runDesign(TFormDesigner& form, const QString& text) {
    // Only the state the lines leave counts: a dump prints nothing.
    ScriptDriver driver(form, ScriptDriver::Options::Format::Diff);
    std::ostringstream discarded;
    for (const QString& line : scriptLines(text)) {
        if (isRequirementLine(line))
            continue;
        driver.runLine(line, discarded);
        discarded.str({});
    }
}

} // namespace designer
