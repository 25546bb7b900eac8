/*
 * Keeps one row per design file and turns the outcomes computed on the workers into cell texts,
 * numbers, tints and sort keys. A change of the folder reaches rescan(), a change of the
 * coefficients reaches coefficientsMaybeChanged(), and both end in schedule(), which submits all
 * rows as one batch under a new generation number. The batch's end comes to receive(), which parks
 * the results until the frame timer calls apply(), where the rows take them over and the views are
 * told. A result counts only while its generation is the latest, so rows and results can be
 * matched by index. Cell lists leave out the file column, hence the "column - 1" throughout.
 */
#include "armywindow/armymodel.h"

#include "armywindow/armycontracts.h"
#include "document/designdocument.h"
#include "numbers/errors.h"
#include "numbers/numbers.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "settings/bodytypes.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <limits>

namespace designer {

namespace {

QString armyText(const char* text) {
    return QCoreApplication::translate("ArmyWindow", text);
}

// The shown number text as a number; none for a text that is not one (empty, "-").
std::optional<Real> number(const QString& text, QChar separator) {
    if (text.isEmpty())
        return std::nullopt;
    return realOrNothing(text, separator);
}

// Tints that stand out on a light base and on a dark one: the text keeps its colour.
const QColor risen(46, 160, 67, 80);
const QColor fallen(218, 54, 51, 80);
const QColor altered(210, 153, 34, 80);

// A value the window's coefficients change: both, and the relative change where both are
// numbers ("12 → 15 (+25,0 %)").
QString changeText(const QString& saved, const QString& live, QChar separator) {
    QString text = saved + QStringLiteral(" → ") + live;
    const std::optional<Real> before = number(saved, separator);
    const std::optional<Real> after = number(live, separator);
    // A saved value of zero has no relative change, so only the two values are shown.
    if (before && after && *before != 0) {
        try {
            const Real change = sub(*after, *before);
            // Dividing by the magnitude keeps the sign that of the movement even for negative
            // values: from -10 to -5 the change is 5, the share 0.5, and the text says +50,0 %.
            // From 20 to 15 it is -5 / 20, shown as −25,0 %.
            const Real share = div(change, std::fabs(*before));
            const Real percent = mul(share, 100);
            QString figure = QString::number(static_cast<double>(std::fabs(percent)), 'f', 1);
            figure.replace(u'.', separator);
            const QChar sign = percent < 0 ? QChar(0x2212) : u'+';
            // Text is appended only after the arithmetic is done, so a DesignerError on the way
            // leaves the plain "saved → live" text whole.
            text += QStringLiteral(" (") + sign + figure + QStringLiteral(" %)");
        } catch (const DesignerError&) {
        }
    }
    return text;
}

// The tint of a changed value: risen, fallen, or altered where it is no number.
QColor changeTint(const QString& saved, const QString& live, QChar separator) {
    const std::optional<Real> before = number(saved, separator);
    const std::optional<Real> after = number(live, separator);
    // Two texts can differ and still give equal numbers; that case gets the neutral tint too.
    if (before && after)
        return *after > *before ? risen : *after < *before ? fallen : altered;
    return altered;
}

} // namespace

ArmyModel::ArmyModel(DesignDocument& document, WorkerPool& pool, QObject* parent)
    : QAbstractTableModel(parent), document_(document), pool_(pool), jobs_(pool) {
    // This first call finds characteristicCount_ still 0 and therefore emits no header change. The
    // count is taken from the names right after and stays fixed, as the positions of all later
    // columns are derived from it.
    retranslate();
    characteristicCount_ = static_cast<int>(names_.size());

    rescanTimer_.setSingleShot(true);
    // Each folder or file signal restarts this timer, so the folder is read 50 ms after the last
    // change of a burst. The frame timer is started only while idle, so a stream of results can't
    // keep pushing the update back.
    rescanTimer_.setInterval(50);
    connect(&rescanTimer_, &QTimer::timeout, this, [this] { rescan(); });
    pollTimer_.setSingleShot(true);
    pollTimer_.setInterval(2000);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { rescan(); });
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { apply(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { rescanTimer_.start(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { rescanTimer_.start(); });

    // The key and the start-up state are taken before the listener is added, so an action that
    // leaves the coefficients alone schedules nothing.
    coefficients_ = coefficientsKey();
    savedStart_ = document_.startup();
    listener_ = document_.core().addActionListener([this] { coefficientsMaybeChanged(); });
}

ArmyModel::~ArmyModel() {
    // The listener holds a bare pointer to this model, so the core must not call it once the model
    // is gone.
    document_.core().removeActionListener(listener_);
}

// ---- Columns ------------------------------------------------------------------------------

void ArmyModel::retranslate() {
    names_.clear();
    units_.clear();
    for (const Characteristic& c : characteristics(document_.core())) {
        names_ << c.name.text();
        units_ << c.unit.text();
    }
    if (characteristicCount_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // The body types and the remarks are rendered in the language of the moment they show.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString ArmyModel::columnName(int column) const {
    if (column == fileColumn)
        return QCoreApplication::translate("ArmyWindow", "Файл");
    if (column >= 1 && column < firstDerivedColumn())
        return names_.value(column - 1);
    if (column >= firstDerivedColumn() && column < changesColumn())
        return armyText(
            derivedColumns()[static_cast<std::size_t>(column - firstDerivedColumn())].name);
    if (column == changesColumn())
        return QCoreApplication::translate("ArmyWindow", "Изменений");
    if (column == problemsColumn())
        return QCoreApplication::translate("ArmyWindow", "Замечания");
    if (column == contractsColumn())
        return QCoreApplication::translate("ArmyWindow", "Требования");
    if (column == deviationColumn())
        return QCoreApplication::translate("ArmyWindow", "Отклонение от кривой");
    return {};
}

QString ArmyModel::columnUnit(int column) const {
    if (column >= 1 && column < firstDerivedColumn())
        return units_.value(column - 1);
    if (column >= firstDerivedColumn() && column < changesColumn())
        return armyText(
            derivedColumns()[static_cast<std::size_t>(column - firstDerivedColumn())].unit);
    return {};
}

int ArmyModel::columnOf(const QString& name) const {
    const int index = static_cast<int>(names_.indexOf(name));
    // The characteristics start at column 1, after the file column: the name at index 0 is column
    // 1.
    return index < 0 ? -1 : index + 1;
}

int ArmyModel::rowOf(const QString& fileName) const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].name == fileName)
            return static_cast<int>(r);
    return -1;
}

int ArmyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArmyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : deviationColumn() + 1;
}

QVariant ArmyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        const QString unit = columnUnit(section);
        return unit.isEmpty() ? columnName(section)
                              : columnName(section) + QStringLiteral(", ") + unit;
    }
    if (role == Qt::ToolTipRole)
        return columnName(section);
    return {};
}

// ---- Cells --------------------------------------------------------------------------------

QStringList ArmyModel::cellsOf(const DesignOutcome& outcome) const {
    QStringList cells;
    for (const Characteristic& c : outcome.characteristics)
        cells << c.value;
    while (cells.size() < characteristicCount_)
        cells << QString();
    cells << table_.derivedTexts(cells, document_.core().decimalSeparator());
    return cells;
}

QString ArmyModel::liveValue(int row, int column) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    if (column == fileColumn)
        return r.name;
    return r.liveCells.value(column - 1);
}

QString ArmyModel::savedValue(int row, int column) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    if (column == fileColumn)
        return r.name;
    return r.savedCells.value(column - 1);
}

QString ArmyModel::problem(int row) const {
    return remarksText(rows_.at(static_cast<std::size_t>(row)), QStringLiteral("; "));
}

// A file error stands alone; remarks of a replay are given only when the file is a design. Both
// are rendered at each call, so they follow a change of language.
QString ArmyModel::remarksText(const Row& row, const QString& separator) const {
    if (!row.fileError.isEmpty())
        return row.fileError.text();
    QStringList texts;
    for (const Message& remark : row.remarks)
        texts << remark.text();
    return texts.join(separator);
}

QString ArmyModel::shown(const Row& row, int column) const {
    if (column == fileColumn)
        return row.name;
    if (column == problemsColumn())
        return remarksText(row, QStringLiteral("; "));
    if (column == contractsColumn())
        return contractsText(row);
    if (column == deviationColumn())
        return marks_.data(row.path, Qt::DisplayRole, document_.core().decimalSeparator())
            .toString();
    if (column == bodyColumn)
        return bodyTypeName(row.liveCells.value(column - 1)).text();
    // A row without outcomes shows a blank here, which tells it from a design with 0 changes.
    if (column == changesColumn())
        return row.liveCells.isEmpty() ? QString() : QString::number(row.changes);
    const QString live = row.liveCells.value(column - 1);
    const QString saved = row.savedCells.value(column - 1);
    if (live == saved)
        return live;
    return changeText(saved, live, document_.core().decimalSeparator());
}

QString ArmyModel::cellText(int row, int column) const {
    return shown(rows_.at(static_cast<std::size_t>(row)), column);
}

QStringList ArmyModel::liveTexts(int row) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    QStringList texts = r.liveCells.mid(0, characteristicCount_);
    while (texts.size() < characteristicCount_)
        texts << QString();
    return texts;
}

// Returns a reference into the cache, which a later insertion for another path may invalidate;
// callers copy what they need at once. Only the characteristics are passed on, because the derived
// numbers are computed from them and not read back from their rounded texts.
const std::vector<std::optional<Real>>& ArmyModel::numbersOf(const QStringList& cells,
                                                             QHash<QString, Numbers>& cache,
                                                             const QString& path) const {
    Numbers& kept = cache[path];
    // The model replaces a row's cells as a whole, so the same list is the same values
    // (a list shared with the row compares at once).
    if (kept.values.empty() || kept.cells != cells) {
        QStringList texts = cells.mid(0, characteristicCount_);
        while (texts.size() < characteristicCount_)
            texts << QString();
        const QChar separator = document_.core().decimalSeparator();
        kept.values = table_.values(texts, separator);
        kept.cells = cells;
    }
    return kept.values;
}

std::vector<std::optional<Real>> ArmyModel::liveNumbers(int row) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    return numbersOf(r.liveCells, liveNumbers_, r.path);
}

std::optional<Real> ArmyModel::liveNumber(int row, int column) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    // The column indexes the numbers directly, without the shift by one that liveValue() makes for
    // the file column; at() throws when it is out of range.
    return numbersOf(r.liveCells, liveNumbers_, r.path).at(static_cast<std::size_t>(column));
}

std::optional<Real> ArmyModel::savedNumber(int row, int column) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    return numbersOf(r.savedCells, savedNumbers_, r.path).at(static_cast<std::size_t>(column));
}

QVariant ArmyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // These two columns answer for themselves in every role but PathRole, so the path can be had
    // from any cell of the row.
    if (column == contractsColumn() && role != PathRole)
        return contractsData(row, role);
    if (column == deviationColumn() && role != PathRole)
        return marks_.data(row.path, role, document_.core().decimalSeparator());
    // Only characteristics and derived columns can count as changed; the file name and the columns
    // from the count of changes on have no saved counterpart to compare with.
    const bool value = column >= 1 && column < changesColumn();
    const bool changed =
        value && row.liveCells.value(column - 1) != row.savedCells.value(column - 1);
    switch (role) {
    case Qt::DisplayRole:
        return shown(row, column);
    case Qt::TextAlignmentRole:
        if (column == fileColumn || column == bodyColumn || column == problemsColumn())
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (column == problemsColumn() || column == fileColumn) {
            const QString reasons = remarksText(row, QStringLiteral("\n"));
            return reasons.isEmpty() ? QVariant() : QVariant(reasons);
        }
        if (changed)
            return QCoreApplication::translate("ArmyWindow",
                                               "по world.ini: %1\nс коэффициентами окна: %2")
                .arg(row.savedCells.value(column - 1), row.liveCells.value(column - 1));
        return {};
    case Qt::BackgroundRole: {
        if (column == problemsColumn() || column == fileColumn)
            return row.fileError.isEmpty() && row.remarks.empty() ? QVariant() : QVariant(altered);
        if (!changed)
            return {};
        return changeTint(row.savedCells.value(column - 1), row.liveCells.value(column - 1),
                          document_.core().decimalSeparator());
    }
    case SortRole: {
        if (column == fileColumn || column == bodyColumn || column == problemsColumn())
            return shown(row, column);
        // Rows without outcomes get -1 and so sort below designs with 0 changes.
        if (column == changesColumn())
            return row.liveCells.isEmpty() ? -1 : row.changes;
        const std::optional<Real> number_ =
            number(row.liveCells.value(column - 1), document_.core().decimalSeparator());
        // A value that is no number sorts as minus infinity. The column thus stays numeric for
        // ArmyFilter::lessThan(), and such rows come first in ascending order.
        return number_ ? static_cast<double>(*number_) : -std::numeric_limits<double>::infinity();
    }
    case PathRole:
        return row.path;
    case ChangedRole:
        return changed;
    default:
        return {};
    }
}

// ---- The row's design ---------------------------------------------------------------------

QString ArmyModel::designText(int row) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    return r.fileError.isEmpty() ? r.text : QString();
}

const std::vector<Requirement>& ArmyModel::requirements(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).requirements;
}

const std::vector<RequirementCheck>& ArmyModel::requirementChecks(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).liveChecks;
}

int ArmyModel::brokenRequirements(int row) const {
    return brokenCount(requirementChecks(row));
}

// ---- The cost curve -----------------------------------------------------------------------

void ArmyModel::setCurveMarks(QHash<QString, CurveMark> marks) {
    // The marks are kept by path, not by row, so they survive a rescan that moves rows. Only the
    // deviation column is announced.
    if (marks_.set(std::move(marks)) && !rows_.empty())
        emit dataChanged(index(0, deviationColumn()), index(rowCount() - 1, deviationColumn()));
}

std::optional<Real> ArmyModel::deviation(int row) const {
    return marks_.deviation(rows_.at(static_cast<std::size_t>(row)).path);
}

bool ArmyModel::beyond(int row) const {
    return marks_.beyond(rows_.at(static_cast<std::size_t>(row)).path);
}

// ---- The folder ---------------------------------------------------------------------------

void ArmyModel::setFolder(const QString& folder) {
    const QString absolute = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
    // The same folder is read again while it has given no rows, so asking for it once more can
    // still find designs.
    if (absolute == folder_ && !rows_.empty())
        return;
    folder_ = absolute;
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    rescan();
}

// Lists the folder anew and carries over each row whose path and stamp are the same, with its
// text, outcomes and cells. A new or altered file gets a fresh row, whose unset read flag makes
// the evaluator read it. A batch is scheduled only if something differs.
void ArmyModel::rescan() {
    rescanTimer_.stop();
    // The paths are copied first because the loop below moves kept rows out of rows_, after which
    // their old paths can't be compared.
    QStringList oldPaths;
    for (const Row& row : rows_)
        oldPaths << row.path;
    bool allKept = true;
    std::vector<Row> rows;
    if (!folder_.isEmpty()) {
        // The filters also let through directories and special entries with a matching name. They
        // become rows as well, but watch() leaves out those that are not regular files.
        const QFileInfoList entries = QDir(folder_).entryInfoList(
            {QStringLiteral("*.ud")},
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        rows.reserve(static_cast<std::size_t>(entries.size()));
        std::size_t old = 0;
        for (const QFileInfo& entry : entries) {
            Row row;
            row.path = entry.absoluteFilePath();
            row.name = entry.fileName();
            row.stamp.exists = entry.exists();
            row.stamp.regular = entry.isFile();
            row.stamp.size = entry.size();
            row.stamp.modified = entry.lastModified();
            // Both lists are in the order of the names: the old row of a path is found by
            // walking on.
            while (old < rows_.size() && rows_[old].path < row.path)
                ++old;
            if (old < rows_.size() && rows_[old].path == row.path && rows_[old].stamp == row.stamp)
                rows.push_back(std::move(rows_[old]));
            else {
                rows.push_back(std::move(row));
                allKept = false;
            }
        }
    }
    QStringList paths;
    for (const Row& row : rows)
        paths << row.path;
    const bool samePaths = paths == oldPaths;
    // A removed file shows only in the paths: when a, b, c becomes a, c, both remaining rows are
    // kept, yet a batch is needed.
    allKept = allKept && samePaths;
    // A model reset makes views drop their selection and current cell, so it is done only when the
    // rows themselves differ. With the same paths, row count and order hold, and the existing
    // indexes stay valid.
    if (!samePaths) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    } else {
        rows_ = std::move(rows);
    }

    // Runs even when nothing changed, since QFileSystemWatcher stops watching a file that was
    // removed or replaced, and its path has to be added again.
    watch();

    if (!allKept)
        schedule();
}

void ArmyModel::watch() {
    // The folder and its regular files are watched: a file written in place tells only
    // through its own watch. A folder that is not there (deleted, or not made yet) can't be
    // watched: its nearest ancestor that is tells when it comes (back).
    QSet<QString> wanted;
    if (!folder_.isEmpty()) {
        QString watched = folder_;
        // Climbs until a directory exists: for /a/b/c with only /a there, /a is watched. When b
        // appears, the rescan moves the watch to /a/b. A path that is its own parent is the root
        // and ends the climb.
        while (!QFileInfo(watched).isDir()) {
            const QString parent = QFileInfo(watched).absolutePath();
            if (parent == watched)
                break;
            watched = parent;
        }
        wanted.insert(watched);
    }
    for (const Row& row : rows_)
        if (row.stamp.regular)
            wanted.insert(row.path);
    QStringList gone;
    // A path already watched is taken out of wanted, and one not wanted goes to gone. With A and B
    // watched and B and C wanted, A is removed, B stays untouched and C is left to be added.
    for (const QString& path : watcher_.files() + watcher_.directories())
        if (!wanted.remove(path))
            gone << path;
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    // What the system would not watch (too many watches, a path gone meanwhile) is looked at
    // again a while later, so that no change goes unseen for long.
    const QStringList refused = wanted.isEmpty()
                                    ? QStringList()
                                    : watcher_.addPaths(QStringList(wanted.begin(), wanted.end()));
    // The poll calls rescan(), which comes back here, so it repeats every two seconds for as long
    // as a path is refused. A running timer is not restarted, or frequent rescans would put it
    // off.
    if (refused.isEmpty())
        pollTimer_.stop();
    else if (!pollTimer_.isActive())
        pollTimer_.start();
}

// Clearing the saved outcomes is what makes them computed again, as the evaluator keeps those it
// is given. The files' texts stay and are not read again.
void ArmyModel::reevaluate() {
    for (Row& row : rows_)
        row.saved.reset();
    schedule();
}

// ---- The computation ----------------------------------------------------------------------

QString ArmyModel::coefficientsKey() const {
    const TFormDesigner& core = document_.core();
    QString key;
    for (const MainKey& main : mainKeys) {
        key += core.findTextField(QLatin1StringView(main.key))->text();
        key += u'\n';
    }
    for (const double k : core.bodyTable.bodyKoeffs)
        key += QString::number(k, 'g', 17) + u'\n';
    for (const std::int32_t speed : core.bodyTable.bodyMaxSpeeds)
        key += QString::number(speed) + u'\n';
    key += core.decimalSeparator();
    return key;
}

void ArmyModel::coefficientsMaybeChanged() {
    // A slider moved or a unit opened leaves the army as it is: only the world counts.
    QString key = coefficientsKey();
    if (key == coefficients_)
        return;
    coefficients_ = std::move(key);
    schedule();
}

// Submits all rows as a new batch and makes the one before obsolete. It has to run on the thread
// that owns the designer, as it reads the document and the rows; the workers get copies.
void ArmyModel::schedule() {
    const TFormDesigner& core = document_.core();
    const QChar separator = core.decimalSeparator();
    // The start-up state under world.ini has changed, so the saved outcomes belong to an older
    // one. They are dropped here because the evaluator would otherwise take them as known.
    if (!(document_.startup() == savedStart_)) {
        savedStart_ = document_.startup();
        for (Row& row : rows_)
            row.saved.reset();
    }
    ArmyBatch batch;
    batch.saved = std::make_shared<const DesignerState>(DesignerState{savedStart_, separator});
    // Start-up under the window's coefficients runs here, on the thread that owns the
    // designer; the designs run on the workers.
    if (document_.coefficientsChanged()) {
        TFormDesigner::Snapshot live = startupUnder(core);
        // The coefficients may count as changed and still give the same start-up state; live then
        // stays null, and the designs need no second replay.
        if (!(live == savedStart_))
            batch.live =
                std::make_shared<const DesignerState>(DesignerState{std::move(live), separator});
    }
    auto entries = std::make_shared<std::vector<ArmyEntry>>();
    entries->reserve(rows_.size());
    // Copies only the ArmyEntry part of the row, so the workers never touch rows_, which may
    // change while they run.
    for (const Row& row : rows_)
        entries->push_back(static_cast<const ArmyEntry&>(row));
    batch.entries = std::move(entries);
    batch.reads = reads_;
    batch.evaluate = evaluate_;
    // From here until apply() or a failure sets applied_ to this number, busy() is true.
    const std::uint64_t generation = ++generation_;
    // The batch before is of an older world or folder: its tasks not started leave the
    // pool's queue now.
    jobs_.drop(batch_);
    // The stamp carries the world and the generation the batch was made for; receive() checks both
    // before it takes the results.
    batch_ = jobs_.submit<ArmyEntry>(
        JobStamp{worldStamp(core), QByteArray::number(static_cast<qulonglong>(generation))},
        [this, &batch](std::function<void(BatchEnd<ArmyEntry>)> done) {
            return submitArmy(pool_, batch, std::move(done), nullptr);
        },
        [this](JobEnd<Batch<ArmyEntry>::Results> end) { receive(std::move(end)); });
}

void ArmyModel::receive(JobEnd<Batch<ArmyEntry>::Results> end) {
    const std::uint64_t generation = end.stamp.state.toULongLong();
    // The end of an older batch is ignored: the newer one will bring its own.
    if (generation != generation_)
        return;
    // Coefficients changed without a user action the model heard of: the values of now are
    // computed.
    if (end.stamp.world != worldStamp(document_.core())) {
        schedule();
        return;
    }
    if (end.error) {
        // The values shown stay; the window tells why they were not recomputed.
        failure_ = errorMessage(end.error);
        pending_.reset();
        frameTimer_.stop();
        // A failed batch counts as applied, otherwise busy() would stay true until the next
        // change. Results still waiting are dropped, so they can't be shown after the failure.
        applied_ = generation;
        emit updated();
        return;
    }
    pendingGeneration_ = generation;
    // Newer results replace those still waiting, and the running timer then shows just the latest.
    pending_ = std::move(*end.result);
    if (!frameTimer_.isActive())
        frameTimer_.start();
}

void ArmyModel::apply() {
    const Batch<ArmyEntry>::Results results = std::move(pending_);
    pending_.reset();
    // A change may have been scheduled between receive() and this call; the results are then out
    // of date and the next batch brings new ones. The size check guards the match by index below.
    if (!results || pendingGeneration_ != generation_ || results->size() != rows_.size())
        return;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        // Assigns only the ArmyEntry part, so the row keeps its name and the stamp that the next
        // rescan compares.
        static_cast<ArmyEntry&>(row) = (*results)[i];
        // Without both outcomes there is nothing to compare: the cells are emptied, and the row
        // shows blanks and its file error, if it has one.
        if (!row.fileError.isEmpty() || !row.saved || !row.live) {
            row.savedCells.clear();
            row.liveCells.clear();
            row.remarks.clear();
            row.changes = 0;
            continue;
        }
        row.savedCells = cellsOf(*row.saved);
        row.liveCells = cellsOf(*row.live);
        row.remarks = row.live->remarks;
        row.changes = 0;
        // Derived columns count too, so one changed characteristic can add several changes.
        for (qsizetype c = 0; c < row.liveCells.size(); ++c)
            if (row.liveCells[c] != row.savedCells.value(c))
                ++row.changes;
    }
    applied_ = pendingGeneration_;
    failure_ = {};
    ++updates_;
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit updated();
}

// Covers each stage between a change and its display: the delayed folder scan, the batch in
// flight, and results waiting for the frame. The poll timer is left out, because waiting to retry
// a watch is no work under way.
bool ArmyModel::busy() const {
    return rescanTimer_.isActive() || frameTimer_.isActive() || static_cast<bool>(pending_) ||
           applied_ != generation_;
}

} // namespace designer
