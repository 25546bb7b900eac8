// The army's table: the columns by their fields, the derived values from a row's texts, and
// the formulas a workbook writes for them, which a spreadsheet computes to the same values.
#include "roster/rostertable.h"

#include "script/characteristics.h"
#include "support/printing.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace designer {
namespace {

// A row's characteristics' texts: every one empty but those given.
QStringList rowOf(const RosterColumns& table, const std::map<const char*, const char*>& given) {
    QStringList texts;
    for (int c = 0; c < table.characteristicCount(); ++c)
        texts << QString();
    for (const auto& [field, text] : given) {
        const int column = table.columnOf(QLatin1StringView(field));
        EXPECT_GE(column, 0) << field;
        texts[column] = QString::fromUtf8(text);
    }
    return texts;
}

// The formula as a spreadsheet computes it, in doubles, an empty cell as 0; none where it
// divides by 0.
std::optional<double> spreadsheet(const QString& formula,
                                  const std::vector<std::optional<Real>>& row) {
    static const QRegularExpression product(
        QStringLiteral(R"(^\{(\d+)\}(?:\*\{(\d+)\})?/\{(\d+)\}$)"));
    static const QRegularExpression sum(QStringLiteral(R"(^\{(\d+)\}\+\{(\d+)\}$)"));
    const auto cell = [&row](const QString& reference) {
        return static_cast<double>(row.at(reference.toUInt()).value_or(0));
    };
    if (const QRegularExpressionMatch m = sum.match(formula); m.hasMatch())
        return cell(m.captured(1)) + cell(m.captured(2));
    const QRegularExpressionMatch m = product.match(formula);
    EXPECT_TRUE(m.hasMatch()) << formula.toStdString();
    const double divisor = cell(m.captured(3));
    if (divisor == 0)
        return std::nullopt;
    const double factor = m.captured(2).isEmpty() ? 1 : cell(m.captured(2));
    return cell(m.captured(1)) * factor / divisor;
}

TEST(RosterTable, ColumnsByTheirFields) {
    const RosterColumns table;
    const std::vector<const char*> fields = characteristicFields();
    ASSERT_EQ(table.characteristicCount(), static_cast<int>(fields.size()));
    EXPECT_EQ(table.count(), table.characteristicCount() + derivedColumnCount);
    EXPECT_EQ(table.columnOf(u"body"), RosterColumns::bodyColumn);
    EXPECT_FALSE(table.numeric(RosterColumns::bodyColumn));
    const int buildTime = table.columnOf(u"buildTime");
    EXPECT_STREQ(fields.at(static_cast<std::size_t>(buildTime)), "buildTime");
    EXPECT_TRUE(table.numeric(buildTime));
    EXPECT_EQ(table.name(buildTime).text(), QStringLiteral("Построится на 1 заводе за"));
    EXPECT_EQ(table.unit(buildTime).text(), QStringLiteral("с"));
    const int weapons = table.columnOf(u"weaponOutput");
    EXPECT_EQ(weapons, table.firstDerived() + 2);
    EXPECT_EQ(table.name(weapons).text(), QStringLiteral("Оружие: сила в секунду"));
    EXPECT_EQ(table.unit(weapons).text(), QStringLiteral("МДж/с"));
    EXPECT_EQ(table.columnOf(u"weaponoutput"), -1);
    EXPECT_EQ(table.columnOf(u"koeffBuildRate"), -1); // a coefficient, not a characteristic
}

// Each derived value against the one worked out by hand, "-" where a divisor is 0 or an
// operand is missing, and the formula of a value that is there computes it in a
// spreadsheet's doubles to 14 significant digits.
TEST(RosterTable, DerivedValuesAndTheirFormulas) {
    const RosterColumns table;
    struct Case {
        const char* what;
        std::map<const char*, const char*> texts;
        // gun, rocket, weapons, speed/s, cargo/s, output/s, speed/t, cargo/t, output/t
        std::array<const char*, derivedColumnCount> expected;
    };
    const Case cases[] = {
        {"both weapons",
         {{"gunPower", "12"},
          {"barrelGunCount", "2"},
          {"gunReloadTime", "3"},
          {"rocketPower", "0,5"},
          {"barrelRocketCount", "3"},
          {"rocketReloadTime", "0,25"},
          {"bodyMaxVelocity", "1,5"},
          {"bodyMaxCargo", "30"},
          {"massTotal", "40"},
          {"buildTime", "80"}},
         {"8", "6", "14", "0,01875", "0,375", "0,175", "0,0375", "0,75", "0,35"}},
        {"a gun reloading in 0 s leaves the rockets' output",
         {{"gunPower", "12"},
          {"barrelGunCount", "2"},
          {"gunReloadTime", "0"},
          {"rocketPower", "1"},
          {"barrelRocketCount", "1"},
          {"rocketReloadTime", "4"},
          {"bodyMaxVelocity", "2"},
          {"bodyMaxCargo", "-"},
          {"massTotal", "0"},
          {"buildTime", "10"}},
         {"-", "0,25", "0,25", "0,2", "-", "0,025", "-", "-", "-"}},
        {"no weapon at all",
         {{"gunReloadTime", "-"},
          {"rocketReloadTime", "-"},
          {"massTotal", "3"},
          {"buildTime", "3"}},
         {"-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList texts = rowOf(table, c.texts);
        const QStringList derived = table.derivedTexts(texts, u',');
        const std::vector<std::optional<Real>> row = table.values(texts, u',');
        for (int d = 0; d < derivedColumnCount; ++d) {
            SCOPED_TRACE(derivedColumns()[static_cast<std::size_t>(d)].field);
            EXPECT_EQ(derived.value(d), QString::fromUtf8(c.expected[static_cast<std::size_t>(d)]));
            const std::optional<Real> value =
                row[static_cast<std::size_t>(table.firstDerived() + d)];
            EXPECT_EQ(value.has_value(), derived.value(d) != QStringLiteral("-"));
            if (!value)
                continue;
            const std::optional<double> computed = spreadsheet(table.formula(d, 0), row);
            ASSERT_TRUE(computed);
            EXPECT_NEAR(*computed, static_cast<double>(*value),
                        std::fabs(static_cast<double>(*value)) * 1e-14);
        }
    }
}

// The formula names the cells of the row shifted to where the table stands on the sheet.
TEST(RosterTable, FormulasNameTheirCells) {
    const RosterColumns table;
    const auto at = [&table](const char* field) {
        return QString::number(table.columnOf(QLatin1StringView(field)) + 1);
    };
    EXPECT_EQ(table.formula(0, 1), u'{' + at("gunPower") + QStringLiteral("}*{") +
                                       at("barrelGunCount") + QStringLiteral("}/{") +
                                       at("gunReloadTime") + u'}');
    EXPECT_EQ(table.formula(2, 1),
              u'{' + at("gunOutput") + QStringLiteral("}+{") + at("rocketOutput") + u'}');
    EXPECT_EQ(table.formula(8, 1),
              u'{' + at("weaponOutput") + QStringLiteral("}/{") + at("massTotal") + u'}');
}

} // namespace
} // namespace designer
