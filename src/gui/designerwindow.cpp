#include "gui/designerwindow.h"

#include "gui/chartswindow.h"
#include "gui/layout.h"
#include "gui/lines.h"
#include "gui/messageboxes.h"
#include "platform/separator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

namespace designer {

namespace {

// Shows hints after the pointer has rested for the layout's delay.
class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return layout::hintDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A slider whose Up and Page Up keys move the thumb towards the minimum, and Down and
// Page Down towards the maximum, as Left and Right do.
class TrackBar : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void keyPressEvent(QKeyEvent* event) override {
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
};

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

DesignerWindow::DesignerWindow(DesignerWindowOptions options)
    : readSeparator_(options.readSeparator ? std::move(options.readSeparator)
                                           : std::function<QChar()>(systemDecimalSeparator)),
      dialogs_(options.dialogs), core_(*this, *this, readSeparator_()) {
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<MessageBoxes>();
        dialogs_ = ownDialogs_.get();
    }
    if (options.settingsPath)
        core_.setSettingsPath(*options.settingsPath);

    // Scaling: the layout is drawn for 120 dpi, where a line of its font is 16 pixels
    // high; at another density the font and every place and size follow the line height
    // that the layout's font would have there, 16 * dpi / 120.
    const qreal dpi = options.dpi.value_or(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    scale_ = dpi / layout::designDpi;

    setWindowTitle(utf8(layout::caption));
    // A fixed frame with the window menu and the close button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(scaled(layout::clientWidth), scaled(layout::clientHeight));
    move(layout::windowLeft, layout::windowTop);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor::fromRgb(layout::moneyGreen));
    // Output fields are disabled; their numbers stay readable on the green.
    windowPalette.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
    setPalette(windowPalette);
    QFont windowFont(utf8(layout::fontFamily));
    windowFont.setPixelSize(qMax(1, qRound(layout::fontPixelSize * scale_)));
    setFont(windowFont);
    // The sizes that the window system shows; the larger ones are files for the desktop.
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/unit-designer-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    // Start-up runs its cascades on the core alone; the widgets are then built once from
    // the state it left, and follow every later change through the observer.
    core_.create();
    buildControls();
    core_.setObserver(this);
    charts_ = std::make_unique<ChartsWindow>(*this);
    addAction(charts_->toggleAction());
}

DesignerWindow::~DesignerWindow() {
    core_.setObserver(nullptr);
}

QAction* DesignerWindow::chartsAction() const {
    return charts_->toggleAction();
}

int DesignerWindow::scaled(int v) const {
    return qRound(v * scale_);
}

QRect DesignerWindow::scaled(const QRect& r) const {
    const int left = scaled(r.left());
    const int top = scaled(r.top());
    return {left, top, scaled(r.left() + r.width()) - left, scaled(r.top() + r.height()) - top};
}

QWidget* DesignerWindow::control(std::string_view name) const {
    const layout::Control* row = layout::find(name);
    if (!row || widgets_.empty())
        return nullptr;
    return widgets_[static_cast<std::size_t>(row - layout::controls.data())];
}

void DesignerWindow::buildControls() {
    hintStyle_ = new HintStyle;
    hintStyle_->setParent(this);
    widgets_.reserve(layout::controls.size());
    TLine* line = nullptr;
    for (const layout::Control& row : layout::controls) {
        const QString name = QString::fromLatin1(row.name);
        QWidget* widget = nullptr;
        switch (row.kind) {
        case layout::Kind::Label: {
            const bool runtime = name == QLatin1StringView(core_.LabelMaxSpeepKM.name());
            auto* label =
                new QLabel(runtime ? core_.LabelMaxSpeepKM.caption() : utf8(row.text), this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setTextFormat(Qt::PlainText);
            if (runtime)
                speedLabel_ = label;
            widget = label;
            break;
        }
        case layout::Kind::Input:
        case layout::Kind::Output:
        case layout::Kind::EnabledOutput:
            widget = makeTextField(*core_.findTextField(name), row.weight == layout::Weight::Bold);
            break;
        case layout::Kind::Slider:
            widget = makeSlider(*core_.findSlider(name));
            break;
        case layout::Kind::Selector:
            widget = makeSelector();
            break;
        case layout::Kind::Line:
            line = new TLine(this);
            line->setOrigin(TLineOrigin::loTopRight);
            widget = line;
            break;
        }
        widget->setObjectName(name);
        widget->setGeometry(scaled(row.rect()));
        if (auto* label = qobject_cast<QLabel*>(widget))
            fitCaption(label);
        if (row.hint > 0) {
            widget->setToolTip(utf8(layout::hints[static_cast<std::size_t>(row.hint - 1)]));
            widget->setToolTipDuration(layout::hintDurationMs);
            widget->setStyle(hintStyle_);
        }
        widgets_.push_back(widget);
    }
    // The line crosses the heading at its right end and is drawn over it.
    if (line)
        line->raise();

    QWidget* previous = nullptr;
    for (const char* name : layout::tabOrder) {
        QWidget* next = control(name);
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    control(layout::tabOrder.front())->setFocus();
}

QLineEdit* DesignerWindow::makeTextField(TextField& field, bool bold) {
    auto* edit = new QLineEdit(field.text(), this);
    if (bold) {
        QFont f = font();
        f.setBold(true);
        edit->setFont(f);
    }
    edit->setEnabled(field.enabled());
    setFieldColor(edit, field.color());
    fields_.emplace(&field, edit);
    // textEdited comes from the user's changes only, never from setText.
    if (field.enabled())
        connect(edit, &QLineEdit::textEdited, this,
                [this, &field](const QString& text) { core_.userEdit(field, text); });
    return edit;
}

QSlider* DesignerWindow::makeSlider(Slider& slider) {
    auto* widget = new TrackBar(Qt::Horizontal, this);
    widget->setRange(slider.min(), slider.max());
    widget->setValue(slider.position());
    widget->setSingleStep(1);
    widget->setPageStep(2);
    widget->setTickPosition(QSlider::NoTicks);
    sliders_.emplace(&slider, widget);
    // Every user action (a key, a click on the track, each step of a drag, the wheel)
    // arrives here with the thumb's new place, also when it did not move; the end of a
    // drag arrives as the release. Programmatic updates trigger neither signal.
    connect(widget, &QSlider::actionTriggered, this,
            [this, &slider, widget](int) { core_.userSlide(slider, widget->sliderPosition()); });
    connect(widget, &QSlider::sliderReleased, this,
            [this, &slider, widget] { core_.userSlide(slider, widget->value()); });
    return widget;
}

QComboBox* DesignerWindow::makeSelector() {
    auto* box = new QComboBox(this);
    box->addItems(core_.cbBody.items());
    box->setMaxVisibleItems(static_cast<int>(core_.cbBody.items().size()));
    box->setCurrentIndex(core_.cbBody.itemIndex());
    selector_ = box;
    // activated comes from the user's choices only.
    connect(box, &QComboBox::activated, this, [this](int index) { core_.userSelectBody(index); });
    return box;
}

void DesignerWindow::setFieldColor(QLineEdit* edit, Color color) {
    QColor background;
    switch (color) {
    case Color::clMoneyGreen:
        background = QColor::fromRgb(layout::moneyGreen);
        break;
    case Color::clRed:
        background = QColor::fromRgb(layout::red);
        break;
    case Color::clWindow:
        background = QApplication::palette().color(QPalette::Active, QPalette::Base);
        break;
    }
    QPalette p = edit->palette();
    if (p.color(QPalette::Disabled, QPalette::Base) == background &&
        p.color(QPalette::Active, QPalette::Base) == background)
        return;
    p.setColor(QPalette::Base, background);
    edit->setPalette(p);
}

void DesignerWindow::fitCaption(QLabel* label) {
    // A label is as wide as its caption; its left edge stays where it is.
    label->resize(label->fontMetrics().horizontalAdvance(label->text()), label->height());
}

// ---- From the core to the widgets ---------------------------------------------------------

void DesignerWindow::textChanged(const TextField& field) {
    QLineEdit* edit = fields_.at(&field);
    // The user's own edit has already put this text there.
    if (edit->text() != field.text())
        edit->setText(field.text());
}

void DesignerWindow::colorChanged(const TextField& field) {
    setFieldColor(fields_.at(&field), field.color());
}

void DesignerWindow::sliderChanged(const Slider& slider) {
    QSlider* widget = sliders_.at(&slider);
    const QSignalBlocker blocker(widget);
    if (widget->minimum() != slider.min() || widget->maximum() != slider.max())
        widget->setRange(slider.min(), slider.max());
    if (widget->value() != slider.position() || widget->sliderPosition() != slider.position())
        widget->setValue(slider.position());
}

void DesignerWindow::selectionChanged(const ComboBox& box) {
    const QSignalBlocker blocker(selector_);
    selector_->setCurrentIndex(box.itemIndex());
}

void DesignerWindow::captionChanged(const Label& label) {
    if (&label != &core_.LabelMaxSpeepKM)
        return;
    speedLabel_->setText(label.caption());
    fitCaption(speedLabel_);
}

// ---- Boxes and events ---------------------------------------------------------------------

void DesignerWindow::showError(const QString& text) {
    cancelSliderDrag();
    dialogs_->showError(this, text);
}

bool DesignerWindow::askSave() {
    return dialogs_->askSave(this);
}

void DesignerWindow::cancelSliderDrag() {
    for (const auto& [slider, widget] : sliders_) {
        if (!widget->isSliderDown())
            continue;
        // Ends the drag as a release would, but tells nobody: the thumb stays where the
        // core has put it and no handler runs for the release.
        const QSignalBlocker blocker(widget);
        const QPointF centre = QRectF(widget->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
        widget->setSliderDown(false);
    }
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    // A failed save leaves the window open.
    if (core_.userClose())
        event->accept();
    else
        event->ignore();
}

void DesignerWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        core_.setDecimalSeparator(readSeparator_());
    QWidget::changeEvent(event);
}

} // namespace designer
