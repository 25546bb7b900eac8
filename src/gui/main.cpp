// unit-designer: the designer window on the screen.
#include "gui/designerwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The window scales itself at creation from the screen's density, to the pixel; the
    // toolkit scales only by whole factors, so that a 120 dpi screen shows the layout as
    // drawn rather than blurred and rounded by 1.25.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    designer::DesignerWindow window;
    window.show();
    return QApplication::exec();
}
