// Start-up probe: starts as unit-designer does and reports, as one line on standard
// output, the wall-clock time at which its window was first painted (shown_ns), the CPU
// time the process had used when its event loop first went idle after that paint
// (cpu_us) and the peak resident memory then (peak_kb); then it ends.
//
// Built three times (bench/windows/startup.sh compares them):
// - startup_probe: the designer window, as unit-designer shows it;
// - startup_probe_floor (UD_FLOOR_WINDOW): the floor, a window holding the same widgets
//   with no logic: the menu bar with its two menus, and each control of the layout table
//   as a plain widget of its kind (label, line edit, slider, drop-down list, frame) at its
//   place and size, in the window's font, frame and colours, showing the texts and slider
//   positions of the window at start-up (floor_state.h, made from the driver's dump at
//   build time). Whatever the designer window takes beyond it is its own cost;
// - startup_probe_bare (UD_BARE_WINDOW): the same frame with one line of text, for
//   reference.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#if defined(UD_FLOOR_WINDOW)
#include "designerwindow/layout.h"
#include "floor_state.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <string_view>
#elif defined(UD_BARE_WINDOW)
#include <QLabel>
#else
#include "designerwindow/designerwindow.h"
#include "designerwindow/language.h"
#endif

namespace {

// VmHWM of /proc/self/status, in kB.
long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

long long cpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

long long nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Notes the time once the first paint of the window has been flushed to the screen, then
// waits for the event loop to have nothing left to do.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] {
                shown_ = nowNanoseconds();
                connect(QAbstractEventDispatcher::instance(),
                        &QAbstractEventDispatcher::aboutToBlock, this, &FirstPaint::idle);
            });
        }
        return false;
    }

private:
    void idle() {
        if (reported_)
            return;
        reported_ = true;
        std::printf("shown_ns=%lld cpu_us=%lld peak_kb=%ld\n", shown_, cpuMicroseconds(),
                    peakKilobytes());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool seen_ = false;
    bool reported_ = false;
    long long shown_ = 0;
};

#if defined(UD_FLOOR_WINDOW)
// The designer window's widgets without the designer: what any window showing them costs.
class FloorWindow : public QWidget {
public:
    FloorWindow() {
        using namespace designer;
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal scale =
            (screen ? screen->logicalDotsPerInch() : qreal(layout::designDpi)) / layout::designDpi;
        const auto scaled = [scale](int v) { return qRound(v * scale); };
        setWindowTitle(QString::fromUtf8(layout::caption));
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(layout::moneyGreen));
        setPalette(palette);
        QFont font(QString::fromUtf8(layout::fontFamily));
        font.setPixelSize(qMax(1, scaled(layout::fontPixelSize)));
        setFont(font);

        auto* menuBar = new QMenuBar(this);
        QMenu* file = menuBar->addMenu(QStringLiteral("&Файл"));
        for (const char* text : {"&Открыть проект…", "&Сохранить проект", "Сохранить проект &как…",
                                 "Копировать как &таблицу", "&Экспорт в CSV…", "В&ыход"})
            file->addAction(QString::fromUtf8(text));
        QMenu* view = menuBar->addMenu(QStringLiteral("&Вид"));
        view->addAction(QStringLiteral("Графики"));
        QMenu* language = view->addMenu(QStringLiteral("&Язык"));
        language->addAction(QStringLiteral("English"));
        language->addAction(QStringLiteral("Русский"));
        const int menuHeight = menuBar->sizeHint().height();
        menuBar->setGeometry(0, 0, scaled(layout::clientWidth), menuHeight);
        auto* area = new QWidget(this);
        area->setGeometry(0, menuHeight, scaled(layout::clientWidth), scaled(layout::clientHeight));
        setFixedSize(scaled(layout::clientWidth), menuHeight + scaled(layout::clientHeight));

        QFont bold = font;
        bold.setBold(true);
        for (const layout::Control& c : layout::controls) {
            QWidget* w = nullptr;
            const std::string_view name(c.name);
            QString text = QString::fromUtf8(c.text ? c.text : "");
            for (const FloorText& t : floorTexts)
                if (name == t.name)
                    text = QString::fromUtf8(t.text);
            if (name == "LabelMaxSpeepKM")
                text = QString::fromUtf8(floorSpeedCaption);
            switch (c.kind) {
            case layout::Kind::Label:
                w = new QLabel(text, area);
                break;
            case layout::Kind::Input:
            case layout::Kind::Output:
            case layout::Kind::EnabledOutput: {
                auto* edit = new QLineEdit(text, area);
                edit->setEnabled(c.kind != layout::Kind::Output);
                w = edit;
                break;
            }
            case layout::Kind::Slider: {
                auto* slider = new QSlider(Qt::Horizontal, area);
                for (const FloorSlider& f : floorSliders)
                    if (name == f.name) {
                        slider->setRange(f.min, f.max);
                        slider->setValue(f.position);
                    }
                w = slider;
                break;
            }
            case layout::Kind::Selector: {
                auto* box = new QComboBox(area);
                for (int i = 0; i < 7; ++i)
                    box->addItem(QStringLiteral("Шестиногий шагоход %1").arg(i));
                w = box;
                break;
            }
            case layout::Kind::Line: {
                auto* line = new QFrame(area);
                line->setFrameShape(QFrame::HLine);
                w = line;
                break;
            }
            }
            if (c.weight == layout::Weight::Bold)
                w->setFont(bold);
            const int left = scaled(c.left);
            const int top = scaled(c.top);
            w->setGeometry(left, top, scaled(c.left + c.width) - left,
                           scaled(c.top + c.height) - top);
        }
        move(layout::windowLeft, layout::windowTop);
    }
};
#endif

} // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
#if defined(UD_FLOOR_WINDOW)
    FloorWindow window;
#elif defined(UD_BARE_WINDOW)
    QWidget window;
    window.setWindowTitle(QStringLiteral("Проектирование юнитов"));
    window.setFixedSize(692, 522);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(192, 220, 192));
    window.setPalette(palette);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel caption(QStringLiteral("Проектирование юнитов"), &window);
    caption.move(16, 12);
#else
    // As unit-designer starts: the language first, then the window.
    designer::setLanguage(QStringLiteral("ru"));
    designer::DesignerWindow window;
#endif
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
