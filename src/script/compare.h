// Two states of a unit side by side: each row of the characteristics table (the one that
// "Копировать как таблицу" copies) with the text of state A, the text of state B, the
// difference B − A and the relative change (B − A) / |A| in percent. The compare window
// shows A as the pinned state and B as the live one; the driver's "--format diff" prints
// the same rows for two designs. Nothing here recomputes a characteristic: the values are
// the texts the window shows, read back as numbers.
#pragma once

#include "designer/formdesigner.h"
#include "script/characteristics.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace designer {

// The text of a cell that has no value: a row the state does not have, a text that is not
// a number, a percent of a change from 0.
inline const QString noValue = QStringLiteral("-");

struct ComparedCharacteristic {
    Message name;       // the name, as in the characteristics table
    Message unit;       // the unit; empty for a count or a name
    QString a;          // the text of state A; noValue when A has no such row
    QString b;          // the text of state B; noValue when B has no such row
    QString difference; // B − A as a number text; noValue unless both texts are numbers
    QString percent;    // (B − A) / |A| × 100 as a number text; noValue also when A is 0
    bool differs;       // the texts differ; always so for a row of one state only
};

// The characteristics of a against those of b, in the order of the characteristics table.
// Each state's texts are read with its own decimal separator; the difference and the
// percent are written with b's, the live state's.
std::vector<ComparedCharacteristic> compareCharacteristics(const TFormDesigner& a,
                                                           const TFormDesigner& b);

// The same on two tables. The rows are matched by name (the names of the table are
// unique). The rows of a keep their order; a row of b alone follows the row that comes
// before it in b (at the top when none does), so the order of both tables is kept.
std::vector<ComparedCharacteristic> compareCharacteristics(const std::vector<Characteristic>& a,
                                                           QChar separatorA,
                                                           const std::vector<Characteristic>& b,
                                                           QChar separatorB);

// The column titles: "характеристика", "A", "B", "разница", "%".
std::vector<Message> comparisonHeader();
// The same in the given words.
QStringList comparisonHeader(Words words);

// The characteristic's cell of the text and CSV tables: "NAME, UNIT", or the name alone
// when it has no unit.
Message comparedName(const ComparedCharacteristic& row);

// The rows as plain text for a terminal: the header, a rule, then one row a line, the
// columns separated by " | " and aligned (the characteristic to the left, the values to
// the right), the titles and the names in the given words. The user's texts are escaped
// as the driver's error lines escape them.
QString comparisonText(const std::vector<ComparedCharacteristic>& rows, Words words);

// The rows as CSV, as the driver writes its other tables: the header row, then one row
// each, ";" between the columns after a decimal comma and "," otherwise, a field quoted
// when it holds the column separator, a quote or a line break, each row ended by CRLF.
QString comparisonCsv(const std::vector<ComparedCharacteristic>& rows, QChar decimalSeparator,
                      Words words);

} // namespace designer
