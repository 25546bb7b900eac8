/*
 * Turns roster rows and the coefficients behind them into the cell tables that the workbook writer
 * puts on its sheets. armyWorkbookTable builds on rosterWorkbookTable and then fits its own
 * columns around the problems cell, so the two must agree on the order of the cells.
 * rosterWorkbookSettings stands apart and reads the coefficients back from a scratch designer.
 */
#include "workbook/rostersheets.h"

#include "designer/scratch.h"
#include "settings/coefficients.h"

#include <stdexcept>

namespace designer {

WorkbookTable rosterWorkbookTable(const std::vector<RosterRow>& rows, QChar separator) {
    const RosterColumns table;
    WorkbookTable sheet;
    sheet.sheet = QStringLiteral("Армия");
    sheet.separator = separator;
    sheet.headers << QStringLiteral("Файл");
    for (int c = 0; c < table.count(); ++c) {
        // The file's own words, the same in every language.
        sheet.headers << table.title(c).source();
    }
    sheet.headers << QStringLiteral("Замечания");
    // The table starts in the sheet's second column, after the file.
    constexpr int offset = 1;
    for (const RosterRow& row : rows) {
        std::vector<WorkbookCell> cells;
        cells.reserve(static_cast<std::size_t>(table.count() + 2));
        cells.push_back(WorkbookCell::plain(row.name));
        for (int c = 0; c < table.count(); ++c) {
            const std::optional<Real>& value = row.values.at(static_cast<std::size_t>(c));
            // Derived columns depend on the value alone and never fall back to the row's text. The
            // offset is needed because table column 2 stands at index 3 of the sheet, which the
            // writer names D.
            if (c >= table.firstDerived()) {
                cells.push_back(value ? WorkbookCell::formula(
                                            table.formula(c - table.firstDerived(), offset), *value)
                                      : WorkbookCell::empty());
                continue;
            }
            const QString text = row.texts.value(c);
            if (value)
                cells.push_back(WorkbookCell::numeric(*value));
            else if (text.isEmpty() || text == QStringLiteral("-"))
                cells.push_back(WorkbookCell::empty());
            else
                cells.push_back(WorkbookCell::plain(text));
        }
        // A cell is added even without problems: armyWorkbookTable takes the last cell of each row
        // to be this one.
        const QString problems = row.problems.join(QStringLiteral("; "));
        cells.push_back(problems.isEmpty() ? WorkbookCell::empty() : WorkbookCell::plain(problems));
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

WorkbookTable armyWorkbookTable(const std::vector<ArmySheetRow>& rows, const QStringList& headers,
                                QChar separator) {
    std::vector<RosterRow> roster;
    roster.reserve(rows.size());
    for (const ArmySheetRow& row : rows)
        roster.push_back(row.roster);
    WorkbookTable sheet = rosterWorkbookTable(roster, separator);
    // The 3 are the changes, the requirements and the deviation. With 20 table columns the roster
    // sheet has 22 headers, so 25 are expected here.
    if (headers.size() != sheet.headers.size() + 3)
        throw std::invalid_argument("the army's sheet needs a header for each column");
    sheet.headers = headers;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ArmySheetRow& row = rows[r];
        // Row r matches rows[r], as rosterWorkbookTable adds one row for each it is given. The
        // insertion must precede the two appends, while the problems are still last; it lies to
        // the right of the table's columns, so their indexes in the formulas stay valid.
        std::vector<WorkbookCell>& cells = sheet.rows[r];
        // The count comes before the problems, the last of the driver's columns.
        cells.insert(cells.end() - 1,
                     row.changes ? WorkbookCell::numeric(*row.changes) : WorkbookCell::empty());
        cells.push_back(row.requirements.isEmpty() ? WorkbookCell::empty()
                                                   : WorkbookCell::plain(row.requirements));
        cells.push_back(row.deviation ? WorkbookCell::numeric(*row.deviation)
                                      : WorkbookCell::empty());
    }
    return sheet;
}

WorkbookSettings rosterWorkbookSettings(const IniDocument& world, QChar separator) {
    WorkbookSettings settings;
    settings.sheet = QStringLiteral("Коэффициенты");
    settings.headers = {QStringLiteral("Раздел"), QStringLiteral("Ключ"),
                        QStringLiteral("Значение"), QStringLiteral("Число")};
    settings.separator = separator;
    // Start-up as the designs' evaluation runs it (startupState), on a designer of its own.
    ScratchDesigner scratch(separator);
    const IniDocument held = scratch.start(world).coefficientsDocument();
    // Three texts fill four headers: the writer adds the number itself by reading the value with
    // settings.separator, so the text has to be made with that same separator.
    for (const Coefficient& coefficient : worldCoefficients())
        settings.rows.push_back(
            {coefficient.section, coefficient.key, coefficientText(held, coefficient, separator)});
    return settings;
}

} // namespace designer
