// The program's loader of its modules refuses a module of another version or another
// kind with the reason, told as a module that is missing is told, and never calls it. The
// test's own modules lie beside this program, where the loader looks first.
#include "app/workbench.h"
#include "chartswindow/module.h"
#include "designerwindow/designerwindow.h"
#include "designerwindow/messageboxes.h"
#include "designerwindow/modules.h"
#include "goalwindow/module.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using namespace designer;

namespace {

class RecordingDialogs : public DesignerDialogs {
public:
    void showError(QWidget*, const QString& text) override { errors << text; }
    bool askSave(QWidget*) override { return false; }

    QStringList errors;
};

// A window whose files stay in dir and whose boxes go to dialogs.
DesignerWindowOptions optionsIn(const QTemporaryDir& dir, RecordingDialogs& dialogs) {
    DesignerWindowOptions options;
    options.dialogs = &dialogs;
    options.settingsPath = dir.filePath(QStringLiteral("world.ini"));
    options.dpi = 120;
    return options;
}

} // namespace

class ModuleRefusalTest : public QObject {
    Q_OBJECT

private slots:
    // F2 with a charts module of an older version of the interface: the error box names the
    // module and the interface it offers, the toggle stays unchecked, no window is made.
    void aStaleChartsModuleIsRefused() {
        QTemporaryDir dir;
        RecordingDialogs dialogs;
        DesignerWindow window(optionsIn(dir, dialogs));
        window.chartsAction()->trigger();
        QCOMPARE(dialogs.errors,
                 QStringList{QStringLiteral("Окно графиков не открылось: модуль "
                                            "unit-designer-charts.so не от этой версии программы "
                                            "(unit-designer.ChartsModule/1)")});
        QVERIFY(!window.chartsAction()->isChecked());
        QVERIFY(!window.chartsWindow());
    }

    // Ctrl+G with the charts module's interface in the goal dialog's place.
    void aForeignGoalModuleIsRefused() {
        QTemporaryDir dir;
        RecordingDialogs dialogs;
        DesignerWindowOptions options = optionsIn(dir, dialogs);
        options.recentFile = dir.filePath(QStringLiteral("recent.ini"));
        options.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
        Workbench bench(options);
        QVERIFY(!bench.showGoal());
        QCOMPARE(dialogs.errors,
                 QStringList{QStringLiteral("Окно подбора не открылось: модуль "
                                            "unit-designer-goal.so не от этой версии программы "
                                            "(unit-designer.ChartsModule/2)")});
        QVERIFY(!bench.goalWindow());
    }

    // The loader itself: a module whose metadata names the interface but whose object does
    // not offer it, a library that is no plugin, and a file that is not there.
    void theLoaderTellsWhy_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("declared, not offered")
            << QStringLiteral("test-module-charts-iid.so")
            << QStringLiteral("модуль test-module-charts-iid.so не от этой версии программы "
                              "(unit-designer.ChartsModule/4)");
        QTest::newRow("no plugin")
            << QStringLiteral("test-module-plain.so") << QStringLiteral("test-module-plain.so");
        QTest::newRow("missing") << QStringLiteral("test-module-missing.so")
                                 << QStringLiteral("файл test-module-missing.so не найден");
    }
    void theLoaderTellsWhy() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QString error;
        const QByteArray name = file.toUtf8();
        QVERIFY(!loadModule<ChartsModule>(name.constData(), error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

QTEST_MAIN(ModuleRefusalTest)
#include "module_refusal_test.moc"
