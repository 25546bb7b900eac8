// The window's language: Russian whatever the locale (this test runs under an English
// one), English when the user chooses it, at start or while the window is open; Qt's own
// texts follow it; the numbers, the error messages and the save question's fixed English
// words stay as they are. A switch with every window open leaves no text of the other
// language anywhere.
#include "app/workbench.h"
#include "armywindow/armywindow.h"
#include "designerwindow/layout.h"
#include "designerwindow/windowtest.h"
#include "goal/goal.h"
#include "goalwindow/goalwindow.h"
#include "goalwindow/module.h"
#include "requirementspanel/requirementspanel.h"
#include "script/design.h"
#include "settings/bodytypes.h"

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <memory>

using namespace designer;
using namespace designer::test;

namespace {

QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

bool hasCyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

// Every text of the window that a user sees or a screen reader says, control by control
// in the order of the layout table, with the place and size of each.
QStringList shownTexts(const DesignerWindow& w) {
    QStringList texts{w.windowTitle()};
    for (const auto& row : layout::controls) {
        QWidget* widget = w.control(row.name);
        QStringList line{QLatin1StringView(row.name)};
        if (auto* label = qobject_cast<QLabel*>(widget))
            line << label->text();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            line << edit->text();
        if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                line << box->itemText(i);
        const QRect r = widget->geometry();
        line << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription()
             << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        texts << line.join(u'|');
    }
    return texts;
}

// The texts of every widget and action of the window, menus included, that are not
// English. A language menu names each language in itself, so the Russian language's own
// name may stay.
QStringList untranslated(const DesignerWindow& w) {
    QStringList found;
    const QString russian = QLocale(QLocale::Russian).nativeLanguageName();
    const auto check = [&](const QObject* o, const QString& text) {
        if (hasCyrillic(text) && text.compare(russian, Qt::CaseInsensitive) != 0)
            found << o->objectName() + QStringLiteral(": ") + text;
    };
    check(&w, w.windowTitle());
    for (const QWidget* widget : w.findChildren<QWidget*>()) {
        check(widget, widget->toolTip());
        check(widget, widget->accessibleName());
        check(widget, widget->accessibleDescription());
        if (auto* label = qobject_cast<const QLabel*>(widget))
            check(widget, label->text());
        if (auto* box = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                check(widget, box->itemText(i));
        if (auto* menu = qobject_cast<const QMenu*>(widget))
            check(widget, menu->title());
    }
    for (const QAction* action : w.findChildren<QAction*>()) {
        check(action, action->text());
        check(action, action->toolTip());
        check(action, action->statusTip());
    }
    return found;
}

// The hover text of the middle point of a sweep chart, as the pointer over it shows it.
QString hoverText(ChartsWindow& charts, ChartsWindow::Chart which) {
    QToolTip::hideText();
    const Sweep& sweep =
        which == ChartsWindow::Chart::Split ? charts.data().split : charts.data().hull;
    if (sweep.points.empty())
        return QStringLiteral("<no points>");
    const ChartPoint& point = sweep.points[sweep.points.size() / 2];
    QChartView* view = charts.view(which);
    // The speed series is the first one of a sweep chart; the pointer goes by it.
    const QPointF at =
        view->chart()->mapToPosition(QPointF(point.position, 1), view->chart()->series().front());
    QTest::mouseMove(view->viewport(), view->mapFromScene(view->chart()->mapToScene(at)));
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }))
        return QStringLiteral("<no hover text>");
    const QString text = QToolTip::text();
    // The tip goes, so that no label is left with a text of the language before.
    QToolTip::hideText();
    const auto tipGone = [] {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::none_of(widgets.begin(), widgets.end(), [](const QWidget* w) {
            return w->objectName() == QStringLiteral("qtooltip_label");
        });
    };
    if (!QTest::qWaitFor(tipGone))
        return QStringLiteral("<the hover text stays>");
    return text;
}

// The texts of the charts window: its title, each chart's title, axes (with the energy
// chart's rows), series and bar sets, the button, the notes and the hover texts.
QStringList chartTexts(ChartsWindow& charts) {
    QStringList texts{charts.windowTitle()};
    for (const ChartsWindow::Chart which :
         {ChartsWindow::Chart::Split, ChartsWindow::Chart::Hull, ChartsWindow::Chart::Energy}) {
        QChart* chart = charts.view(which)->chart();
        texts << chart->title();
        for (QAbstractAxis* axis : chart->axes()) {
            texts << axis->titleText();
            if (auto* rows = qobject_cast<QBarCategoryAxis*>(axis))
                texts << rows->categories();
        }
        for (QAbstractSeries* series : chart->series()) {
            texts << series->name();
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
                for (const QBarSet* set : bars->barSets())
                    texts << set->label();
        }
    }
    for (const QPushButton* button : charts.findChildren<QPushButton*>())
        texts << button->text();
    for (const QLabel* label : charts.findChildren<QLabel*>())
        texts << label->text();
    texts << hoverText(charts, ChartsWindow::Chart::Split)
          << hoverText(charts, ChartsWindow::Chart::Hull);
    return texts;
}

// The texts of the modal box that ask opens, with its buttons; the box is then closed by
// Escape.
QStringList boxTexts(const std::function<void()>& ask) {
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts << box->windowTitle() << box->text() << box->informativeText();
        for (const QAbstractButton* button : box->buttons())
            texts << button->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ask();
    return texts;
}

// The menus: each title and each action's text, in order.
QStringList menuTexts(const DesignerWindow& w) {
    QStringList texts;
    const std::function<void(const QMenu*)> add = [&](const QMenu* menu) {
        texts << menu->title();
        for (const QAction* action : menu->actions()) {
            texts << action->text();
            if (action->menu())
                add(action->menu());
        }
    };
    for (const QAction* action : w.menuBar()->actions())
        add(action->menu());
    return texts;
}

// Every text that the open windows show or say, each after the object that shows it:
// titles, labels, buttons, fields, tool tips, accessible texts, actions and menus, the
// cells and headers of every item view (display and tool tip) and the charts.
QStringList everyText() {
    QStringList texts;
    const auto add = [&](const QObject* o, const QString& text) {
        if (!text.isEmpty())
            texts << o->metaObject()->className() + QStringLiteral(" ") + o->objectName() +
                         QStringLiteral(": ") + text;
    };
    const auto addModel = [&](const QObject* o, const QAbstractItemModel* model) {
        if (!model)
            return;
        for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
            for (int c = 0; c < model->columnCount(); ++c)
                add(o, model->headerData(c, Qt::Horizontal, role).toString());
            for (int r = 0; r < model->rowCount(); ++r) {
                add(o, model->headerData(r, Qt::Vertical, role).toString());
                for (int c = 0; c < model->columnCount(); ++c)
                    add(o, model->index(r, c).data(role).toString());
            }
        }
    };
    for (const QWidget* widget : QApplication::allWidgets()) {
        if (widget->isWindow() && widget->isVisible())
            add(widget, widget->windowTitle());
        add(widget, widget->toolTip());
        add(widget, widget->statusTip());
        add(widget, widget->accessibleName());
        add(widget, widget->accessibleDescription());
        if (auto* label = qobject_cast<const QLabel*>(widget))
            add(widget, label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(widget, button->text());
        if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            add(widget, edit->text());
            add(widget, edit->placeholderText());
        }
        if (auto* edit = qobject_cast<const QTextEdit*>(widget))
            add(widget, edit->toPlainText());
        if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
            add(widget, edit->toPlainText());
        if (auto* box = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                add(widget, box->itemText(i));
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            add(widget, group->title());
        if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, tabs->tabText(i));
        if (auto* menu = qobject_cast<const QMenu*>(widget))
            add(widget, menu->title());
        if (auto* view = qobject_cast<const QAbstractItemView*>(widget))
            addModel(widget, view->model());
        if (auto* view = qobject_cast<const QChartView*>(widget)) {
            QChart* chart = view->chart();
            add(widget, chart->title());
            for (QAbstractAxis* axis : chart->axes()) {
                add(widget, axis->titleText());
                if (auto* rows = qobject_cast<QBarCategoryAxis*>(axis))
                    for (const QString& category : rows->categories())
                        add(widget, category);
            }
            for (QAbstractSeries* series : chart->series()) {
                add(widget, series->name());
                if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
                    for (const QBarSet* set : bars->barSets())
                        add(widget, set->label());
            }
        }
        for (const QAction* action : widget->actions()) {
            add(action, action->text());
            add(action, action->toolTip());
            add(action, action->statusTip());
        }
    }
    texts.removeDuplicates();
    return texts;
}

// The English texts of the translation that differ from their Russian sources and are long
// enough not to be a unit or a letter: what a Russian window must not show.
QStringList englishTexts() {
    QFile file(QStringLiteral(UD_TS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    QXmlStreamReader xml(&file);
    QString source;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // A count's translation holds its forms, each its own element.
            const QString english = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Without its arguments: the words around them.
            for (const QString& part : english.split(QRegularExpression(QStringLiteral("%\\d"))))
                if (part.trimmed().size() >= 8 && part.contains(u' ') && !source.contains(part))
                    texts << part.trimmed();
        }
    }
    texts.removeDuplicates();
    return texts;
}

// The texts of the modal boxes that act opens, each closed by Escape; a file dialog that
// it opens on the way is answered with path.
QStringList boxesOf(const std::function<void()>& act, const QString& path) {
    QStringList texts;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->windowTitle() << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    answer.start();
    act();
    return texts;
}

QStringList withCyrillic(const QStringList& texts) {
    QStringList found;
    const QString russian = QLocale(QLocale::Russian).nativeLanguageName();
    for (const QString& text : texts)
        if (hasCyrillic(text.section(QStringLiteral(": "), 1)) &&
            text.section(QStringLiteral(": "), 1).compare(russian, Qt::CaseInsensitive) != 0)
            found << text;
    return found;
}

QStringList withEnglish(const QStringList& texts, const QStringList& english) {
    QStringList found;
    for (const QString& text : texts)
        for (const QString& words : english)
            if (text.section(QStringLiteral(": "), 1).contains(words))
                found << text + QStringLiteral(" ← ") + words;
    return found;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void russianWhateverTheLocale() {
        QCOMPARE(QLocale::system().language(), QLocale::English);
        QCOMPARE(language(), QStringLiteral("ru"));
        // Qt's own texts too, before any choice of language.
        QLineEdit edit;
        QCOMPARE(contextMenu(&edit).value(3), QStringLiteral("&Копировать"));
        // A language that the program doesn't know leaves the window Russian.
        ScopedLanguage::use(QStringLiteral("de"));
        QCOMPARE(language(), QStringLiteral("ru"));

        WindowFixture f;
        const DesignerWindow& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Проектирование юнитов"));
        // Each text exactly as the layout table writes it, spaces included.
        for (const auto& row : layout::controls) {
            QWidget* widget = w.control(row.name);
            if (row.kind == layout::Kind::Label && widget != w.control("LabelMaxSpeepKM"))
                QCOMPARE(f.widget<QLabel>(row.name)->text(), utf8(row.text));
            if (row.hint > 0)
                QCOMPARE(widget->toolTip(), utf8(layout::hints[row.hint - 1]));
            if (const layout::Accessible* texts = layout::findAccessible(row.name)) {
                if (texts->name)
                    QCOMPARE(widget->accessibleName(), utf8(texts->name));
                QCOMPARE(widget->accessibleDescription(), utf8(texts->description));
            }
        }
        QCOMPARE(f.widget<QLabel>("LabelMaxSpeepKM")->text(), QStringLiteral("( 18 км / ч )"));
        auto* selector = f.widget<QComboBox>("cbBody");
        for (int i = 0; i < bodyTypeCount; ++i)
            QCOMPARE(selector->itemText(i), utf8(bodyTypes[static_cast<std::size_t>(i)].caption));
        QCOMPARE(makeSaveQuestion(nullptr)->text(), QStringLiteral("Сохранить изменения?"));
    }

    void english() {
        WindowFixture russian;
        const ScopedLanguage english(QStringLiteral("en"));
        QCOMPARE(language(), QStringLiteral("en"));
        WindowFixture f;
        const DesignerWindow& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Unit designer"));
        const QList<std::pair<const char*, QString>> captions{
            {"Label13", "Body type"},
            {"Label67", "Maximum speed"},
            {"Label68", "m/s"},
            {"LabelMaxSpeepKM", "( 18 km / h )"},
            {"Label69", "Max. speed reduction coeff."},
            {"Label11", "Mass, t"},
            {"Label51", "MJ / s"},
            {"Label19", "Hull"},
            {"Label35", "Speed / payload"},
            {"Label53", "Payload cap."},
            {"Label2", "Reactor"},
            {"Label3", "Accumulator"},
            {"Label5", "Radar"},
            {"Label8", "Cargo body"},
            {"Label9", "Mining device"},
            {"Label4", "Shield gen."},
            {"Label6", "Gun"},
            {"Label20", "barrels"},
            {"Label7", "Rockets"},
            {"Label28", "tonnes / s"},
            {"Label52", "Total"},
            {"Label36", "Runs on accumulators for"},
            {"Label65", "Build time at 1 factory"},
            {"Label66", "s"},
        };
        for (const auto& [name, caption] : captions)
            QCOMPARE(f.widget<QLabel>(name)->text(), caption);
        QCOMPARE(f.window->control("koeffMaxSpeedRegress")->toolTip(),
                 QStringLiteral("The unit's maximum speed depends on its mass"));
        QCOMPARE(f.window->control("massBody")->accessibleName(), QStringLiteral("Hull — mass, t"));
        QCOMPARE(f.window->control("tbZP")->accessibleDescription(),
                 QStringLiteral("Row “Shield gen.”, column “Mass, t”, slider"));
        auto* selector = f.widget<QComboBox>("cbBody");
        QStringList types;
        for (int i = 0; i < selector->count(); ++i)
            types << selector->itemText(i);
        QCOMPARE(types, (QStringList{"Wheeled", "Two-legged walker", "Four-legged walker",
                                     "Six-legged walker", "Tracked", "Hover", "Helicopter"}));
        QCOMPARE(untranslated(w), QStringList());

        // The designer itself stays Russian: its body types and the speed label it
        // writes, and the numbers are those of the Russian window.
        QCOMPARE(f.core().cbBody.items().value(3), QStringLiteral("Шагающий 6-х ногий"));
        QCOMPARE(f.core().LabelMaxSpeepKM.caption(), QStringLiteral("( 18 км / ч )"));
        for (const TextField* field : f.core().textFields())
            QCOMPARE(f.text(field->name()), russian.text(field->name()));
    }

    void englishBoxes() {
        const ScopedLanguage english(QStringLiteral("en"));
        // The question is English; its title and buttons are the same in both languages.
        const auto question = makeSaveQuestion(nullptr);
        QCOMPARE(question->windowTitle(), QStringLiteral("Confirm"));
        QCOMPARE(question->text(), QStringLiteral("Save changes?"));
        QCOMPARE(question->defaultButton()->text(), QStringLiteral("&Yes"));
        QCOMPARE(question->escapeButton()->text(), QStringLiteral("&No"));
        // The error box keeps its title, the program's name, and the messages their words.
        const auto error = makeErrorBox(nullptr, QStringLiteral("x"));
        QCOMPARE(error->windowTitle(), QStringLiteral("window_language_tests"));
        WindowFixture f;
        QVERIFY(f.show());
        retype(f.edit("koeffReactorEnergy"), QStringLiteral("x"));
        retype(f.edit("maxSpeed"), QStringLiteral("5 "));
        QCOMPARE(f.dialogs.errors,
                 (QStringList{notReal(QStringLiteral("x")),
                              QStringLiteral("'5 ' is not a valid integer value.")}));
    }

    void speedBeforeTheDesignerWritesIt() {
        // A start-up that stops before the first body type is shown leaves the speed label
        // with its start text.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("world.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[wheel]\nkoeffBodyEnergy=abc\n");
        file.close();
        const ScopedLanguage english(QStringLiteral("en"));
        WindowFixture f(120, path);
        QCOMPARE(f.dialogs.errors, QStringList{notReal(QStringLiteral("abc"))});
        QCOMPARE(f.widget<QLabel>("LabelMaxSpeepKM")->text(), QStringLiteral("( ??? km / h )"));
    }

    void switchingWhileOpen() {
        WindowFixture f;
        QVERIFY(f.show());
        design(f);
        f.edit("maxSpeed")->setCursorPosition(1);
        const QStringList russian = shownTexts(*f.window);

        ScopedLanguage::use(QStringLiteral("en"));
        QCOMPARE(f.widget<QLabel>("LabelMaxSpeepKM")->text(), QStringLiteral("( 54 km / h )"));
        QCOMPARE(f.widget<QComboBox>("cbBody")->currentText(), QStringLiteral("Six-legged walker"));
        // The user goes on typing where they were.
        QCOMPARE(QApplication::focusWidget(), f.edit("maxSpeed"));
        QCOMPARE(f.edit("maxSpeed")->cursorPosition(), 1);
        for (const TextField* field : f.core().textFields())
            QVERIFY2(f.text(field->name()) == field->text(), field->name());
        // A speed that the designer writes later comes with the English unit.
        retype(f.edit("maxSpeed"), QStringLiteral("10"));
        QCOMPARE(f.widget<QLabel>("LabelMaxSpeepKM")->text(), QStringLiteral("( 36 km / h )"));
        retype(f.edit("maxSpeed"), QStringLiteral("15"));
        // Every text, place and size as in a window opened in English for the same design.
        const QStringList switched = shownTexts(*f.window);
        {
            WindowFixture fresh;
            QVERIFY(fresh.show());
            design(fresh);
            QCOMPARE(switched, shownTexts(*fresh.window));
        }

        // Back to Russian: every text as it was, to the character.
        ScopedLanguage::use(QStringLiteral("ru"));
        QCOMPARE(shownTexts(*f.window), russian);
        QVERIFY(f.dialogs.errors.isEmpty());
    }

    // The charts window is a window of its own: it follows the switch as well.
    void chartsWindowSwitches() {
        WindowFixture f;
        QVERIFY(f.show());
        ChartsWindow* charts = f.openCharts();
        QTRY_VERIFY(charts->isVisible());
        const auto title = [&](ChartsWindow::Chart which) {
            return charts->view(which)->chart()->title();
        };
        ScopedLanguage::use(QStringLiteral("en"));
        QCOMPARE(charts->windowTitle(), QStringLiteral("Charts"));
        QCOMPARE(f.window->chartsAction()->text(), QStringLiteral("Charts"));
        QCOMPARE(title(ChartsWindow::Chart::Split), QStringLiteral("Speed and payload capacity"));
        QCOMPARE(title(ChartsWindow::Chart::Hull), QStringLiteral("Hull"));
        QCOMPARE(title(ChartsWindow::Chart::Energy), QStringLiteral("Energy, MJ/s"));
        for (QPushButton* button : charts->findChildren<QPushButton*>())
            QCOMPARE(button->text(), QStringLiteral("Save as image…"));
        ScopedLanguage::use(QStringLiteral("ru"));
        QCOMPARE(charts->windowTitle(), QStringLiteral("Графики"));
        QCOMPARE(title(ChartsWindow::Chart::Split), QStringLiteral("Скорость и грузоподъёмность"));
    }

    // A switch of an open window reaches its menus and the open charts window, the hover
    // texts included; back in Russian every text is as it was.
    void switchingReachesMenusAndCharts() {
        WindowFixture f;
        QVERIFY(f.show());
        design(f);
        ChartsWindow* charts = f.openCharts();
        QVERIFY(QTest::qWaitForWindowExposed(charts));
        const QStringList russianMenus = menuTexts(*f.window);
        const QStringList russianCharts = chartTexts(*charts);
        QVERIFY(russianMenus.contains(QStringLiteral("&Файл")));
        QVERIFY2(russianCharts.contains(QStringLiteral("Графики")),
                 qPrintable(russianCharts.join(u'|')));

        {
            const ScopedLanguage inEnglish(QStringLiteral("en"));
            QCOMPARE(untranslated(*f.window), QStringList());
            QVERIFY(menuTexts(*f.window).contains(QStringLiteral("&File")));
            const QStringList english = chartTexts(*charts);
            QStringList left;
            for (const QString& text : english)
                if (hasCyrillic(text))
                    left << text;
            QCOMPARE(left, QStringList());
            // The hover texts were there to check, in both languages.
            const auto hovered = [](const QStringList& texts, const QString& start) {
                return std::any_of(texts.begin(), texts.end(),
                                   [&](const QString& t) { return t.startsWith(start); });
            };
            QVERIFY(hovered(russianCharts, QStringLiteral("Положение ползунка: ")));
            QVERIFY(hovered(russianCharts, QStringLiteral("Масса корпуса: ")));
            QVERIFY(hovered(english, QStringLiteral("Slider position: ")));
            QVERIFY(hovered(english, QStringLiteral("Hull mass: ")));

            // The design files' boxes, made when they ask, speak the language of the moment.
            DesignFileBoxes boxes;
            QWidget* w = f.window.get();
            for (const QStringList& texts :
                 {boxTexts([&] { boxes.askSaveDesign(w, QStringLiteral("tank.ud")); }),
                  boxTexts([&] { boxes.confirmInexact(w, {QStringLiteral("x")}); }),
                  boxTexts([&] { boxes.confirmDiscardCoefficients(w); })}) {
                QVERIFY(!texts.isEmpty());
                for (const QString& text : texts)
                    QVERIFY2(!hasCyrillic(text), qPrintable(text));
            }
        }
        // Russian again as the scope ends.
        QCOMPARE(menuTexts(*f.window), russianMenus);
        QCOMPARE(chartTexts(*charts), russianCharts);
    }

    // Qt's own texts follow the window's language: the standard buttons of the program's
    // boxes, the line edits' context menus and the file dialogs, Russian under this
    // English locale; English after the switch; Russian again after switching back.
    void qtTextsFollowTheLanguage() {
        WindowFixture f;
        QVERIFY(f.show());
        const QStringList russian{"&Отменить действие", "&Повторить действие", "&Вырезать",
                                  "&Копировать",        "В&ставить",           "Удалить",
                                  "Выделить всё"};
        const QStringList english{"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                  "&Paste", "Delete", "Select All"};
        QCOMPARE(designBoxButtons(), (QStringList{"&Да", "&Нет", "Отмена"}));
        QCOMPARE(contextMenu(f.edit("maxSpeed")), russian);
        QCOMPARE(openButton(), QStringLiteral("&Открыть"));

        ScopedLanguage::use(QStringLiteral("en"));
        QCOMPARE(designBoxButtons(), (QStringList{"&Yes", "&No", "Cancel"}));
        QCOMPARE(contextMenu(f.edit("maxSpeed")), english);
        QCOMPARE(openButton(), QStringLiteral("&Open"));

        ScopedLanguage::use(QStringLiteral("ru"));
        QCOMPARE(designBoxButtons(), (QStringList{"&Да", "&Нет", "Отмена"}));
        QCOMPARE(contextMenu(f.edit("maxSpeed")), russian);
    }

    // Without Qt's translations the Russian window works as before, with Qt's English.
    void withoutQtsTranslations() {
        QTemporaryDir empty;
        setQtTranslationsFolder(empty.path());
        WindowFixture f;
        QVERIFY(f.show());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Проектирование юнитов"));
        QCOMPARE(designBoxButtons(), (QStringList{"&Yes", "&No", "Cancel"}));
        QCOMPARE(contextMenu(f.edit("maxSpeed")).value(3), QStringLiteral("&Copy"));
        ScopedLanguage::use(QStringLiteral("en"));
        ScopedLanguage::use(QStringLiteral("ru"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Проектирование юнитов"));
        QVERIFY(f.dialogs.errors.isEmpty());
        setQtTranslationsFolder({});
        QCOMPARE(designBoxButtons(), (QStringList{"&Да", "&Нет", "Отмена"}));
    }

    // A switch of language with every window open: the designer with its history, the
    // charts, the army over a folder with a design that can't be opened and one whose replay
    // differs from its lines, the compare window, the requirements' panel with a broken
    // requirement and the goal dialog, whose goal-file error
    // speaks the language of the moment it is shown. No text of the other language stays,
    // in any widget, item, header, tool tip or cell, either way.
    void aSwitchReachesEveryOpenWindow() {
        QTemporaryDir dir;
        RecordingDialogs dialogs;
        RecordingFileDialogs fileDialogs;
        DesignerWindowOptions options;
        options.dialogs = &dialogs;
        options.fileDialogs = &fileDialogs;
        options.settingsPath = dir.filePath(QStringLiteral("world.ini"));
        options.dpi = 120;
        options.chartsWindow = &chartsmodule::create;
        options.recentFile = dir.filePath(QStringLiteral("recent.ini"));
        options.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
        // A tracked unit with a reactor, made as the user makes it: steps of the history.
        window.core().userSelectBody(4);
        window.core().userSlide(window.core().tbReactor, 20);

        // The army: the examples, a design that can't be opened and one whose replay moves
        // a slider elsewhere than its line asks.
        const QString army = dir.filePath(QStringLiteral("army"));
        QVERIFY(QDir().mkpath(army));
        for (const QString& name : QDir(QStringLiteral(UD_EXAMPLES)).entryList({"*.ud"}))
            QVERIFY(QFile::copy(QStringLiteral(UD_EXAMPLES "/") + name, QDir(army).filePath(name)));
        const auto write = [&](const QString& name, const QByteArray& text) {
            QFile file(QDir(army).filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        QVERIFY(write(QStringLiteral("bad.ud"), "select 4\nfly away\n"));
        QVERIFY(write(QStringLiteral("clamped.ud"), "select 4\nslide tbReactor 99999\ndump\n"));
        const QString goalFile = dir.filePath(QStringLiteral("bad6.goal"));
        {
            QFile file(goalFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("minimise massTotal\nrequire massTotal >= abc\n");
        }

        window.chartsAction()->trigger();
        window.compareAction()->trigger();
        window.armyAction()->trigger();
        window.findChild<QAction*>(QStringLiteral("history"))->trigger();
        // The requirements' panel with a broken requirement (its tool tip) added there (its
        // step in the history).
        window.requirementsAction()->trigger();
        RequirementsPanel* panel = bench.requirementsPanel();
        QVERIFY(panel);
        panel->setAskRequirement([](QWidget*, const std::optional<Requirement>&) {
            return std::optional(parseRequirement(QStringLiteral("enerTotal >= 100000")));
        });
        panel->findChild<QAbstractButton*>(QStringLiteral("add"))->click();
        QCOMPARE(panel->rows().at(0).verdict, Verdict::Broken);
        // The army window is no QObject of its own class: found by its C++ type.
        ArmyWindow* armyWindow = nullptr;
        for (QWidget* child : window.findChildren<QWidget*>())
            if (auto* found = dynamic_cast<ArmyWindow*>(child))
                armyWindow = found;
        QVERIFY(armyWindow);
        armyWindow->chooseFolder(army);
        QTRY_VERIFY_WITH_TIMEOUT(armyWindow->model().updates() > 0 && !armyWindow->model().busy(),
                                 60000);
        QWidget* goal = goalmodule::create(window, window.document(), bench.pool(), window.scale());
        // Goes before the workbench, as the workbench's own dialog does: it follows the core.
        const std::unique_ptr<QWidget> ownGoal(goal);
        goal->show();
        QVERIFY(QTest::qWaitForWindowExposed(goal));
        // The file is named rather than picked in a file dialog, whose view of the folder
        // fills in later than a click can wait for; the error box is the real one.
        static_cast<GoalWindow*>(goal)->setAskPath(
            [&](QWidget*, GoalWindow::FileKind, const QString&) { return goalFile; });
        auto* openConditions = goal->findChild<QAbstractButton*>(QStringLiteral("openConditions"));
        QVERIFY(openConditions);
        const auto goalBox = [&] { return boxesOf([&] { openConditions->click(); }, goalFile); };

        const ArmyModel& model = armyWindow->model();
        const int bad = model.rowOf(QStringLiteral("bad.ud"));
        const int clamped = model.rowOf(QStringLiteral("clamped.ud"));
        QVERIFY(bad >= 0 && clamped >= 0);
        const auto cell = [&](int row, int column) {
            return model.index(row, column).data().toString();
        };
        QCOMPARE(cell(clamped, ArmyModel::bodyColumn), QStringLiteral("Траковый"));
        QVERIFY2(cell(bad, model.problemsColumn()).contains(QStringLiteral("неизвестная команда")),
                 qPrintable(cell(bad, model.problemsColumn())));
        QVERIFY2(cell(clamped, model.problemsColumn()).contains(QStringLiteral("строка просит")),
                 qPrintable(cell(clamped, model.problemsColumn())));
        QVERIFY(goalBox().contains(QStringLiteral("bad6.goal: строка 2: неверное число 'abc'")));

        ScopedLanguage::use(QStringLiteral("en"));
        {
            const QStringList left = withCyrillic(everyText());
            QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
        }
        QCOMPARE(cell(clamped, ArmyModel::bodyColumn), QStringLiteral("Tracked"));
        QVERIFY2(cell(bad, model.problemsColumn())
                     .endsWith(QStringLiteral("line 2: unknown command 'fly'")),
                 qPrintable(cell(bad, model.problemsColumn())));
        const QStringList englishBox = goalBox();
        QVERIFY2(englishBox.contains(QStringLiteral("bad6.goal: line 2: bad number 'abc'")),
                 qPrintable(englishBox.join(u'|')));
        QCOMPARE(withCyrillic(englishBox), QStringList());

        ScopedLanguage::use(QStringLiteral("ru"));
        const QStringList english = englishTexts();
        QVERIFY(english.contains(QStringLiteral("unknown command")));
        {
            const QStringList left = withEnglish(everyText(), english);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
        }
        QCOMPARE(cell(clamped, ArmyModel::bodyColumn), QStringLiteral("Траковый"));
        QVERIFY(cell(clamped, model.problemsColumn()).contains(QStringLiteral("строка просит")));
    }

    // A design file's lines do not depend on the window's language: the same unit saved by
    // the Russian window, by the English one and by the driver's --format design is the same
    // bytes. Only the note shown before saving a unit that opens otherwise follows the
    // language; the file keeps it as every other line, in one language.
    void designFilesAreTheSameInEveryLanguage() {
        WindowFixture f;
        QVERIFY(f.show());
        f.core().userSelectBody(3);
        f.core().userSlide(f.core().tbGun, 10);
        f.core().userSlide(f.core().tbRadar, 5);
        f.designBoxes.saveInexact = true;
        const auto saved = [&](const QString& name) {
            f.designBoxes.path = f.dir.filePath(name);
            if (!f.window->saveDesignAs())
                return QByteArray();
            QFile file(f.designBoxes.path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const auto inEnglish = [&](const QString& name) {
            const ScopedLanguage english(QStringLiteral("en"));
            return saved(name);
        };

        const QByteArray russian = saved(QStringLiteral("ru.ud"));
        QVERIFY2(russian.startsWith("# Тип кузова: Шагающий 6-х ногий\n# Корпус: "),
                 russian.constData());
        QCOMPARE(inEnglish(QStringLiteral("en.ud")), russian);
        QProcess driver;
        driver.setWorkingDirectory(f.dir.path());
        driver.start(QStringLiteral(UD_SCRIPT_PROGRAM),
                     {QStringLiteral("--separator"), QString(f.core().decimalSeparator()),
                      QStringLiteral("--format"), QStringLiteral("design"),
                      f.dir.filePath(QStringLiteral("ru.ud"))});
        QVERIFY(driver.waitForFinished(60000));
        QCOMPARE(driver.exitCode(), 0);
        QCOMPARE(driver.readAllStandardOutput(), russian);

        // A gun taken off keeps its reload time, and an edited coefficient is not kept:
        // the unit opens otherwise, and the file says so.
        f.core().userSlide(f.core().tbGun, 0);
        retype(f.edit("koeffRadarRange"), QStringLiteral("60"));
        const QByteArray russianNotes = saved(QStringLiteral("ru-notes.ud"));
        QVERIFY2(russianNotes.contains("\n# При открытии проекта будет иначе:\n# - "),
                 russianNotes.constData());
        QVERIFY(hasCyrillic(f.designBoxes.differences.join(u'\n')));
        QCOMPARE(inEnglish(QStringLiteral("en-notes.ud")), russianNotes);
        QVERIFY2(!f.designBoxes.differences.isEmpty() &&
                     !hasCyrillic(f.designBoxes.differences.join(u'\n')),
                 qPrintable(f.designBoxes.differences.join(u'\n')));
        QVERIFY(f.dialogs.errors.isEmpty());
    }

    // The body type reads as the English selector shows it in the designer's copied table
    // and in the goal dialog's answer beside the current design.
    void bodyTypesReadAsTheSelectorShowsThem() {
        WindowFixture f;
        QVERIFY(f.show());
        f.core().userSelectBody(4);
        WorkerPool pool(2);
        const std::unique_ptr<QWidget> goal(
            goalmodule::create(*f.window, f.window->document(), pool, f.window->scale()));
        auto* dialog = static_cast<GoalWindow*>(goal.get());
        // The lightest wheeled unit with a reactor of up to 5 t.
        auto* controls = goal->findChild<QTableWidget*>(QStringLiteral("controls"));
        const int reactor = goalControlIndex(u"tbReactor");
        controls->item(reactor, 0)->setCheckState(Qt::Checked);
        static_cast<QSpinBox*>(controls->cellWidget(reactor, 2))->setValue(5);
        auto* bodies = goal->findChild<QListWidget*>(QStringLiteral("bodies"));
        for (int i = 0; i < bodies->count(); ++i)
            bodies->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
        auto* field = goal->findChild<QComboBox*>(QStringLiteral("field1"));
        field->setCurrentIndex(field->findData(QStringLiteral("massTotal")));
        const auto copiedBody = [&] {
            f.window->copyAsTable();
            return QApplication::clipboard()->text().section(u'\n', 0, 0).section(u'\t', 1, 1);
        };
        auto* answer = goal->findChild<QTableWidget*>(QStringLiteral("result"));
        // The answer's first row is the body type: now, and found.
        const auto answered = [&](int column) -> QString {
            if (!dialog->find() || !QTest::qWaitFor([&] { return !dialog->running(); }, 60000) ||
                dialog->outcome() != GoalWindow::Outcome::Found || !answer->item(0, column))
                return QStringLiteral("no answer");
            return answer->item(0, column)->text();
        };
        QCOMPARE(copiedBody(), QStringLiteral("Траковый"));
        QCOMPARE(answered(1), QStringLiteral("Траковый"));
        QCOMPARE(answered(2), QStringLiteral("Колесный"));
        const ScopedLanguage english(QStringLiteral("en"));
        auto* selector = f.widget<QComboBox>("cbBody");
        QCOMPARE(selector->itemText(4), QStringLiteral("Tracked"));
        QCOMPARE(copiedBody(), selector->itemText(4));
        QCOMPARE(answered(1), selector->itemText(4));
        QCOMPARE(answered(2), selector->itemText(0));
    }

private:
    // The buttons of the real question before a design is closed, read while it is open;
    // Cancel closes it.
    static QStringList designBoxButtons() {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                texts << box->button(button)->text();
            box->button(QMessageBox::Cancel)->click();
        });
        DesignFileBoxes boxes;
        const auto answer = boxes.askSaveDesign(nullptr, QStringLiteral("tank"));
        return answer == DesignFileDialogs::Answer::Cancel ? texts : QStringList();
    }

    // The entries of a line edit's context menu, without their shortcuts.
    static QStringList contextMenu(QLineEdit* edit) {
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        return texts;
    }

    // The accept button of the open dialog, the file dialog of Qt that the window uses.
    static QString openButton() {
        QFileDialog dialog(nullptr, QStringLiteral("x"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
    }

    // A six-legged walker with a gun and a typed maximum speed, made as a user makes it.
    static void design(WindowFixture& f) {
        auto* selector = f.widget<QComboBox>("cbBody");
        selector->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(selector, Qt::Key_Down);
        QTest::keyClick(f.slider("tbGun"), Qt::Key_Right);
        retype(f.edit("maxSpeed"), QStringLiteral("15"));
    }
};
QTEST_MAIN(LanguageTest)
#include "language_test.moc"
