// A table written as a spreadsheet workbook (.xlsx): numbers as numeric cells, texts as
// texts, formulas over the cells of their row with the value the program computed, a frozen
// header row with an autofilter and columns as wide as their texts, and a sheet of settings
// beside it (the world's coefficients the table was computed under).
#pragma once

#include "numbers/errors.h"
#include "numbers/message.h"
#include "numbers/numbers.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace designer {

struct WorkbookCell {
    enum class Kind { Empty, Number, Text, Formula };

    Kind kind = Kind::Empty;
    // The number, or the value the formula comes to as the program computed it.
    Real number = 0;
    // The text, or the formula: "{3}/{7}" is the cell of column 3 (from 0) over the cell of
    // column 7 of the same row, written "=D2/H2" on the sheet's second row.
    QString text;

    static WorkbookCell empty() { return {}; }
    static WorkbookCell numeric(Real value) { return {Kind::Number, value, {}}; }
    static WorkbookCell plain(QString text) { return {Kind::Text, 0, std::move(text)}; }
    static WorkbookCell formula(QString formula, Real value) {
        return {Kind::Formula, value, std::move(formula)};
    }
};

struct WorkbookTable {
    QString sheet; // at most 31 characters, none of []:*?/\ .
    QStringList headers;
    std::vector<std::vector<WorkbookCell>> rows;
    // Of the text of a number beyond the range of doubles.
    QChar separator = u'.';
};

// One line of a settings file.
struct WorkbookSetting {
    QString section;
    QString key;
    QString value;
};

// A sheet of four columns: the section, the key, the value's text, and the value as a
// number where the text reads as one with the separator (empty otherwise).
struct WorkbookSettings {
    QString sheet;
    QStringList headers; // the four columns' headers
    std::vector<WorkbookSetting> rows;
    QChar separator = u'.';
};

// The workbook could not be written: a sheet's name the format refuses, a text too long
// for a cell, or a file that can't be written. The message names the file and the reason:
// the window renders it in its language, the driver in English.
class WorkbookError : public MessageError {
public:
    WorkbookError(const QString& path, const QString& reason);
    // A reason the writer of files gives, which each reader renders in its own language.
    WorkbookError(const QString& path, const Message& reason);
    const Message& reasonMessage() const noexcept { return reason_; }

private:
    Message reason_;
};

// Writes the table (and the settings' sheet after it) into the file at path, at once or
// not at all: a file that was there stays as it was when the writing fails. Numbers become
// doubles, which spreadsheets compute in; the library writes a double with 16 significant
// digits, so a number of at most 15 (every number the window shows) reads back as exactly
// the double nearest to it, and any other within one unit of its last place. A number
// beyond the range of doubles is written as its text. Throws WorkbookError.
void writeWorkbook(const QString& path, const WorkbookTable& table);
void writeWorkbook(const QString& path, const WorkbookTable& table,
                   const WorkbookSettings& settings);

// The column's name on a sheet: 0 is "A", 25 "Z", 26 "AA".
QString workbookColumnName(int column);

} // namespace designer
