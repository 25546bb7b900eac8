// A designer window that the recovery test kills: it makes the same changes as the test's
// own window (recoverychanges.h), waits until its autosave has written them, says "saved" and
// runs on until it is killed.
#include "recoverychanges.h"
#include "windowtest.h"

#include <QDir>
#include <cstdio>

using namespace designer;
using namespace designer::test;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder);
    if (!f.show())
        return 3;
    makeChanges(f);
    for (int waited = 0; waited < 100; waited += 1) {
        if (!QDir(folder).entryList({QStringLiteral("*.state")}, QDir::Files).isEmpty()) {
            std::puts("saved");
            std::fflush(stdout);
            return QApplication::exec();
        }
        QTest::qWait(100);
    }
    return 4;
}
