// The charts window "Графики": a second, non-modal window beside the designer window that
// draws the trade-offs of the design as it stands and follows every change of it. Its
// data comes from the real handlers (see sweeps/chartdata.h); this window only draws.
#pragma once

#include "numbers/message.h"
#include "sweeps/chartdata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QPushButton;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QBarSet;
class QBarCategoryAxis;
class QHorizontalStackedBarSeries;
QT_END_NAMESPACE

namespace designer {

class ChartsWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ChartsWindow)

public:
    enum class Chart { Split, Hull, Energy };

    // A window of its own that belongs to owner, the designer window: the toolkit hides it
    // with its owner, and it follows the core's user actions while it is shown. It takes
    // its owner's font and background, and draws at scale, the factor from the layout's
    // coordinates to the screen's pixels.
    ChartsWindow(QWidget& owner, TFormDesigner& core, qreal scale);
    ~ChartsWindow() override;

    // The data the charts show now.
    const ChartData& data() const { return data_; }
    QChartView* view(Chart chart) const { return views_[static_cast<std::size_t>(chart)]; }
    // How many times the charts have been recomputed.
    int refreshCount() const { return refreshes_; }

    // Recomputes and redraws the charts at once.
    void refresh();
    // Writes one chart, or all three when none is given, as an image: SVG for a path
    // ending in ".svg" (where the program was built with SVG), PNG otherwise, through the
    // one writer of files. Nothing when written; otherwise why not.
    std::optional<Message> saveImage(const QString& path,
                                     std::optional<Chart> chart = std::nullopt);
    static bool canWriteSvg();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct SweepChart {
        QChart* chart = nullptr;
        QValueAxis* x = nullptr;
        QValueAxis* speedAxis = nullptr;
        QValueAxis* payloadAxis = nullptr;
        QLineSeries* speed = nullptr;
        QLineSeries* payload = nullptr;
        QLineSeries* cap = nullptr;
        QLineSeries* currentLine = nullptr;
        QScatterSeries* currentSpeed = nullptr;
        QScatterSeries* currentPayload = nullptr;
        QLabel* note = nullptr;
    };

    QWidget* makeSweepChart(SweepChart& c, Chart which, const QString& title,
                            const QString& xTitle);
    QWidget* makeEnergyChart();
    QChartView* makeView(QChart* chart, Chart which);
    void styleChart(QChart* chart) const;
    void showSweep(SweepChart& c, const Sweep& sweep);
    void showEnergy();
    void scheduleRefresh();
    void retranslate();
    void askAndSave(std::optional<Chart> chart);
    QString pointText(Chart chart, const ChartPoint& point) const;
    static QString flowName(EnergyFlow::Source source);

    int scaled(int v) const { return qRound(v * scale_); }

    QWidget& owner_;
    TFormDesigner& core_;
    const qreal scale_;
    int listener_ = 0; // of the core's action listeners
    ChartCalculator calculator_;
    ChartData data_;
    QWidget* charts_ = nullptr; // the three charts together, for the image of all
    std::array<QChartView*, 3> views_{};
    SweepChart split_;
    SweepChart hull_;
    QChart* energyChart_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QHorizontalStackedBarSeries* energySeries_ = nullptr;
    QBarSet* producers_ = nullptr;
    QBarSet* consumers_ = nullptr;
    QBarSet* balance_ = nullptr;
    QBarCategoryAxis* energyCategories_ = nullptr;
    QValueAxis* energyAxis_ = nullptr;
    // The bar at each category, from the bottom: the flow it stands for, or the balance.
    std::vector<std::optional<EnergyFlow>> energyRows_;

    // Chart updates during a drag follow the screen's refresh: at most one per frame.
    QTimer timer_;
    QElapsedTimer sinceRefresh_;
    int refreshes_ = 0;
};

} // namespace designer
