// The army window on screens of 96, 120, 144 and 192 dpi (the offscreen platform, one screen
// of the density and size its test names, the toolkit's scaling rounded as the program
// rounds it), in Russian and in English: the window opens whole within the screen's available
// area and could not be made larger than it by its own minimum, and on each of its tabs every
// control shows whole inside it, no narrower than it can be drawn, the chart's legend inside
// the chart; after a coefficient is typed in, no cell of the table is cut. The designs lie in
// a folder of a long path, which the window shows.
#include "armywindow/armywindow.h"
#include "chartswindow/module.h"
#include "designerwindow/language.h"
#include "document/designdocument.h"
#include "support/designer.h"
#include "workers/workerpool.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace designer;
using designer::testing::Designer;

namespace {

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The controls a user reaches: buttons, boxes, fields, labels, tab bars and the chart, not
// the toolkit's own parts of them (a spin box's field).
bool isControl(const QWidget* widget) {
    if (widget->objectName().startsWith(QLatin1StringView("qt_")))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QTabBar*>(widget) || qobject_cast<const QChartView*>(widget);
}

QString nameOf(const QWidget* widget) {
    QString name = widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += QStringLiteral(" «") + button->text() + QStringLiteral("»");
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += QStringLiteral(" «") + label->text() + QStringLiteral("»");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       name);
}

} // namespace

class ArmyWindowScreenTest : public QObject {
    Q_OBJECT

private:
    // On each tab in turn: the window within the screen, its minimum too, every control whole
    // inside it and no smaller than it is drawn, the chart's legend inside the chart.
    static void everyTabFits(ArmyWindow& window, const QRect& area, const QMargins& frameMargins,
                             const QString& when) {
        QTabWidget* tabs = window.tabs();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QTest::qWait(50); // the chart made and laid out, the margins' line set
            const QString where =
                when + QStringLiteral(", ") + tabs->tabText(tab) + QStringLiteral(": ");
            const QRect frame = window.frameGeometry();
            QVERIFY2(area.contains(frame), qPrintable(where + rectText(frame)));
            // Its minimum, whatever its tabs show, leaves it room on the screen.
            const QSize least = window.minimumSize().grownBy(frameMargins);
            QVERIFY2(
                least.width() <= area.width() && least.height() <= area.height(),
                qPrintable(where +
                           QStringLiteral("minimum %1x%2").arg(least.width()).arg(least.height())));
            for (const QWidget* control : window.findChildren<QWidget*>()) {
                if (!isControl(control) || !control->isVisibleTo(&window) ||
                    control->window() != &window)
                    continue;
                const QRect inside(control->mapTo(&window, QPoint(0, 0)), control->size());
                QVERIFY2(window.rect().contains(inside),
                         qPrintable(where + nameOf(control) + QStringLiteral(" at ") +
                                    rectText(inside)));
                const QSize drawn = control->minimumSizeHint();
                QVERIFY2(control->width() >= drawn.width() && control->height() >= drawn.height(),
                         qPrintable(where + nameOf(control) + QStringLiteral(" squeezed to ") +
                                    rectText(inside)));
            }
            if (auto* view = tabs->widget(tab)->findChild<QChartView*>()) {
                const QRectF legend = view->chart()->legend()->geometry();
                QVERIFY2(!legend.isEmpty() && view->chart()->rect().contains(legend),
                         qPrintable(where + QStringLiteral("legend")));
                const QRect shown = view->mapFromScene(legend).boundingRect();
                QVERIFY2(view->viewport()->rect().contains(shown),
                         qPrintable(where + QStringLiteral("legend at ") + rectText(shown)));
            }
        }
    }

private slots:
    void opensWithinTheScreen_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("ru") << QStringLiteral("ru");
        QTest::newRow("en") << QStringLiteral("en");
    }

    void opensWithinTheScreen() {
        QFETCH(QString, language);
        setLanguage(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect area = screen->availableGeometry();
        // As the designer window scales itself: its layout is drawn for 120 dpi, and its
        // font (14 pixels there), which the army window inherits, follows.
        const qreal scale = screen->logicalDotsPerInch() / 120;
        qInfo("screen %dx%d, logical dpi %g, scale %g", area.width(), area.height(),
              screen->logicalDotsPerInch(), scale);

        // The examples in a folder deep down, as a user's can be.
        QTemporaryDir root;
        QString path = root.path();
        for (int i = 0; i < 3; ++i)
            path += QStringLiteral("/Проекты армии для баланса мира, вариант %1").arg(i);
        QVERIFY(QDir().mkpath(path));
        for (const QString& name :
             QDir(QStringLiteral(UD_EXAMPLES_DIR)).entryList({QStringLiteral("*.ud")}, QDir::Files))
            QVERIFY(QFile::copy(QDir(QStringLiteral(UD_EXAMPLES_DIR)).filePath(name),
                                QDir(path).filePath(name)));

        WorkerPool pool(2); // outlives the window, which its owner takes with it
        QWidget owner;
        QFont font = owner.font();
        font.setPixelSize(qMax(1, qRound(14 * scale)));
        owner.setFont(font);
        Designer d;
        TFormDesigner& form = d.start(u',');
        DesignDocument document(form);
        document.takeStartup();
        auto* window =
            new ArmyWindow(document, pool, scale, &owner,
                           ArmyWindow::Options{root.filePath(QStringLiteral("army.ini"))});
        window->setCurveChartFactory([](QWidget& parent, qreal chartScale, QString&) {
            return chartsmodule::createCostCurve(parent, chartScale);
        });
        window->chooseFolder(path);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(window->model().rowCount() == 3 && !window->model().busy(), 20000);

        const QMargins frameMargins(window->geometry().left() - window->frameGeometry().left(),
                                    window->geometry().top() - window->frameGeometry().top(),
                                    window->frameGeometry().right() - window->geometry().right(),
                                    window->frameGeometry().bottom() - window->geometry().bottom());
        qInfo("opened %dx%d, minimum %dx%d", window->width(), window->height(),
              window->minimumWidth(), window->minimumHeight());
        everyTabFits(*window, area, frameMargins, QStringLiteral("opened"));
        if (QTest::currentTestFailed())
            return;
        // Made as small as it goes, it shows every control all the same.
        window->resize(window->minimumSize());
        everyTabFits(*window, area, frameMargins, QStringLiteral("smallest"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(window->findChild<QChartView*>());

        // A coefficient typed in: cells show "old → new", and none of them is cut.
        window->tabs()->setCurrentIndex(0);
        DesignDocument::Step step{2, QStringLiteral("edit"),
                                  [&form] { return form.koeffReactorEnergy.text(); }};
        document.userAction(step,
                            [&] { form.userEdit(form.koeffReactorEnergy, QStringLiteral("30")); });
        QTRY_VERIFY_WITH_TIMEOUT(!window->model().busy(), 20000);
        QCoreApplication::processEvents();
        QTableView* table = window->table();
        int changed = 0;
        for (int column = 0; column < window->model().columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            for (int row = 0; row < window->filter().rowCount(); ++row) {
                const QModelIndex cell = window->filter().index(row, column);
                const QString text = cell.data().toString();
                changed += text.contains(u'→') ? 1 : 0;
                QStyleOptionViewItem option;
                option.initFrom(table);
                option.font = table->font();
                const int wanted = table->itemDelegate()->sizeHint(option, cell).width();
                QVERIFY2(table->columnWidth(column) >= wanted,
                         qPrintable(QStringLiteral("«%1» in %2 wide, wanting %3")
                                        .arg(text)
                                        .arg(table->columnWidth(column))
                                        .arg(wanted)));
            }
        }
        QVERIFY(changed > 0);
        delete window;
        setLanguage(QStringLiteral("ru"));
    }
};

int main(int argc, char** argv) {
    // As the program: the toolkit scales by whole factors only.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    ArmyWindowScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "army_window_screen_test.moc"
