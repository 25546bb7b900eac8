// What the army window hands the chart of its cost curve: plain data and callbacks, no
// widget. The chart itself lives in the charts module (chartswindow/module.h), which the
// program loads the first time the curve is shown, so that Qt Charts stays out of start-up;
// this header is what both sides share.
#pragma once

#include "costcurve/costcurve.h"
#include "numbers/message.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace designer {

// One design on the chart.
struct CurveChartPoint {
    QString name; // the design's file
    int body = 0; // its body type, an index into CurveChartData::bodies
    Real x = 0;   // under the window's coefficients
    Real y = 0;
    bool moved = false; // a coefficient differs from world.ini and moved the point
    Real oldX = 0;      // under world.ini as read, where moved
    Real oldY = 0;
    bool beyond = false; // its deviation from the curve is past the threshold
};

struct CurveChartData {
    QString xTitle; // the axes' titles, the columns' names with their units
    QString yTitle;
    QStringList bodies;   // the legend's body types, in the language of now
    QString beyondLegend; // the legend's entry of the marked points
    QString curveLegend;  // the curve's
    std::vector<CurveChartPoint> points;
    CurveFit fit;           // the curve through the points (its kind, a and b), when made
    QChar separator = u'.'; // the window's decimal separator, for the axes' numbers
};

// The chart of the cost curve, as the module makes it (ChartsModule::createCostCurve).
class CostCurveChart {
public:
    virtual ~CostCurveChart() = default;
    // The widget to place; its parent owns it, and this object with it.
    virtual QWidget* widget() = 0;
    // Draws the points and the curve anew.
    virtual void show(const CurveChartData& data) = 0;
    // The user's hand on a point, by its index in the latest data. Hovering asks for the
    // point's tip (its design's name and both values), asked only then, and -1 when the
    // pointer leaves every point (the answer is not shown).
    virtual void onHover(std::function<QString(int point)> hovered) = 0;
    virtual void onClick(std::function<void(int point)> clicked) = 0;
    virtual void onDoubleClick(std::function<void(int point)> opened) = 0;
    // Marks the point (by its index in the latest data) as the chosen one; -1 for none.
    // New data marks none.
    virtual void highlight(int point) = 0;
    // The chart as an image at path, PNG or (by the suffix ".svg") SVG, with the line of
    // text title above it and the lines of footer (the curve's formula, its R² and its
    // threshold, as the window shows them) below, through the one writer of files (a failed
    // write leaves the old image). Nothing when written; otherwise why not.
    virtual std::optional<Message> saveImage(const QString& path, const QString& title,
                                             const QString& footer) = 0;
    // Whether this build writes SVG.
    virtual bool canWriteSvg() const = 0;
};

} // namespace designer
