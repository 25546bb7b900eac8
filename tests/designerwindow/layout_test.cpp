// The window against its layout table: frame, places and sizes, start state, font and
// caption widths (in both languages), hints, icon and tab order.
#include "designerwindow/layout.h"
#include "designerwindow/lines.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QStyleOptionComboBox>

using namespace designer;
using namespace designer::test;

namespace {

QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

bool isKind(QWidget* w, layout::Kind kind) {
    switch (kind) {
    case layout::Kind::Label:
        return qobject_cast<QLabel*>(w);
    case layout::Kind::Input:
    case layout::Kind::Output:
    case layout::Kind::EnabledOutput:
        return qobject_cast<QLineEdit*>(w);
    case layout::Kind::Slider:
        return qobject_cast<QSlider*>(w);
    case layout::Kind::Selector:
        return qobject_cast<QComboBox*>(w);
    case layout::Kind::Line:
        return dynamic_cast<TLine*>(w);
    }
    return false;
}

// A caption may come out at most this much wider or narrower than the layout's width:
// one average character of the layout's font, taken from the table itself. Whether a
// wider caption still clears its neighbour is checked on its own.
int captionTolerance() {
    qsizetype characters = 0;
    int width = 0;
    for (const auto& row : layout::controls) {
        if (row.kind != layout::Kind::Label)
            continue;
        characters += utf8(row.text).size();
        width += row.width;
    }
    return static_cast<int>(std::ceil(double(width) / double(characters)));
}

// How wide a label's caption comes out on the screen: from the label's left edge to the
// last column that its text inks when drawn in the label's font, measured on a picture
// (the font's bounding box is rounded out and can claim a column that stays blank).
int drawnWidth(const QLabel* label) {
    const QFontMetrics metrics = label->fontMetrics();
    QImage image(metrics.horizontalAdvance(label->text()) + metrics.height() * 2,
                 metrics.height() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, label->text());
    painter.end();
    int columns = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = columns; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::white).rgb())
                columns = x + 1;
    return label->contentsRect().left() + columns;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlInItsPlace_data() {
        QTest::addColumn<qreal>("dpi");
        QTest::newRow("120 dpi") << qreal(120);
        QTest::newRow("96 dpi") << qreal(96);
        QTest::newRow("144 dpi") << qreal(144);
    }

    void everyControlInItsPlace() {
        QFETCH(qreal, dpi);
        WindowFixture f(dpi);
        DesignerWindow& w = *f.window;
        QCOMPARE(w.scale(), dpi / 120);
        QSet<QWidget*> seen;
        for (const auto& row : layout::controls) {
            QWidget* widget = w.control(row.name);
            QVERIFY2(widget && isKind(widget, row.kind), row.name);
            QCOMPARE(widget->objectName(), QLatin1StringView(row.name));
            QCOMPARE(widget->parentWidget(), w.layoutArea());
            seen.insert(widget);
            const QRect expected = w.scaled(row.rect());
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                // As wide as the caption, from a fixed left edge.
                QCOMPARE(widget->pos(), expected.topLeft());
                QCOMPARE(widget->height(), expected.height());
                const QFontMetrics metrics = label->fontMetrics();
                QCOMPARE(widget->width(),
                         std::max(metrics.horizontalAdvance(label->text()),
                                  metrics.boundingRect(label->text()).right() + 1));
            } else {
                QVERIFY2(widget->geometry() == expected, row.name);
            }
        }
        QCOMPARE(seen.size(), qsizetype(154));
    }

    void scalesAtCreation() {
        // At 96 dpi everything comes out at 0.8, the edges of each control rounded.
        WindowFixture f(96);
        QCOMPARE(f.window->layoutArea()->size(), QSize(692, 522));
        QCOMPARE(f.window->control("Line1")->geometry(), QRect(3, 29, 686, 1));
        QCOMPARE(f.window->control("tbSpeedCargo")->geometry(), QRect(314, 77, 125, 20));
        QCOMPARE(f.window->font().pixelSize(), 11);
        WindowFixture big(120);
        QCOMPARE(big.window->layoutArea()->size(), QSize(865, 652));
        QCOMPARE(big.window->font().pixelSize(), layout::fontPixelSize);
    }

    void frame() {
        WindowFixture f;
        DesignerWindow& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Проектирование юнитов"));
        // The layout's area lies below the menu bar, and the window grows by its height.
        const int menu = w.menuBar()->height();
        QVERIFY(menu > 0);
        QCOMPARE(w.menuBar()->geometry(), QRect(0, 0, 865, menu));
        QCOMPARE(w.layoutArea()->geometry(), QRect(0, menu, 865, 652));
        QCOMPARE(w.minimumSize(), QSize(865, 652 + menu));
        QCOMPARE(w.maximumSize(), QSize(865, 652 + menu));
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.show());
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(328, 124));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(192, 220, 192));
        QCOMPARE(QFontInfo(w.font()).family(), QStringLiteral("Liberation Sans"));
    }

    void startState() {
        // The table's start texts and positions are those of the core before start-up...
        struct : ErrorReporter, CloseConfirmation {
            void showError(const QString&) override {}
            bool askSave() override { return false; }
        } quiet;
        TFormDesigner fresh(quiet, quiet, QChar(u','));
        for (const auto& row : layout::controls) {
            const QString name = QString::fromLatin1(row.name);
            if (row.isTextField())
                QCOMPARE(fresh.findTextField(name)->text(), utf8(row.text));
            if (row.kind == layout::Kind::Slider) {
                const Slider* s = fresh.findSlider(name);
                QCOMPARE(s->position(), QByteArray(row.text).toInt());
                QCOMPARE(s->min(), 0);
                QCOMPARE(s->max(), 1000);
            }
        }
        QCOMPARE(fresh.cbBody.items().value(0), utf8(layout::find("cbBody")->text));
        QCOMPARE(fresh.LabelMaxSpeepKM.caption(), utf8(layout::find("LabelMaxSpeepKM")->text));

        // ...and the window opens showing the state that start-up left in the core.
        WindowFixture f;
        TFormDesigner& core = f.window->core();
        QVERIFY(f.dialogs.errors.isEmpty());
        const QColor window(Qt::white); // clWindow
        for (const auto& row : layout::controls) {
            if (!row.isTextField())
                continue;
            const TextField* field = core.findTextField(QString::fromLatin1(row.name));
            QLineEdit* edit = f.edit(row.name);
            QCOMPARE(edit->text(), field->text());
            QCOMPARE(edit->isEnabled(), row.kind != layout::Kind::Output);
            QCOMPARE(edit->font().bold(), row.weight == layout::Weight::Bold);
            const QColor expected = row.name == std::string_view("enerTotal") ? QColor(Qt::red)
                                    : row.kind == layout::Kind::Input         ? window
                                                                      : QColor(192, 220, 192);
            QVERIFY2(edit->palette().color(QPalette::Base) == expected, row.name);
        }
        for (const Slider* s : core.sliders()) {
            QSlider* widget = f.slider(s->name());
            QCOMPARE(widget->minimum(), s->min());
            QCOMPARE(widget->maximum(), s->max());
            QCOMPARE(widget->value(), s->position());
            QCOMPARE(widget->pageStep(), 2);
            QCOMPARE(widget->singleStep(), 1);
            QCOMPARE(widget->tickPosition(), QSlider::NoTicks);
        }
        auto* selector = f.widget<QComboBox>("cbBody");
        QCOMPARE(selector->count(), 7);
        QCOMPARE(selector->maxVisibleItems(), 7);
        QCOMPARE(selector->currentText(), QStringLiteral("Колесный"));
        QCOMPARE(f.widget<QLabel>("LabelMaxSpeepKM")->text(), core.LabelMaxSpeepKM.caption());
    }

    void captionsKeepTheirWidths() {
        WindowFixture f(120);
        const int tolerance = captionTolerance();
        QCOMPARE(tolerance, 8);
        for (const auto& row : layout::controls) {
            if (row.kind != layout::Kind::Label)
                continue;
            auto* label = f.widget<QLabel>(row.name);
            const int width = label->fontMetrics().horizontalAdvance(utf8(row.text));
            const QString what = QStringLiteral("%1 \"%2\": %3 against %4")
                                     .arg(QLatin1StringView(row.name), utf8(row.text))
                                     .arg(width)
                                     .arg(row.width);
            QVERIFY2(std::abs(width - row.width) <= tolerance, qPrintable(what));
        }
    }

    void noLabelRunsIntoItsRightNeighbour_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qreal>("dpi");
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")})
            for (int dpi : {120, 96, 144})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 dpi").arg(language).arg(dpi)))
                    << language << qreal(dpi);
    }

    void noLabelRunsIntoItsRightNeighbour() {
        QFETCH(QString, language);
        QFETCH(qreal, dpi);
        const ScopedLanguage chosen(language);
        WindowFixture f(dpi);
        for (const auto& row : layout::controls) {
            if (row.kind != layout::Kind::Label)
                continue;
            auto* caption = f.widget<QLabel>(row.name);
            // The label shows its whole caption, and a blank column at least parts the
            // caption's ink from the next control: a label cut short, or a wide one whose
            // text runs on under a field or up to it, both show the user less than the
            // caption.
            const int drawn = drawnWidth(caption);
            const QRect label = caption->geometry();
            const QString text = caption->text();
            QVERIFY2(label.width() >= drawn, qPrintable(QStringLiteral("%1 \"%2\" cut at %3 of %4")
                                                            .arg(QLatin1StringView(row.name), text)
                                                            .arg(label.width())
                                                            .arg(drawn)));
            // The Russian captions are the design's own: one that would not fit otherwise
            // is drawn a pixel smaller. The English ones are ours, and one that does not fit
            // in the window's font needs a shorter translation instead.
            const int shrunk = f.window->font().pixelSize() - caption->font().pixelSize();
            QVERIFY2(shrunk == 0 || (language == QStringLiteral("ru") && shrunk == 1),
                     qPrintable(QStringLiteral("%1 \"%2\" %3 px smaller")
                                    .arg(QLatin1StringView(row.name), text)
                                    .arg(shrunk)));
            const int right = label.left() + drawn - 1;
            QVERIFY2(right < f.window->width(), row.name);
            for (const auto& other : layout::controls) {
                const QRect r = f.window->control(other.name)->geometry();
                const bool sameBand = r.top() <= label.bottom() && label.top() <= r.bottom();
                if (other.left > row.left && sameBand)
                    QVERIFY2(right + 1 < r.left(),
                             qPrintable(QStringLiteral("%1 \"%2\" into %3 (%4 px)")
                                            .arg(QLatin1StringView(row.name), text,
                                                 QLatin1StringView(other.name))
                                            .arg(right - r.left() + 2)));
            }
        }
        // The longest body type fits the selector beside its arrow.
        auto* selector = f.widget<QComboBox>("cbBody");
        QStyleOptionComboBox option;
        option.initFrom(selector);
        const QRect text = selector->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, selector);
        for (int i = 0; i < selector->count(); ++i)
            QVERIFY2(selector->fontMetrics().horizontalAdvance(selector->itemText(i)) <=
                         text.width(),
                     qPrintable(selector->itemText(i)));
    }

    void lineOverTheHeading() {
        WindowFixture f(120);
        QVERIFY(f.show());
        const QImage image = f.window->layoutArea()->grab().toImage();
        // "Характеристики" starts at 704; the line at y 36 crosses it, drawn over it.
        for (int x : {4, 704, 720, 760, 860})
            QCOMPARE(image.pixelColor(x, 36), QColor(Qt::black));
        QCOMPARE(image.pixelColor(3, 36), QColor(192, 220, 192));
        const QObjectList stack = f.window->layoutArea()->children();
        QVERIFY(stack.indexOf(f.window->control("Line1")) >
                stack.indexOf(f.window->control("Label46")));
        QCOMPARE(image.pixelColor(861, 36), QColor(192, 220, 192));
    }

    void hints() {
        WindowFixture f;
        const QHash<QString, int> hinted{
            {"tbBodyMass", 1}, {"massBody", 2}, {"koeffMaxSpeedRegress", 3}};
        for (const auto& row : layout::controls) {
            QWidget* w = f.window->control(row.name);
            const int hint = hinted.value(QString::fromLatin1(row.name));
            if (!hint) {
                QVERIFY2(w->toolTip().isEmpty(), row.name);
                continue;
            }
            QCOMPARE(w->toolTip(), utf8(layout::hints[hint - 1]));
            QCOMPARE(w->toolTipDuration(), 2500);
            QCOMPARE(w->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, w), 500);
        }
        QCOMPARE(f.window->control("massBody")->toolTip(),
                 QStringLiteral("Макс. масса зависит от макс. скор-ти, коэфф уменьшения макс. "
                                "скор-ти и мин. массы."));
    }

    void icon() {
        WindowFixture f;
        const QIcon icon = f.window->windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        for (int s : {16, 32, 48, 64})
            QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
        QCOMPARE(icon.pixmap(64).size(), QSize(64, 64));
        // The 32 x 32 picture has 16 colours at most.
        const QImage image(QStringLiteral(":/icons/unit-designer-32.png"));
        QCOMPARE(image.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() <= 16);
        QVERIFY(colours.size() >= 4);
    }

    void tabOrder() {
        WindowFixture f;
        QVERIFY(f.show());
        QStringList expected;
        for (const char* name : layout::tabOrder)
            expected << QString::fromLatin1(name);
        // The focus starts on the first control of the order.
        QCOMPARE(QApplication::focusWidget()->objectName(), expected.front());
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // Round the whole order and back to its start.
        QCOMPARE(visited, expected.mid(1) + expected.mid(0, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected.back());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected[expected.size() - 2]);
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
