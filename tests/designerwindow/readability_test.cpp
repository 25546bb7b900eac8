// What the window shows can be read: every field shows its number from the first
// character, every number stands out from its background, the desktop's colour scheme
// changes nothing, the selector shows each body type's name whole, and every control
// that takes the focus or shows a value tells assistive technology what it is.
#include "designerwindow/layout.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QClipboard>
#include <QMenu>
#include <QSet>
#include <QStyleOptionComboBox>
#include <cmath>

using namespace designer;
using namespace designer::test;

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours that a field's number is drawn with, in the field's present state.
std::pair<QColor, QColor> textColours(const QLineEdit* edit) {
    const QPalette::ColorGroup group = edit->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return {edit->palette().color(group, QPalette::Text),
            edit->palette().color(group, QPalette::Base)};
}

void expectReadable(const QString& what, const QColor& text, const QColor& background) {
    const double ratio = contrast(text, background);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                          .arg(what, text.name(), background.name())
                                          .arg(ratio, 0, 'f', 2)));
}

// Every number and caption of the window against its own background.
void expectEverythingReadable(const WindowFixture& f) {
    for (const auto& row : layout::controls) {
        QWidget* w = f.window->control(row.name);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const auto [text, base] = textColours(edit);
            expectReadable(QString::fromLatin1(row.name), text, base);
        } else if (qobject_cast<QLabel*>(w)) {
            expectReadable(QString::fromLatin1(row.name), w->palette().color(QPalette::WindowText),
                           w->palette().color(QPalette::Window));
        }
    }
    const QWidget* box = f.window->control("cbBody");
    expectReadable(QStringLiteral("cbBody"), box->palette().color(QPalette::ButtonText),
                   box->palette().color(QPalette::Button));
}

// Whether the field shows its text from the first character: the left half of its
// picture is that of a field wide enough for the whole text, which never scrolls.
bool showsFromStart(QLineEdit* edit) {
    QLineEdit wide;
    wide.setFont(edit->font());
    // Every colour as the field has it, inherited ones included.
    QPalette colours;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (r != QPalette::NoRole)
                colours.setColor(group, r, edit->palette().color(group, r));
        }
    wide.setPalette(colours);
    wide.setEnabled(edit->isEnabled());
    wide.setText(edit->text());
    wide.resize(edit->width() + edit->fontMetrics().horizontalAdvance(edit->text()),
                edit->height());
    const QImage shown = edit->grab().toImage();
    const QImage whole = wide.grab().toImage();
    for (int y = 3; y < shown.height() - 3; ++y)
        for (int x = 3; x < shown.width() / 2; ++x)
            if (shown.pixel(x, y) != whole.pixel(x, y))
                return false;
    return true;
}

// Six-legged walker, the hull at its maximum, a gun and a rocket launcher fitted by
// keyboard: long numbers, negative ones, and a deficit.
void buildWalker(WindowFixture& f) {
    auto* selector = f.widget<QComboBox>("cbBody");
    selector->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(selector, Qt::Key_Down);
    f.slider("tbBodyMass")->setFocus();
    QTest::keyClick(f.slider("tbBodyMass"), Qt::Key_End);
    f.slider("tbGun")->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(f.slider("tbGun"), Qt::Key_Right);
    f.slider("tbRocket")->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.slider("tbRocket"), Qt::Key_Right);
}

// A right click on a widget, sent to the window as the window system sends it: Qt finds the
// widget under the pointer and gives it the context menu event.
void rightClick(const WindowFixture& f, QWidget* w) {
    const QPoint at = w->mapTo(f.window.get(), QPoint(5, 5));
    QTest::mouseClick(f.window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
}

// A dark colour scheme of the desktop.
QPalette darkPalette() {
    QPalette p(QColor(53, 53, 53), QColor(45, 45, 45));
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, QColor(230, 230, 230));
        p.setColor(group, QPalette::Text, QColor(230, 230, 230));
        p.setColor(group, QPalette::ButtonText, QColor(230, 230, 230));
        p.setColor(group, QPalette::Base, QColor(30, 30, 30));
        p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    }
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    return p;
}

} // namespace

class ReadabilityTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsShowTheirNumbersFromTheStart() {
        WindowFixture f;
        QVERIFY(f.show());
        buildWalker(f);
        QCOMPARE(f.core().BodyType(), 3);
        QCOMPARE(f.text("enerBody"), QStringLiteral("-160,05"));
        QCOMPARE(f.text("gunReloadTime"), QStringLiteral("13,3333333333333"));
        QVERIFY(f.text("enerTotal").startsWith(u'-'));
        for (QLineEdit* edit : f.window->findChildren<QLineEdit*>())
            QVERIFY2(showsFromStart(edit),
                     qPrintable(edit->objectName() + QStringLiteral(" \"") + edit->text() + u'"'));
    }

    void theUserKeepsTheCursor() {
        WindowFixture f;
        QVERIFY(f.show());
        // While the user types, the narrow field follows the cursor to the end...
        QLineEdit* regress = f.edit("koeffMaxSpeedRegress");
        retype(regress, QStringLiteral("0,0155555"));
        QCOMPARE(regress->cursorPosition(), 9);
        // ...and the designer's writes into the field being typed in leave the cursor be:
        // an emptied coefficient becomes "0" with the cursor where the user left it.
        QLineEdit* reactor = f.edit("koeffReactorEnergy");
        retype(reactor, QStringLiteral("12"));
        QTest::keyClick(reactor, Qt::Key_Home);
        QTest::keyClick(reactor, Qt::Key_Delete);
        QTest::keyClick(reactor, Qt::Key_Delete);
        QCOMPARE(reactor->text(), QStringLiteral("0"));
        QCOMPARE(reactor->cursorPosition(), 0);
        // Leaving a field shows it from the start again.
        retype(regress, QStringLiteral("0,0155555"));
        QTest::keyClick(regress, Qt::Key_Tab);
        QVERIFY(!regress->hasFocus());
        QVERIFY(showsFromStart(regress));
    }

    void everyNumberStandsOut() {
        WindowFixture f;
        QVERIFY(f.show());
        buildWalker(f);
        expectEverythingReadable(f);
        // The energy balance in each of its colours, which stay as they are.
        QLineEdit* total = f.edit("enerTotal");
        const QList<std::pair<Color, QColor>> colours{{Color::clRed, QColor(255, 0, 0)},
                                                      {Color::clWindow, QColor(255, 255, 255)},
                                                      {Color::clMoneyGreen, QColor(192, 220, 192)}};
        for (const auto& [colour, rgb] : colours) {
            f.core().enerTotal.setColor(colour);
            const auto [text, base] = textColours(total);
            QCOMPARE(base, rgb);
            expectReadable(QStringLiteral("enerTotal on ") + rgb.name(), text, base);
        }
        // The other fields keep their colours: inputs white, outputs clMoneyGreen.
        QCOMPARE(textColours(f.edit("koeffBodySpeed")).second, QColor(255, 255, 255));
        QCOMPARE(textColours(f.edit("enerBody")).second, QColor(192, 220, 192));
        QCOMPARE(textColours(f.edit("massTotal")).second, QColor(192, 220, 192));
    }

    void theDesktopsColoursChangeNothing() {
        QImage usual;
        {
            WindowFixture f;
            QVERIFY(f.show());
            usual = f.window->grab().toImage();
        }
        const QPalette desktop = QApplication::palette();
        struct Restore {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore{desktop};
        QApplication::setPalette(darkPalette());
        WindowFixture f;
        QVERIFY(f.show());
        expectEverythingReadable(f);
        QVERIFY(f.window->grab().toImage() == usual);
        // The open list of body types too.
        auto* box = f.widget<QComboBox>("cbBody");
        box->showPopup();
        const QPalette list = box->view()->palette();
        QCOMPARE(list.color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(list.color(QPalette::Text), QColor(Qt::black));
        expectReadable(QStringLiteral("the selected body type"),
                       list.color(QPalette::HighlightedText), list.color(QPalette::Highlight));
        box->hidePopup();
    }

    void everyBodyTypeShowsWhole_data() {
        QTest::addColumn<qreal>("dpi");
        QTest::newRow("120 dpi") << qreal(120);
        QTest::newRow("96 dpi") << qreal(96);
        QTest::newRow("144 dpi") << qreal(144);
    }

    void everyBodyTypeShowsWhole() {
        QFETCH(qreal, dpi);
        WindowFixture f(dpi);
        auto* box = f.widget<QComboBox>("cbBody");
        QCOMPARE(box->size(), f.window->scaled(QRect(100, 8, 145, 24)).size());
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.subControls = QStyle::SC_All;
        const QRect area = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, box);
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxArrow, box);
        QVERIFY(area.right() < arrow.left());
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            const QString name = box->itemText(i);
            const int width = box->fontMetrics().horizontalAdvance(name);
            QVERIFY2(width <= area.width(), qPrintable(name));
            // The ink of the name reaches as far right as its last letter does.
            const QImage image = box->grab().toImage();
            int right = -1;
            for (int x = 0; x < arrow.left(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y)
                    if (qGray(image.pixel(x, y)) < 110)
                        right = x;
            QVERIFY2(right >= area.left() + width - 3,
                     qPrintable(QStringLiteral("%1: ink up to %2, the name is %3 wide from %4")
                                    .arg(name)
                                    .arg(right)
                                    .arg(width)
                                    .arg(area.left())));
        }
        box->setCurrentIndex(0);
    }

    void theOpenListHasOneLinePerRow() {
        WindowFixture f;
        QVERIFY(f.show());
        auto* box = f.widget<QComboBox>("cbBody");
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        const int line = QFontMetrics(f.window->font()).height();
        QCOMPARE(line, 16);
        for (int i = 0; i < box->count(); ++i) {
            const QRect row = list->visualRect(list->model()->index(i, 0));
            QCOMPARE(row.height(), line);
            QVERIFY(list->viewport()->rect().contains(row));
        }
        // The list opens below the box.
        QVERIFY(list->mapToGlobal(QPoint(0, 0)).y() >=
                box->mapToGlobal(QPoint(0, box->height())).y() - 1);
        box->hidePopup();
    }

    void everyControlHasAnAccessibleName() {
        WindowFixture f;
        QVERIFY(f.show());
        QTest::keyClick(f.slider("tbReactor"), Qt::Key_End);
        QSet<QString> names;
        for (const auto& row : layout::controls) {
            QWidget* w = f.window->control(row.name);
            const bool takesFocus = w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
            const bool showsValue = qobject_cast<QLineEdit*>(w) || qobject_cast<QSlider*>(w) ||
                                    qobject_cast<QComboBox*>(w) ||
                                    row.name == std::string_view("LabelMaxSpeepKM");
            if (!takesFocus && !showsValue)
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a, row.name);
            const QString name = a->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), row.name);
            QVERIFY2(!a->text(QAccessible::Description).isEmpty(), row.name);
            // Unique: no name was given to a control before.
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            // The value that the control shows, read through the same interface.
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                QCOMPARE(a->text(QAccessible::Value), edit->text());
                QCOMPARE(a->text(QAccessible::Value),
                         f.core().findTextField(QString::fromLatin1(row.name))->text());
            } else if (qobject_cast<QSlider*>(w)) {
                QCOMPARE(a->valueInterface()->currentValue().toInt(),
                         f.core().findSlider(QString::fromLatin1(row.name))->position());
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                // The speed label's name is the speed that it shows.
                QCOMPARE(name, label->text());
                QCOMPARE(name, f.core().LabelMaxSpeepKM.caption());
            }
        }
        for (const auto& texts : layout::accessible)
            QVERIFY2(layout::find(texts.control), texts.control);
        auto name = [&](const char* control) {
            return QAccessible::queryAccessibleInterface(f.window->control(control))
                ->text(QAccessible::Name);
        };
        QCOMPARE(name("massReactor"), QStringLiteral("Реактор — масса, т"));
        QCOMPARE(name("enerReactor"), QStringLiteral("Реактор — энергия, МДж / сек"));
        QCOMPARE(name("gunRange"), QStringLiteral("Пушка — дальность, м"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.window->control("cbBody"))
                     ->text(QAccessible::Value),
                 QStringLiteral("Колесный"));
    }

    // A number that its field cuts is whole in the tooltip and the accessible description,
    // after the window's own texts; once it fits again, the window's texts are alone.
    void cutNumbersAreWholeInTooltipAndDescription() {
        WindowFixture f;
        QVERIFY(f.show());
        QLineEdit* reload = f.edit("gunReloadTime");
        const QString description = reload->accessibleDescription();
        QVERIFY(!description.isEmpty());
        QCOMPARE(reload->toolTip(), QString());
        const auto spoken = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        };

        buildWalker(f);
        const QString whole = QStringLiteral("13,3333333333333");
        QCOMPARE(reload->text(), whole);
        QVERIFY(reload->fontMetrics().horizontalAdvance(whole) > reload->width());
        QCOMPARE(reload->toolTip(), whole);
        QCOMPARE(reload->accessibleDescription(), description + QStringLiteral(": ") + whole);
        QCOMPARE(spoken(reload), reload->accessibleDescription());
        // A number that fits adds nothing.
        QVERIFY(f.text("gunPower").size() <= 3);
        QCOMPARE(f.edit("gunPower")->toolTip(), QString());

        // A field with a hint keeps it, in the language of the window, and the number
        // follows the user's typing.
        QLineEdit* regress = f.edit("koeffMaxSpeedRegress");
        const QString hint = regress->toolTip();
        const QString regressDescription = regress->accessibleDescription();
        QVERIFY(!hint.isEmpty());
        retype(regress, QStringLiteral("0,0155555"));
        QCOMPARE(regress->toolTip(), hint + QStringLiteral("\n0,0155555"));
        {
            const ScopedLanguage english(QStringLiteral("en"));
            QCOMPARE(regress->toolTip(),
                     QStringLiteral("The unit's maximum speed depends on its mass\n0,0155555"));
            QVERIFY(reload->accessibleDescription().endsWith(QStringLiteral("”: ") + whole));
        }
        QCOMPARE(regress->toolTip(), hint + QStringLiteral("\n0,0155555"));
        QCOMPARE(reload->accessibleDescription(), description + QStringLiteral(": ") + whole);
        // Back to a number that fits: the window's texts alone again.
        retype(regress, QStringLiteral("0,01"));
        QCOMPARE(regress->toolTip(), hint);
        QCOMPARE(regress->accessibleDescription(), regressDescription);
    }

    // An output field can't be selected; a right click offers to copy its whole number,
    // and the field stays as it was.
    void outputFieldsCopyTheirWholeNumber() {
        WindowFixture f;
        QVERIFY(f.show());
        buildWalker(f);
        QLineEdit* reload = f.edit("gunReloadTime");
        QVERIFY(!reload->isEnabled());
        QGuiApplication::clipboard()->clear();
        rightClick(f, reload);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), qsizetype(1));
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("&Копировать"));
        menu->actions().front()->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("13,3333333333333"));
        QVERIFY(!reload->isEnabled());
        QCOMPARE(reload->text(), QStringLiteral("13,3333333333333"));
        QVERIFY(f.dialogs.errors.isEmpty());

        const ScopedLanguage english(QStringLiteral("en"));
        rightClick(f, f.edit("enerBody"));
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("&Copy"));
        menu->actions().front()->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-160,05"));
    }
};

QTEST_MAIN(ReadabilityTest)
#include "readability_test.moc"
