// The tab "Кривая стоимости" of the army window: one column of the table against another,
// one point per design shown (the filters apply), the least-squares curve through them
// (costcurve/costcurve.h), its formula and R² under the chart, and each design's deviation
// from it handed to the table's column. The chart itself comes from the charts module on
// the first showing of the tab (chartswindow/module.h, through the factory the program
// hands over), so that Qt Charts stays out of start-up; what crosses to it is plain data
// (costcurve/curvechart.h). The curve is computed whether or not the tab is shown: the
// table's column needs it.
#pragma once

#include "armywindow/armyfilter.h"
#include "armywindow/armymodel.h"
#include "armywindow/curvemarks.h"
#include "costcurve/curvechart.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <memory>

class Ui_ArmyWindowCurveTab;

namespace designer {

class DesignDocument;

// The curve of the designs the filter shows: the chart's data and each design's mark.
struct ArmyCurve {
    CurveChartData chart;
    std::vector<int> rows; // the model's row of each point of the chart
    QHash<QString, CurveMark> marks;
};

// Computes the curve of the rows of model that filter shows, column x against column y
// (columns of RosterColumns), in the model's order of rows.
ArmyCurve armyCurve(const ArmyModel& model, const ArmyFilter& filter, const TFormDesigner& core,
                    int x, int y, CurveKind kind, Real threshold);

class CurveTab : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ArmyWindow)

public:
    // Makes the chart, a widget of parent; nullptr with the reason in error.
    using ChartFactory =
        std::function<CostCurveChart*(QWidget& parent, qreal scale, QString& error)>;
    // A row of the table as shown (of filter).
    using RowAction = std::function<void(int row)>;
    using AskImagePath = std::function<QString(QWidget* parent, bool svg)>;

    CurveTab(DesignDocument& document, ArmyModel& model, ArmyFilter& filter, qreal scale,
             QWidget* parent = nullptr);
    ~CurveTab() override;

    void setChartFactory(ChartFactory factory) { factory_ = std::move(factory); }
    void onSelectRow(RowAction select) { select_ = std::move(select); }
    void onOpenRow(RowAction open) { open_ = std::move(open); }
    // Asks the user where to write the chart's image; empty when nowhere. A file dialog
    // unless set.
    void setAskImagePath(AskImagePath ask) { askImagePath_ = std::move(ask); }

    // The columns by their fields ("buildTime", "weaponOutput"), the kind of curve and the
    // threshold in percent.
    void setColumns(const QString& xField, const QString& yField);
    void setKind(CurveKind kind);
    void setThreshold(Real percent);
    int xColumn() const;
    int yColumn() const;
    CurveKind kind() const;

    // The latest curve, and the line under the chart.
    const ArmyCurve& curve() const { return curve_; }
    QString formulaText() const;
    // What the saved image carries under the chart: that line, then the kind of curve and
    // the threshold.
    QString imageFooter() const;
    // What hovering a point of the chart shows: its design's name and both values.
    QString tipOf(int point) const;
    // The chart once made (the tab was shown); nullptr before, or when the module failed.
    CostCurveChart* chart() const { return chart_; }
    // Computes the curve anew, hands the marks to the table and the data to the chart.
    void refresh();
    // The filters changed: the designs shown are the fit's.
    void filtersChanged() { refresh(); }
    // The design whose point is marked on the chart (the one last clicked), by its path;
    // empty for none.
    const QString& highlighted() const { return highlighted_; }
    // Writes the chart with its title line above and the line under the chart below
    // (imageFooter); why it could not, empty when it was written.
    QString saveImage(const QString& path);
    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The file dialog that asks where to write the chart's image: PNG, or SVG where it can be
    // written; the suffix of the type chosen added where the name has none.
    QString imagePathAsked(QWidget* owner, bool svg) const;
    // Asks where to write the chart's image and writes it; a failure is told in a box.
    void saveImageAs();
    void makeChart();
    void fillColumns();
    int filterRow(int point) const;
    // The point of the chart that shows the design at path; -1 for none.
    int pointOf(const QString& path) const;
    // Marks the highlighted design's point on the chart, where it still is one.
    void showHighlight();
    int scaled(int v) const { return qRound(v * scale_); }

    DesignDocument& document_;
    ArmyModel& model_;
    ArmyFilter& filter_;
    qreal scale_;
    ChartFactory factory_;
    RowAction select_;
    RowAction open_;
    AskImagePath askImagePath_;
    ArmyCurve curve_;
    CostCurveChart* chart_ = nullptr;
    bool refreshing_ = false;
    QString highlighted_; // the design last clicked on the chart, by its path

    // The tab's bar of choices, the chart's place (with the line that tells why there is no
    // chart) and the formula under it, of curvetab.ui.
    std::unique_ptr<Ui_ArmyWindowCurveTab> form_;
};

} // namespace designer
