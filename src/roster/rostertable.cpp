/*
 * Turns the texts of a design's characteristics into numbers and computes the derived columns from
 * them. The constructor puts the derived columns behind the characteristics and resolves each
 * operand's field name to a column index once. values() then fills a row from left to right by
 * these indices, so that a derived column can read one computed before it. derivedTexts() renders
 * the tail of such a row, and formula() writes the same calculation for a spreadsheet from the
 * same indices.
 */
#include "roster/rostertable.h"

#include "numbers/errors.h"
#include "script/characteristics.h"

#include <QCoreApplication>
#include <cstring>
#include <stdexcept>

namespace designer {

namespace {

// The order is part of the calculation: weaponOutput reads gunOutput and rocketOutput, and
// outputPerBuildSecond and outputPerTonne read weaponOutput. A row moved above one it reads makes
// the constructor throw. A null last operand selects the sum, a null middle one the plain
// quotient.
constexpr std::array<DerivedColumn, derivedColumnCount> columns{{
    {"gunOutput", QT_TRANSLATE_NOOP("ArmyWindow", "Пушка: сила в секунду"),
     QT_TRANSLATE_NOOP("ArmyWindow", "МДж/с"), "gunPower", "barrelGunCount", "gunReloadTime"},
    {"rocketOutput", QT_TRANSLATE_NOOP("ArmyWindow", "Ракетница: сила в секунду"),
     QT_TRANSLATE_NOOP("ArmyWindow", "МДж/с"), "rocketPower", "barrelRocketCount",
     "rocketReloadTime"},
    {"weaponOutput", QT_TRANSLATE_NOOP("ArmyWindow", "Оружие: сила в секунду"),
     QT_TRANSLATE_NOOP("ArmyWindow", "МДж/с"), "gunOutput", "rocketOutput", nullptr},
    {"speedPerBuildSecond", QT_TRANSLATE_NOOP("ArmyWindow", "Скорость на секунду постройки"),
     QT_TRANSLATE_NOOP("ArmyWindow", "м/с²"), "bodyMaxVelocity", nullptr, "buildTime"},
    {"cargoPerBuildSecond",
     QT_TRANSLATE_NOOP("ArmyWindow", "Грузоподъёмность на секунду постройки"),
     QT_TRANSLATE_NOOP("ArmyWindow", "т/с"), "bodyMaxCargo", nullptr, "buildTime"},
    {"outputPerBuildSecond", QT_TRANSLATE_NOOP("ArmyWindow", "Сила в секунду на секунду постройки"),
     QT_TRANSLATE_NOOP("ArmyWindow", "МДж/с²"), "weaponOutput", nullptr, "buildTime"},
    {"speedPerTonne", QT_TRANSLATE_NOOP("ArmyWindow", "Скорость на тонну"),
     QT_TRANSLATE_NOOP("ArmyWindow", "м/с/т"), "bodyMaxVelocity", nullptr, "massTotal"},
    {"cargoPerTonne", QT_TRANSLATE_NOOP("ArmyWindow", "Грузоподъёмность на тонну"),
     QT_TRANSLATE_NOOP("ArmyWindow", "т/т"), "bodyMaxCargo", nullptr, "massTotal"},
    {"outputPerTonne", QT_TRANSLATE_NOOP("ArmyWindow", "Сила в секунду на тонну"),
     QT_TRANSLATE_NOOP("ArmyWindow", "МДж/с/т"), "weaponOutput", nullptr, "massTotal"},
}};

// The shown number text as a number; none for a text that is not one (empty, "-").
std::optional<Real> number(const QString& text, QChar separator) {
    if (text.isEmpty())
        return std::nullopt;
    return realOrNothing(text, separator);
}

// a × b ÷ c, none where c is 0 or a value is missing or the result leaves the range.
std::optional<Real> perUnit(std::optional<Real> a, std::optional<Real> b, std::optional<Real> c) {
    // A power of 10 with 2 barrels and a reload time of 4 gives 10 × 2 = 20, then 20 ÷ 4 = 5; a
    // reload time of 0 ends here with none.
    if (!a || !b || !c || *c == 0)
        return std::nullopt;
    // The product is formed first, so one that leaves the range gives none even where the division
    // would have brought it back.
    try {
        const Real product = mul(*a, *b);
        return div(product, *c);
    } catch (const DesignerError&) {
        return std::nullopt;
    }
}

// a + b of those that are numbers; none where neither is or the sum leaves the range.
std::optional<Real> sum(std::optional<Real> a, std::optional<Real> b) {
    // One missing side counts as 0: a gun output of 5 and no rocket output give 5. Only two
    // missing sides give none.
    if (!a && !b)
        return std::nullopt;
    try {
        return add(a.value_or(0), b.value_or(0));
    } catch (const DesignerError&) {
        return std::nullopt;
    }
}

} // namespace

std::span<const DerivedColumn, derivedColumnCount> derivedColumns() {
    return columns;
}

RosterColumns::RosterColumns() : fields_(characteristicFields()) {
    // characteristicCount() and firstDerived() subtract derivedColumnCount from the size of
    // fields_, so they are right only once these names are in; the loop below depends on that.
    for (const DerivedColumn& column : columns)
        fields_.push_back(column.field);
    // An operand names a column before its own: a characteristic or an earlier derived one.
    const auto at = [this](const char* field, int before) {
        // -1 marks an operand that the column does not have; values() and formula() test for it.
        if (!field)
            return -1;
        const int column = columnOf(QLatin1StringView(field));
        // values() would read a column at or after its own before it was filled and take it for
        // none, so such a table is refused at construction.
        if (column < 0 || column >= before)
            throw std::logic_error(std::string("the army's table has no column ") + field +
                                   " before the one that reads it");
        return column;
    };
    for (int d = 0; d < derivedColumnCount; ++d) {
        const DerivedColumn& column = columns[static_cast<std::size_t>(d)];
        const int self = firstDerived() + d;
        Operands& operands = operands_[static_cast<std::size_t>(d)];
        operands.a = at(column.a, self);
        operands.b = at(column.b, self);
        operands.c = at(column.c, self);
    }
}

int RosterColumns::columnOf(QAnyStringView field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (QAnyStringView::compare(field, QLatin1StringView(fields_[i])) == 0)
            return static_cast<int>(i);
    // No match is an ordinary answer here; the constructor is the caller that turns it into an
    // exception.
    return -1;
}

Message RosterColumns::name(int column) const {
    if (column >= firstDerived()) {
        const DerivedColumn& derived =
            columns.at(static_cast<std::size_t>(column - firstDerived()));
        return Message(MessageCode{"ArmyWindow", derived.name, derived.field});
    }
    return characteristicName(field(column));
}

Message RosterColumns::unit(int column) const {
    if (column >= firstDerived())
        return Message(MessageCode{
            "ArmyWindow", columns.at(static_cast<std::size_t>(column - firstDerived())).unit,
            nullptr});
    return controlUnit(field(column));
}

Message RosterColumns::title(int column) const {
    return nameWithUnit(name(column), unit(column));
}

std::vector<std::optional<Real>> RosterColumns::values(const QStringList& texts,
                                                       QChar separator) const {
    // The row starts with none everywhere, and the body type's column stays so because numeric()
    // skips it. QStringList::value() gives an empty text past the end, so a short list yields none
    // for the missing columns.
    std::vector<std::optional<Real>> row(static_cast<std::size_t>(count()));
    for (int c = 0; c < characteristicCount(); ++c)
        if (numeric(c))
            row[static_cast<std::size_t>(c)] = number(texts.value(c), separator);
    const auto value = [&row](int column) {
        return column < 0 ? std::nullopt : row[static_cast<std::size_t>(column)];
    };
    for (int d = 0; d < derivedColumnCount; ++d) {
        const Operands& operands = operands_[static_cast<std::size_t>(d)];
        const std::optional<Real> a = value(operands.a);
        // Only an operand that the column does not name becomes 1: a speed of 30 and a build time
        // of 60 give 30 × 1 ÷ 60 = 0.5. A named operand without a number stays none and makes the
        // result none.
        std::optional<Real> b = value(operands.b);
        if (operands.b < 0 && operands.c >= 0)
            b = Real(1); // a ÷ c
        const std::optional<Real> c = value(operands.c);
        // The result goes into the row at once, where a later derived column finds it.
        row[static_cast<std::size_t>(firstDerived() + d)] =
            operands.c < 0 ? sum(a, b) : perUnit(a, b, c);
    }
    return row;
}

QStringList RosterColumns::derivedTexts(const QStringList& texts, QChar separator) const {
    const std::vector<std::optional<Real>> row = values(texts, separator);
    QStringList cells;
    for (int d = 0; d < derivedColumnCount; ++d) {
        const std::optional<Real>& value = row[static_cast<std::size_t>(firstDerived() + d)];
        // A column that builds on another reads the number in the row, not this text.
        cells << (value ? realText(*value, separator) : QStringLiteral("-"));
    }
    return cells;
}

// With operands in columns 12, 14 and 18 and an offset of 1 the text is "{13}*{15}/{19}"; without
// the middle operand it is "{13}/{19}".
QString RosterColumns::formula(int derived, int offset) const {
    const Operands& operands = operands_.at(static_cast<std::size_t>(derived));
    const auto cell = [offset](int column) { return QStringLiteral("{%1}").arg(column + offset); };
    // The sum: a cell left empty ("-") counts as 0 in a spreadsheet's "+".
    if (operands.c < 0)
        return cell(operands.a) + u'+' + cell(operands.b);
    QString text = cell(operands.a);
    if (operands.b >= 0)
        text += u'*' + cell(operands.b);
    return text + u'/' + cell(operands.c);
}

} // namespace designer
