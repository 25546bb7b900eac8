/*
 * Keeps one constant table of the designer's controls and takes from it their names, units, order
 * and whether they count as characteristics of the unit. Single questions go through find() by the
 * control's name; the lists are made by walking the table from top to bottom, so its order is the
 * order of their rows. The body type is not in the table: characteristics() and
 * characteristicFields() each put it in front and have to stay in step, row for row. Names and
 * units travel as messages, and characteristicsText() turns them into words at the end, with the
 * member function its caller chose.
 */
#include "script/characteristics.h"

#include <QCoreApplication>
#include <array>
#include <cstring>

namespace designer {

namespace {

// One control of the designer, a text field or a slider. The strings are literals, so pointers to
// them stay valid as long as the program runs, and the functions below hand them out without
// copying.
struct Entry {
    // The key that find() compares, the name under which characteristics() looks up the text field
    // in the form, and the word the driver uses for the control.
    const char* control;
    // The Russian source text, which is also the key of the translation in the context "Design".
    // Changing it here detaches the translations made for the old text.
    const char* name;
    // An empty string where there is no unit, not a null pointer: controlUnit() reads its first
    // character.
    const char* unit;
    // A row marked true has to name a text field, since characteristics() reads the text of the
    // field it finds under that name.
    bool characteristic; // false for the world's coefficients and for sliders
};

// Every text field and slider of the designer, in the order of the window's rows, left to
// right: the names are made of the row's caption and the column's.
const std::array<Entry, 82> entries{{
    {"maxSpeed", QT_TRANSLATE_NOOP("Design", "Максимальная скорость"),
     QT_TRANSLATE_NOOP("Design", "м/с"), false},
    {"koeffMaxSpeedRegress", QT_TRANSLATE_NOOP("Design", "Коэф. уменьшения макс. скорости"), "",
     false},
    {"tbBodyMass", QT_TRANSLATE_NOOP("Design", "ползунок «Корпус»"), "", false},
    {"massBody", QT_TRANSLATE_NOOP("Design", "Корпус: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffBodyEnergy", QT_TRANSLATE_NOOP("Design", "Корпус: коэфф. энергии"), "", false},
    {"enerBody", QT_TRANSLATE_NOOP("Design", "Корпус: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"tbSpeedCargo", QT_TRANSLATE_NOOP("Design", "ползунок «Скорость / грузопод.»"), "", false},
    {"koeffBodySpeed", QT_TRANSLATE_NOOP("Design", "Коэфф. скорости"), "", false},
    {"bodyMaxVelocity", QT_TRANSLATE_NOOP("Design", "Скорость"), QT_TRANSLATE_NOOP("Design", "м/с"),
     true},
    {"enerCargo", QT_TRANSLATE_NOOP("Design", "На груз: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"koeffBodyCargo", QT_TRANSLATE_NOOP("Design", "Коэфф. грузоподъёмности"), "", false},
    {"bodyMaxCargo", QT_TRANSLATE_NOOP("Design", "Грузоподъёмность"),
     QT_TRANSLATE_NOOP("Design", "т"), true},
    {"tbReactor", QT_TRANSLATE_NOOP("Design", "ползунок «Реактор»"), "", false},
    {"massReactor", QT_TRANSLATE_NOOP("Design", "Реактор: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffReactorEnergy", QT_TRANSLATE_NOOP("Design", "Реактор: коэфф. энергии"), "", false},
    {"enerReactor", QT_TRANSLATE_NOOP("Design", "Реактор: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"tbAkk", QT_TRANSLATE_NOOP("Design", "ползунок «Аккумулятор»"), "", false},
    {"massAkk", QT_TRANSLATE_NOOP("Design", "Аккумулятор: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffAkkCapacity", QT_TRANSLATE_NOOP("Design", "Аккумулятор: коэфф. запаса"), "", false},
    {"akkCapacity", QT_TRANSLATE_NOOP("Design", "Аккумулятор: запас"),
     QT_TRANSLATE_NOOP("Design", "МДж"), true},
    {"tbRadar", QT_TRANSLATE_NOOP("Design", "ползунок «Радар»"), "", false},
    {"massRadar", QT_TRANSLATE_NOOP("Design", "Радар: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffRadarEnergy", QT_TRANSLATE_NOOP("Design", "Радар: коэфф. энергии"), "", false},
    {"enerRadar", QT_TRANSLATE_NOOP("Design", "Радар: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"koeffRadarRange", QT_TRANSLATE_NOOP("Design", "Радар: коэфф. радиуса"), "", false},
    {"radarRange", QT_TRANSLATE_NOOP("Design", "Радар: радиус"), QT_TRANSLATE_NOOP("Design", "м"),
     true},
    {"tbKuzov", QT_TRANSLATE_NOOP("Design", "ползунок «Кузов»"), "", false},
    {"massKuzov", QT_TRANSLATE_NOOP("Design", "Кузов: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffKuzovEnergy", QT_TRANSLATE_NOOP("Design", "Кузов: коэфф. энергии"), "", false},
    {"enerKuzov", QT_TRANSLATE_NOOP("Design", "Кузов: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"koeffKuzovMaxCargo", QT_TRANSLATE_NOOP("Design", "Кузов: коэфф. макс. груза"), "", false},
    {"kuzovMaxCargo", QT_TRANSLATE_NOOP("Design", "Кузов: макс. груз"),
     QT_TRANSLATE_NOOP("Design", "т"), true},
    {"tbDob", QT_TRANSLATE_NOOP("Design", "ползунок «Добывалка»"), "", false},
    {"massDob", QT_TRANSLATE_NOOP("Design", "Добывалка: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffDobEnergy", QT_TRANSLATE_NOOP("Design", "Добывалка: коэфф. энергии"), "", false},
    {"enerDob", QT_TRANSLATE_NOOP("Design", "Добывалка: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"koeffMiningRate", QT_TRANSLATE_NOOP("Design", "Добывалка: коэфф. скорости добычи"), "",
     false},
    {"miningRate", QT_TRANSLATE_NOOP("Design", "Добывалка: скорость добычи"),
     QT_TRANSLATE_NOOP("Design", "т/с"), true},
    {"tbZP", QT_TRANSLATE_NOOP("Design", "ползунок «Генератор ЗП»"), "", false},
    {"massZP", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffZPEnergy", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: коэфф. энергии"), "", false},
    {"enerZP", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"tbZPBalance", QT_TRANSLATE_NOOP("Design", "ползунок «Емкость / скор. восст.»"), "", false},
    {"koeffZPCapacity", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: коэфф. ёмкости"), "", false},
    {"zpCapacity", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: эфф. ёмкость"),
     QT_TRANSLATE_NOOP("Design", "МДж"), true},
    {"koeffZPRestoringRate", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: коэфф. восстановления"), "",
     false},
    {"zpRestoringRate", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: скорость восстановления"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"zpRestoringTime", QT_TRANSLATE_NOOP("Design", "Генератор ЗП: восстановление за"),
     QT_TRANSLATE_NOOP("Design", "с"), true},
    {"tbGun", QT_TRANSLATE_NOOP("Design", "ползунок «Пушка»"), "", false},
    {"massGun", QT_TRANSLATE_NOOP("Design", "Пушка: вес ствола"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"koeffGunEnergy", QT_TRANSLATE_NOOP("Design", "Пушка: коэфф. энергии"), "", false},
    {"enerGun", QT_TRANSLATE_NOOP("Design", "Пушка: энергия ствола"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"barrelGunCount", QT_TRANSLATE_NOOP("Design", "Пушка: стволов"), "", true},
    {"massGunAll", QT_TRANSLATE_NOOP("Design", "Пушка: вес всех стволов"),
     QT_TRANSLATE_NOOP("Design", "т"), true},
    {"enerGunAll", QT_TRANSLATE_NOOP("Design", "Пушка: энергия всех стволов"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"tbGunRangeVsETC", QT_TRANSLATE_NOOP("Design", "ползунок «Дальн. / остальное»"), "", false},
    {"koeffGunRange", QT_TRANSLATE_NOOP("Design", "Пушка: коэфф. дальности"), "", false},
    {"gunRange", QT_TRANSLATE_NOOP("Design", "Пушка: дальность"), QT_TRANSLATE_NOOP("Design", "м"),
     true},
    {"tbGunPowerVsRate", QT_TRANSLATE_NOOP("Design", "ползунок «Сила / перезар.» пушки"), "",
     false},
    {"koeffGunPower", QT_TRANSLATE_NOOP("Design", "Пушка: коэфф. силы"), "", false},
    {"gunPower", QT_TRANSLATE_NOOP("Design", "Пушка: сила"), QT_TRANSLATE_NOOP("Design", "МДж"),
     true},
    {"koeffGunRestoringRate", QT_TRANSLATE_NOOP("Design", "Пушка: коэфф. перезарядки"), "", false},
    {"gunRestoringRate", QT_TRANSLATE_NOOP("Design", "Пушка: скорость перезарядки"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"gunReloadTime", QT_TRANSLATE_NOOP("Design", "Пушка: перезарядка"),
     QT_TRANSLATE_NOOP("Design", "с"), true},
    {"tbRocket", QT_TRANSLATE_NOOP("Design", "ползунок «Ракетница»"), "", false},
    {"massRocket", QT_TRANSLATE_NOOP("Design", "Ракетница: вес ствола"),
     QT_TRANSLATE_NOOP("Design", "т"), true},
    {"koeffRocketEnergy", QT_TRANSLATE_NOOP("Design", "Ракетница: коэфф. энергии"), "", false},
    {"enerRocket", QT_TRANSLATE_NOOP("Design", "Ракетница: энергия ствола"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"barrelRocketCount", QT_TRANSLATE_NOOP("Design", "Ракетница: стволов"), "", true},
    {"massRocketAll", QT_TRANSLATE_NOOP("Design", "Ракетница: вес всех стволов"),
     QT_TRANSLATE_NOOP("Design", "т"), true},
    {"enerRocketAll", QT_TRANSLATE_NOOP("Design", "Ракетница: энергия всех стволов"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"tbRocketBalance1", QT_TRANSLATE_NOOP("Design", "ползунок «Сила / перезар.» ракетницы"), "",
     false},
    {"koeffRocketPower", QT_TRANSLATE_NOOP("Design", "Ракетница: коэфф. силы"), "", false},
    {"rocketPower", QT_TRANSLATE_NOOP("Design", "Ракетница: сила"),
     QT_TRANSLATE_NOOP("Design", "МДж"), true},
    {"koeffRocketRestoringRate", QT_TRANSLATE_NOOP("Design", "Ракетница: коэфф. перезарядки"), "",
     false},
    {"rocketRestoringRate", QT_TRANSLATE_NOOP("Design", "Ракетница: скорость перезарядки"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"rocketReloadTime", QT_TRANSLATE_NOOP("Design", "Ракетница: перезарядка"),
     QT_TRANSLATE_NOOP("Design", "с"), true},
    {"massTotal", QT_TRANSLATE_NOOP("Design", "Всего: вес"), QT_TRANSLATE_NOOP("Design", "т"),
     true},
    {"enerTotal", QT_TRANSLATE_NOOP("Design", "Всего: энергия"),
     QT_TRANSLATE_NOOP("Design", "МДж/с"), true},
    {"akkLiveTime", QT_TRANSLATE_NOOP("Design", "На аккумуляторах будет жить"),
     QT_TRANSLATE_NOOP("Design", "с"), true},
    {"koeffBuildRate", QT_TRANSLATE_NOOP("Design", "Скорость постройки на 1 заводе"),
     QT_TRANSLATE_NOOP("Design", "т/с"), false},
    {"buildTime", QT_TRANSLATE_NOOP("Design", "Построится на 1 заводе за"),
     QT_TRANSLATE_NOOP("Design", "с"), true},
}};

// Compares the characters, not the pointers, so the name may come from any buffer; it must not be
// null. Finding nothing is an ordinary result, as for "body", which the table does not hold.
const Entry* find(const char* control) {
    for (const Entry& entry : entries)
        if (std::strcmp(entry.control, control) == 0)
            return &entry;
    return nullptr;
}

// Shared by characteristics() and characteristicName(), so the body type has the same title by
// either way. Its last part is the first field of characteristicFields().
constexpr MessageCode bodyTypeRow{"Design", QT_TRANSLATE_NOOP("Design", "Тип кузова"), "body"};
// A pattern to translate rather than a fixed join, so that a language can set its own order and
// punctuation. "Радар: радиус" and "м" give "Радар: радиус, м".
constexpr MessageCode namedWithUnit{"Design", QT_TRANSLATE_NOOP("Design", "%1, %2"), "%1, %2"};

} // namespace

// Unlike characteristicFields(), this keeps the sliders and the world's coefficients and has no
// "body" in front.
std::vector<const char*> controlsInWindowOrder() {
    std::vector<const char*> names;
    for (const Entry& entry : entries)
        names.push_back(entry.control);
    return names;
}

// The message takes the entry's own pointers, so it does not depend on how long the caller's name
// lives. A name that the table does not hold is copied into a text instead.
Message controlName(const char* name) {
    const Entry* entry = find(name);
    if (!entry)
        return Message(QString::fromLatin1(name));
    // The driver names a control as its lines do.
    return Message(MessageCode{"Design", entry->name, entry->control});
}

// The match is exact and against the source caption, so the argument has to be what the designer
// keeps, not a caption already rendered in another language: that one would pass through as plain
// text.
Message bodyTypeName(const QString& caption) {
    // The driver keeps the designer's caption.
    for (const BodyTypeInfo& type : bodyTypes)
        if (caption == QString::fromUtf8(type.caption))
            return Message(MessageCode{"BodyType", type.caption, nullptr});
    return Message(caption);
}

// Two cases give the empty message that nameWithUnit() tests for: a control with no unit, such as
// "barrelGunCount", and a name outside the table, such as "body".
Message controlUnit(const char* name) {
    const Entry* entry = find(name);
    if (!entry || !*entry->unit)
        return {};
    // The driver's English of each unit the table writes.
    static constexpr std::array<std::pair<const char*, const char*>, 7> english{{
        {"т", "t"},
        {"с", "s"},
        {"м", "m"},
        {"м/с", "m/s"},
        {"т/с", "t/s"},
        {"МДж", "MJ"},
        {"МДж/с", "MJ/s"},
    }};
    // The bytes have to agree. The keys are Cyrillic, where "с" looks like a Latin "c", so a Latin
    // letter typed here or in the table would miss its match. The unit of gunReloadTime, "с",
    // finds "s".
    for (const auto& [unit, word] : english)
        if (std::strcmp(entry->unit, unit) == 0)
            return Message(MessageCode{"Design", entry->unit, word});
    // The seven pairs above cover the units that the table uses now. A new unit without a pair
    // ends here, with no English word in its message.
    return Message(MessageCode{"Design", entry->unit, nullptr});
}

// The name and the unit go in as messages, not as finished texts, so the whole can still be
// rendered in whichever words the caller asks for later.
Message nameWithUnit(const Message& name, const Message& unit) {
    return unit.isEmpty() ? name : Message(namedWithUnit, {name, unit});
}

// "body" is tested first because controlName() would not find it and would give back the bare word
// as the title.
Message characteristicName(const char* field) {
    return std::strcmp(field, "body") == 0 ? Message(bodyTypeRow) : controlName(field);
}

std::vector<Characteristic> characteristics(const TFormDesigner& form) {
    std::vector<Characteristic> table;
    // value() gives an empty text for an index outside the list, so a selector with nothing chosen
    // still yields a row and the rows after it keep their places. The caption is stored as the
    // designer has it; bodyTypeName() renders it when it is shown.
    table.push_back(
        {Message(bodyTypeRow), form.cbBody.items().value(form.cbBody.itemIndex()), Message()});
    for (const Entry& entry : entries) {
        // The same test in the same order as in characteristicFields(), which is what makes row i
        // here belong to field i there. A change to one has to be made to the other, or values end
        // up under the wrong fields.
        if (!entry.characteristic)
            continue;
        // The text is taken as it stands in the field, which may be empty or half typed; turning
        // it into a number is left to the callers.
        const TextField* field = form.findTextField(QLatin1StringView(entry.control));
        table.push_back({controlName(entry.control), field->text(), controlUnit(entry.control)});
    }
    return table;
}

std::vector<const char*> characteristicFields() {
    // "body" takes index 0, the place that RosterColumns::bodyColumn and characteristicsText()
    // count on.
    std::vector<const char*> fields{"body"};
    for (const Entry& entry : entries)
        if (entry.characteristic)
            fields.push_back(entry.control);
    return fields;
}

// Works in two passes, so that the characteristics keep the window's order at the top and the
// form's remaining fields follow in the form's own order.
QStringList offeredFields(const TFormDesigner& form) {
    QStringList fields;
    // A name without a text field in this form is left out, so what is offered can be looked up
    // again with findTextField().
    for (const char* name : characteristicFields())
        if (form.findTextField(QLatin1StringView(name)))
            fields << QString::fromLatin1(name);
    for (const TextField* field : form.textFields()) {
        const QString name = QString::fromLatin1(field->name());
        // The second pass meets the characteristics again, and this test keeps them from being
        // listed twice.
        if (!fields.contains(name))
            fields << name;
    }
    return fields;
}

// The text comes by value, so the replacement leaves the caller's string alone. Each character is
// replaced by one space: the length stays the same, and "\r\n" becomes two spaces.
QString tableCell(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

// The words argument is a pointer to a member function of Message and is applied to each message
// with ".*"; one call therefore renders the whole table in one manner.
QString characteristicsText(const TFormDesigner& form, Words words) {
    QString text;
    const std::vector<Characteristic> table = characteristics(form);
    for (std::size_t r = 0; r < table.size(); ++r) {
        // The loop counts rows because only row 0 needs its value translated: it holds the body
        // type's caption, while the others hold the texts of fields.
        const Characteristic& row = table[r];
        // The body type as the window's selector shows it.
        const QString value = r == 0 ? (bodyTypeName(row.value).*words)() : row.value;
        // Each cell is cleaned before it is joined, so a line has exactly two tabs and one line
        // break. A row without a unit, such as the barrel count, still gets its second tab and
        // keeps three columns.
        text += tableCell((row.name.*words)()) + u'\t' + tableCell(value) + u'\t' +
                tableCell((row.unit.*words)()) + u'\n';
    }
    return text;
}

} // namespace designer
