// The army window "Армия": every design of a folder as one row (armymodel.h), under the
// coefficients the designer window holds now, beside the designer window. Sorting by any
// column, a filter by body type and by file name, columns hidden and moved as the user
// likes (remembered), copying as a table and the export as CSV; the designs' requirements and
// a filter of the broken ones; beside the table, the tab of the coefficients' margins. It knows the
// document and the core, never the designer window: opening a design is asked of whoever wired it.
#pragma once

#include "armywindow/armyfilter.h"
#include "armywindow/armymodel.h"
#include "armywindow/curvetab.h"
#include "armywindow/marginsview.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <memory>

class QSettings;
class QTableView;
class QTabWidget;
class Ui_ArmyWindow;

namespace designer {

class DesignDocument;

class ArmyWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ArmyWindow)

public:
    struct Options {
        // Where the chosen folder and the columns are remembered: an INI file; empty for
        // the program's user settings.
        QString settingsPath;
    };
    // The user asks to open the design file at path in the designer window.
    using OpenRequested = std::function<void(const QString& path)>;
    // Asks the user for a folder, starting at current; empty when none was chosen.
    using AskFolder = std::function<QString(QWidget* parent, const QString& current)>;
    // Asks the user where to write the CSV file; empty when nowhere.
    using AskSavePath = std::function<QString(QWidget* parent)>;
    using ShowError = std::function<void(const QString& text)>;

    // Its designs run on pool, which outlives the window.
    ArmyWindow(DesignDocument& document, WorkerPool& pool, qreal scale, QWidget* parent = nullptr,
               Options options = {});
    ~ArmyWindow() override;

    void setOpenRequested(OpenRequested open) { openRequested_ = std::move(open); }
    void setShowError(ShowError show) { showError_ = std::move(show); }
    // Makes the chart of the cost curve (from the charts module) the first time its tab
    // shows.
    void setCurveChartFactory(CurveTab::ChartFactory factory);
    // Asks the user where to write the workbook; empty when nowhere.
    void setAskWorkbookPath(AskSavePath ask) { askWorkbookPath_ = std::move(ask); }

    ArmyModel& model() { return *model_; }
    ArmyFilter& filter() { return *filter_; }
    QTableView* table() const { return table_; }
    // The tab "Запас": the margin and the sensitivity of every coefficient.
    MarginsView& margins() { return *margins_; }
    QTabWidget* tabs() const { return tabs_; }
    // The tab "Кривая стоимости".
    CurveTab& curve() { return *curve_; }

    // The folder shown now.
    QString folder() const { return model_->folder(); }
    // Shows the designs of folder and remembers it as the user's choice.
    void chooseFolder(const QString& folder);
    // Rows of the body type only (its name as the table shows it); empty for every type.
    void setBodyFilter(const QString& body);
    void setNameFilter(const QString& text);
    // Only the designs that break a requirement under the window's coefficients.
    void setBrokenFilter(bool only);
    // Opens the design of the table's row (a row of the table as shown).
    void openRow(int row);

    // The table as shown, one row a line and tabs between the columns: the selected rows,
    // or every row when none is selected.
    QString tableText() const;
    // Copies the table of the tab shown: the margins' on the tab "Запас" (MarginsView), the
    // designs' otherwise.
    void copyAsTable();
    // The table as shown as CSV: ";" between the columns under a decimal comma and ","
    // otherwise, fields quoted where needed, CRLF line ends.
    QString csvText() const;
    // Writes the CSV of the tab shown to path, the margins' on the tab "Запас" and csvText
    // otherwise; why it could not, empty when it was written.
    QString exportCsv(const QString& path) const;
    // The table as shown (its rows filtered and sorted, every column) as a workbook: the
    // sheet "Армия" with the derived columns as formulas, the sheet "Коэффициенты" with the
    // window's coefficients. Why it could not be written, empty when it was.
    QString exportXlsx(const QString& path) const;

protected:
    void showEvent(QShowEvent* event) override;
    // Sizes the columns to their contents once, unless the user's widths were restored.
    void fitColumns();
    // Widens the columns whose cells are cut now (new values, "old → new", another
    // language's body types), once the table has its values.
    void widenColumns();
    void changeEvent(QEvent* event) override;

private:
    // The parts of building the window that its form can't hold.
    void askWithDialogs();
    void setUpTable();
    void wireBars();
    void addTabs();
    void layOut();

    void retranslate();
    void followDocument();
    void showFolder();
    void fillBodies();
    void saveColumns();
    void headerMenu(const QPoint& at);
    QList<int> shownColumns() const;
    QStringList rowCells(int row, const QList<int>& columns) const;
    void updateStatus();
    int scaled(int v) const { return qRound(v * scale_); }

    DesignDocument& document_;
    qreal scale_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<ArmyModel> model_;
    ArmyFilter* filter_ = nullptr;
    bool chosen_ = false;          // the user chose the folder; else it follows the open design
    bool columnsFitted_ = false;   // the columns took their widths, or the user's
    bool fitBeforeValues_ = false; // fitted to the names alone, the values yet to come

    OpenRequested openRequested_;
    AskFolder askFolder_;
    AskSavePath askSavePath_;
    ShowError showError_;

    AskSavePath askWorkbookPath_;

    // The window's bars, its tabs and the table of the designs, of armywindow.ui.
    std::unique_ptr<Ui_ArmyWindow> form_;
    QTableView* table_ = nullptr; // the form's table of the designs
    QTabWidget* tabs_ = nullptr;  // the form's tabs
    MarginsView* margins_ = nullptr;
    CurveTab* curve_ = nullptr;
};

} // namespace designer
