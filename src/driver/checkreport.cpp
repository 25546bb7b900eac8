/*
 * Runs the driver's checks of design requirements and turns their results into reports and an exit
 * code. runCheck parses the designs into contracts, starts the time limit and passes both to
 * reportCheck, reportMargins or reportMends. Each of these does its evaluation first, then prints
 * through the text, CSV or JUnit functions, and returns a code in which an ended time limit
 * outranks broken requirements. Results refer to contracts and requirements by index, so the
 * formatters must get the contract list the results were made from. The limit reaches the searches
 * as a pointer to an atomic flag, where null means no limit.
 */
#include "driver/checkreport.h"

#include "contracts/marginreasons.h"
#include "driver/evaluation.h"
#include "script/escape.h"
#include "script/requirement.h"
#include "script/scriptdriver.h"

#include <QByteArray>
#include <QXmlStreamWriter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace designer {

namespace {

// Line end of the CSV tables; the text reports end their lines with a plain line feed.
const QString crlf = QStringLiteral("\r\n");

// The verdict as a word of the reports.
QString verdictWord(Verdict verdict) {
    // The switch has no default, so a compiler can point out a verdict that is added later without
    // a word. Unreadable leaves the switch and shares the final return, which also gives the
    // function a result after the switch.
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
    // The two verdicts without a value get a bracketed phrase, so a report line doesn't end in
    // nothing after its colon. The CSV doesn't use this function: it writes the shown text as it
    // is and leaves the reason to the verdict column.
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

// Zero takes the plural too: "0 designs", "1 design", "2 designs".
QString plural(std::size_t count, const char* one, const char* many) {
    return QString::number(count) + u' ' + QLatin1StringView(count == 1 ? one : many);
}

// The change of each requirement a patch turns, by contract and requirement.
const ContractChange* changeOf(const PatchCheck* patch, std::size_t contract,
                               std::size_t requirement) {
    // Null stands for two cases the callers treat alike: there is no old world to compare with, or
    // the patch doesn't turn this requirement. A result points into patch->changes and is good
    // only as long as the patch is.
    if (!patch)
        return nullptr;
    for (const ContractChange& change : patch->changes)
        if (change.contract == contract && change.requirement == requirement)
            return &change;
    return nullptr;
}

} // namespace

// Lists the requirements that don't hold, then what a patch turned, then the totals. A null
// changes means that no patch was checked and leaves the middle part out; contracts and checks run
// in parallel by index.
QString checkText(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                  const std::vector<ContractChange>* changes) {
    QString text;
    std::size_t requirements = 0;
    std::size_t failed = 0;
    // Stops at the shorter list, so a contract without results is not read past the end of checks.
    // The last line still counts contracts.size(), which is why reportCheck cuts its list down to
    // the checked designs before it calls this.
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
    // Two passes over the same list put what the patch breaks before what it mends, while the
    // order within each group stays that of changes.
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
    text += plural(contracts.size(), "design", "designs") + QStringLiteral(", ") +
            plural(requirements, "requirement", "requirements") +
            QStringLiteral(", %1 broken\n").arg(failed);
    return text;
}

// One row per requirement, whether it holds or not. With a patch three more columns give the value
// and verdict under the old world and whether the patch turned the requirement.
QString checkCsv(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                 QChar decimalSeparator, const PatchCheck* patch) {
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    QStringList header{QStringLiteral("design"), QStringLiteral("requirement"),
                       QStringLiteral("value"), QStringLiteral("verdict")};
    if (patch)
        header << QStringLiteral("old_value") << QStringLiteral("old_verdict")
               << QStringLiteral("patch");
    QString text = csvLine(header, columnSeparator) + crlf;
    for (std::size_t c = 0; c < contracts.size() && c < checks.size(); ++c) {
        const Contract& contract = contracts[c];
        const std::vector<RequirementCheck>& results = checks[c].requirements;
        for (std::size_t r = 0; r < results.size(); ++r) {
            const RequirementCheck& check = results[r];
            QStringList row{contract.name, contract.requirements[r].text(), check.shown,
                            verdictWord(check.verdict)};
            if (patch) {
                // Read by the same two indices as checks, without a bounds check: patch->before
                // must have the shape of checks. reportCheck ensures the pairing by taking checks
                // from the after half of the same patch.
                const RequirementCheck& before = patch->before[c].requirements[r];
                const ContractChange* change = changeOf(patch, c, r);
                // The last cell is empty when the patch leaves the verdict's side alone, so the
                // row keeps its seven cells under the seven headings.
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
    // The root element carries the totals as attributes, and a stream writer can't go back to an
    // element once its children are written, so they are summed before anything is written.
    std::size_t tests = 0;
    std::size_t failures = 0;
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
        // The writer closes the innermost open element with writeEndElement, so the calls must
        // stay balanced: failure inside testcase inside testsuite inside testsuites. Attributes
        // must also come directly after their start element, before text or children.
        writer.writeStartElement(QStringLiteral("testsuite"));
        writer.writeAttribute(QStringLiteral("name"), name);
        writer.writeAttribute(QStringLiteral("tests"), QString::number(results.size()));
        writer.writeAttribute(QStringLiteral("failures"), QString::number(checks[c].broken()));
        writer.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
        for (std::size_t r = 0; r < results.size(); ++r) {
            const RequirementCheck& check = results[r];
            const ContractChange* change = changeOf(patch, c, r);
            writer.writeStartElement(QStringLiteral("testcase"));
            writer.writeAttribute(QStringLiteral("name"), contract.requirements[r].text());
            writer.writeAttribute(QStringLiteral("classname"), name);
            if (!check.held()) {
                writer.writeStartElement(QStringLiteral("failure"));
                writer.writeAttribute(QStringLiteral("message"), valueOf(check));
                writer.writeAttribute(QStringLiteral("type"), verdictWord(check.verdict));
                QString body = placeOf(contract, r) + QStringLiteral(": ") + valueOf(check);
                // A change on a requirement that doesn't hold now is one the patch broke, so the
                // old value is added as a second line of the failure; a change on one that holds
                // is a mend and goes to system-out below.
                if (change)
                    body += QStringLiteral("\nbroken by the patch: held under the old world at ") +
                            valueOf(change->before);
                writer.writeCharacters(body);
                writer.writeEndElement();
            } else if (change) {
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
    return QString::fromUtf8(xml);
}

namespace {

// Seconds as the command line would give them.
std::string secondsText(double seconds) {
    // Fifteen significant digits give back a typed decimal without the noise of its binary form:
    // 0.1 prints as "0.1", where seventeen digits would print 0.10000000000000001.
    return QString::number(seconds, 'g', 15).toStdString();
}

} // namespace

// Checks the contracts under world, and under oldWorld too if there is one, then prints in the
// asked format. Nothing is written to out before the evaluation has succeeded. allContracts stays
// whole for the counts of the limit's messages, while contracts shrinks to the designs that have
// results.
int reportCheck(WorkerPool& pool, const Contracts& allContracts, const IniDocument& world,
                const std::optional<IniDocument>& oldWorld, QChar separator, CheckFormat format,
                std::ostream& out, std::ostream& err, const CheckLimit& limit) {
    std::optional<PatchCheck> patch;
    std::vector<ContractCheck> checks;
    Contracts contracts = allContracts;
    bool ended = false;
    if (!evaluated(err, [&] {
            if (oldWorld) {
                // A patch is checked in one piece: if the limit ends it there is no partial
                // result. The contract list is then emptied to match the empty checks, and the
                // report tells of 0 designs covered.
                patch = checkPatch(pool, contracts, *oldWorld, world, separator, limit.ended);
                if (patch)
                    checks = patch->after;
                else
                    contracts = std::make_shared<const std::vector<Contract>>();
                ended = !patch;
            } else if (limit.ended) {
                // A few designs at a time, so that what the limit leaves is known to the
                // design.
                constexpr std::size_t part = 8;
                // With 20 designs the parts are 0 to 8, 8 to 16 and 16 to 20. If the limit ends
                // the second, its results are dropped whole, the first 8 stay, and the loop stops.
                for (std::size_t first = 0; first < allContracts->size() && !ended; first += part) {
                    const auto from = allContracts->begin() + static_cast<std::ptrdiff_t>(first);
                    const auto to =
                        allContracts->begin() +
                        static_cast<std::ptrdiff_t>(std::min(first + part, allContracts->size()));
                    const auto some = std::make_shared<const std::vector<Contract>>(from, to);
                    const std::optional<std::vector<ContractCheck>> done =
                        checkContracts(pool, some, world, separator, limit.ended);
                    if (done)
                        checks.insert(checks.end(), done->begin(), done->end());
                    // Taken from the missing result and not from the flag, so a limit that passes
                    // after the last part has given its results doesn't turn a full check into an
                    // ended one.
                    ended = !done;
                }
                // Keeps the first checks.size() contracts, which relies on checkContracts giving
                // one result per contract in their order. Without this cut the text report's last
                // line would count designs that were not checked.
                contracts = std::make_shared<const std::vector<Contract>>(
                    allContracts->begin(),
                    allContracts->begin() + static_cast<std::ptrdiff_t>(checks.size()));
            } else {
                // No flag is passed, so there is nothing to cancel the check, and the result is
                // taken without a test.
                checks = *checkContracts(pool, contracts, world, separator);
            }
        }))
        return evaluationFailed;
    // Null both without an old world and when the limit ended the patch check; the formatters then
    // leave the patch's columns and notes out.
    const PatchCheck* patchCheck = patch ? &*patch : nullptr;
    switch (format) {
    case CheckFormat::Text:
        out << checkText(*contracts, checks, patch ? &patch->changes : nullptr).toStdString();
        break;
    case CheckFormat::Csv:
        out << checkCsv(*contracts, checks, separator, patchCheck).toStdString();
        // The designs the limit left get a row of their own, so a reader of the table can tell
        // them from designs without requirements. Four cells are enough: ended and a finished
        // patch exclude each other, so the header here is the short one of four columns.
        for (std::size_t c = checks.size(); ended && c < allContracts->size(); ++c)
            out << csvLine({(*allContracts)[c].name, QString(), QString(),
                            QStringLiteral("not checked")},
                           csvColumnSeparator(separator))
                       .toStdString()
                << crlf.toStdString();
        break;
    case CheckFormat::Junit:
        out << checkJunit(*contracts, checks, patchCheck).toStdString();
        break;
    }
    // Text gets the note on out as well as on err. The CSV has its "not checked" rows, and the
    // JUnit document must stay a well formed document without text after its root.
    if (ended && format == CheckFormat::Text)
        out << "the time limit of " << secondsText(limit.seconds) << " s ended the check after "
            << checks.size() << " of " << allContracts->size() << " designs\n";
    out << std::flush;
    // What a replay did otherwise than its lines ask: the value read may not be the one the
    // design meant.
    bool held = true;
    for (std::size_t c = 0; c < checks.size(); ++c) {
        // The loop goes on after the first design that fails, because the problems of the later
        // ones must still be printed.
        held = held && checks[c].held();
        const std::string name = escaped((*contracts)[c].name).toStdString();
        for (const Message& problem : checks[c].problems)
            err << name << ": " << escaped(problem.english()).toStdString() << '\n';
    }
    // Comes before the verdict: a check that was cut short returns timeLimitEnded even if it has
    // already found a broken requirement, since the covered designs don't speak for the rest.
    if (ended) {
        err << "unit-designer-script: the time limit of " << secondsText(limit.seconds)
            << " s ended the check; covered " << checks.size() << " of " << allContracts->size()
            << " designs\n";
        return timeLimitEnded;
    }
    return held ? contractsHeld : contractsFailed;
}

namespace {

// One side of a coefficient as the tables show it: the value that still holds, the value that
// breaks, and the design and requirement that break first there. Default made, it is four empty
// cells.
struct MarginCells {
    QString holds;
    QString breaks;
    QString design;
    QString requirement;
};

MarginCells cellsOf(const std::vector<Contract>& contracts, const std::optional<Boundary>& side) {
    // A side without a boundary gives four empty cells, so a CSV row keeps its width. The indices
    // in side belong to the contract list the search ran on.
    if (!side)
        return {};
    const Contract& contract = contracts[side->broken.contract];
    return {side->holds, side->breaks, contract.name,
            contract.requirements[side->broken.requirement].text()};
}

// A relative figure in percent, to four significant digits, with the decimal separator.
QString percentText(Real relative, QChar separator) {
    // The qualified name is needed: in this inner namespace a plain percentText finds the function
    // being defined here and looks no further, and that one takes two arguments.
    return designer::percentText(relative, 4, separator);
}

QString stateWord(Margin::State state) {
    switch (state) {
    case Margin::State::NotANumber:
        return QStringLiteral("not a number");
    case Margin::State::Zero:
        return QStringLiteral("zero");
    case Margin::State::OutOfRange:
        return QStringLiteral("out of range");
    case Margin::State::Searched:
        break;
    }
    return QStringLiteral("searched");
}

// Shared by the table of margins and the list of mends, so that both tell of an unsearched
// coefficient in the same words.
const QString timeLimitEndedSearch =
    QStringLiteral("not searched: the time limit ended the search");

// One side of a coefficient in the text table.
QString sideText(const std::vector<Contract>& contracts, const Margin& margin, MarginSide side,
                 QChar separator) {
    // Asked first, because a coefficient the limit cut short has no finished search whose state or
    // boundaries could be told.
    if (!margin.complete)
        return timeLimitEndedSearch;
    // A coefficient that can't be searched gives its reason instead of a boundary; an empty
    // message means that it was searched.
    if (const Message why = notSearchedReason(margin.state); !why.isEmpty())
        return QStringLiteral("not searched: ") + why.english();
    // The wording of the proven range depends on the reach that was asked for, so this must agree
    // with the reach runCheck sets in its options.
    MarginOptions asked;
    asked.reach = MarginOptions::wholeRange;
    const QString proven = provenReason(margin, side, asked, 4, separator).english();
    const std::optional<Boundary>& boundary =
        side == MarginSide::Below ? margin.below : margin.above;
    // Finding no boundary is a result too, and it is told together with how far the search has
    // proven it.
    if (!boundary)
        return noBoundaryText().english() + QStringLiteral("; ") + proven;
    const MarginCells cells = cellsOf(contracts, boundary);
    return QStringLiteral("%1 holds, %2 breaks (%3: %4); %5")
        .arg(cells.holds, cells.breaks, escaped(cells.design), cells.requirement, proven);
}

QString touchText(const std::vector<Contract>& contracts, const Sensitivity* sensitivity,
                  QChar separator) {
    // The dash covers a coefficient without a sensitivity entry, as after an ended search, and one
    // whose entry has no largest change.
    if (!sensitivity || !sensitivity->largest)
        return QStringLiteral("-");
    const Touch& touch = *sensitivity->largest;
    return QStringLiteral("%1 % (%2: %3)")
        .arg(percentText(touch.relative, separator), escaped(contracts[touch.contract].name),
             touch.field);
}

// Rows of cells as columns two blanks apart, each as wide as its widest cell.
QString aligned(const std::vector<QStringList>& rows) {
    // The first pass finds the widths, the second pads to them. Rows may differ in length, as
    // widths grows by a column when a row first reaches it. Widths count UTF-16 units, not places
    // on the screen.
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            const auto column = static_cast<std::size_t>(i);
            if (widths.size() <= column)
                widths.push_back(0);
            widths[column] = std::max(widths[column], row[i].size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const bool last = i + 1 == row.size();
            // A widest cell of 7 makes its column 9 wide. The last cell of a row is not padded, so
            // lines don't end in blanks.
            line += last ? row[i] : row[i].leftJustified(widths[static_cast<std::size_t>(i)] + 2);
        }
        text += line + u'\n';
    }
    return text;
}

const Sensitivity* sensitivityOf(const Sensitivities& sensitivities, std::size_t i) {
    // The sensitivities pair with the margins by index. Their list may be shorter when the limit
    // ended that part, and null then says there is none.
    return i < sensitivities.coefficients.size() ? &sensitivities.coefficients[i] : nullptr;
}

// The designs broken now, each once.
std::size_t brokenDesigns(const Margins& margins) {
    std::size_t count = 0;
    // Counts the places where the contract differs from the one before: contracts 0, 0, 2 give 2
    // designs. This needs the entries of a design to stand next to each other; 0, 2, 0 would give
    // 3.
    for (std::size_t i = 0; i < margins.brokenNow.size(); ++i)
        if (i == 0 || margins.brokenNow[i].contract != margins.brokenNow[i - 1].contract)
            ++count;
    return count;
}

// The options of a search under the time limit: its flag as the cancel, and one coefficient
// at a time, so that those searched when it ends are whole.
MarginOptions limited(MarginOptions options, const CheckLimit& limit) {
    // Without a limit the options pass through unchanged, together with a cancel flag the caller
    // may have set. With one, two sides at once are the below and above of a single coefficient.
    if (limit.ended) {
        options.cancel = limit.ended;
        options.sidesAtOnce = 2;
    }
    return options;
}

// What the search covered when the time limit ended it.
QString coveredText(const Margins& margins, const Sensitivities& sensitivities,
                    const CheckLimit& limit) {
    // Three cases: a cancelled search counts its complete margins, a cancelled one without margins
    // counts 0, and a search that ran to its end counts them whole. The total comes from
    // worldCoefficients(), since the list of margins may be empty after a cancel.
    std::size_t complete = 0;
    for (const Margin& margin : margins.margins)
        complete += margin.complete;
    if (margins.margins.empty() || !margins.cancelled)
        complete = margins.cancelled ? 0 : margins.margins.size();
    QString text = QStringLiteral("the time limit of %1 s ended the search after %2 of %3 "
                                  "coefficients")
                       .arg(QString::fromStdString(secondsText(limit.seconds)))
                       .arg(complete)
                       .arg(worldCoefficients().size());
    // Said only when the margins were finished and the limit fell into the second search;
    // otherwise the count already tells where it stopped.
    if (!margins.cancelled && sensitivities.cancelled)
        text += QStringLiteral(", before the sensitivities");
    return text;
}

} // namespace

// Gives an empty text when nothing is broken, so the callers can write it to err without a test.
QString brokenNowText(const std::vector<Contract>& contracts, const Margins& margins) {
    QString text;
    for (const ContractPlace& place : margins.brokenNow)
        text += QStringLiteral("broken now: ") +
                placeOf(contracts[place.contract], place.requirement) + u'\n';
    return text;
}

// One row per coefficient with both sides and the largest sensitivity. The column widths depend on
// the widest cells, so the rows are collected before the table is laid out.
QString marginsText(const std::vector<Contract>& contracts, const Margins& margins,
                    const Sensitivities& sensitivities, QChar separator) {
    std::vector<QStringList> rows{{QStringLiteral("section"), QStringLiteral("key"),
                                   QStringLiteral("value"), QStringLiteral("below"),
                                   QStringLiteral("above"), QStringLiteral("sensitivity")}};
    for (std::size_t i = 0; i < margins.margins.size(); ++i) {
        const Margin& margin = margins.margins[i];
        rows.push_back({margin.coefficient.section, margin.coefficient.key, escaped(margin.value),
                        sideText(contracts, margin, MarginSide::Below, separator),
                        sideText(contracts, margin, MarginSide::Above, separator),
                        touchText(contracts, sensitivityOf(sensitivities, i), separator)});
    }
    QString text;
    // The broken requirements come first with the note that the margins leave them out, so that a
    // wide margin isn't read as a sign that the whole roster holds.
    if (!margins.brokenNow.empty())
        text = brokenNowText(contracts, margins) +
               QStringLiteral("(the margins are those of the requirements that hold now)\n");
    return text + aligned(rows) +
           QStringLiteral("%1 coefficients, %2 replays\n")
               .arg(margins.margins.size())
               .arg(margins.replays + sensitivities.replays);
}

// Spreads over separate cells what the text table packs into one phrase. Header and row are built
// apart and must keep the same order: 3 cells for the coefficient, 4 for each side, 3 for the
// state and proven ranges, 3 for the sensitivity, 17 together.
QString marginsCsv(const std::vector<Contract>& contracts, const Margins& margins,
                   const Sensitivities& sensitivities, QChar decimalSeparator) {
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    QStringList header{QStringLiteral("section"), QStringLiteral("key"), QStringLiteral("value")};
    for (const char* side : {"below", "above"})
        for (const char* cell : {"holds", "breaks", "design", "requirement"})
            header << QLatin1StringView(side) + u'_' + QLatin1StringView(cell);
    header << QStringLiteral("state") << QStringLiteral("below_proven_percent")
           << QStringLiteral("above_proven_percent") << QStringLiteral("sensitivity_percent")
           << QStringLiteral("sensitivity_design") << QStringLiteral("sensitivity_field");
    QString text = csvLine(header, columnSeparator) + crlf;
    for (std::size_t i = 0; i < margins.margins.size(); ++i) {
        const Margin& margin = margins.margins[i];
        QStringList row{margin.coefficient.section, margin.coefficient.key, margin.value};
        // Below before above, as the header's loop names them; swapping one of the two loops alone
        // would put the values under the wrong headings.
        for (const std::optional<Boundary>* side : {&margin.below, &margin.above}) {
            const MarginCells cells = cellsOf(contracts, *side);
            row << cells.holds << cells.breaks << cells.design << cells.requirement;
        }
        // The proven figures have a meaning only after a finished search, so they stay empty for a
        // coefficient that was skipped or cut short; the state cell gives the reason.
        const bool searched = margin.state == Margin::State::Searched && margin.complete;
        row << (margin.complete ? stateWord(margin.state) : QStringLiteral("time limit"))
            << (searched ? percentText(margin.provenBelow, decimalSeparator) : QString())
            << (searched ? percentText(margin.provenAbove, decimalSeparator) : QString());
        const Sensitivity* sensitivity = sensitivityOf(sensitivities, i);
        // Without a sensitivity three empty cells are still written, to keep the row at its full
        // width.
        if (sensitivity && sensitivity->largest)
            row << percentText(sensitivity->largest->relative, decimalSeparator)
                << contracts[sensitivity->largest->contract].name << sensitivity->largest->field;
        else
            row << QString() << QString() << QString();
        text += csvLine(row, columnSeparator) + crlf;
    }
    return text;
}

// Finds how far each coefficient can move and how strongly the designs react to it, then prints
// both as one table. Both searches run before the first output, so a failure in the second also
// leaves out empty.
int reportMargins(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                  QChar separator, const MarginOptions& options, bool csv, std::ostream& out,
                  std::ostream& err, const CheckLimit& limit) {
    Margins margins;
    Sensitivities sensitivities;
    if (!evaluated(err, [&] {
            margins = findMargins(pool, contracts, world, separator, limited(options, limit));
            // Takes the cancel flag from the limited options, so that the time limit, or without
            // one the caller's own flag, ends this search as it ends the first.
            sensitivities = findSensitivities(pool, contracts, world, separator,
                                              limited(options, limit).cancel);
        }))
        return evaluationFailed;
    out << (csv ? marginsCsv(*contracts, margins, sensitivities, separator)
                : marginsText(*contracts, margins, sensitivities, separator))
               .toStdString();
    const bool ended = margins.cancelled || sensitivities.cancelled;
    if (ended && !csv)
        out << coveredText(margins, sensitivities, limit).toStdString() << '\n';
    out << std::flush;
    // The table has no place for the broken requirements and the number of replays, which the text
    // report holds itself, so they go to err and out stays pure CSV.
    if (csv) {
        err << brokenNowText(*contracts, margins).toStdString();
        err << margins.replays + sensitivities.replays << " replays\n";
    }
    if (ended) {
        err << "unit-designer-script: " << coveredText(margins, sensitivities, limit).toStdString()
            << '\n';
        return timeLimitEnded;
    }
    return margins.brokenNow.empty() ? contractsHeld : contractsFailed;
}

namespace {

// A coefficient's side with its mend, or null if none was found. The rows point into the Margins
// they were made from, which must outlive them unchanged.
struct MendRow {
    const Margin* margin;
    const char* side;
    const Mend* mend;
};

std::vector<MendRow> mendRows(const Margins& margins) {
    std::vector<MendRow> rows;
    for (const Margin& margin : margins.margins) {
        // Two rows per coefficient, below first, also where there is no mend: mendsCsv prints such
        // rows with empty cells, and mendsText filters them out.
        rows.push_back({&margin, "below", margin.mendBelow ? &*margin.mendBelow : nullptr});
        rows.push_back({&margin, "above", margin.mendAbove ? &*margin.mendAbove : nullptr});
    }
    return rows;
}

QString signedPercent(Real relative, QChar separator) {
    const QString text = percentText(relative, separator);
    // A negative figure brings its own sign, so only a rise needs one added; zero stays without.
    return relative > 0 ? u'+' + text : text;
}

} // namespace

// Lists the single changes of a coefficient that would mend what is broken, the smallest first.
// With nothing broken it ends at once with one line, without the count of replays.
QString mendsText(const std::vector<Contract>& contracts, const Margins& margins, QChar separator) {
    if (margins.brokenNow.empty())
        return QStringLiteral("nothing is broken: nothing to mend\n");
    QString text = brokenNowText(contracts, margins);
    std::vector<MendRow> rows;
    for (const MendRow& row : mendRows(margins))
        if (row.mend)
            rows.push_back(row);
    // Sorted by size regardless of direction, so a change of -0.02 comes before one of +0.05. The
    // sort is stable: equal sizes keep the order of the coefficients, below before above.
    std::stable_sort(rows.begin(), rows.end(), [](const MendRow& a, const MendRow& b) {
        return std::fabs(a.mend->change) < std::fabs(b.mend->change);
    });
    const std::size_t designs = brokenDesigns(margins);
    // Adds 1 for each margin that isn't complete. The count decides whether the report may say
    // that there is no mend.
    std::size_t unsearched = 0;
    for (const Margin& margin : margins.margins)
        unsearched += !margin.complete;
    for (const MendRow& row : rows)
        text +=
            QStringLiteral("%1 %2 %3 -> %4 (%5 %) %6\n")
                .arg(row.margin->coefficient.section, row.margin->coefficient.key,
                     escaped(row.margin->value), row.mend->value,
                     signedPercent(row.mend->change, separator), mendEffectText(designs).english());
    // That no mend exists can be told only after a full search; if the limit left coefficients
    // out, the lines below name them instead.
    if (rows.empty() && unsearched == 0)
        text += noMendText().english() + u'\n';
    for (const Margin& margin : margins.margins)
        if (!margin.complete)
            text += QStringLiteral("%1 %2 %3: %4\n")
                        .arg(margin.coefficient.section, margin.coefficient.key,
                             escaped(margin.value), timeLimitEndedSearch);
    return text + QStringLiteral("%1 mends, %2 replays\n").arg(rows.size()).arg(margins.replays);
}

// Unlike the text, this keeps the order of the coefficients and has a row for both sides even
// without a mend, so the state column can tell why. With nothing broken it is the header alone.
QString mendsCsv(const Margins& margins, QChar decimalSeparator) {
    const QChar columnSeparator = csvColumnSeparator(decimalSeparator);
    QString text = csvLine({QStringLiteral("section"), QStringLiteral("key"),
                            QStringLiteral("value"), QStringLiteral("side"), QStringLiteral("mend"),
                            QStringLiteral("change_percent"), QStringLiteral("state")},
                           columnSeparator) +
                   crlf;
    if (margins.brokenNow.empty())
        return text;
    for (const MendRow& row : mendRows(margins)) {
        QStringList cells{row.margin->coefficient.section, row.margin->coefficient.key,
                          row.margin->value, QLatin1StringView(row.side)};
        if (row.mend)
            cells << row.mend->value << signedPercent(row.mend->change, decimalSeparator);
        else
            cells << QString() << QString();
        cells << (row.margin->complete ? stateWord(row.margin->state)
                                       : QStringLiteral("time limit"));
        text += csvLine(cells, columnSeparator) + crlf;
    }
    return text;
}

// The same search as for the margins, with mends asked for and without the sensitivities. The exit
// code tells the state of the contracts as they are now: broken requirements give contractsFailed
// even when mends were found.
int reportMends(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                QChar separator, const MarginOptions& options, bool csv, std::ostream& out,
                std::ostream& err, const CheckLimit& limit) {
    Margins margins;
    // A copy, because the caller's options are const and needn't ask for mends themselves.
    MarginOptions mending = options;
    mending.mends = true;
    if (!evaluated(err, [&] {
            margins = findMargins(pool, contracts, world, separator, limited(mending, limit));
        }))
        return evaluationFailed;
    out << (csv ? mendsCsv(margins, separator) : mendsText(*contracts, margins, separator))
               .toStdString();
    if (margins.cancelled && !csv)
        out << coveredText(margins, {}, limit).toStdString() << '\n';
    out << std::flush;
    if (csv) {
        err << brokenNowText(*contracts, margins).toStdString();
        err << margins.replays << " replays\n";
    }
    if (margins.cancelled) {
        err << "unit-designer-script: " << coveredText(margins, {}, limit).toStdString() << '\n';
        return timeLimitEnded;
    }
    return margins.brokenNow.empty() ? contractsHeld : contractsFailed;
}

namespace {

// Sets its flag once the seconds have passed, until it is destroyed; none: no limit, nor
// for a limit beyond what the clock can count.
class TimeLimit {
public:
    explicit TimeLimit(std::optional<double> seconds) {
        // The comparison is negated so that a value that is not a number also starts no thread.
        // Without a thread flag() gives null, and the searches run unlimited.
        if (!seconds || !(*seconds < 1e9))
            return;
        // The seconds are copied into the thread, since the constructor's parameter is gone by the
        // time it wakes. The other members are already built when the body of the constructor
        // starts it.
        thread_ = std::thread([this, wait = std::chrono::duration<double>(*seconds)] {
            std::unique_lock lock(mutex_);
            // The predicate guards against wake-ups without a cause. A false result means that the
            // time ran out before the destructor set over_, and only then is the flag raised.
            if (!woken_.wait_for(lock, wait, [this] { return over_; }))
                ended_ = true;
        });
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;
    ~TimeLimit() {
        {
            // Setting over_ under the mutex keeps the wake-up from falling between the thread's
            // test and its wait, where it would be lost and the join would last until the limit.
            // The lock is released before the thread is woken, as it needs the mutex to go on.
            const std::lock_guard lock(mutex_);
            over_ = true;
        }
        woken_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    // The pointer leads into this object, so the object must live until the last search that reads
    // the flag has returned.
    const std::atomic<bool>* flag() const { return thread_.joinable() ? &ended_ : nullptr; }

private:
    // Atomic because the searches read it without the mutex; over_ needs no atomic, being read and
    // written under the lock.
    std::atomic<bool> ended_{false};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool over_ = false;
    std::thread thread_;
};

} // namespace

// Checks the input, then runs one of the three reports. Returns 2 for a design that can't be read
// or a bad time limit, otherwise the report's own code. The limit's clock starts after the designs
// are parsed, so their parsing doesn't count.
int runCheck(const CheckCommand& command, std::ostream& out, std::ostream& err) {
    auto contracts = std::make_shared<std::vector<Contract>>();
    // Names and texts belong together by index, and the loop stops at the shorter list.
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
    std::optional<double> seconds;
    if (command.timeLimit) {
        bool ok = false;
        seconds = QString::fromLatin1(*command.timeLimit).toDouble(&ok);
        if (!ok || !(*seconds > 0) || !std::isfinite(*seconds)) {
            err << "unit-designer-script: bad time limit "
                << quoted(decodeBytes(*command.timeLimit)).toStdString() << "; see --help\n";
            return 2;
        }
    }
    WorkerPool pool;
    const TimeLimit timer(seconds);
    // The 0 for a missing limit doesn't show: the seconds are printed only in messages about an
    // ended limit, and the null flag is what says there is none.
    const CheckLimit limit{timer.flag(), seconds.value_or(0)};
    if (command.margins || command.mend) {
        MarginOptions options;
        options.digits = command.digits;
        // Must stay the reach that sideText assumes when it words the proven range.
        options.reach = MarginOptions::wholeRange;
        // These two reports know only text and CSV, so a format other than CSV, JUnit included,
        // gives text.
        const bool csv = command.format == CheckFormat::Csv;
        // Asked before the margins, so a command with both flags gets the mends.
        if (command.mend)
            return reportMends(pool, contracts, command.world, command.separator, options, csv, out,
                               err, limit);
        return reportMargins(pool, contracts, command.world, command.separator, options, csv, out,
                             err, limit);
    }
    return reportCheck(pool, contracts, command.world, command.oldWorld, command.separator,
                       command.format, out, err, limit);
}

} // namespace designer
