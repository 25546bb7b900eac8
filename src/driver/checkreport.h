// The driver's check of balance contracts (--check): every design's requirements evaluated
// under a world, as text for a terminal, as CSV or as a JUnit XML report for a game's CI;
// with --compare, what a balance patch breaks and mends; with --margins, how far each of the
// world's coefficients can move before some contract breaks.
#pragma once

#include "contracts/contracts.h"
#include "contracts/margins.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <ostream>
#include <vector>

namespace designer {

enum class CheckFormat { Text, Csv, Junit };

// The exit codes of --check: every requirement holds, or one does not (broken, or its field
// shows no number). A design or a file that can't be used is 2, told before anything runs.
inline constexpr int contractsHeld = 0;
inline constexpr int contractsFailed = 1;

// The report of the checks of the contracts (in their order), and with a patch its changes
// (contractsChanged: the checks are those of the new world). The contracts' names are the
// paths as given; the user's texts are escaped as the driver's error lines escape them.
QString checkText(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                  const std::vector<ContractChange>* changes = nullptr);
// One row per requirement: design, requirement, value, verdict; with a patch also the value
// and the verdict under the old world and "broken" or "mended" by the patch. The separators
// of the driver's other CSV tables, CRLF line ends.
QString checkCsv(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                 QChar decimalSeparator, const PatchCheck* patch = nullptr);
// A test suite per design, a test case per requirement, a failure with the value.
QString checkJunit(const std::vector<Contract>& contracts, const std::vector<ContractCheck>& checks,
                   const PatchCheck* patch = nullptr);

// The driver's --check: the contracts replayed under the world on the pool (and under the old
// world too with a patch), the report on out, what the replays do otherwise than the lines
// ask on err, a line each. The exit code is the new world's: contractsHeld or
// contractsFailed; evaluationFailed after telling why on err, nothing written on out.
// With a time limit the designs are checked a few at a time (with a patch, all at once), and
// when the limit ends the check the report holds the designs checked so far (with CSV, a row
// "not checked" for each of the others), the text says how many, err says so too, and the
// exit code is timeLimitEnded.
struct CheckLimit {
    const std::atomic<bool>* ended = nullptr; // set once the limit has passed
    double seconds = 0;                       // as told
};
inline constexpr int timeLimitEnded = 4;

int reportCheck(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                const std::optional<IniDocument>& oldWorld, QChar separator, CheckFormat format,
                std::ostream& out, std::ostream& err, const CheckLimit& limit = {});

// The requirements broken under the world as given, a line each ("broken now: DESIGN:
// REQUIREMENT: VALUE"), which the margins and the mends leave out or mend.
QString brokenNowText(const std::vector<Contract>& contracts, const Margins& margins);

// The margins as a table for a terminal: what is broken now above it, on each side the
// boundary and how far it is proven, the sensitivity, and the replays they took at the end.
QString marginsText(const std::vector<Contract>& contracts, const Margins& margins,
                    const Sensitivities& sensitivities, QChar separator);
// One row per coefficient under the header "section", "key", "value", then for each side
// "holds", "breaks", "design", "requirement" (empty cells where there is no boundary), then
// "state" (searched, zero, not a number, out of range, time limit), "below_proven_percent" and
// "above_proven_percent" (how far each side is proven), "sensitivity_percent",
// "sensitivity_design" and "sensitivity_field".
QString marginsCsv(const std::vector<Contract>& contracts, const Margins& margins,
                   const Sensitivities& sensitivities, QChar decimalSeparator);

// The driver's --check --margins: the report on out (with CSV, the replays on err) and the
// exit code: contractsFailed when a requirement is broken at the world as given (told on err
// with CSV, above the table with text), contractsHeld otherwise. With a time limit (whose
// flag is options.cancel) the coefficients are searched one at a time; when it ends the
// search, the coefficients not searched are told so ("time limit" in the CSV's state), the
// text says how many were covered, err says so too, and the exit code is timeLimitEnded.
int reportMargins(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                  QChar separator, const MarginOptions& options, bool csv, std::ostream& out,
                  std::ostream& err, const CheckLimit& limit = {});

// The mends as text: what is broken now, then one line per coefficient and side with a mend,
// the smallest change first ("main koeffReactorEnergy 20 -> 21,3 (+6,5 %) mends 3 designs,
// breaks nothing").
QString mendsText(const std::vector<Contract>& contracts, const Margins& margins, QChar separator);
// One row per coefficient and side, under "section", "key", "value", "side" (below, above),
// "mend" (empty where none is within the range), "change_percent", "state" (as the
// margins'); only the header when nothing is broken.
QString mendsCsv(const Margins& margins, QChar decimalSeparator);

// The driver's --check --mend: the report on out, the exit code as --check's; a time limit
// as for the margins.
int reportMends(WorkerPool& pool, const Contracts& contracts, const IniDocument& world,
                QChar separator, const MarginOptions& options, bool csv, std::ostream& out,
                std::ostream& err, const CheckLimit& limit = {});

// What the command line asks of --check, its files read.
struct CheckCommand {
    QStringList names; // the designs' paths as given
    QStringList texts; // their texts
    IniDocument world;
    std::optional<IniDocument> oldWorld; // --compare
    QChar separator;
    CheckFormat format = CheckFormat::Text; // Text or Csv with margins
    bool margins = false;
    bool mend = false;
    int digits = 4; // --resolution
    // --time-limit: seconds, as the command line gives it (read as --goal reads its own).
    std::optional<QByteArray> timeLimit;
};

// The driver's --check: each design's contract read from its requirement lines, then its
// report or the margins' on the driver's own pool. Exit code 2 for a design that can't be
// understood, told on err as "NAME: line N: REASON" before anything runs, or for a time
// limit that is not a number of seconds above 0 (one beyond what the clock counts is none).
int runCheck(const CheckCommand& command, std::ostream& out, std::ostream& err);

} // namespace designer
