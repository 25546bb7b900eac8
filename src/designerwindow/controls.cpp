#include "designerwindow/controls.h"

#include "designerwindow/layout.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>

namespace designer {

// ---- NumberField -----------------------------------------------------------------------

NumberField::NumberField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setCursorPosition(0);
    // The user's typing as well as the program's texts.
    connect(this, &QLineEdit::textChanged, this, [this] { describeText(); });
}

bool NumberField::showsWholeText() const {
    // The room QLineEdit draws its text in: the contents less the text margins and its
    // own margin of 2 pixels on each side; it scrolls a text that needs more.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    const int room = contents.width() - 2 * 2;
    return fontMetrics().horizontalAdvance(text()) + 1 <= room;
}

void NumberField::describeText() {
    // Setting the tooltip below comes back here; the texts are not all set yet.
    if (describing_)
        return;
    const QScopedValueRollback guard(describing_, true);
    // A text other than the one the field set last is the window's own.
    if (toolTip() != shownHint_)
        hint_ = toolTip();
    if (accessibleDescription() != shownDescription_)
        description_ = accessibleDescription();
    const bool cut = !text().isEmpty() && !showsWholeText();
    const auto withText = [&](const QString& own, const QString& separator) {
        return !cut ? own : own.isEmpty() ? text() : own + separator + text();
    };
    shownHint_ = withText(hint_, QStringLiteral("\n"));
    shownDescription_ = withText(description_, QStringLiteral(": "));
    if (toolTip() != shownHint_)
        setToolTip(shownHint_);
    if (accessibleDescription() != shownDescription_)
        setAccessibleDescription(shownDescription_);
}

namespace {
bool isUndoOrRedo(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
           key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}
} // namespace

bool NumberField::event(QEvent* event) {
    // Undo and redo are not taken here: the keys go to the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && isUndoOrRedo(static_cast<QKeyEvent*>(event)))
        return QWidget::event(event);
    // Qt gives a disabled widget no context menu of its own; the event still reaches it.
    if (event->type() == QEvent::ContextMenu && !isEnabled()) {
        showCopyMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        event->accept();
        return true;
    }
    const bool handled = QLineEdit::event(event);
    // The window has set its hint (QWidget does not pass this change to changeEvent).
    if (event->type() == QEvent::ToolTipChange)
        describeText();
    return handled;
}

void NumberField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        describeText();
        break;
    default:
        break;
    }
}

void NumberField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    describeText();
}

void NumberField::showCopyMenu(const QPoint& globalPos) {
    // A child of the window: a child of the disabled field would be disabled too.
    auto* menu = new QMenu(window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString whole = text();
    menu->addAction(QCoreApplication::translate("NumberField", "&Копировать"), menu,
                    [whole] { QGuiApplication::clipboard()->setText(whole); });
    menu->popup(globalPos);
}

void NumberField::showText(const QString& newText) {
    if (text() == newText)
        return;
    // Qt puts the cursor after the new text and scrolls to it. The field that has the
    // window's focus is the one the user is typing in: its cursor stays where it was.
    const bool typing = window()->focusWidget() == this;
    const int cursor = cursorPosition();
    setText(newText);
    setCursorPosition(typing ? std::min(cursor, static_cast<int>(newText.size())) : 0);
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A box or another window that takes the keyboard for a while leaves the cursor where
    // the user will go on typing.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setCursorPosition(0);
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    if (isUndoOrRedo(event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- TrackBar --------------------------------------------------------------------------

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // The Tab key and a click give the focus; the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
}

void TrackBar::interrupt() {
    if (!pressed_)
        return;
    interrupted_ = true;
    endPress();
}

void TrackBar::endPress() {
    pressed_ = false;
    const QSignalBlocker blocker(this);
    setRepeatAction(SliderNoAction);
    // Qt's slider forgets a press only on a release: one that nobody hears.
    const QPointF centre = QRectF(rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QSlider::mouseReleaseEvent(&release);
    setSliderDown(false);
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    default:
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    interrupted_ = false;
    // A click on the track takes its first step in here, before Qt starts repeating it;
    // when that step showed a box, the press ends once the box is closed.
    QSlider::mousePressEvent(event);
    if (interrupted_) {
        interrupted_ = false;
        endPress();
    } else if (!event->isAccepted()) {
        pressed_ = false;
    }
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = false;
    QSlider::mouseReleaseEvent(event);
}

void TrackBar::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
}

// ---- BodySelector ----------------------------------------------------------------------

namespace {

// The rows of the open list: one line of the list's font high.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height()};
    }
};

} // namespace

BodySelector::BodySelector(QWidget* parent) : QComboBox(parent) {
    // The Tab key and a click give the focus; the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new LineDelegate(this));
}

void BodySelector::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// ---- ControlStyle ----------------------------------------------------------------------

namespace {

// Inside the box's frame, left of the text.
constexpr int textInset = 2;

// The selector's arrow takes what the longest entry leaves of the box: at least a narrow
// strip, at most a line of the font.
int arrowWidth(const QStyleOptionComplex* option, const QWidget* widget) {
    int widest = 0;
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, option->fontMetrics.horizontalAdvance(box->itemText(i)));
    const int narrowest = 7;
    const int rest = option->rect.width() - textInset - widest;
    return std::clamp(rest, narrowest, std::max(narrowest, option->fontMetrics.height()));
}

} // namespace

int ControlStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return layout::hintDelayMs;
    case SH_ComboBox_Popup:
        // A plain list that opens below the box.
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect ControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const {
    if (control == CC_ComboBox &&
        (subControl == SC_ComboBoxArrow || subControl == SC_ComboBoxEditField)) {
        const QRect r = option->rect;
        const int arrow = arrowWidth(option, widget);
        const QRect rect = subControl == SC_ComboBoxArrow
                               ? QRect(r.right() + 1 - arrow, r.top(), arrow, r.height())
                               : QRect(r.left() + textInset, r.top() + 2,
                                       r.width() - textInset - arrow, r.height() - 4);
        return visualRect(option->direction, r, rect);
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !box || !(box->subControls & SC_ComboBoxArrow)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The desktop's style draws its arrow where it likes; this one goes into the slim
    // arrow area, clear of the text.
    QStyleOptionComboBox frame = *box;
    frame.subControls &= ~SC_ComboBoxArrow;
    QProxyStyle::drawComplexControl(control, &frame, painter, widget);
    QStyleOption arrow = *option;
    arrow.rect = subControlRect(control, option, SC_ComboBoxArrow, widget).adjusted(0, 0, -2, 0);
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || !box || box->editable) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The entry's text from the left edge of its area, without further margins.
    const QRect area = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
    painter->save();
    painter->setClipRect(area);
    proxy()->drawItemText(painter, area, Qt::AlignLeft | Qt::AlignVCenter, box->palette,
                          box->state & State_Enabled, box->currentText, QPalette::ButtonText);
    painter->restore();
}

} // namespace designer
