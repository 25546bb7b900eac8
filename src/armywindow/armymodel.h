// The army: every design file ("*.ud") of a folder as one row of a table, with the unit's
// characteristics as the designer window's "Копировать как таблицу" gives them, and the
// derived columns of weapon output and of what a unit gives for its cost. Every row is the
// design replayed from start-up on a designer nobody sees, under the coefficients the
// designer window holds now, saved or not; a value that differs from the one under
// world.ini as read at start-up shows both and the relative change. The folder is watched:
// files added, changed, removed or renamed show at once, and an unchanged file is not read
// again. The designs are replayed on worker threads (armyevaluator.h), and a newer change
// drops the work that an older one left. Two columns judge the design: its requirements
// under the window's coefficients (armycontracts.h) and its deviation from the cost curve
// of the designs shown (curvemarks.h). The window shows it sorted and filtered
// (armyfilter.h). It knows no widget.
#pragma once

#include "armywindow/armyevaluator.h"
#include "armywindow/curvemarks.h"
#include "costcurve/costcurve.h"
#include "roster/rostertable.h"
#include "workers/jobs.h"

#include <QHash>

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace designer {

class DesignDocument;

class ArmyModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // The value to sort by: a number for a number, the text otherwise.
        SortRole = Qt::UserRole + 1,
        // The design file of the row.
        PathRole,
        // Whether the cell differs from its value under world.ini as read.
        ChangedRole,
    };
    // The derived columns, after the characteristics.
    enum Derived {
        GunOutput,
        RocketOutput,
        WeaponOutput,
        SpeedPerBuildSecond,
        CargoPerBuildSecond,
        OutputPerBuildSecond,
        SpeedPerTonne,
        CargoPerTonne,
        OutputPerTonne,
        derivedCount
    };
    static_assert(derivedCount == derivedColumnCount);

    // The designs run on pool, which outlives the model; the model's batches are cancelled
    // when it goes.
    ArmyModel(DesignDocument& document, WorkerPool& pool, QObject* parent = nullptr);
    ~ArmyModel() override;

    // Shows the designs of folder, and follows it from now on.
    void setFolder(const QString& folder);
    QString folder() const { return folder_; }

    // ---- Columns ----------------------------------------------------------------------
    static constexpr int fileColumn = 0;
    static constexpr int bodyColumn = 1;
    int firstDerivedColumn() const { return 1 + characteristicCount_; }
    int changesColumn() const { return firstDerivedColumn() + derivedCount; }
    int problemsColumn() const { return changesColumn() + 1; }
    // The design's requirements under the window's coefficients ("✓ 3", "✗ 1 из 3").
    int contractsColumn() const { return problemsColumn() + 1; }
    // Each design's deviation from the cost curve in percent ("+12,3 %"), sortable by its
    // number, tinted where it is past the threshold (curvemarks.h).
    int deviationColumn() const { return contractsColumn() + 1; }
    // The column's name in the window's language, and its unit (empty for none).
    QString columnName(int column) const;
    QString columnUnit(int column) const;
    // The column of a characteristic named as the table names it (characteristics.h);
    // -1 for none.
    int columnOf(const QString& name) const;
    // The row of a file name; -1 for none.
    int rowOf(const QString& fileName) const;

    // ---- What a cell holds ------------------------------------------------------------
    // The text the cell shows.
    QString cellText(int row, int column) const;
    // The value under the window's coefficients, and under world.ini as read.
    QString liveValue(int row, int column) const;
    QString savedValue(int row, int column) const;
    // Why the row is not the design as written (a file that is no design, a replay that
    // does otherwise than its lines ask); empty when it is.
    QString problem(int row) const;

    // The texts of the row's characteristics under the window's coefficients.
    QStringList liveTexts(int row) const;
    // The row's value columns as numbers (RosterColumns::values, derived ones in full
    // precision) under the window's coefficients.
    std::vector<std::optional<Real>> liveNumbers(int row) const;
    // One value column's number (a column of RosterColumns), under the window's
    // coefficients and under world.ini as read; the numbers of a row are kept while its
    // cells stay as they are.
    std::optional<Real> liveNumber(int row, int column) const;
    std::optional<Real> savedNumber(int row, int column) const;

    // ---- The row's design -------------------------------------------------------------
    // The text of the row's design file as read; empty for a file that is no design.
    QString designText(int row) const;
    // The design's requirements, and how each stands under the window's coefficients, in
    // the design's order (armycontracts.h).
    const std::vector<Requirement>& requirements(int row) const;
    const std::vector<RequirementCheck>& requirementChecks(int row) const;
    // How many of them do not hold.
    int brokenRequirements(int row) const;

    // ---- The cost curve ---------------------------------------------------------------
    // The designs' marks by their files, as the tab "Кривая стоимости" computed them
    // (curvemarks.h); a design without one shows "-". Tells the views only when a mark
    // changed.
    void setCurveMarks(QHash<QString, CurveMark> marks);
    std::optional<Real> deviation(int row) const;
    bool beyond(int row) const;

    // ---- The computation --------------------------------------------------------------
    // Whether work is under way or results wait to be shown.
    bool busy() const;
    // How many times results were shown.
    int updates() const { return updates_; }
    // How many times a design file was read.
    int reads() const { return reads_->load(); }
    // The pool the designs run on, which the window's other computations share.
    WorkerPool& pool() const { return pool_; }
    // Why the latest evaluation failed (the table keeps the values shown before it); empty
    // when it ended well. The next change of the folder or the coefficients tries again.
    QString failure() const { return failure_.text(); }
    // How each design is evaluated from the next change on: evaluateDesign, or a test's
    // stand-in.
    void setEvaluator(Evaluate evaluate) { evaluate_ = std::move(evaluate); }
    // The names of the columns anew, in the language now chosen.
    void retranslate();
    // Reads the folder anew and evaluates what changed.
    void rescan();
    // Evaluates every design anew (the decimal separator changed).
    void reevaluate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // New values are shown.
    void updated();

private:
    struct Stamp {
        bool exists = false;
        bool regular = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    // A row is its design file as the evaluator knows it (handed to the next batch as it is,
    // and taken back whole from its results; the file's error is rendered when shown, in the
    // language of then) with what the table shows of it.
    struct Row : ArmyEntry {
        QString name;
        Stamp stamp;
        QStringList savedCells; // the value columns, derived ones included
        QStringList liveCells;
        std::vector<Message> remarks; // under the window's coefficients; rendered when shown
        int changes = 0;
    };

    // Watches the folder (or, while it is not there, its nearest ancestor) and its files.
    void watch();
    void coefficientsMaybeChanged();
    void schedule();
    void receive(JobEnd<Batch<ArmyEntry>::Results> end);
    void apply();
    QStringList cellsOf(const DesignOutcome& outcome) const;
    QString shown(const Row& row, int column) const;
    // The remarks of a row in the language of now, joined by separator.
    QString remarksText(const Row& row, const QString& separator) const;
    QString coefficientsKey() const;
    CurveMarks marks_;
    // The numbers of a row's cells, kept while its cells stay the same list: the curve asks
    // for them after every update of the table.
    struct Numbers {
        QStringList cells;
        std::vector<std::optional<Real>> values;
    };
    const std::vector<std::optional<Real>>&
    numbersOf(const QStringList& cells, QHash<QString, Numbers>& cache, const QString& path) const;
    mutable QHash<QString, Numbers> liveNumbers_; // by file
    mutable QHash<QString, Numbers> savedNumbers_;

    DesignDocument& document_;
    QString folder_;
    std::vector<Row> rows_;
    int characteristicCount_ = 0;
    RosterColumns table_; // the value columns and how the derived ones are computed
    QStringList names_;
    QStringList units_;

    QFileSystemWatcher watcher_;
    QTimer rescanTimer_; // a burst of changes of the folder is read once
    QTimer frameTimer_;  // at most one update of the table per frame
    QTimer pollTimer_;   // looks again while a path could not be watched
    int listener_ = 0;
    QString coefficients_;
    TFormDesigner::Snapshot savedStart_;
    int updates_ = 0;

    // Every change is one batch on the workers; a newer one drops the older.
    std::uint64_t generation_ = 0;
    std::uint64_t applied_ = 0; // the generation of the values shown
    std::shared_ptr<std::atomic<int>> reads_ = std::make_shared<std::atomic<int>>(0);
    std::uint64_t pendingGeneration_ = 0;
    Batch<ArmyEntry>::Results pending_; // results not shown yet
    Message failure_;                   // rendered when shown
    Evaluate evaluate_ = evaluateDesign;
    WorkerPool& pool_;
    Jobs::Id batch_ = 0; // the latest
    // Last: destroyed first, it drops the batch in flight, whose end then goes nowhere (a
    // task that runs on meanwhile ends on the pool, which outlives the model).
    Jobs jobs_;
};

} // namespace designer
