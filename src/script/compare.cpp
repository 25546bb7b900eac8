/*
 * Puts two tables of characteristics side by side and writes the result as aligned text or as CSV.
 * Rows are paired by name; compareCharacteristics() keeps the order of the first table and weaves
 * in the rows that only the second has. compareRow() works out the difference and the percentage
 * in the designer's arithmetic, reading each side with its own decimal separator and writing the
 * results with B's. Both writers take their columns from comparisonHeader() and cellsOf(), whose
 * orders have to agree.
 */
#include "script/compare.h"

#include "numbers/errors.h"
#include "numbers/numbers.h"
#include "script/escape.h"
#include "script/scriptdriver.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <optional>

namespace designer {

namespace {

// The value of a text the window shows; nullopt for one that is not a number (a name, an
// empty field, a text the user left half typed).
std::optional<Real> numberOf(const QString& text, QChar separator) {
    return realOrNothing(text, separator);
}

// One row of both states: each side's text is nullptr when that state has no such row.
ComparedCharacteristic compareRow(const Characteristic* a, QChar separatorA,
                                  const Characteristic* b, QChar separatorB) {
    // At least one side has to be there. A's name and unit are used where both are.
    const Characteristic& known = a ? *a : *b;
    // The row starts as one that a single state has: no values and marked as differing. The return
    // for a missing side leaves it so, with only the known text filled in.
    ComparedCharacteristic row{known.name, known.unit, noValue, noValue, noValue, noValue, true};
    if (a)
        row.a = a->value;
    if (b)
        row.b = b->value;
    if (!a || !b)
        return row;
    // The texts are compared, not the numbers, so body types and half-typed fields can be told
    // apart too.
    row.differs = a->value != b->value;
    const std::optional<Real> valueA = numberOf(a->value, separatorA);
    const std::optional<Real> valueB = numberOf(b->value, separatorB);
    if (!valueA || !valueB)
        return row;
    // The arithmetic of the designer: a result beyond the extended range shows noValue
    // rather than a number the window could never show.
    try {
        // B minus A: from 200 to 150 the difference is -50, the ratio -50 ÷ 200 = -0.25 and the
        // percentage -25.
        const Real difference = sub(*valueB, *valueA);
        // Stored before the percentage is tried, so it stays in the row when A is 0 or a later
        // step leaves the range.
        row.difference = realText(difference, separatorB);
        if (*valueA == 0)
            return row;
        // Dividing by the magnitude keeps the sign of the difference: from -4 to -2 the change is
        // 2 ÷ 4, so 50 percent up, where dividing by -4 would show a fall.
        const Real magnitude = std::fabs(*valueA);
        const Real ratio = div(difference, magnitude);
        const Real percent = mul(ratio, 100);
        row.percent = realText(percent, separatorB);
    } catch (const DesignerError&) {
    }
    return row;
}

// The pointer leads into the caller's table and holds only while that vector is unchanged. Of
// several rows with one name the first is taken.
const Characteristic* findByName(const std::vector<Characteristic>& table, const Message& name) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Characteristic& row) { return row.name == name; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace

std::vector<ComparedCharacteristic> compareCharacteristics(const std::vector<Characteristic>& a,
                                                           QChar separatorA,
                                                           const std::vector<Characteristic>& b,
                                                           QChar separatorB) {
    std::vector<ComparedCharacteristic> rows;
    for (const Characteristic& rowA : a)
        rows.push_back(compareRow(&rowA, separatorA, findByName(b, rowA.name), separatorB));
    // Each row of b alone goes after the row that precedes it in b, which is by then in the
    // list: a row of both, or the row of b alone placed before it.
    std::size_t after = 0; // the place for the next row of b alone
    // With x, y in a and x, n, m, y in b, the list starts as x, y. After x the place is 1, n goes
    // to 1 and m to 2, then y is found at 3: the result is x, n, m, y. Rows of b that come before
    // any shared row go to the top.
    for (const Characteristic& rowB : b) {
        if (findByName(a, rowB.name)) {
            // The search runs over rows, not a, because rows inserted earlier have moved the later
            // ones. It finds a match, since each row of a was put in above.
            const auto found =
                std::find_if(rows.begin(), rows.end(), [&](const ComparedCharacteristic& row) {
                    return row.name == rowB.name;
                });
            after = static_cast<std::size_t>(found - rows.begin()) + 1;
            continue;
        }
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(after),
                    compareRow(nullptr, separatorA, &rowB, separatorB));
        // Moves past the row just inserted, so that neighbouring rows of b alone keep their order.
        ++after;
    }
    return rows;
}

std::vector<ComparedCharacteristic> compareCharacteristics(const TFormDesigner& a,
                                                           const TFormDesigner& b) {
    const std::vector<Characteristic> tableA = characteristics(a);
    const std::vector<Characteristic> tableB = characteristics(b);
    return compareCharacteristics(tableA, a.decimalSeparator(), tableB, b.decimalSeparator());
}

// "A", "B" and "%" are plain texts and read the same in every language; the other two titles are
// translated.
std::vector<Message> comparisonHeader() {
    static constexpr MessageCode characteristic{
        "Design", QT_TRANSLATE_NOOP("Design", "характеристика"), "characteristic"};
    static constexpr MessageCode difference{"Design", QT_TRANSLATE_NOOP("Design", "разница"),
                                            "difference"};
    return {Message(characteristic), Message(QStringLiteral("A")), Message(QStringLiteral("B")),
            Message(difference), Message(QStringLiteral("%"))};
}

QStringList comparisonHeader(Words words) {
    QStringList titles;
    for (const Message& title : comparisonHeader())
        titles << (title.*words)();
    return titles;
}

Message comparedName(const ComparedCharacteristic& row) {
    return nameWithUnit(row.name, row.unit);
}

namespace {
QStringList cellsOf(const ComparedCharacteristic& row, Words words) {
    return {(comparedName(row).*words)(), row.a, row.b, row.difference, row.percent};
}
} // namespace

QString comparisonText(const std::vector<ComparedCharacteristic>& rows, Words words) {
    std::vector<QStringList> lines{comparisonHeader(words)};
    for (const ComparedCharacteristic& row : rows) {
        QStringList cells = cellsOf(row, words);
        // Escaping comes before the widths are measured, so that they count the characters
        // actually written.
        for (QString& cell : cells)
            cell = escaped(cell);
        lines.push_back(cells);
    }
    // The header sets the number of columns; cellsOf() gives each row the same five.
    const qsizetype columns = lines.front().size();
    std::vector<qsizetype> widths(static_cast<std::size_t>(columns), 0);
    for (const QStringList& cells : lines)
        for (qsizetype i = 0; i < columns; ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], cells[i].size());
    const auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype i = 0; i < columns; ++i) {
            const qsizetype width = widths[static_cast<std::size_t>(i)];
            // Names line up on the left and values on the right.
            if (i == 0)
                text += cells[i].leftJustified(width);
            else
                text += QStringLiteral(" | ") + cells[i].rightJustified(width);
        }
        return text + u'\n';
    };
    QString text = line(lines.front());
    QString rule;
    // "-+-" is as wide as the " | " between cells, which puts each plus under its bar.
    for (qsizetype i = 0; i < columns; ++i)
        rule += (i > 0 ? QStringLiteral("-+-") : QString()) +
                QString(widths[static_cast<std::size_t>(i)], u'-');
    text += rule + u'\n';
    for (std::size_t i = 1; i < lines.size(); ++i)
        text += line(lines[i]);
    return text;
}

QString comparisonCsv(const std::vector<ComparedCharacteristic>& rows, QChar decimalSeparator,
                      Words words) {
    // The decimal separator serves only to choose the one between columns; the numbers stay in the
    // text that the rows hold.
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    QString text = csvLine(comparisonHeader(words), columnSeparator) + QStringLiteral("\r\n");
    for (const ComparedCharacteristic& row : rows)
        text += csvLine(cellsOf(row, words), columnSeparator) + QStringLiteral("\r\n");
    return text;
}

} // namespace designer
