/*
 * Runs balance contracts and reports the outcome in the asked format. runCheck turns the designs'
 * texts into contracts, stops at the first unreadable one, then passes them to reportCheck or, for
 * margins, to reportMargins; these do the evaluation, choose a writer and derive the exit code.
 * The writers only build strings from results already computed, so a failed evaluation prints no
 * partial report. Contracts and checks are parallel lists: the same pair of indexes, contract and
 * requirement, finds a requirement, its result and its change by a patch.
 */
#include "driver/checkreport.h"

#include "driver/balancereport.h"
#include "script/escape.h"
#include "script/requirement.h"
#include "script/scriptdriver.h"

#include <QByteArray>
#include <QXmlStreamWriter>
#include <algorithm>
#include <memory>

namespace designer {

namespace {

const QString crlf = QStringLiteral("\r\n");

// The verdict as a word of the reports.
QString verdictWord(Verdict verdict) {
    // There is no default, so a compiler can warn when a new verdict lacks a word; Unreadable
    // leaves the switch for the return that closes the function.
    switch (verdict) {
    case Verdict::Held:
        return QStringLiteral("held");
    case Verdict::Broken:
        return QStringLiteral("broken");
    case Verdict::NotANumber:
        return QStringLiteral("not a number");
    case Verdict::NoField:
        return QStringLiteral("no field");
    case Verdict::Unreadable:
        break;
    }
    return QStringLiteral("unreadable");
}

// What a requirement reads: the field's text as the window shows it, or why there is none.
QString valueOf(const RequirementCheck& check) {
    // The two verdicts without a field text get a note in brackets; for the others, a value that
    // is not a number included, the shown text itself tells what was read.
    if (check.verdict == Verdict::NoField)
        return QStringLiteral("(no such field)");
    if (check.verdict == Verdict::Unreadable)
        return QStringLiteral("(the design can't be read)");
    return escaped(check.shown);
}

// "designs/scout.ud: bodyMaxVelocity >= 20"
QString placeOf(const Contract& contract, std::size_t requirement) {
    const QString name = escaped(contract.name);
    const QString text = contract.requirements[requirement].text();
    return name + QStringLiteral(": ") + text;
}

QString plural(std::size_t count, const char* one, const char* many) {
    return QString::number(count) + u' ' + QLatin1StringView(count == 1 ? one : many);
}

// The change of each requirement a patch turns, by contract and requirement.
const ContractChange* changeOf(const PatchCheck* patch, std::size_t contract,
                               std::size_t requirement) {
    // Null means either that there is no patch or that the patch doesn't turn this requirement; a
    // caller that must tell the two apart tests the patch itself, as checkCsv does.
    if (!patch)
        return nullptr;
    for (const ContractChange& change : patch->changes)
        if (change.contract == contract && change.requirement == requirement)
            return &change;
    return nullptr;
}

} // namespace

QString checkText(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                  const std::vector<ContractChange>* changes) {
    QString text;
    std::size_t requirements = 0;
    std::size_t failed = 0;
    // Stops at the shorter list, so a contract without a check is passed over rather than read
    // past the end.
    for (std::size_t c = 0; c < contracts.size() && c < checks.size(); ++c) {
        const std::vector<RequirementCheck>& results = checks[c].requirements;
        requirements += results.size();
        for (std::size_t r = 0; r < results.size(); ++r) {
            if (results[r].held())
                continue;
            ++failed;
            text += placeOf(contracts[c], r) + QStringLiteral(": ") + valueOf(results[r]) + u'\n';
        }
    }
    // Two passes over the same changes put everything the patch breaks ahead of what it mends,
    // with the given order kept within each group.
    if (changes)
        for (const bool broken : {true, false})
            for (const ContractChange& change : *changes) {
                if (change.broken != broken)
                    continue;
                text +=
                    QLatin1StringView(broken ? "broken by the patch: " : "mended by the patch: ") +
                    placeOf(contracts[change.contract], change.requirement) + QStringLiteral(": ") +
                    valueOf(change.before) + QStringLiteral(" -> ") + valueOf(change.after) + u'\n';
            }
    // The last count covers every requirement that doesn't hold, also one whose field is missing
    // or shows no number: with 2 designs of 3 requirements each and one such field the line is "2
    // designs, 6 requirements, 1 broken".
    text += plural(contracts.size(), "design", "designs") + QStringLiteral(", ") +
            plural(requirements, "requirement", "requirements") +
            QStringLiteral(", %1 broken\n").arg(failed);
    return text;
}

QString checkCsv(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                 QChar decimalSeparator, const PatchCheck* patch) {
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    QStringList header{QStringLiteral("design"), QStringLiteral("requirement"),
                       QStringLiteral("value"), QStringLiteral("verdict")};
    // The extra columns depend on the patch alone, here and in the rows below, so header and rows
    // keep the same width: 4 cells without a patch, 7 with one.
    if (patch)
        header << QStringLiteral("old_value") << QStringLiteral("old_verdict")
               << QStringLiteral("patch");
    QString text = csvLine(header, columnSeparator) + crlf;
    for (std::size_t c = 0; c < contracts.size() && c < checks.size(); ++c) {
        const Contract& contract = contracts[c];
        const std::vector<RequirementCheck>& results = checks[c].requirements;
        for (std::size_t r = 0; r < results.size(); ++r) {
            const RequirementCheck& check = results[r];
            // The value cell holds the shown text as it is, without the notes of valueOf; the
            // verdict column tells why there is no value.
            QStringList row{contract.name, contract.requirements[r].text(), check.shown,
                            verdictWord(check.verdict)};
            if (patch) {
                // Read by the same indexes without a check, so the old world's results must cover
                // the same contracts and requirements in the same order.
                const RequirementCheck& before = patch->before[c].requirements[r];
                const ContractChange* change = changeOf(patch, c, r);
                // Three outcomes: empty for a requirement the patch doesn't turn, which may be
                // broken in both worlds, else the direction of the turn.
                row << before.shown << verdictWord(before.verdict)
                    << (!change          ? QString()
                        : change->broken ? QStringLiteral("broken")
                                         : QStringLiteral("mended"));
            }
            text += csvLine(row, columnSeparator) + crlf;
        }
    }
    return text;
}

QString checkJunit(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                   const PatchCheck* patch) {
    std::size_t tests = 0;
    std::size_t failures = 0;
    // The root element carries the totals as attributes, which must be written before its
    // children, so they are summed in a pass of their own.
    for (const ContractCheck& check : checks) {
        tests += check.requirements.size();
        failures += check.broken();
    }
    // Written as bytes, so that the declaration names their encoding.
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("testsuites"));
    writer.writeAttribute(QStringLiteral("name"), QStringLiteral("balance contracts"));
    writer.writeAttribute(QStringLiteral("tests"), QString::number(tests));
    writer.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    writer.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    for (std::size_t c = 0; c < contracts.size() && c < checks.size(); ++c) {
        const Contract& contract = contracts[c];
        const QString name = escaped(contract.name);
        const std::vector<RequirementCheck>& results = checks[c].requirements;
        writer.writeStartElement(QStringLiteral("testsuite"));
        writer.writeAttribute(QStringLiteral("name"), name);
        writer.writeAttribute(QStringLiteral("tests"), QString::number(results.size()));
        writer.writeAttribute(QStringLiteral("failures"), QString::number(checks[c].broken()));
        writer.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
        for (std::size_t r = 0; r < results.size(); ++r) {
            const RequirementCheck& check = results[r];
            // A change is read by the case's present outcome: on a failing case it must be a
            // break, on a passing one a mend.
            const ContractChange* change = changeOf(patch, c, r);
            writer.writeStartElement(QStringLiteral("testcase"));
            writer.writeAttribute(QStringLiteral("name"), contract.requirements[r].text());
            writer.writeAttribute(QStringLiteral("classname"), name);
            if (!check.held()) {
                writer.writeStartElement(QStringLiteral("failure"));
                writer.writeAttribute(QStringLiteral("message"), valueOf(check));
                writer.writeAttribute(QStringLiteral("type"), verdictWord(check.verdict));
                QString body = placeOf(contract, r) + QStringLiteral(": ") + valueOf(check);
                if (change)
                    body += QStringLiteral("\nbroken by the patch: held under the old world at ") +
                            valueOf(change->before);
                writer.writeCharacters(body);
                writer.writeEndElement();
            } else if (change) {
                // A passing case has no failure element to hold the note on the patch, so it goes
                // to the case's output.
                writer.writeTextElement(QStringLiteral("system-out"),
                                        QStringLiteral("mended by the patch: broken under the old "
                                                       "world at ") +
                                            valueOf(change->before));
            }
            writer.writeEndElement();
        }
        // What the replay did otherwise than the design's lines ask, beside the cases, as
        // the error stream tells it.
        QStringList problems;
        for (const Message& problem : checks[c].problems)
            problems << escaped(problem.english());
        if (!problems.isEmpty())
            writer.writeTextElement(QStringLiteral("system-err"), problems.join(u'\n'));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    // Decoded here and encoded as UTF-8 again by toStdString in reportCheck, so the bytes printed
    // match the encoding the declaration names.
    return QString::fromUtf8(xml);
}

int reportCheck(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                const std::optional<IniDocument>& oldWorld, QChar separator, CheckFormat format,
                std::ostream& out, std::ostream& err) {
    std::optional<PatchCheck> patch;
    std::vector<ContractCheck> checks;
    try {
        if (oldWorld) {
            patch = checkPatch(pool, contracts, *oldWorld, world, separator);
            // The new world's results become the checks, so the report's main values and the exit
            // code speak of the world after the patch.
            checks = patch->after;
        } else {
            checks = *checkContracts(pool, contracts, world, separator);
        }
    } catch (...) {
        const QString reason = errorText(std::current_exception());
        err << "unit-designer-script: the designs could not be evaluated: "
            << escaped(reason).toStdString() << '\n';
        return evaluationFailed;
    }
    const PatchCheck* patchCheck = patch ? &*patch : nullptr;
    switch (format) {
    case CheckFormat::Text:
        out << checkText(*contracts, checks, patch ? &patch->changes : nullptr).toStdString();
        break;
    case CheckFormat::Csv:
        out << checkCsv(*contracts, checks, separator, patchCheck).toStdString();
        break;
    case CheckFormat::Junit:
        out << checkJunit(*contracts, checks, patchCheck).toStdString();
        break;
    }
    out << std::flush;
    // What a replay did otherwise than its lines ask: the value read may not be the one the
    // design meant.
    bool held = true;
    // Every design is visited even after one has failed, so that all problems are told. A problem
    // by itself doesn't change the result here: the exit code follows held() alone.
    for (std::size_t c = 0; c < checks.size(); ++c) {
        held = held && checks[c].held();
        const std::string name = escaped((*contracts)[c].name).toStdString();
        for (const Message& problem : checks[c].problems)
            err << name << ": " << escaped(problem.english()).toStdString() << '\n';
    }
    return held ? contractsHeld : contractsFailed;
}

namespace {

struct MarginCells {
    QString holds;
    QString breaks;
    QString design;
    QString requirement;
};

MarginCells cellsOf(const std::vector<Contract>& contracts, const std::optional<Boundary>& side) {
    if (!side)
        return {};
    const Contract& contract = contracts[side->broken.contract];
    return {side->holds, side->breaks, contract.name,
            contract.requirements[side->broken.requirement].text()};
}

// One side of a coefficient in the text table.
QString sideText(const std::vector<Contract>& contracts, const Margin& margin,
                 const std::optional<Boundary>& side) {
    // The state is asked before the side: an empty side alone can't tell a search that found
    // nothing from a coefficient that was not searched.
    switch (margin.state) {
    case Margin::State::NotANumber:
        return QStringLiteral("not searched: not a number");
    case Margin::State::Zero:
        return QStringLiteral("not searched: the value is 0");
    case Margin::State::Broken:
        return QStringLiteral("not searched: a contract is broken");
    case Margin::State::Searched:
        break;
    }
    if (!side)
        return QStringLiteral("no boundary within ×10");
    const MarginCells cells = cellsOf(contracts, side);
    return QStringLiteral("%1 holds, %2 breaks (%3: %4)")
        .arg(cells.holds, cells.breaks, escaped(cells.design), cells.requirement);
}

// Rows of cells as columns two blanks apart, each as wide as its widest cell.
QString aligned(const std::vector<QStringList>& rows) {
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            const auto column = static_cast<std::size_t>(i);
            // Columns are met from left to right, so a new one is at most one past the end and a
            // single push is enough. Rows may differ in length.
            if (widths.size() <= column)
                widths.push_back(0);
            widths[column] = std::max(widths[column], row[i].size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // The last cell is not padded, which keeps the padding off the line ends. With
            // "section" as the widest first cell, 7 characters, the second column starts at
            // character 9 counted from 0.
            const bool last = i + 1 == row.size();
            line += last ? row[i] : row[i].leftJustified(widths[static_cast<std::size_t>(i)] + 2);
        }
        text += line + u'\n';
    }
    return text;
}

} // namespace

QString marginsText(const std::vector<Contract>& contracts, const Margins& margins) {
    std::vector<QStringList> rows{{QStringLiteral("section"), QStringLiteral("key"),
                                   QStringLiteral("value"), QStringLiteral("below"),
                                   QStringLiteral("above")}};
    // Coefficients that were not searched have rows too, with the reason in both side columns, and
    // count in the last line.
    for (const Margin& margin : margins.margins)
        rows.push_back({margin.coefficient.section, margin.coefficient.key, escaped(margin.value),
                        sideText(contracts, margin, margin.below),
                        sideText(contracts, margin, margin.above)});
    return aligned(rows) + QStringLiteral("%1 coefficients, %2 replays\n")
                               .arg(margins.margins.size())
                               .arg(margins.replays);
}

QString marginsCsv(const std::vector<Contract>& contracts, const Margins& margins,
                   QChar decimalSeparator) {
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    QStringList header{QStringLiteral("section"), QStringLiteral("key"), QStringLiteral("value")};
    // The nesting gives below_holds, below_breaks, below_design, below_requirement, then the same
    // four for above: 3 + 2 × 4 = 11 columns, the order in which the rows below fill them.
    for (const char* side : {"below", "above"})
        for (const char* cell : {"holds", "breaks", "design", "requirement"})
            header << QLatin1StringView(side) + u'_' + QLatin1StringView(cell);
    QString text = csvLine(header, columnSeparator) + crlf;
    for (const Margin& margin : margins.margins) {
        QStringList row{margin.coefficient.section, margin.coefficient.key, margin.value};
        for (const std::optional<Boundary>* side : {&margin.below, &margin.above}) {
            const MarginCells cells = cellsOf(contracts, *side);
            row << cells.holds << cells.breaks << cells.design << cells.requirement;
        }
        text += csvLine(row, columnSeparator) + crlf;
    }
    return text;
}

int reportMargins(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                  QChar separator, const MarginOptions& options, bool csv, std::ostream& out,
                  std::ostream& err) {
    Margins margins;
    try {
        margins = findMargins(pool, contracts, world, separator, options);
    } catch (...) {
        const QString reason = errorText(std::current_exception());
        err << "unit-designer-script: the designs could not be evaluated: "
            << escaped(reason).toStdString() << '\n';
        return evaluationFailed;
    }
    out << (csv ? marginsCsv(*contracts, margins, separator) : marginsText(*contracts, margins))
               .toStdString()
        << std::flush;
    // The text table ends with this count; the CSV has no place for it, and a line of another
    // shape would spoil the table for its reader.
    if (csv)
        err << margins.replays << " replays\n";
    // A contract broken at the world as given leaves no margin to search: it is told, as
    // --check tells it.
    const auto broken =
        std::find_if(margins.margins.begin(), margins.margins.end(),
                     [](const Margin& m) { return m.state == Margin::State::Broken; });
    // Only a broken contract fails the run: a coefficient left out as zero or not a number
    // doesn't, nor does a boundary found close by.
    if (broken == margins.margins.end())
        return contractsHeld;
    // The list is taken from the first margin in that state, so the broken requirements are told
    // once and not again for each coefficient.
    for (const ContractPlace& place : broken->broken)
        err << placeOf((*contracts)[place.contract], place.requirement).toStdString()
            << ": broken under the world as given, no margin searched\n";
    return contractsFailed;
}

int runCheck(const CheckCommand& command, std::ostream& out, std::ostream& err) {
    auto contracts = std::make_shared<std::vector<Contract>>();
    // Names and texts are paired by index; a surplus in either list is ignored.
    for (qsizetype i = 0; i < command.names.size() && i < command.texts.size(); ++i) {
        const QString& name = command.names[i];
        const QString& text = command.texts[i];
        contracts->push_back(makeContract(name, text, designRequirements(text)));
        // A design that can't be understood stops the run before anything is printed.
        if (const std::optional<ScriptError>& error = contracts->back().design.unreadable) {
            err << escaped(name).toStdString() << ": line " << error->line << ": "
                << error->reason.toStdString() << '\n';
            return 2;
        }
    }
    // Made only after every design was read, so a bad one ends the run without a pool. Declared
    // after the contracts, it is destroyed before this function's hold on them ends.
    WorkerPool pool;
    // Margins go before the check: the old world isn't used on this path, and a format other than
    // CSV gives the text table.
    if (command.margins) {
        MarginOptions options;
        options.digits = command.digits;
        return reportMargins(pool, contracts, command.world, command.separator, options,
                             command.format == CheckFormat::Csv, out, err);
    }
    return reportCheck(pool, contracts, command.world, command.oldWorld, command.separator,
                       command.format, out, err);
}

} // namespace designer
