// Start-up probe: starts exactly as unit-designer does and, once its window has been
// painted for the first time, prints the wall-clock time in nanoseconds and the peak
// resident memory, then ends. Built again with UD_BARE_WINDOW, it shows a bare window
// instead, for comparison (bench/gui/startup.sh): the same frame, size, title,
// background and font, with one line of text in it; built with UD_EMPTY_WINDOW as well,
// the window holds nothing and no text is ever drawn.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

#ifndef UD_BARE_WINDOW
#include "gui/designerwindow.h"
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

// Reports once the first paint of the window has been flushed to the screen.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("shown_ns=%lld peak_kb=%ld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            peakKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
#ifdef UD_BARE_WINDOW
    QWidget window;
    window.setWindowTitle(QStringLiteral("Проектирование юнитов"));
    window.setFixedSize(692, 522);
#ifndef UD_EMPTY_WINDOW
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
#endif
#else
    designer::DesignerWindow window;
#endif
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
