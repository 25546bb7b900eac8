// The army's table: one row a design, its characteristics as characteristics.h gives them
// (the body type first) and after them the derived columns of weapon output and of what a
// unit gives for its cost. The army window shows it, and the driver reads its columns for
// the cost curve and writes it as a workbook. The derived values are computed from the
// texts the row shows, in the program's 80-bit arithmetic.
#pragma once

#include "numbers/message.h"
#include "numbers/numbers.h"

#include <QAnyStringView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace designer {

// A derived column. Its operands name columns of the row by their fields: a
// characteristic's ("gunPower") or an earlier derived column's ("weaponOutput").
struct DerivedColumn {
    const char* field; // its name on the driver's command line: "weaponOutput"
    const char* name;  // Russian source text of the translation context "ArmyWindow"
    const char* unit;  // the same; never empty
    // The value is a × b ÷ c (b empty: a ÷ c), none where c is 0, an operand is missing or
    // the result leaves the range. Without c it is the sum of a and b where either is a
    // number, none where neither is.
    const char* a;
    const char* b;
    const char* c;
};

inline constexpr int derivedColumnCount = 9;

// The derived columns in the table's order: the gun's, the rockets' and the weapons' output
// per second, then speed, payload and weapon output per second of build time and per tonne.
std::span<const DerivedColumn, derivedColumnCount> derivedColumns();

// The value columns of a row, numbered from 0: the characteristics in the order of
// characteristicFields(), then the derived columns.
class RosterColumns {
public:
    RosterColumns();

    int characteristicCount() const {
        return static_cast<int>(fields_.size()) - derivedColumnCount;
    }
    int firstDerived() const { return characteristicCount(); }
    int count() const { return static_cast<int>(fields_.size()); }

    // The column's field: characteristicFields()'s ("body", "buildTime") or the derived
    // column's ("weaponOutput").
    const char* field(int column) const { return fields_.at(static_cast<std::size_t>(column)); }
    // The column of a field; -1 for none.
    int columnOf(QAnyStringView field) const;
    // Whether the column holds numbers: every one but the body type's.
    bool numeric(int column) const { return column != bodyColumn; }
    // The column's name and unit (empty for none), messages that the window shows in its
    // language; the driver's reports and the workbook write their Russian source texts.
    Message name(int column) const;
    Message unit(int column) const;
    // "NAME, UNIT", or the name alone when the column has no unit.
    Message title(int column) const;

    // The values of a row as numbers, one for each column: the characteristics' texts read
    // with the separator (none for the body type, an empty text and "-"), then the derived
    // values computed from them. texts holds the characteristics' texts; missing ones are
    // empty.
    std::vector<std::optional<Real>> values(const QStringList& texts, QChar separator) const;
    // The derived columns' texts as the window writes numbers, "-" for none.
    QStringList derivedTexts(const QStringList& texts, QChar separator) const;
    // The spreadsheet formula of a derived column over the cells of its row, each written
    // "{n}" for the row's column n shifted by offset (the sheet's column of the body type):
    // "{56}*{53}/{59}".
    QString formula(int derived, int offset) const;

    static constexpr int bodyColumn = 0;

private:
    struct Operands {
        int a = -1, b = -1, c = -1;
    };
    std::vector<const char*> fields_;
    std::array<Operands, derivedColumnCount> operands_{};
};

// A design of the roster as a row of the army's table: the driver's rows, and the army
// window's rows as it shows them.
struct RosterRow {
    QString name;
    QStringList texts;                       // the characteristics' texts
    std::vector<std::optional<Real>> values; // every column as a number (RosterColumns::values)
    // What the replay did otherwise than the lines ask, in the words of the viewer that made
    // the row: the driver's English, the army window's language.
    QStringList problems;
};

} // namespace designer
