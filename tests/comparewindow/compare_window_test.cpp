// The compare window: B follows the live design (user actions, undo) once a burst is over
// and only while shown, A is start-up, the state of a moment or a replayed design file, a
// bad file leaves A as it was, the copied table pastes as a spreadsheet, the differing rows
// stay readable in light and dark palettes, and the texts follow the language.
#include "comparewindow/comparewindow.h"
#include "document/designdocument.h"
#include "script/design.h"
#include "support/designer.h"
#include "support/files.h"
#include "support/translator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace designer;
using designer::testing::Designer;
using designer::testing::MarkingTranslator;

namespace {

using designer::testing::fileText;

QString example(const char* name) {
    return QStringLiteral(UD_EXAMPLES_DIR "/") + QLatin1StringView(name);
}

// A live designer with its document and the window over them; the window's boxes are
// recorded and its file question answered with path.
struct Fixture {
    Fixture() : form(d.start()), document(form) {
        document.takeStartup();
        window = std::make_unique<CompareWindow>(document, 1.0);
        window->setShowError([this](const QString& text) { errors << text; });
        window->setAskPath([this](QWidget*) {
            ++asked;
            return path;
        });
    }

    // The user moves a slider: one step of the history.
    void slide(Slider& slider, int position) {
        DesignDocument::Step step{1, [] { return QStringLiteral("slider"); },
                                  [&slider] { return QString::number(slider.position()); }};
        document.userAction(step, [&] { form.userSlide(slider, position); });
    }
    // The designer window's opening of a design: from start-up, as one step.
    void open(const QString& designPath) {
        const QString text = fileText(designPath);
        document.userAction({}, [&] {
            form.restoreAndShow(document.startup());
            runDesign(form, text);
        });
    }
    bool show() {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    QTableWidget* table() const { return window->findChild<QTableWidget*>("comparison"); }
    QString labelText() const { return window->findChild<QLabel*>("pinned")->text(); }
    QString name(int row) const {
        return window->rows()[static_cast<std::size_t>(row)].name.text();
    }
    int differing() const {
        int count = 0;
        for (const ComparedCharacteristic& row : window->rows())
            count += row.differs ? 1 : 0;
        return count;
    }

    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    std::unique_ptr<CompareWindow> window;
    QStringList errors;
    QString path;
    int asked = 0;
};

// The rows of two designs, each replayed on a designer of its own from its own start-up,
// as the driver's "--format diff" compares them.
std::vector<ComparedCharacteristic> driverRows(const QString& a, const QString& b) {
    Designer first;
    Designer second;
    runDesign(first.start(), fileText(a));
    runDesign(second.start(), fileText(b));
    return compareCharacteristics(first.form(), second.form());
}

bool sameRows(const std::vector<ComparedCharacteristic>& x,
              const std::vector<ComparedCharacteristic>& y) {
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const ComparedCharacteristic& p = x[i];
        const ComparedCharacteristic& q = y[i];
        if (p.name != q.name || p.unit != q.unit || p.a != q.a || p.b != q.b ||
            p.difference != q.difference || p.percent != q.percent || p.differs != q.differs)
            return false;
    }
    return true;
}

// The contrast ratio of two colours by their relative luminance; 4.5 reads as body text.
double contrast(const QColor& x, const QColor& y) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double lx = luminance(x);
    const double ly = luminance(y);
    return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

} // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Start-up against start-up: nothing differs. A slider dragged is compared once the
    // burst is over, and the rows it changed stand out in bold on a tint, the numbers to
    // the right.
    void aLiveChangeShowsTheNewBAndMarksTheRowsThatDiffer() {
        Fixture f;
        QVERIFY(f.show());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Сравнение"));
        QCOMPARE(f.labelText(), QStringLiteral("A: начальное состояние"));
        QVERIFY(!f.window->rows().empty());
        QCOMPARE(f.differing(), 0);

        const int before = f.window->refreshCount();
        for (int position = 1; position <= 20; ++position)
            f.slide(f.form.tbReactor, position);
        QCOMPARE(f.window->refreshCount(), before);
        QTRY_COMPARE(f.window->refreshCount(), before + 1);

        Designer startup;
        QVERIFY(sameRows(f.window->rows(), compareCharacteristics(startup.start(), f.form)));
        QVERIFY(f.differing() > 0);
        QTableWidget* table = f.table();
        QCOMPARE(table->rowCount(), static_cast<int>(f.window->rows().size()));
        for (int r = 0; r < table->rowCount(); ++r) {
            const ComparedCharacteristic& row = f.window->rows()[static_cast<std::size_t>(r)];
            QCOMPARE(table->item(r, 0)->text(), comparedName(row).text());
            QCOMPARE(table->item(r, 2)->text(), row.b);
            QCOMPARE(table->item(r, 4)->text(), row.percent);
            QVERIFY(table->item(r, 2)->textAlignment() & Qt::AlignRight);
            QCOMPARE(table->item(r, 0)->font().bold(), row.differs);
            QCOMPARE(table->item(r, 3)->background().style() != Qt::NoBrush, row.differs);
        }
    }

    // A hidden window leaves the live design alone and compares again when shown.
    void aHiddenWindowComparesOnlyWhenShown() {
        Fixture f;
        QVERIFY(f.show());
        f.window->hide();
        const int before = f.window->refreshCount();
        f.slide(f.form.tbRadar, 5);
        QTest::qWait(20);
        QCOMPARE(f.window->refreshCount(), before);
        QVERIFY(f.show());
        QVERIFY(f.differing() > 0);
    }

    // Undo and redo through the history (restoreAndShow, no handler) move B too.
    void undoThroughTheHistoryUpdatesB() {
        Fixture f;
        QVERIFY(f.show());
        f.slide(f.form.tbAkk, 4);
        QTRY_VERIFY(f.differing() > 0);
        f.document.history().undo();
        QTRY_COMPARE(f.differing(), 0);
        f.document.history().redo();
        QTRY_VERIFY(f.differing() > 0);
    }

    // The state of the moment as A: every row equal until the design moves on, and A
    // stays what it was when it was pinned.
    void pinningTheCurrentStateMakesEveryRowEqual() {
        Fixture f;
        QVERIFY(f.show());
        f.slide(f.form.tbRadar, 7);
        QTRY_VERIFY(f.differing() > 0);
        f.window->findChild<QAction*>("pinCurrent")->trigger();
        QCOMPARE(f.differing(), 0);
        QVERIFY(f.labelText().startsWith(QStringLiteral("A: состояние в ")));
        QCOMPARE(f.labelText().size(), QStringLiteral("A: состояние в 12:34:56").size());
        const TFormDesigner::Snapshot pinned = f.form.snapshot();
        f.document.endMerge();
        f.slide(f.form.tbRadar, 2);
        QTRY_VERIFY(f.differing() > 0);
        f.document.history().undo();
        QTRY_COMPARE(f.differing(), 0);
        QVERIFY(f.form.snapshot() == pinned);
    }

    // A design file as A against another opened live: the rows of the driver's diff of
    // the same two designs.
    void pinningADesignFileComparesAsTheDriverDoes() {
        Fixture f;
        QVERIFY(f.show());
        f.open(example("heavy-tank.ud"));
        QVERIFY(f.window->pinFile(example("scout.ud")));
        QTRY_VERIFY(
            sameRows(f.window->rows(), driverRows(example("scout.ud"), example("heavy-tank.ud"))));
        QVERIFY(f.differing() > 0);
        QCOMPARE(f.labelText(), QStringLiteral("A: файл scout.ud"));
        QVERIFY(f.errors.isEmpty());
        // Pinning replays on a designer of its own: the live design is untouched.
        QCOMPARE(f.document.history().count(), 1);

        // Through the button's menu, with the file the user picks.
        f.path = example("assault.ud");
        f.window->findChild<QAction*>("pinFile")->trigger();
        QCOMPARE(f.asked, 1);
        QVERIFY(sameRows(f.window->rows(),
                         driverRows(example("assault.ud"), example("heavy-tank.ud"))));
        // Nothing picked: nothing changes.
        f.path.clear();
        f.window->findChild<QAction*>("pinFile")->trigger();
        QCOMPARE(f.labelText(), QStringLiteral("A: файл assault.ud"));
    }

    // A file that can't be read or is no design: the error in the designer window's words,
    // and A stays as it was.
    void aBadDesignFileReportsAnErrorAndKeepsA() {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.ud"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("slide tbReactor 3\nfly away\n");
        file.close();
        const QString missing = dir.filePath(QStringLiteral("missing.ud"));
        const struct {
            QString path;
            QString error;
        } cases[] = {
            {missing, QStringLiteral("Не удалось открыть проект %1: файл не найден")
                          .arg(QDir::toNativeSeparators(missing))},
            {dir.path(),
             QStringLiteral("Не удалось открыть проект %1: это папка, а не файл проекта")
                 .arg(QDir::toNativeSeparators(dir.path()))},
            {bad, QStringLiteral("Проект %1 не открыт: строка 2: неизвестная команда 'fly'")
                      .arg(QDir::toNativeSeparators(bad))},
        };
        Fixture f;
        QVERIFY(f.show());
        f.slide(f.form.tbRadar, 3);
        f.window->pinCurrent();
        const QString label = f.labelText();
        f.slide(f.form.tbRadar, 6);
        QTRY_VERIFY(f.differing() > 0);
        const std::vector<ComparedCharacteristic> rows = f.window->rows();
        for (const auto& c : cases) {
            QVERIFY(!f.window->pinFile(c.path));
            QCOMPARE(f.errors, QStringList{c.error});
            f.errors.clear();
            QCOMPARE(f.labelText(), label);
            QVERIFY(sameRows(f.window->rows(), rows));
        }
    }

    // Ctrl+C and the button put the header and every row on the clipboard, one row a line,
    // tabs between the five columns.
    void copyingPutsTheHeaderAndTheRowsOnTheClipboard() {
        Fixture f;
        QVERIFY(f.show());
        f.slide(f.form.tbReactor, 10);
        QTRY_VERIFY(f.differing() > 0);
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // A cell is current, as after a click: the view's own copy of one cell gives way.
        f.table()->setFocus();
        f.table()->setCurrentCell(2, 1);
        for (const bool byKey : {true, false}) {
            QApplication::clipboard()->clear();
            if (byKey)
                QTest::keySequence(f.table(), QKeySequence::Copy);
            else
                f.window->findChild<QPushButton*>("copy")->click();
            const QStringList lines =
                QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), static_cast<qsizetype>(f.window->rows().size()) + 1);
            QCOMPARE(lines[0], QStringLiteral("характеристика\tA\tB\tразница\t%"));
            for (std::size_t i = 0; i < f.window->rows().size(); ++i) {
                const ComparedCharacteristic& row = f.window->rows()[i];
                QCOMPARE(lines[static_cast<qsizetype>(i) + 1],
                         QStringList(
                             {comparedName(row).text(), row.a, row.b, row.difference, row.percent})
                             .join(u'\t'));
            }
        }
    }

    // A field typed with a tab or a line break keeps the copied table's shape: one line a
    // row, each with the five columns' four tabs; the character shows as a space.
    void aTabOrLineBreakInACellAddsNoColumnNorLine() {
        Fixture f;
        QVERIFY(f.show());
        const int before = f.window->refreshCount();
        DesignDocument::Step step{2, [] { return QStringLiteral("edit"); },
                                  [&f] { return f.form.barrelGunCount.text(); }};
        f.document.userAction(
            step, [&] { f.form.userEdit(f.form.barrelGunCount, QStringLiteral("2\t3\n4\r5")); });
        QTRY_VERIFY(f.window->refreshCount() > before);
        const auto typed =
            std::find_if(f.window->rows().begin(), f.window->rows().end(),
                         [](const ComparedCharacteristic& row) { return row.b.contains(u'\t'); });
        QVERIFY(typed != f.window->rows().end());

        const QStringList lines = f.window->tableText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), static_cast<qsizetype>(f.window->rows().size()) + 1);
        for (const QString& line : lines)
            QVERIFY2(line.count(u'\t') == 4, qPrintable(line));
        QVERIFY(lines.contains(comparedName(*typed).text() + u'\t' + typed->a +
                               QStringLiteral("\t2 3 4 5\t") + typed->difference + u'\t' +
                               typed->percent));
    }

    // The tint of a differing row keeps its text readable in a light and in a dark palette.
    void differingRowsStayReadableInLightAndDarkPalettes() {
        Fixture f;
        QVERIFY(f.show());
        f.slide(f.form.tbReactor, 10);
        QTRY_VERIFY(f.differing() > 0);
        const struct {
            QColor base, text, highlight;
        } palettes[] = {{Qt::white, Qt::black, QColor(48, 140, 198)},
                        {QColor(30, 30, 30), QColor(230, 230, 230), QColor(42, 130, 218)}};
        for (const auto& p : palettes) {
            QPalette palette = f.window->palette();
            palette.setColor(QPalette::Base, p.base);
            palette.setColor(QPalette::Text, p.text);
            palette.setColor(QPalette::Highlight, p.highlight);
            f.window->setPalette(palette);
            QTableWidget* table = f.table();
            int r = 0;
            while (!f.window->rows()[static_cast<std::size_t>(r)].differs)
                ++r;
            const QColor tint = table->item(r, 1)->background().color();
            QVERIFY2(contrast(tint, p.text) >= 4.5, qPrintable(tint.name()));
            QVERIFY(tint != p.base);
        }
    }

    // The window's texts and the rows' names follow the language; a state pinned in one
    // language still matches the live rows in another.
    void theTextsFollowTheLanguage() {
        Fixture f;
        QVERIFY(f.show());
        f.window->pinCurrent();
        const QString russianName = f.name(1);
        MarkingTranslator window("CompareWindow");
        MarkingTranslator rows("Design");
        QCoreApplication::installTranslator(&window);
        QCoreApplication::installTranslator(&rows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("EN Сравнение"));
        QVERIFY(f.labelText().startsWith(QStringLiteral("EN A: состояние в ")));
        QCOMPARE(f.window->findChild<QPushButton*>("pin")->text(),
                 QStringLiteral("EN Запомнить как A"));
        QCOMPARE(f.window->findChild<QPushButton*>("copy")->text(),
                 QStringLiteral("EN Копировать как таблицу"));
        QCOMPARE(f.table()->horizontalHeaderItem(0)->text(), QStringLiteral("EN характеристика"));
        QCOMPARE(f.name(1), QStringLiteral("EN ") + russianName);
        QCOMPARE(f.differing(), 0);

        QCoreApplication::removeTranslator(&window);
        QCoreApplication::removeTranslator(&rows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Сравнение"));
        QCOMPARE(f.name(1), russianName);
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"
