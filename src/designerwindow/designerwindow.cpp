#include "designerwindow/designerwindow.h"

#include "chartswindow/module.h"
#include "designerwindow/controls.h"
#include "designerwindow/designfiles.h"
#include "designerwindow/language.h"
#include "designerwindow/layout.h"
#include "designerwindow/lines.h"
#include "designerwindow/messageboxes.h"
#include "designerwindow/modules.h"
#include "designerwindow/placement.h"
#include "designerwindow/windowframe.h"
#include "platform/separator.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "settings/bodytypes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QUndoView>
#include <QUrl>
#include <algorithm>

namespace designer {

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// How many columns a caption takes when drawn: its advance, or the edge of its ink where
// the last glyph's antialiasing reaches past that.
int captionWidth(const QFontMetrics& metrics, const QString& text) {
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

// A text of the layout table in the window's language.
QString translated(const char* text) {
    return QCoreApplication::translate("Layout", text);
}

// The colour of a role in a light scheme around the window's own colours.
QColor fixedColor(QPalette::ColorGroup group, QPalette::ColorRole role) {
    const bool disabled = group == QPalette::Disabled;
    switch (role) {
    case QPalette::Window:
        return QColor::fromRgb(layout::moneyGreen);
    case QPalette::WindowText:
    case QPalette::ButtonText:
        return disabled ? QColor(120, 120, 120) : QColor::fromRgb(layout::black);
    case QPalette::Base:
        return QColor::fromRgb(layout::white);
    case QPalette::Text:
        // Only the output fields are disabled.
        return QColor::fromRgb(disabled ? layout::outputText : layout::black);
    case QPalette::Button:
        return {240, 240, 240};
    case QPalette::Light:
        return {255, 255, 255};
    case QPalette::Midlight:
        return {227, 227, 227};
    case QPalette::Mid:
        return {184, 184, 184};
    case QPalette::Dark:
        return {160, 160, 160};
    case QPalette::Shadow:
        return {105, 105, 105};
    case QPalette::BrightText:
    case QPalette::HighlightedText:
        return {255, 255, 255};
    case QPalette::AlternateBase:
        return {245, 245, 245};
    case QPalette::ToolTipBase:
        return {255, 255, 220};
    case QPalette::ToolTipText:
        return {0, 0, 0};
    case QPalette::PlaceholderText:
        return {110, 110, 110};
    case QPalette::Link:
        return {0, 0, 238};
    case QPalette::LinkVisited:
        return {85, 26, 139};
    default:
        // The selection (white on it reads at 6:1), and any role that later versions of
        // Qt add.
        return disabled ? QColor(145, 145, 145) : QColor(0, 100, 180);
    }
}

// Every colour of the window, in every state of its controls: fixed, so that the window
// looks the same under any colour scheme of the desktop.
QPalette fixedPalette() {
    QPalette p;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole)
                continue;
            const auto r = static_cast<QPalette::ColorRole>(role);
            p.setColor(group, r, fixedColor(group, r));
        }
    return p;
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
    // Without a screen (none connected yet) the layout's own density.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi =
        options.dpi.value_or(screen ? screen->logicalDotsPerInch() : qreal(layout::designDpi));
    scale_ = dpi / layout::designDpi;

    // A fixed frame with the window menu and the close button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(scaled(layout::clientWidth), scaled(layout::clientHeight));
    move(layout::windowLeft, layout::windowTop);
    setPalette(fixedPalette());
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
    retranslate();
    core_.setObserver(this);
    document_ = std::make_unique<DesignDocument>(core_);
    document_->takeStartup();
    connect(document_.get(), &DesignDocument::documentChanged, this, [this] { updateTitle(); });
    // A drag, a run of keys or the typing in one field is one step until the keyboard
    // moves on.
    // The connection goes with the document, which the window outlives while it closes.
    connect(qApp, &QApplication::focusChanged, document_.get(), &DesignDocument::endMerge);
    makeCharts_ = std::move(options.chartsWindow);
    recent_ = std::make_unique<RecentDesigns>(options.recentFile);
    if (!options.autosaveFolder.isEmpty())
        document_->enableAutosave(options.autosaveFolder);
    chartsAction_ = new QAction(this);
    chartsAction_->setObjectName(QStringLiteral("charts"));
    chartsAction_->setCheckable(true);
    chartsAction_->setShortcut(QKeySequence(Qt::Key_F2));
    chartsAction_->setShortcutContext(Qt::WindowShortcut);
    connect(chartsAction_, &QAction::toggled, this, [this](bool on) {
        if (on)
            showCharts();
        else if (charts_)
            charts_->close();
    });
    addAction(chartsAction_);
    fileDialogs_ = options.fileDialogs;
    buildMenus();
}

DesignerWindow::~DesignerWindow() {
    core_.setObserver(nullptr);
}

// ---- The charts window ------------------------------------------------------------------

namespace {

// The charts window from its module (modules.h).
QWidget* loadChartsWindow(QWidget& owner, TFormDesigner& core, qreal scale, QString& error) {
    ChartsModule* module = loadModule<ChartsModule>(UD_CHARTS_MODULE, error);
    return module ? module->create(owner, core, scale) : nullptr;
}

} // namespace

bool DesignerWindow::showCharts() {
    if (!charts_) {
        QString error;
        QWidget* window = makeCharts_ ? makeCharts_(*this, core_, scale_)
                                      : loadChartsWindow(*this, core_, scale_, error);
        if (!window) {
            {
                const QSignalBlocker blocker(chartsAction_);
                chartsAction_->setChecked(false);
            }
            showError(QCoreApplication::translate("DesignFiles", "Окно графиков не открылось: %1")
                          .arg(error));
            return false;
        }
        charts_.reset(window);
        // F2 closes it from there too; its check mark follows the window.
        charts_->addAction(chartsAction_);
        charts_->installEventFilter(this);
        placeBeside(*charts_);
    }
    charts_->show();
    return true;
}

void DesignerWindow::placeBeside(QWidget& window, int narrowest) {
    const QScreen* shownOn = screen();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // Not yet shown, the window knows no frame of its own: it gets this one's.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect column = scaled(placement::characteristicsColumn());
    placement::ChartsPlace in;
    in.available = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1920, 1080);
    in.designerFrame = frame;
    in.keepVisible = QRect(area_->mapToGlobal(column.topLeft()), column.size());
    in.chartsSize = window.size();
    in.chartsFrame = margins;
    in.gap = scaled(placement::chartsGap);
    in.narrowest = narrowest;
    const QRect place = placement::placeCharts(in);
    window.resize(place.size().shrunkBy(margins));
    window.move(place.topLeft());
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == charts_.get()) {
        // Minimising hides the window too, spontaneously; only a real close unchecks.
        const bool shown = event->type() == QEvent::Show;
        if (shown || (event->type() == QEvent::Hide && !event->spontaneous())) {
            const QSignalBlocker blocker(chartsAction_);
            chartsAction_->setChecked(shown);
        }
    }
    return QWidget::eventFilter(watched, event);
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

// The layout table and the designer name the same controls; a name of the table that the
// designer lacks is a fault of the program, stopped here with its name rather than
// followed by a null pointer.
TextField& DesignerWindow::coreField(const QString& name) {
    TextField* field = core_.findTextField(name);
    if (!field)
        qFatal("the layout names a text field the designer lacks: %s", qPrintable(name));
    return *field;
}

Slider& DesignerWindow::coreSlider(const QString& name) {
    Slider* slider = core_.findSlider(name);
    if (!slider)
        qFatal("the layout names a slider the designer lacks: %s", qPrintable(name));
    return *slider;
}

// The keyboard's order through the controls, as the layout table gives it.
void DesignerWindow::applyTabOrder() {
    QWidget* previous = nullptr;
    for (const char* name : layout::tabOrder) {
        QWidget* next = control(name);
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
}

void DesignerWindow::buildControls() {
    // The layout's controls stand in an area of their own, below the menu bar (buildMenus):
    // built there from the start, they share the window's palette, so the style draws a
    // slider once for all of them rather than once for each.
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("layoutArea"));
    area_->setGeometry(0, 0, scaled(layout::clientWidth), scaled(layout::clientHeight));
    controlStyle_ = new ControlStyle;
    controlStyle_->setParent(this);
    widgets_.reserve(layout::controls.size());
    TLine* line = nullptr;
    for (const layout::Control& row : layout::controls) {
        const QString name = QString::fromLatin1(row.name);
        QWidget* widget = nullptr;
        switch (row.kind) {
        case layout::Kind::Label: {
            auto* label = new QLabel(area_);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setTextFormat(Qt::PlainText);
            if (name == QLatin1StringView(core_.LabelMaxSpeepKM.name()))
                speedLabel_ = label;
            widget = label;
            break;
        }
        case layout::Kind::Input:
        case layout::Kind::Output:
        case layout::Kind::EnabledOutput:
            widget = makeTextField(coreField(name), row.weight == layout::Weight::Bold);
            break;
        case layout::Kind::Slider:
            widget = makeSlider(coreSlider(name));
            break;
        case layout::Kind::Selector:
            widget = makeSelector();
            break;
        case layout::Kind::Line:
            line = new TLine(area_);
            line->setOrigin(TLineOrigin::loTopRight);
            widget = line;
            break;
        }
        widget->setObjectName(name);
        // A label's width follows its caption (retranslate).
        widget->setGeometry(scaled(row.rect()));
        if (row.hint > 0)
            widget->setToolTipDuration(layout::hintDurationMs);
        if (row.hint > 0 || widget == selector_)
            widget->setStyle(controlStyle_);
        widgets_.push_back(widget);
    }
    // The line crosses the heading at its right end and is drawn over it.
    if (line)
        line->raise();

    applyTabOrder();
    control(layout::tabOrder.front())->setFocus();
}

NumberField* DesignerWindow::makeTextField(TextField& field, bool bold) {
    auto* edit = new NumberField(field.text(), area_);
    if (bold) {
        QFont f = font();
        f.setBold(true);
        edit->setFont(f);
    }
    edit->setEnabled(field.enabled());
    setFieldColor(edit, field.color());
    if (&field == &core_.enerTotal) {
        // The energy balance changes its colour; its number stays black, readable on
        // each of them, the red of a deficit included.
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, QColor::fromRgb(layout::black));
        edit->setPalette(p);
    }
    fields_.emplace(&field, edit);
    // textEdited comes from the user's changes only, never from setText.
    if (field.enabled())
        connect(edit, &QLineEdit::textEdited, this,
                [this, &field](const QString& text) { typeInto(field, text); });
    return edit;
}

void DesignerWindow::typeInto(TextField& field, const QString& text, std::optional<int> bodyFirst) {
    const auto edit = [&] {
        if (bodyFirst)
            core_.userSelectBody(*bodyFirst);
        core_.userEdit(field, text);
    };
    // A dropped edit puts the field's text back as the designer has it.
    if (!runUserAction(edit, controlStep(field.name(), [&field] { return field.text(); })))
        textChanged(field);
}

TrackBar* DesignerWindow::makeSlider(Slider& slider) {
    auto* widget = new TrackBar(area_);
    widget->setRange(slider.min(), slider.max());
    widget->setValue(slider.position());
    widget->setSingleStep(1);
    widget->setPageStep(2);
    widget->setTickPosition(QSlider::NoTicks);
    sliders_.emplace(&slider, widget);
    const DesignDocument::Step step =
        controlStep(slider.name(), [&slider] { return QString::number(slider.position()); });
    // Every user action (a key, a click on the track, each step of a drag, the wheel)
    // arrives here with the thumb's new place, also when it did not move; the end of a
    // drag arrives as the release. Programmatic updates trigger neither signal. A dropped
    // action puts the thumb back where the designer has it.
    connect(widget, &QSlider::actionTriggered, this, [this, &slider, widget, step](int) {
        const int position = widget->sliderPosition();
        if (!runUserAction([&] { core_.userSlide(slider, position); }, step))
            sliderChanged(slider);
    });
    connect(widget, &QSlider::sliderReleased, this, [this, &slider, widget, step] {
        const int position = widget->value();
        if (!runUserAction([&] { core_.userSlide(slider, position); }, step))
            sliderChanged(slider);
    });
    return widget;
}

BodySelector* DesignerWindow::makeSelector() {
    auto* box = new BodySelector(area_);
    box->addItems(core_.cbBody.items());
    box->setMaxVisibleItems(static_cast<int>(core_.cbBody.items().size()));
    box->setCurrentIndex(core_.cbBody.itemIndex());
    selector_ = box;
    // activated comes from the user's choices only.
    connect(box, &QComboBox::activated, this, &DesignerWindow::chooseBody);
    return box;
}

void DesignerWindow::chooseBody(int index) {
    if (!runUserAction(
            [&] { core_.userSelectBody(index); }, controlStep(core_.cbBody.name(), [this] {
                // The body type as the selector names it, in the language of
                // the moment the step is named.
                return bodyTypeName(core_.cbBody.items().value(core_.cbBody.itemIndex()));
            })))
        selectionChanged(core_.cbBody);
}

void DesignerWindow::showCoefficient(const QString& section, const QString& key) {
    auto* edit = qobject_cast<QLineEdit*>(control(key.toStdString()));
    if (!edit)
        return;
    if (section != QLatin1String(mainSection)) {
        const auto type = std::find_if(bodyTypes.begin(), bodyTypes.end(), [&](const auto& body) {
            return section == QLatin1String(body.section);
        });
        if (type == bodyTypes.end())
            return;
        const int index = static_cast<int>(type - bodyTypes.begin());
        if (index != core_.cbBody.itemIndex())
            chooseBody(index);
    }
    raise();
    activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void DesignerWindow::applyCoefficient(const QString& section, const QString& key,
                                      const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(control(key.toStdString()));
    TextField* field = core_.findTextField(key);
    if (!edit || !field || !field->enabled())
        return;
    std::optional<int> body;
    if (section != QLatin1String(mainSection)) {
        const auto type = std::find_if(bodyTypes.begin(), bodyTypes.end(), [&](const auto& b) {
            return section == QLatin1String(b.section);
        });
        if (type == bodyTypes.end())
            return;
        const int index = static_cast<int>(type - bodyTypes.begin());
        if (index != core_.cbBody.itemIndex())
            body = index;
    }
    // A step of its own, merged neither with the field's typing before it nor after it.
    document_->endMerge();
    typeInto(*field, value, body);
    document_->endMerge();
    // The field shows what changed; the window the user works in keeps the keyboard.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void DesignerWindow::setFieldColor(NumberField* edit, Color color) {
    QColor background;
    switch (color) {
    case Color::clMoneyGreen:
        background = QColor::fromRgb(layout::moneyGreen);
        break;
    case Color::clRed:
        background = QColor::fromRgb(layout::red);
        break;
    case Color::clWindow:
        background = QColor::fromRgb(layout::white);
        break;
    }
    QPalette p = edit->palette();
    if (p.color(QPalette::Disabled, QPalette::Base) == background &&
        p.color(QPalette::Active, QPalette::Base) == background)
        return;
    p.setColor(QPalette::Base, background);
    edit->setPalette(p);
}

void DesignerWindow::retranslate() {
    setWindowTitle(translated(layout::caption));
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::Control& row = layout::controls[i];
        QWidget* widget = widgets_[i];
        if (row.kind == layout::Kind::Label) {
            auto* label = static_cast<QLabel*>(widget);
            label->setText(label == speedLabel_ ? speedCaption() : translated(row.text));
            fitCaption(label);
        }
        if (row.hint > 0)
            widget->setToolTip(translated(layout::hints[static_cast<std::size_t>(row.hint - 1)]));
        if (const layout::Accessible* texts = layout::findAccessible(row.name)) {
            if (texts->name)
                widget->setAccessibleName(translated(texts->name));
            widget->setAccessibleDescription(translated(texts->description));
        }
    }
    // The designer keeps the body types' own names; the selector shows them translated.
    const QStringList& types = core_.cbBody.items();
    for (int i = 0; i < types.size(); ++i)
        selector_->setItemText(i, bodyTypeName(types[i]).text());
}

QString DesignerWindow::speedCaption() const {
    // Until the designer first writes the speed, the label shows the layout's start text.
    const QString caption = core_.LabelMaxSpeepKM.caption();
    const char* start = layout::find(core_.LabelMaxSpeepKM.name())->text;
    if (caption == utf8(start))
        return translated(start);
    const QString unit = utf8(layout::speedUnit);
    const qsizetype at = caption.lastIndexOf(unit);
    if (at < 0)
        return caption;
    return caption.left(at) + translated(layout::speedUnit) + caption.mid(at + unit.size());
}

void DesignerWindow::fitCaption(QLabel* label) {
    // A label is as wide as its caption, antialiased edge included; its left edge stays
    // where it is. The font's pixel size is rounded from the density, so at some densities
    // a caption grows faster than the places around it: one that would run under the
    // control to its right takes the largest smaller size of the window's font that leaves
    // a blank column before that control.
    const layout::Control* row = layout::find(label->objectName().toStdString());
    const int room = row ? scaled(layout::captionLimit(*row)) - scaled(row->left) - 1 : width();
    QFont captionFont = font();
    while (captionWidth(QFontMetrics(captionFont), label->text()) > room &&
           captionFont.pixelSize() > 1)
        captionFont.setPixelSize(captionFont.pixelSize() - 1);
    // The window's own font when it fits, so that the label goes on inheriting it.
    label->setFont(captionFont == font() ? QFont() : captionFont);
    label->resize(captionWidth(label->fontMetrics(), label->text()), label->height());
}

// ---- From the core to the widgets ---------------------------------------------------------

void DesignerWindow::textChanged(const TextField& field) {
    // The user's own edit has already put this text there.
    fields_.at(&field)->showText(field.text());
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
    speedLabel_->setText(speedCaption());
    fitCaption(speedLabel_);
}

// ---- Boxes and events ---------------------------------------------------------------------

bool DesignerWindow::runUserAction(const std::function<void()>& action,
                                   const DesignDocument::Step& step) {
    if (document_->acting())
        return false;
    if (!step.what.isEmpty())
        document_->userAction(step, action);
    else
        document_->act(action);
    return true;
}

DesignDocument::Step DesignerWindow::controlStep(const char* control,
                                                 std::function<Message()> value) const {
    const layout::Control* row = layout::find(control);
    const layout::Accessible* names = layout::findAccessible(control);
    DesignDocument::Step step;
    step.control = row ? static_cast<int>(row - layout::controls.data()) + 1 : 0;
    // The control's accessible name, a text of the layout table, names its steps.
    if (names && names->name)
        step.what = Message(MessageCode{"Layout", names->name, nullptr});
    else
        step.what = QString::fromLatin1(control);
    step.value = std::move(value);
    return step;
}

void DesignerWindow::showError(const QString& text) {
    // A box ends whatever the mouse was doing to a slider: a drag, or the repeated steps
    // of a press on its track, which would otherwise go on behind the box and after it.
    for (const auto& [slider, widget] : sliders_)
        widget->interrupt();
    dialogs_->showError(this, text);
}

bool DesignerWindow::askSave() {
    return dialogs_->askSave(this);
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    // A failed save leaves the window open, and so does a close that arrives while an
    // action runs. A changed design in use is offered for saving first.
    if (document_->acting() || !confirmDesignClose()) {
        event->ignore();
        return;
    }
    bool closed = false;
    runUserAction([&] { closed = core_.userClose(); });
    if (closed)
        event->accept();
    else
        event->ignore();
}

void DesignerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window exists and is not yet mapped: the window manager reads the
    // frame's hints when it maps it.
    if (!event->spontaneous())
        fixFrame(this);
}

void DesignerWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        core_.setDecimalSeparator(readSeparator_());
    // The user chose another language for the window (setLanguage).
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateMenus();
}

// ---- The menu bar -----------------------------------------------------------------------

namespace {

// The translation context of the texts of the design files.
class DesignFiles {
    Q_DECLARE_TR_FUNCTIONS(DesignFiles)
};

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The .ud file among the dropped URLs; empty when there is none.
QString droppedDesign(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".ud"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

} // namespace

void DesignerWindow::buildMenus() {
    if (!fileDialogs_) {
        ownFileDialogs_ = std::make_unique<DesignFileBoxes>();
        fileDialogs_ = ownFileDialogs_.get();
    }
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    QPalette menuPalette = menuBar_->palette();
    menuPalette.setColor(QPalette::Window, menuPalette.color(QPalette::Button));
    menuBar_->setPalette(menuPalette);
    menuBar_->setAutoFillBackground(true);

    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    retranslateMenus();
    buildAutosaveNote();
    placeMenuBar();
    control(layout::tabOrder.front())->setFocus();
    setAcceptDrops(true);
}

// Файл: the design's files, the recent ones, its copy as a table and its CSV, the end; their
// shortcuts work wherever the focus is in the window.
void DesignerWindow::buildFileMenu() {
    fileMenu_ = menuBar_->addMenu(QString());
    newAction_ = fileMenu_->addAction(QString(), this, [this] { newDesign(); });
    newAction_->setObjectName(QStringLiteral("newDesign"));
    newAction_->setShortcut(QKeySequence::New);
    openAction_ = fileMenu_->addAction(QString(), this, [this] {
        const QString path = fileDialogs_->openPath(this, document_->folder());
        if (!path.isEmpty())
            openDesign(path);
    });
    openAction_->setObjectName(QStringLiteral("openDesign"));
    openAction_->setShortcut(QKeySequence::Open);
    recentMenu_ = fileMenu_->addMenu(QString());
    recentMenu_->setObjectName(QStringLiteral("recentDesigns"));
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    saveAction_ = fileMenu_->addAction(QString(), this, [this] { saveDesign(); });
    saveAction_->setObjectName(QStringLiteral("saveDesign"));
    saveAction_->setShortcut(QKeySequence::Save);
    saveAsAction_ = fileMenu_->addAction(QString(), this, [this] { saveDesignAs(); });
    saveAsAction_->setObjectName(QStringLiteral("saveDesignAs"));
    saveAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    fileMenu_->addSeparator();
    copyAction_ = fileMenu_->addAction(QString(), this, [this] { copyAsTable(); });
    copyAction_->setObjectName(QStringLiteral("copyAsTable"));
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    csvAction_ = fileMenu_->addAction(QString(), this, [this] { exportCsv(); });
    csvAction_->setObjectName(QStringLiteral("exportCsv"));
    fileMenu_->addSeparator();
    quitAction_ = fileMenu_->addAction(QString(), this, [this] { close(); });
    quitAction_->setObjectName(QStringLiteral("quit"));
    quitAction_->setShortcut(QKeySequence::Quit);
    for (QAction* a : {newAction_, openAction_, saveAction_, saveAsAction_, copyAction_, csvAction_,
                       quitAction_})
        addAction(a);
}

// Правка: undo and redo go back and forth through the document's history (nothing happens
// while an action runs or a box is open); the goal dialog and the requirements panel.
void DesignerWindow::buildEditMenu() {
    editMenu_ = menuBar_->addMenu(QString());
    QUndoStack& history = document_->history();
    undoAction_ = editMenu_->addAction(QString(), this, [this] {
        if (!document_->acting())
            document_->history().undo();
    });
    undoAction_->setObjectName(QStringLiteral("undo"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = editMenu_->addAction(QString(), this, [this] {
        if (!document_->acting())
            document_->history().redo();
    });
    redoAction_->setObjectName(QStringLiteral("redo"));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {undoAction_, redoAction_}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(&history, &QUndoStack::indexChanged, this, [this] { retranslateHistory(); });
    editMenu_->addSeparator();
    goalAction_ = editMenu_->addAction(QString());
    goalAction_->setObjectName(QStringLiteral("goal"));
    goalAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    goalAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(goalAction_);
    requirementsAction_ = editMenu_->addAction(QString());
    requirementsAction_->setObjectName(QStringLiteral("requirements"));
    requirementsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    requirementsAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(requirementsAction_);
}

// Вид: the charts, the compare and army windows, the history, the language.
void DesignerWindow::buildViewMenu() {
    viewMenu_ = menuBar_->addMenu(QString());
    viewMenu_->addAction(chartsAction());
    compareAction_ = viewMenu_->addAction(QString());
    compareAction_->setObjectName(QStringLiteral("compare"));
    compareAction_->setCheckable(true);
    compareAction_->setShortcut(QKeySequence(Qt::Key_F4));
    compareAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(compareAction_);
    armyAction_ = viewMenu_->addAction(QString());
    armyAction_->setObjectName(QStringLiteral("army"));
    armyAction_->setCheckable(true);
    armyAction_->setShortcut(QKeySequence(Qt::Key_F3));
    armyAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(armyAction_);
    historyAction_ = viewMenu_->addAction(QString(), this, [this] { showHistory(); });
    historyAction_->setObjectName(QStringLiteral("history"));
    languageMenu_ = viewMenu_->addMenu(QString());
    auto* languages = new QActionGroup(this);
    languages->setExclusive(true);
    englishAction_ = languageMenu_->addAction(QStringLiteral("English"));
    russianAction_ = languageMenu_->addAction(QStringLiteral("Русский"));
    englishAction_->setObjectName(QStringLiteral("languageEnglish"));
    russianAction_->setObjectName(QStringLiteral("languageRussian"));
    for (QAction* a : {englishAction_, russianAction_}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    connect(englishAction_, &QAction::triggered, this, [] { setLanguage(QStringLiteral("en")); });
    connect(russianAction_, &QAction::triggered, this, [] { setLanguage(QStringLiteral("ru")); });
}

// The autosave's note, at the right of the menus; it follows the autosave's failures.
void DesignerWindow::buildAutosaveNote() {
    autosaveNote_ = new QLabel(menuBar_);
    autosaveNote_->setObjectName(QStringLiteral("autosaveNote"));
    autosaveNote_->setContentsMargins(scaled(8), 0, scaled(8), 0);
    autosaveNote_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    autosaveNote_->hide();
    menuBar_->setCornerWidget(autosaveNote_, Qt::TopRightCorner);
    autosaveNoteEnd_ = new QTimer(this);
    autosaveNoteEnd_->setSingleShot(true);
    autosaveNoteEnd_->setInterval(10000);
    connect(autosaveNoteEnd_, &QTimer::timeout, this, [this] {
        autosaveNoteShows_ = AutosaveNote::None;
        showAutosaveNote();
    });
    if (Autosave* autosave = document_->autosave())
        connect(autosave, &Autosave::failingChanged, this, [this] { autosaveChanged(); });
}

// The window grows by the menu's height; its outer corner stays where it is.
void DesignerWindow::placeMenuBar() {
    const int menuHeight = menuBar_->sizeHint().height();
    const QSize areaSize(scaled(layout::clientWidth), scaled(layout::clientHeight));
    menuBar_->setGeometry(0, 0, areaSize.width(), menuHeight);
    area_->setGeometry(0, menuHeight, areaSize.width(), areaSize.height());
    setFixedSize(areaSize.width(), menuHeight + areaSize.height());
}

void DesignerWindow::retranslateMenus() {
    if (!menuBar_)
        return;
    fileMenu_->setTitle(DesignFiles::tr("&Файл"));
    newAction_->setText(DesignFiles::tr("&Новый проект"));
    recentMenu_->setTitle(DesignFiles::tr("&Недавние проекты"));
    historyAction_->setText(DesignFiles::tr("&История"));
    if (historyWindow_) {
        historyWindow_->setWindowTitle(DesignFiles::tr("История"));
        static_cast<QUndoView*>(historyWindow_.get())->setEmptyLabel(DesignFiles::tr("<начало>"));
    }
    openAction_->setText(DesignFiles::tr("&Открыть проект…"));
    saveAction_->setText(DesignFiles::tr("&Сохранить проект"));
    saveAsAction_->setText(DesignFiles::tr("Сохранить проект &как…"));
    copyAction_->setText(DesignFiles::tr("Копировать как &таблицу"));
    csvAction_->setText(DesignFiles::tr("&Экспорт в CSV…"));
    quitAction_->setText(DesignFiles::tr("В&ыход"));
    editMenu_->setTitle(DesignFiles::tr("&Правка"));
    retranslateHistory();
    viewMenu_->setTitle(DesignFiles::tr("&Вид"));
    languageMenu_->setTitle(DesignFiles::tr("&Язык"));
    chartsAction_->setText(QCoreApplication::translate("ChartsWindow", "Графики"));
    compareAction_->setText(QCoreApplication::translate("CompareWindow", "Сравнение"));
    armyAction_->setText(QCoreApplication::translate("ArmyWindow", "Армия"));
    goalAction_->setText(QCoreApplication::translate("GoalWindow", "Подбор…"));
    requirementsAction_->setText(QCoreApplication::translate("RequirementsPanel", "Требования…"));
    const bool english = language() == u"en";
    englishAction_->setChecked(english);
    russianAction_->setChecked(!english);
    updateTitle();
    showAutosaveNote();
}

void DesignerWindow::autosaveChanged() {
    const bool failing = document_->autosave()->failure().has_value();
    autosaveNoteShows_ = failing ? AutosaveNote::Failing : AutosaveNote::Kept;
    // That the work is kept again is told for a while; a failure for as long as it lasts.
    if (failing)
        autosaveNoteEnd_->stop();
    else
        autosaveNoteEnd_->start();
    showAutosaveNote();
}

void DesignerWindow::showAutosaveNote() {
    if (!autosaveNote_)
        return;
    QString text;
    QString hint;
    QPalette palette = menuBar_->palette();
    switch (autosaveNoteShows_) {
    case AutosaveNote::None:
        autosaveNote_->hide();
        return;
    case AutosaveNote::Failing: {
        const Autosave::Failure& failure = *document_->autosave()->failure();
        const QString reason =
            failure.reason.isEmpty() ? DesignFiles::tr("ошибка записи") : failure.reason.text();
        text = DesignFiles::tr("Работа не сохраняется на случай сбоя: %1").arg(reason);
        hint = DesignFiles::tr("Несохранённая работа не записана на случай сбоя в %1: %2. Запись "
                               "повторяется каждые несколько секунд.")
                   .arg(nativePath(failure.path), reason);
        // The label paints with the menu bar's role for its text.
        palette.setColor(QPalette::ButtonText, Qt::darkRed);
        break;
    }
    case AutosaveNote::Kept:
        text = DesignFiles::tr("Работа снова сохраняется на случай сбоя");
        hint = text;
        break;
    }
    // Within the room the menus leave; the whole text is its hint.
    const int menusEnd = menuBar_->actionGeometry(viewMenu_->menuAction()).right();
    const QMargins margins = autosaveNote_->contentsMargins();
    const int room =
        std::max(0, menuBar_->width() - menusEnd - margins.left() - margins.right() - scaled(8));
    autosaveNote_->setPalette(palette);
    autosaveNote_->setText(autosaveNote_->fontMetrics().elidedText(text, Qt::ElideRight, room));
    autosaveNote_->setToolTip(hint);
    autosaveNote_->setAccessibleName(text);
    autosaveNote_->setAccessibleDescription(hint);
    autosaveNote_->show();
}

// The recent designs, newest first, each with its number and its file's name; the whole
// path is its hint.
void DesignerWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList paths = recent_->paths();
    if (paths.isEmpty()) {
        recentMenu_->addAction(DesignFiles::tr("(пусто)"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QAction* entry = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(QFileInfo(path).fileName()), this,
            [this, path] { openRecent(path); });
        entry->setToolTip(nativePath(path));
        entry->setStatusTip(nativePath(path));
    }
}

bool DesignerWindow::openRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        recent_->remove(path);
        showError(
            DesignFiles::tr("Проекта %1 больше нет; он убран из недавних.").arg(nativePath(path)));
        return false;
    }
    return openDesign(path);
}

// The history of the steps, in a window of its own built the first time it is asked for;
// a click on a step goes back (or forward) to it.
void DesignerWindow::showHistory() {
    if (!historyWindow_) {
        auto* view = new QUndoView(&document_->history(), this);
        view->setWindowFlag(Qt::Window);
        view->setWindowTitle(DesignFiles::tr("История"));
        view->setEmptyLabel(DesignFiles::tr("<начало>"));
        view->resize(scaled(320), scaled(400));
        historyWindow_.reset(view);
    }
    historyWindow_->show();
    historyWindow_->raise();
}

// The names of the steps that undo and redo would take back or do again.
void DesignerWindow::retranslateHistory() {
    if (!undoAction_)
        return;
    document_->renameSteps();
    const QUndoStack& history = document_->history();
    const QString undo = history.undoText();
    const QString redo = history.redoText();
    undoAction_->setText(undo.isEmpty() ? DesignFiles::tr("&Отменить")
                                        : DesignFiles::tr("&Отменить: %1").arg(undo));
    redoAction_->setText(redo.isEmpty() ? DesignFiles::tr("&Повторить")
                                        : DesignFiles::tr("&Повторить: %1").arg(redo));
    undoAction_->setEnabled(history.canUndo());
    redoAction_->setEnabled(history.canRedo());
}

// The design file's name with the mark of unsaved changes; a window without a design file
// keeps the caption alone, marked once its unit has changed.
void DesignerWindow::updateTitle() {
    const QString caption = QCoreApplication::translate("Layout", layout::caption);
    const QString path = designPath();
    const bool modified = document_->isModified();
    if (path.isEmpty()) {
        setWindowFilePath(QString());
        setWindowTitle(modified ? caption + u'*' : caption);
        return;
    }
    setWindowFilePath(path);
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] — ") + caption);
    setWindowModified(modified);
}

bool DesignerWindow::confirmDesignClose() {
    if (!document_->isModified())
        return true;
    const QString path = designPath();
    switch (fileDialogs_->askSaveDesign(this,
                                        path.isEmpty() ? QString() : QFileInfo(path).fileName())) {
    case DesignFileDialogs::Answer::Save:
        return path.isEmpty() ? saveDesignAs() : saveDesign();
    case DesignFileDialogs::Answer::Discard:
        return true;
    case DesignFileDialogs::Answer::Cancel:
        break;
    }
    return false;
}

// ---- Open and save ----------------------------------------------------------------------

bool DesignerWindow::openDesign(const QString& path) {
    if (document_->acting())
        return false;
    // A line that can't be understood stops the open before any question.
    const DesignDocument::DesignFile file = DesignDocument::readDesign(path);
    if (!file.error.isEmpty()) {
        showError(file.error.text());
        return false;
    }
    if (!confirmDesignClose())
        return false;
    // A design is the unit under world.ini: coefficients changed in the window go.
    if (document_->coefficientsChanged() && !fileDialogs_->confirmDiscardCoefficients(this))
        return false;
    // The lines run as an action of the user: no other starts meanwhile.
    document_->openDesign(path, file.text);
    recent_->add(designPath());
    return true;
}

bool DesignerWindow::offerRecovery() {
    Autosave* autosave = document_->autosave();
    if (!autosave || document_->acting())
        return false;
    if (!autosave->active())
        showError(DesignFiles::tr("Несохранённые изменения не будут сохраняться на случай сбоя: "
                                  "папка %1 недоступна для записи.")
                      .arg(nativePath(autosave->folder())));
    const Autosave::LeftBehind left = autosave->claimLeftWork();
    // Work that can't be read is never restored, not even in part; its files stay.
    if (!left.refused.isEmpty()) {
        QStringList names;
        for (const QString& path : left.refused)
            names << QFileInfo(path).fileName();
        showError(DesignFiles::tr("Несохранённая работа не восстановлена: %1 повреждён или "
                                  "записан другой версией программы. Файлы оставлены в папке %2.")
                      .arg(names.join(QStringLiteral(", ")), nativePath(autosave->folder())));
    }
    if (!left.work)
        return false;
    const Autosave::LeftWork& work = *left.work;
    const QString name =
        work.designPath.isEmpty() ? QString() : QFileInfo(work.designPath).fileName();
    const DesignFileDialogs::Recovery answer = fileDialogs_->askRecover(
        this, work.saved, name, work.work.unsaved, document_->worldChanged(work));
    const bool restore = answer != DesignFileDialogs::Recovery::Decline;
    if (restore)
        document_->recover(work, answer == DesignFileDialogs::Recovery::TakeFileCoefficients
                                     ? DesignDocument::Coefficients::File
                                     : DesignDocument::Coefficients::Window);
    // Offered once: restored or declined, it goes once this window's own work is on disk.
    autosave->releaseLeftWork(work);
    return restore;
}

bool DesignerWindow::saveDesign() {
    if (designPath().isEmpty())
        return saveDesignAs();
    return saveDesignTo(designPath());
}

bool DesignerWindow::newDesign() {
    if (document_->acting() || !confirmDesignClose())
        return false;
    document_->startNew();
    return true;
}

bool DesignerWindow::saveDesignAs() {
    const QString suggested =
        designPath().isEmpty()
            ? QDir::current().filePath(DesignFiles::tr("юнит") + QStringLiteral(".ud"))
            : designPath();
    const QString path = fileDialogs_->savePath(this, suggested);
    if (path.isEmpty())
        return false;
    return saveDesignTo(path);
}

bool DesignerWindow::saveDesignTo(const QString& path) {
    const Design design(core_, document_->requirements());
    if (!design.exact() && !fileDialogs_->confirmInexact(this, design.differences()))
        return false;
    const Message error = document_->saveDesign(path, design.text());
    if (!error.isEmpty()) {
        showError(error.text());
        return false;
    }
    recent_->add(designPath());
    return true;
}

// ---- The unit as a table ----------------------------------------------------------------

void DesignerWindow::copyAsTable() {
    QApplication::clipboard()->setText(characteristicsText(core_, &Message::text));
}

bool DesignerWindow::exportCsv() {
    const QString base = designPath().isEmpty() ? DesignFiles::tr("юнит")
                                                : QFileInfo(designPath()).completeBaseName();
    const QString path = fileDialogs_->csvPath(
        this, QDir(document_->folder()).filePath(base + QStringLiteral(".csv")));
    if (path.isEmpty())
        return false;
    return exportCsvTo(path);
}

bool DesignerWindow::exportCsvTo(const QString& path) {
    const Message error = document_->exportCsv(path);
    if (!error.isEmpty()) {
        showError(error.text());
        return false;
    }
    return true;
}

// ---- Drop -------------------------------------------------------------------------------

void DesignerWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedDesign(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DesignerWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedDesign(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openDesign(path);
}

} // namespace designer
