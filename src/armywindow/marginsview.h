// The army window's tab "Запас": for each of the world's 54 coefficients, the others held at
// the designer window's values, how far it can move down and up before some design of the
// army breaks a requirement that holds now (the last value that holds, the first that
// breaks, and which design and requirement break there) and how far each side is proven,
// the rows sorted by the smallest relative margin; and beside it the largest relative change
// a step of 1 % of the coefficient causes in any characteristic of any design. While a
// requirement is broken under the window's coefficients, the tab names it above the table,
// and lists first the mends: for each coefficient alone, the nearest value either way at
// which every requirement of every design holds, the smallest change first, each of which
// the user can apply (the designer window types it into the coefficient's field). The search
// (contracts/margins.h) takes seconds: it runs only while the tab is shown, as a job
// (workers/jobs.h) on a thread aside of the army's worker pool that hands its batches to the
// workers and waits for them; a newer world or roster stops the one in flight, whose batches leave
// the pool's queue at once and whose end is never shown. Nothing waits for the search on the
// window's thread.
#pragma once

#include "armywindow/marginsmodel.h"

#include <QWidget>
#include <memory>

class QAbstractItemView;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class Ui_ArmyWindowMarginsView;

namespace designer {

class ArmyModel;
class DesignDocument;

// The tab: what is broken now and its mends, each with its button «Применить», shown while
// something is broken; the table of the margins; and a line that tells what it shows.
class MarginsView : public QWidget {
    Q_OBJECT

public:
    MarginsView(DesignDocument& document, ArmyModel& army, qreal scale, QWidget* parent = nullptr);
    ~MarginsView() override;

    MarginsModel& model() { return *model_; }
    QTableView* table() const;
    // The requirements broken now, above the mends; hidden while none is.
    QLabel* brokenLabel() const;
    // The mends, one row each in the order of MarginsModel::mends; hidden while nothing is
    // broken.
    QTableWidget* mendsTable() const;
    // Chooses the coefficient of the table's row, as a click on it does.
    void chooseRow(int row);
    // Applies the mend of the mends' row, as its button «Применить» does.
    void applyMend(int row);
    void retranslate();

    // The margins' table as shown, one row a line and tabs between the columns: the
    // selected rows, or every row when none is selected.
    QString tableText() const;
    // The margins' table as shown as CSV, every row: the columns separated by ";" under a
    // decimal comma and by "," otherwise, fields quoted where needed, CRLF line ends.
    QString csvText() const;

signals:
    // The user chose a coefficient: its section of world.ini ("main" or a body type's,
    // "walker2") and its key, which is the name of the designer window's field that holds it
    // ("koeffReactorEnergy", "koeffBodyCargo" for a body type's).
    void coefficientChosen(const QString& section, const QString& key);
    // The user applies a mend: the coefficient (as coefficientChosen names it) is to take
    // the value, as world.ini's text, as if typed into its field.
    void coefficientApplied(const QString& section, const QString& key, const QString& value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fitToScale(qreal scale);
    void takeChoices();
    void onEnter(QAbstractItemView* view, void (MarginsView::*act)(int row));
    void followSearch();
    void updateStatus();
    void showMends();
    void showBroken();
    void fillMends();
    void fillMend(int row, const MarginsModel::MendChoice& choice);
    QPushButton* mendButton(int row, const MarginsModel::MendChoice& choice);
    void fitMendsHeight();
    QStringList rowCells(int row) const;

    MarginsModel* model_ = nullptr;
    // What is broken, the mends and the margins in their splitter, and the status line, of
    // marginsview.ui.
    std::unique_ptr<Ui_ArmyWindowMarginsView> form_;
};

} // namespace designer
