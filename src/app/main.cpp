// unit-designer: the designer window on the screen.
#include "app/commandline.h"
#include "app/workbench.h"
#include "designerwindow/language.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// While the application connects to the display, the platform's complaints are held
// back: when no display can be reached, the user gets one line that says so instead of
// Qt's advice to reinstall the program.
QtMessageHandler previousHandler = nullptr;

void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("unit-designer: needs a graphical display (none could be opened); "
                   "unit-designer-script runs designs without one.\n",
                   stderr);
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
        return;
    previousHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const designer::CommandLine command = designer::parseCommandLine(arguments);
    switch (command.action) {
    case designer::CommandLine::Action::Help:
    case designer::CommandLine::Action::Version:
        std::fputs(command.text.toLocal8Bit().constData(), stdout);
        return 0;
    case designer::CommandLine::Action::Error:
        std::fprintf(stderr, "%s\n", command.text.toLocal8Bit().constData());
        return 2;
    case designer::CommandLine::Action::Run:
        break;
    }

    // The window scales itself at creation from the screen's density, to the pixel; the
    // toolkit scales only by whole factors, so that a 120 dpi screen shows the layout as
    // drawn rather than blurred and rounded by 1.25.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    previousHandler = qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);

    // Russian unless the user asked for English, whatever the locale.
    designer::setLanguage(command.language);
    designer::Workbench workbench;
    workbench.start(command.designPath);
    return QApplication::exec();
}
