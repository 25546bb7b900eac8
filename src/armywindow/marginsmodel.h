// The table of the army window's tab "Запас": for each of the world's 54 coefficients, the
// others held at the designer window's values, how far it can move down and up before some
// design of the army breaks a requirement that holds now, how far each side is proven and
// the largest relative change a step of 1 % causes in any characteristic; and, while a
// requirement is broken under the window's coefficients, what is broken and the mends. The
// search (contracts/margins.h) takes seconds: it runs only while the tab is shown, as a job
// (workers/jobs.h) on a thread aside of the army's worker pool that hands its batches to the
// workers and waits for them; a newer world or roster stops the one in flight, whose batches
// leave the pool's queue at once and whose end is never shown. Nothing waits for the search
// on the window's thread.
#pragma once

#include "contracts/margins.h"
#include "workers/jobs.h"

#include <QAbstractTableModel>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace designer {

class ArmyModel;
class DesignDocument;

class MarginsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        SectionColumn,
        KeyColumn,
        ValueColumn,
        BelowColumn,
        BelowBrokenColumn,
        BelowProvenColumn,
        AboveColumn,
        AboveBrokenColumn,
        AboveProvenColumn,
        SensitivityColumn,
        columnCount_
    };
    enum Role {
        // The coefficient's section and key ("main", "koeffReactorEnergy").
        SectionRole = Qt::UserRole + 1,
        KeyRole,
        // The smallest relative margin of either side; infinity for none.
        MarginRole,
    };

    // The coefficients of the document's designer window, the contracts of the army's
    // designs, searched on the army's pool.
    MarginsModel(DesignDocument& document, ArmyModel& army, QObject* parent = nullptr);
    // Stops the search in flight; its end goes nowhere.
    ~MarginsModel() override;

    const DesignDocument& document() const { return document_; }

    // Searches only while active (the tab is shown); a search in flight is cancelled when it
    // becomes inactive and started anew when it is active again.
    void setActive(bool active);
    bool active() const { return active_; }
    // Starts a search of the world and the contracts of now, unless the one shown or in
    // flight is of the same; a search in flight of others is cancelled.
    void recompute();

    // Whether a search is in flight or wanted, or one stopped has not yet ended.
    bool busy() const { return running_ != 0 || !jobs_.empty(); }
    // How many searches were shown, and how many ended after a newer one started and were
    // dropped.
    int updates() const { return updates_; }
    int dropped() const { return dropped_; }
    // How many designs were replayed by the search shown.
    std::uint64_t replays() const { return replays_; }
    // Why the latest search failed; empty when it ended well or a newer one runs.
    QString failure() const { return failure_; }
    // How many designs of the army carry requirements, as the search shown saw them.
    int contracts() const { return contractCount_; }

    // A requirement broken under the world the search shown was given: the design, the
    // requirement ("enerTotal >= 0") and the value its field showed there.
    struct BrokenNow {
        QString design;
        QString requirement;
        QString shown;
    };
    // In the contracts' order; empty when every requirement holds.
    const std::vector<BrokenNow>& brokenNow() const { return brokenNow_; }
    // How many designs break a requirement now: each mend mends them all.
    int brokenDesigns() const { return brokenDesigns_; }
    // The value of one coefficient that mends everything broken now, the others held.
    struct MendChoice {
        Coefficient coefficient;
        QString value; // the coefficient's text under the world
        Mend mend;
        bool above = false; // the side: above the value, or below it
    };
    // Every mend of the search shown, the smallest relative change first; empty when
    // nothing is broken.
    const std::vector<MendChoice>& mends() const { return mends_; }
    // "koeffReactorEnergy 20 → 21,3 (+6,5 %)": the coefficient, its value, the mend and the
    // change.
    QString mendChange(const MendChoice& mend) const;
    // "чинит 3 проекта, ничего не ломает"
    QString mendEffect() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The names of the columns anew, in the language now chosen.
    void retranslate();

    // For the tests: run on the search's thread before each search; what it throws is the
    // search's failure.
    void setBeforeSearch(std::function<void()> before) { beforeSearch_ = std::move(before); }

signals:
    // A search started.
    void started();
    // A search's end is shown (or its failure).
    void updated();

private:
    struct Row {
        Margin margin;
        std::optional<Touch> touch;
        Real smallest = 0; // the smallest relative margin, infinity for none
    };
    struct Outcome;

    void receive(JobEnd<std::shared_ptr<Outcome>> end);
    void show(Outcome& outcome);
    void stop();
    QString boundaryText(const Row& row, const std::optional<Boundary>& boundary) const;
    QString brokenText(const ContractPlace& place) const;
    QString touchText(const Row& row) const;

    DesignDocument& document_;
    ArmyModel& army_;
    bool active_ = false;
    // What the latest search started searched: the world and the army's designs with their
    // texts; empty for none.
    JobStamp stamp_;
    Jobs::Id running_ = 0; // the search in flight; 0 for none
    std::function<void()> beforeSearch_;

    std::vector<Row> rows_;
    QStringList names_;       // the contracts' design names, as the search shown saw them
    QStringList designNames_; // the designs the sensitivity replayed
    std::vector<std::vector<Requirement>> requirements_;
    int contractCount_ = 0;
    std::vector<BrokenNow> brokenNow_;
    int brokenDesigns_ = 0;
    std::vector<MendChoice> mends_;
    std::uint64_t replays_ = 0;
    QString failure_;
    int updates_ = 0;
    int dropped_ = 0;
    // Last: destroyed first, it stops the search and forgets its end.
    Jobs jobs_;
};

} // namespace designer
