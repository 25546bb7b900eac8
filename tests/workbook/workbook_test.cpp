// The workbook read back by a real reader (openpyxl, through read_workbook.py): the cells'
// types and doubles, the formulas and their cached values, the frozen header, the
// autofilter, the widths, the coefficients' sheet; and the files that can't be written.
#include "workbook/workbook.h"

#include "support/printing.h"
#include "support/workbookreader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace designer {
namespace {

using testing::readWorkbook;

// strtod accepts hexadecimal notation, which holds a double without rounding: 0x1.8p+0 is 1.5. A
// value that isn't a string becomes an empty text and gives 0, so the cell's type has to be
// checked separately. The parse follows the process's locale and needs a decimal point.
double hexDouble(const QJsonValue& value) {
    return std::strtod(value.toString().toLatin1().constData(), nullptr);
}

// The fields stand in the order of the reader's array for a cell, which cellAt relies on. For a
// formula, value is the cached result and formula the text with its leading "=".
struct Cell {
    QString type;
    QJsonValue value;
    QString formula;
};

// The item, or an undefined value past the end: a workbook read wrongly fails its checks
// rather than the test.
QJsonValue item(const QJsonValue& array, int i) {
    // toArray gives an empty array for anything that isn't one, so nested calls pass an undefined
    // value along instead of failing.
    const QJsonArray items = array.toArray();
    return i >= 0 && i < items.size() ? items[i] : QJsonValue(QJsonValue::Undefined);
}

// A cell the reader didn't report has an empty type, which differs from "empty": expectEmpty fails
// on it rather than passing by accident.
Cell cellAt(const QJsonObject& sheet, int row, int column) {
    const QJsonValue cell = item(item(sheet[u"cells"], row), column);
    return {item(cell, 0).toString(), item(cell, 1), item(cell, 2).toString()};
}

// Sheets are found by position, the table's at 0 and the coefficients' at 1, so that a wrong name
// shows up as a failed check of the name.
QJsonObject sheetOf(const QJsonObject& book, int sheet) {
    return item(book[u"sheets"], sheet).toObject();
}

// The number read back is the very double written.
void expectNumber(const QJsonObject& sheet, int row, int column, double written) {
    const Cell cell = cellAt(sheet, row, column);
    EXPECT_EQ(cell.type, QStringLiteral("number")) << "row " << row << ", column " << column;
    EXPECT_EQ(hexDouble(cell.value), written) << "row " << row << ", column " << column;
}

void expectText(const QJsonObject& sheet, int row, int column, const QString& written) {
    const Cell cell = cellAt(sheet, row, column);
    EXPECT_EQ(cell.type, QStringLiteral("text")) << "row " << row << ", column " << column;
    EXPECT_EQ(cell.value.toString(), written) << "row " << row << ", column " << column;
}

void expectEmpty(const QJsonObject& sheet, int row, int column) {
    EXPECT_EQ(cellAt(sheet, row, column).type, QStringLiteral("empty"))
        << "row " << row << ", column " << column;
}

const QString remark = QStringLiteral("ползунок «Реактор»: строка просит 100, стоит 80");

// A roster of three designs: texts, numbers of up to 15 digits, one of 17, one beyond the
// doubles, formulas over the row's cells, an empty cell and a short row.
WorkbookTable roster() {
    WorkbookTable table;
    table.sheet = QStringLiteral("Армия");
    // The number beyond the doubles is expected back as a text with this decimal separator.
    table.separator = u',';
    table.headers = {QStringLiteral("Файл"),
                     QStringLiteral("Тип кузова"),
                     QStringLiteral("Масса, т"),
                     QStringLiteral("Скорость, м/с"),
                     QStringLiteral("Скорость на тонну, м/с/т"),
                     QStringLiteral("Замечания")};
    // The numbers in braces are columns of the same row, counted from 0: {3}/{2} is speed over
    // mass, 11.24 / 400 = 0.0281, and becomes =D2/C2 on the sheet.
    table.rows.push_back({WorkbookCell::plain(QStringLiteral("heavy-tank.ud")),
                          WorkbookCell::plain(QStringLiteral("Гусеничный")),
                          WorkbookCell::numeric(400), WorkbookCell::numeric(11.24L),
                          WorkbookCell::formula(QStringLiteral("{3}/{2}"), 11.24L / 400),
                          WorkbookCell::empty()});
    // The sum is made of doubles before the cast, so it needs 17 significant digits:
    // 0.30000000000000004. This formula already starts with "=", the one above doesn't, and both
    // must come back with a single one.
    table.rows.push_back(
        {WorkbookCell::plain(QStringLiteral("scout.ud")),
         WorkbookCell::plain(QStringLiteral("Колёсный")), WorkbookCell::numeric(123.456789012345L),
         WorkbookCell::numeric(static_cast<Real>(0.1 + 0.2)),
         WorkbookCell::formula(QStringLiteral("={3}/{2}*1000"),
                               static_cast<Real>(0.1 + 0.2) / 123.456789012345L * 1000),
         WorkbookCell::plain(remark)});
    // Four cells under six headers. 1e400 exceeds the largest double, about 1.8e308, while
    // -2.5e-300 still fits.
    table.rows.push_back({WorkbookCell::plain(QStringLiteral("broken.ud")), WorkbookCell::empty(),
                          WorkbookCell::numeric(1e400L), WorkbookCell::numeric(-2.5e-300L)});
    return table;
}

WorkbookSettings coefficients() {
    WorkbookSettings settings;
    settings.sheet = QStringLiteral("Коэффициенты");
    settings.headers = {QStringLiteral("Раздел"), QStringLiteral("Ключ"),
                        QStringLiteral("Значение"), QStringLiteral("Число")};
    // Decides which values count as numbers: "1,5" and "2,75E-3" do, "0.5" doesn't.
    settings.separator = u',';
    settings.rows = {
        {QStringLiteral("Hull"), QStringLiteral("koeffBodyEnergy"), QStringLiteral("1,5")},
        {QStringLiteral("Hull"), QStringLiteral("name"), QStringLiteral("Гусеничный")},
        {QStringLiteral("Guns"), QStringLiteral("koeffGunPower"), QStringLiteral("2,75E-3")},
        {QStringLiteral("Guns"), QStringLiteral("dot"), QStringLiteral("0.5")}};
    return settings;
}

// The doubles within one unit of the last place: a number of 17 significant digits
// through the library's 16.
void expectWithinOneUlp(double read, double written) {
    // The gap from the magnitude to the next double above it is one unit of the last place, about
    // 5.6e-17 for 0.30000000000000004. A NaN read back fails, since no comparison with it holds.
    EXPECT_LE(std::fabs(read - written),
              std::nextafter(std::fabs(written), HUGE_VAL) - std::fabs(written))
        << std::hexfloat << read << " against " << written;
}

class Workbook : public ::testing::Test {
protected:
    // Must stay declared before file_, whose initializer asks it for the path. GoogleTest makes a
    // new fixture for each test, so no test sees another's workbook, and the folder is removed
    // with the fixture.
    QTemporaryDir folder_;
    QString file_ = folder_.filePath(QStringLiteral("army.xlsx"));
};

TEST_F(Workbook, TheTableReadsBackAsWritten) {
    writeWorkbook(file_, roster(), coefficients());
    const QJsonObject book = readWorkbook(file_);
    ASSERT_EQ(book[u"sheets"].toArray().size(), 2);
    const QJsonObject army = sheetOf(book, 0);
    EXPECT_EQ(army[u"name"].toString(), QStringLiteral("Армия"));
    EXPECT_EQ(army[u"freeze"].toString(), QStringLiteral("A2"));
    EXPECT_EQ(army[u"filter"].toString(), QStringLiteral("A1:F4"));
    ASSERT_EQ(army[u"cells"].toArray().size(), 4);

    for (int column = 0; column < 6; ++column)
        expectText(army, 0, column, roster().headers[column]);

    expectText(army, 1, 0, QStringLiteral("heavy-tank.ud"));
    expectText(army, 1, 1, QStringLiteral("Гусеничный"));
    expectNumber(army, 1, 2, 400);
    expectNumber(army, 1, 3, toDouble(11.24L));
    expectEmpty(army, 1, 5);
    expectNumber(army, 2, 2, toDouble(123.456789012345L));
    expectText(army, 2, 5, remark);
    // A double of 17 significant digits comes back within its last unit.
    const Cell seventeen = cellAt(army, 2, 3);
    EXPECT_EQ(seventeen.type, QStringLiteral("number"));
    expectWithinOneUlp(hexDouble(seventeen.value), 0.1 + 0.2);
    // Beyond the doubles: the number's text.
    expectText(army, 3, 2, realText(1e400L, u','));
    expectNumber(army, 3, 3, -2.5e-300);
    expectEmpty(army, 3, 1);
    expectEmpty(army, 3, 4);
    expectEmpty(army, 3, 5);

    // The formulas over their own row, with the program's values cached.
    const struct {
        int row;
        const char* formula;
        Real value;
    } formulas[] = {{1, "=D2/C2", 11.24L / 400},
                    {2, "=D3/C3*1000", static_cast<Real>(0.1 + 0.2) / 123.456789012345L * 1000}};
    for (const auto& f : formulas) {
        const Cell cell = cellAt(army, f.row, 4);
        EXPECT_EQ(cell.type, QStringLiteral("formula"));
        EXPECT_EQ(cell.formula, QString::fromUtf8(f.formula));
        expectWithinOneUlp(hexDouble(cell.value), toDouble(f.value));
    }

    // Every column at least as wide as its longest text, the header's filter button beside.
    const QJsonObject widths = army[u"widths"].toObject();
    const int longest[] = {13, 10, 8, 13, 24, static_cast<int>(remark.size())};
    for (int column = 0; column < 6; ++column) {
        const double width = widths[workbookColumnName(column)].toDouble();
        EXPECT_GE(width, longest[column]) << "column " << column;
        EXPECT_LE(width, longest[column] + 6) << "column " << column;
    }
}

TEST_F(Workbook, TheCoefficientsSheetHasEachValueAsTextAndAsANumberWhereItReadsAsOne) {
    writeWorkbook(file_, roster(), coefficients());
    const QJsonObject sheet = sheetOf(readWorkbook(file_), 1);
    EXPECT_EQ(sheet[u"name"].toString(), QStringLiteral("Коэффициенты"));
    EXPECT_EQ(sheet[u"freeze"].toString(), QStringLiteral("A2"));
    EXPECT_EQ(sheet[u"filter"].toString(), QStringLiteral("A1:D5"));
    expectText(sheet, 0, 3, QStringLiteral("Число"));
    const WorkbookSettings settings = coefficients();
    for (int row = 1; row <= 4; ++row) {
        const WorkbookSetting& setting = settings.rows[static_cast<std::size_t>(row - 1)];
        expectText(sheet, row, 0, setting.section);
        expectText(sheet, row, 1, setting.key);
        expectText(sheet, row, 2, setting.value);
    }
    expectNumber(sheet, 1, 3, 1.5);
    expectEmpty(sheet, 2, 3);
    expectNumber(sheet, 3, 3, toDouble(readReal(u"2,75E-3", u',')));
    expectEmpty(sheet, 4, 3); // "0.5" is no number under the decimal comma
}

// The library writes its numbers with printf, which follows the process's locale: a Qt
// program takes the user's, and under a decimal comma the numbers would be "0,5".
TEST_F(Workbook, NumbersStayNumbersUnderADecimalComma) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    WorkbookTable table;
    table.sheet = QStringLiteral("Армия");
    table.headers = {QStringLiteral("x"), QStringLiteral("y")};
    table.rows.push_back({WorkbookCell::numeric(0.5L), WorkbookCell::formula(u"{0}*2"_qs, 1)});
    char afterwards[16] = {};
    try {
        writeWorkbook(file_, table);
        // The thread is back in the process's locale.
        std::snprintf(afterwards, sizeof afterwards, "%.1f", 0.5);
    } catch (...) {
        std::setlocale(LC_ALL, before.c_str());
        throw;
    }
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_STREQ(afterwards, "0,5");
    const QJsonObject sheet = sheetOf(readWorkbook(file_), 0);
    expectNumber(sheet, 1, 0, 0.5);
    EXPECT_EQ(hexDouble(cellAt(sheet, 1, 1).value), 1.0);
    EXPECT_GE(sheet[u"widths"].toObject()[u"A"].toDouble(), 1.0);
}

// Where Gnumeric is installed, it computes the formulas again: to 14 significant digits
// they come to the values the program cached (spreadsheets compute in double precision).
TEST_F(Workbook, FormulasComputeToTheirCachedValues) {
    writeWorkbook(file_, roster());
    const QJsonObject book = readWorkbook(file_);
    if (book[u"evaluated"].isNull())
        GTEST_SKIP() << "Gnumeric's ssconvert is not installed";
    const QJsonObject army = sheetOf(book, 0);
    for (int row = 1; row <= 2; ++row) {
        const Cell cell = cellAt(army, row, 4);
        const double cachedValue = hexDouble(cell.value);
        const QString text = item(item(book[u"evaluated"], row), 4).toString();
        bool isNumber = false;
        const double computed = text.toDouble(&isNumber);
        ASSERT_TRUE(isNumber) << text.toStdString();
        EXPECT_NEAR(computed, cachedValue, 1e-14 * std::fabs(cachedValue)) << "row " << row;
    }
}

TEST_F(Workbook, WhatCantBeWrittenIsToldAndLeavesTheOldFileAsItWas) {
    const QString pipe = folder_.filePath(QStringLiteral("pipe.xlsx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const struct {
        const char* name;
        QString path; // empty: the test's file, holding an older workbook
        QString sheet;
        QString settingsSheet;
        int textLength;
    } cases[] = {
        {"a folder that is not there", folder_.filePath(QStringLiteral("missing/army.xlsx")),
         QStringLiteral("Армия"), QStringLiteral("Коэффициенты"), 4},
        {"a folder in the file's place", folder_.path(), QStringLiteral("Армия"),
         QStringLiteral("Коэффициенты"), 4},
        {"a named pipe in the file's place", pipe, QStringLiteral("Армия"),
         QStringLiteral("Коэффициенты"), 4},
        {"a character no sheet's name may hold",
         {},
         QStringLiteral("Армия/2"),
         QStringLiteral("Коэффициенты"),
         4},
        {"a sheet's name over 31 characters",
         {},
         QString(32, u'А'),
         QStringLiteral("Коэффициенты"),
         4},
        {"two sheets of one name", {}, QStringLiteral("Армия"), QStringLiteral("Армия"), 4},
        {"a text too long for a cell",
         {},
         QStringLiteral("Армия"),
         QStringLiteral("Коэффициенты"),
         32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.path.isEmpty() ? file_ : c.path;
        if (c.path.isEmpty()) {
            QFile old(file_);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("an older workbook");
        }
        WorkbookTable table;
        table.sheet = c.sheet;
        table.headers = {QStringLiteral("Файл")};
        table.rows.push_back({WorkbookCell::plain(QString(c.textLength, u'ы'))});
        WorkbookSettings settings = coefficients();
        settings.sheet = c.settingsSheet;
        try {
            writeWorkbook(path, table, settings);
            ADD_FAILURE() << "written";
        } catch (const WorkbookError& error) {
            EXPECT_FALSE(error.reasonMessage().isEmpty());
            const QString said = error.message().english();
            EXPECT_TRUE(said.startsWith(QStringLiteral("could not write ") + path))
                << said.toStdString();
        }
        if (c.path.isEmpty()) {
            QFile old(file_);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("an older workbook"));
        }
    }
    // The pipe is refused with its kind and stays a pipe, never opened (that would wait).
    WorkbookTable empty;
    empty.sheet = QStringLiteral("Армия");
    try {
        writeWorkbook(pipe, empty);
        ADD_FAILURE() << "written";
    } catch (const WorkbookError& error) {
        EXPECT_EQ(error.reasonMessage().english(),
                  QStringLiteral("it is a named pipe, not a regular file"));
    }
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(WorkbookColumns, AreNamedAsSpreadsheetsNameThem) {
    const struct {
        int column;
        // Letters work as digits from 1 to 26 with no zero. Column 59 is the 60th, 2 * 26 + 8,
        // hence B and H; 26 + 26 * 26 = 702 names have one or two letters, so 701 is the last of
        // them.
        const char* name;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {59, "BH"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& c : cases)
        EXPECT_EQ(workbookColumnName(c.column), QString::fromLatin1(c.name)) << c.column;
}

// A formula that names no column of its row is a fault of the caller, not of the user.
TEST(WorkbookFormulas, MustNameColumnsOfTheirRow) {
    QTemporaryDir folder;
    // With two columns the valid references are {0} and {1}: the first formula points past the
    // end, the second holds no number, the third lacks its closing brace.
    for (const char* formula : {"{2}*2", "{x}", "{0"}) {
        WorkbookTable table;
        table.sheet = QStringLiteral("Армия");
        table.headers = {QStringLiteral("a"), QStringLiteral("b")};
        table.rows.push_back(
            {WorkbookCell::numeric(1), WorkbookCell::formula(QString::fromLatin1(formula), 2)});
        EXPECT_THROW(writeWorkbook(folder.filePath(QStringLiteral("a.xlsx")), table),
                     std::invalid_argument)
            << formula;
    }
}

} // namespace
} // namespace designer
