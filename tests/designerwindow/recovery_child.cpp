// A designer window that the recovery test kills. It runs the steps named on its command
// line in order, says "ready" and runs on until it is killed:
//   changes     the changes of the test's own window (recoverychanges.h)
//   hull        the hull's keys of those changes alone
//   reactor     keys on the reactor's slider, which leave the designer's own mark of
//               unsaved changes as it was
//   open=PATH   opens the design PATH
//   require=R   adds the requirement R ("bodyMaxVelocity >= 2") to the design's, one step
//   save=PATH   saves the design as PATH
//   recover     restores the work a window left behind (it must find some)
//   wait        waits until its autosave has written the work as it stands
#include "recoverychanges.h"
#include "windowtest.h"

#include <QFile>
#include <cstdio>

using namespace designer;
using namespace designer::test;

namespace {

bool run(WindowFixture& f, const QString& step) {
    if (step == u"changes") {
        makeChanges(f);
        return true;
    }
    if (step == u"hull") {
        moveHull(f);
        return true;
    }
    if (step == u"reactor") {
        moveReactor(f);
        return true;
    }
    if (step.startsWith(u"open="))
        return f.window->openDesign(step.mid(5));
    if (step.startsWith(u"require=")) {
        DesignDocument& document = f.window->document();
        std::vector<Requirement> requirements = document.requirements();
        requirements.push_back(parseRequirement(step.mid(8)));
        document.setRequirements(requirements, QStringLiteral("requirement"));
        return true;
    }
    if (step.startsWith(u"save=")) {
        f.designBoxes.path = step.mid(5);
        // Saved all the same when the window's coefficients differ from world.ini, which
        // the design does not hold.
        f.designBoxes.saveInexact = true;
        return f.window->saveDesignAs();
    }
    if (step == u"recover")
        return f.window->offerRecovery();
    if (step == u"wait") {
        Autosave* autosave = f.window->document().autosave();
        for (int waited = 0; waited < 100; waited += 1) {
            if (!autosave->pending() && QFile::exists(autosave->base() + QStringLiteral(".state")))
                return true;
            QTest::qWait(100);
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder);
    if (!f.show())
        return 3;
    for (int i = 2; i < argc; ++i)
        if (!run(f, QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "the step %s failed\n", argv[i]);
            return 4;
        }
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}
