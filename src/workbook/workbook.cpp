#include "workbook/workbook.h"

#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <locale.h>
#include <optional>
#include <stdexcept>
#include <xlsxwriter.h>

namespace designer {
namespace {

// Columns grow no wider than this many characters, however long a text.
constexpr int widestColumn = 80;

// The library writes its numbers with the C library's printf, which follows the locale
// of the process: under a decimal comma (ru_RU, de_DE, which a Qt program takes from the
// environment) 0.5 would be written "0,5", which no reader takes for a number. The thread
// writes in the C locale while the workbook is made, whatever the process's.
class CLocale {
public:
    CLocale() : c_(newlocale(LC_ALL_MASK, "C", nullptr)) {
        if (c_)
            previous_ = uselocale(c_);
    }
    ~CLocale() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;
    explicit operator bool() const { return c_ != nullptr; }

private:
    locale_t c_ = nullptr;
    locale_t previous_ = nullptr;
};

// The library's workbook, closed (and freed) once whatever happens.
class Book {
public:
    Book(const char* file, lxw_workbook_options* options)
        : book_(workbook_new_opt(file, options)) {}
    ~Book() {
        if (book_)
            workbook_close(book_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    lxw_workbook* get() const { return book_; }
    lxw_error close() {
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook* book_;
};

class Writer {
public:
    Writer(const QString& path, lxw_workbook* book) : path_(path), book_(book) {
        header_ = workbook_add_format(book);
        format_set_bold(header_);
    }

    void sheet(const WorkbookTable& table);

private:
    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            throw WorkbookError(path_, QString::fromUtf8(lxw_strerror(error)));
    }
    // Writes the text into the cell and returns its width in characters.
    int text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text,
             lxw_format* format) {
        const QByteArray utf8 = text.toUtf8();
        check(worksheet_write_string(sheet, row, column, utf8.constData(), format));
        return static_cast<int>(text.size());
    }
    int cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const WorkbookCell& cell,
             int columns, QChar separator);

    const QString& path_;
    lxw_workbook* book_;
    lxw_format* header_ = nullptr;
};

// The double a spreadsheet holds for the number; none beyond the range of doubles.
std::optional<double> asDouble(Real value) {
    if (!std::isfinite(value))
        return std::nullopt;
    try {
        return toDouble(value);
    } catch (const EMathError&) {
        return std::nullopt;
    }
}

// About as many characters as a spreadsheet's general format shows for the number.
int numberWidth(double value) {
    return static_cast<int>(QString::number(value, 'g', 10).size());
}

// "{3}/{7}" on the sheet's row 1 (from 0): "=D2/H2".
QByteArray formulaText(const QString& formula, lxw_row_t row, int columns) {
    QString out = QStringLiteral("=");
    const QString rowName = QString::number(row + 1);
    qsizetype i = formula.startsWith(u'=') ? 1 : 0;
    while (i < formula.size()) {
        const QChar c = formula.at(i);
        if (c != u'{') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype end = formula.indexOf(u'}', i);
        bool number = false;
        const int column = end < 0 ? -1 : formula.mid(i + 1, end - i - 1).toInt(&number);
        if (!number || column < 0 || column >= columns)
            throw std::invalid_argument("workbook formula refers to no column of its row: " +
                                        formula.toStdString());
        out += workbookColumnName(column) + rowName;
        i = end + 1;
    }
    return out.toUtf8();
}

int Writer::cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const WorkbookCell& cell,
                 int columns, QChar separator) {
    switch (cell.kind) {
    case WorkbookCell::Kind::Empty:
        return 0;
    case WorkbookCell::Kind::Text:
        return text(sheet, row, column, cell.text, nullptr);
    case WorkbookCell::Kind::Number: {
        const std::optional<double> value = asDouble(cell.number);
        if (!value)
            return text(sheet, row, column, realText(cell.number, separator), nullptr);
        check(worksheet_write_number(sheet, row, column, *value, nullptr));
        return numberWidth(*value);
    }
    case WorkbookCell::Kind::Formula: {
        const QByteArray formula = formulaText(cell.text, row, columns);
        // A value beyond the doubles is cached as 0, as a formula written without its value
        // is: a spreadsheet computes it again when it opens the file.
        const double value = asDouble(cell.number).value_or(0);
        check(worksheet_write_formula_num(sheet, row, column, formula.constData(), nullptr, value));
        return numberWidth(value);
    }
    }
    return 0;
}

void Writer::sheet(const WorkbookTable& table) {
    const QByteArray name = table.sheet.toUtf8();
    check(workbook_validate_sheet_name(book_, name.constData()));
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.constData());
    if (!sheet)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);

    int columns = static_cast<int>(table.headers.size());
    for (const std::vector<WorkbookCell>& row : table.rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    // The header's autofilter button takes about two characters beside its text.
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    for (int c = 0; c < static_cast<int>(table.headers.size()); ++c)
        widths[c] = text(sheet, 0, static_cast<lxw_col_t>(c), table.headers[c], header_) + 2;

    lxw_row_t row = 1;
    for (const std::vector<WorkbookCell>& cells : table.rows) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int width =
                cell(sheet, row, static_cast<lxw_col_t>(c), cells[c], columns, table.separator);
            widths[c] = std::max(widths[c], width);
        }
        ++row;
    }

    worksheet_freeze_panes(sheet, 1, 0);
    if (columns > 0) {
        check(worksheet_autofilter(sheet, 0, 0, row - 1, static_cast<lxw_col_t>(columns - 1)));
    }
    for (int c = 0; c < columns; ++c) {
        const double width = std::min(widths[c] + 1, widestColumn);
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   width, nullptr));
    }
}

WorkbookTable settingsTable(const WorkbookSettings& settings) {
    WorkbookTable table;
    table.sheet = settings.sheet;
    table.headers = settings.headers;
    table.separator = settings.separator;
    table.rows.reserve(settings.rows.size());
    for (const WorkbookSetting& setting : settings.rows) {
        WorkbookCell number;
        try {
            const Real value = readReal(setting.value, settings.separator);
            number = WorkbookCell::numeric(value);
        } catch (const EConvertError&) {
        }
        table.rows.push_back({WorkbookCell::plain(setting.section),
                              WorkbookCell::plain(setting.key), WorkbookCell::plain(setting.value),
                              number});
    }
    return table;
}

void write(const QString& path, const WorkbookTable& table, const WorkbookSettings* settings) {
    // The library writes the file and its own scratch files into a folder of ours; the
    // finished file then replaces the user's at once.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw WorkbookError(path, scratch.errorString());
    const QString made = scratch.filePath(QStringLiteral("workbook.xlsx"));
    const QByteArray madeName = QFile::encodeName(made);
    QByteArray scratchName = QFile::encodeName(scratch.path());
    {
        const CLocale c;
        if (!c)
            throw WorkbookError(path, QStringLiteral("no C locale"));
        lxw_workbook_options options{};
        options.tmpdir = scratchName.data();
        Book book(madeName.constData(), &options);
        if (!book.get())
            throw WorkbookError(path,
                                QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
        Writer writer(path, book.get());
        writer.sheet(table);
        if (settings)
            writer.sheet(settingsTable(*settings));
        const lxw_error closed = book.close();
        if (closed != LXW_NO_ERROR)
            throw WorkbookError(path, QString::fromUtf8(lxw_strerror(closed)));
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (const std::optional<Message> reason = writeFileAtOnce(path, bytes))
        throw WorkbookError(path, *reason);
}

} // namespace

WorkbookError::WorkbookError(const QString& path, const QString& reason)
    : WorkbookError(path, Message(reason)) {}

WorkbookError::WorkbookError(const QString& path, const Message& reason)
    : MessageError(Message(MessageCode{"Workbook",
                                       QT_TRANSLATE_NOOP("Workbook", "Не удалось записать %1: %2"),
                                       "could not write %1: %2"},
                           {QDir::toNativeSeparators(path), reason})),
      reason_(reason) {}

QString workbookColumnName(int column) {
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

void writeWorkbook(const QString& path, const WorkbookTable& table) {
    write(path, table, nullptr);
}

void writeWorkbook(const QString& path, const WorkbookTable& table,
                   const WorkbookSettings& settings) {
    write(path, table, &settings);
}

} // namespace designer
