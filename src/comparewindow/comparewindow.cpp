#include "comparewindow/comparewindow.h"

#include "designer/scratch.h"
#include "document/designdocument.h"
#include "script/characteristics.h"
#include "script/design.h"

#include <ui_comparewindow.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace designer {

namespace {

// The window's size in the 96-dpi layout.
constexpr int designWidth = 620;
constexpr int designHeight = 640;

// The texts that opening a design shares with the designer window's "Открыть проект…",
// in its translation context, so that both say the same in either language.
QString designFiles(const char* text) {
    return QCoreApplication::translate("DesignFiles", text);
}

} // namespace

CompareWindow::CompareWindow(DesignDocument& document, qreal scale, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), core_(document.core()), scale_(scale),
      silent_(std::make_unique<SilentReporter>()), form_(std::make_unique<Ui_CompareWindow>()) {
    // The dialog opens in the folder of the design in use, as the designer window's does.
    askPath_ = [this](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, tr("Проект для сравнения"), document_.folder(),
                                            designFiles("Проекты юнитов (*.ud)"));
    };
    showError_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
    form_->setupUi(this);
    layOut();

    connect(form_->pinCurrent, &QAction::triggered, this, [this] { pinCurrent(); });
    connect(form_->pinFile, &QAction::triggered, this, [this] {
        const QString path = askPath_(this);
        if (!path.isEmpty())
            pinFile(path);
    });
    connect(form_->copyAsTable, &QAction::triggered, this, [this] { copyAsTable(); });
    connect(form_->copy, &QPushButton::clicked, this, [this] { copyAsTable(); });

    holdAsA(document_.startup(), core_.decimalSeparator());
    retranslate();

    // A burst of actions (a slider dragged) is compared once, when the burst is over.
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    listener_ = core_.addActionListener([this] { scheduleRefresh(); });
}

// What the form leaves to the window: the sizes that follow its scale and the fonts, the
// pin's menu and the copy's shortcut of the platform.
void CompareWindow::layOut() {
    QTableWidget* table = form_->comparison;
    // The value columns take their widths once per comparison (showRows): a column that
    // measured itself at every cell set would measure every row for each one.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows as high as a line of the bold text, not the style's taller default.
    QFont boldFont = table->font();
    boldFont.setBold(true);
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(boldFont).height() + scaled(6));

    auto* pinMenu = new QMenu(form_->pin);
    pinMenu->addAction(form_->pinCurrent);
    pinMenu->addAction(form_->pinFile);
    form_->pin->setMenu(pinMenu);
    form_->copyAsTable->setShortcut(QKeySequence::Copy);

    const int margin = scaled(8);
    form_->layout->setContentsMargins(margin, margin, margin, margin);
    form_->layout->setSpacing(scaled(6));
    resize(scaled(designWidth), scaled(designHeight));
}

CompareWindow::~CompareWindow() {
    core_.removeActionListener(listener_);
}

// ---- A ------------------------------------------------------------------------------------

void CompareWindow::holdAsA(const TFormDesigner::Snapshot& state, QChar separator) {
    auto held = std::make_unique<TFormDesigner>(*silent_, *silent_, separator);
    held->restore(state);
    pinned_ = std::move(held);
}

void CompareWindow::pinCurrent() {
    holdAsA(core_.snapshot(), core_.decimalSeparator());
    pinnedKind_ = Pinned::Moment;
    pinnedTime_ = QTime::currentTime();
    pinnedFile_.clear();
    retranslate();
    refresh();
}

bool CompareWindow::pinFile(const QString& path) {
    // Read and checked as the designer window's Open does, with its messages.
    const DesignDocument::DesignFile file = DesignDocument::readDesign(path);
    if (!file.error.isEmpty()) {
        showError_(file.error.text());
        return false;
    }
    const QString& text = file.text;
    // The design from the state that start-up left, as the designer window opens it, on a
    // designer nobody sees; the live design stays as it is.
    const QChar separator = core_.decimalSeparator();
    auto replayed = std::make_unique<TFormDesigner>(*silent_, *silent_, separator);
    replayed->setSettingsPath(core_.settingsPath());
    replayed->restore(document_.startup());
    runDesign(*replayed, text);
    pinned_ = std::move(replayed);
    pinnedKind_ = Pinned::File;
    pinnedTime_ = QTime();
    pinnedFile_ = QFileInfo(path).fileName();
    retranslate();
    refresh();
    return true;
}

QString CompareWindow::pinnedText() const {
    switch (pinnedKind_) {
    case Pinned::Startup:
        break;
    case Pinned::Moment:
        return tr("A: состояние в %1").arg(pinnedTime_.toString(QStringLiteral("HH:mm:ss")));
    case Pinned::File:
        return tr("A: файл %1").arg(pinnedFile_);
    }
    return tr("A: начальное состояние");
}

// ---- B and the rows -------------------------------------------------------------------------

void CompareWindow::scheduleRefresh() {
    // A hidden window compares again when it is shown.
    if (isVisible())
        timer_.start();
}

void CompareWindow::refresh() {
    timer_.stop();
    rows_ = compareCharacteristics(*pinned_, core_);
    ++refreshes_;
    showRows();
}

void CompareWindow::showRows() {
    form_->comparison->setHorizontalHeaderLabels(comparisonHeader(&Message::text));
    const int count = static_cast<int>(rows_.size());
    if (form_->comparison->rowCount() != count)
        form_->comparison->setRowCount(count);
    // A row that differs stands out in bold on a tint of the selection's colour, light
    // enough under the text in a light palette and dark enough in a dark one.
    const QPalette colors = palette();
    QColor tint = colors.color(QPalette::Base);
    const QColor highlight = colors.color(QPalette::Highlight);
    const qreal share = 0.3;
    tint.setRgbF(tint.redF() + (highlight.redF() - tint.redF()) * share,
                 tint.greenF() + (highlight.greenF() - tint.greenF()) * share,
                 tint.blueF() + (highlight.blueF() - tint.blueF()) * share);
    QFont plain = form_->comparison->font();
    QFont bold = plain;
    bold.setBold(true);
    for (int r = 0; r < count; ++r) {
        const ComparedCharacteristic& row = rows_[static_cast<std::size_t>(r)];
        const QString texts[] = {comparedName(row).text(), bodyTypeName(row.a).text(),
                                 bodyTypeName(row.b).text(), row.difference, row.percent};
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = form_->comparison->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
                form_->comparison->setItem(r, c, item);
            }
            if (item->text() != texts[c])
                item->setText(texts[c]);
            const QFont& font = row.differs ? bold : plain;
            if (item->font() != font)
                item->setFont(font);
            const QVariant background = row.differs ? QVariant(tint) : QVariant();
            if (item->data(Qt::BackgroundRole) != background)
                item->setData(Qt::BackgroundRole, background);
        }
    }
    // Each column is as wide as its widest text; a column the user widened stays so.
    QHeaderView* header = form_->comparison->horizontalHeader();
    for (int c = 0; c < 5; ++c) {
        const int cells =
            static_cast<const QAbstractItemView*>(form_->comparison)->sizeHintForColumn(c);
        const int wanted = std::max(cells, header->sectionSizeHint(c));
        if (wanted > form_->comparison->columnWidth(c))
            form_->comparison->setColumnWidth(c, wanted);
    }
}

QString CompareWindow::tableText() const {
    QString text = comparisonHeader(&Message::text).join(u'\t') + u'\n';
    for (const ComparedCharacteristic& row : rows_) {
        const QString texts[] = {comparedName(row).text(), bodyTypeName(row.a).text(),
                                 bodyTypeName(row.b).text(), row.difference, row.percent};
        QStringList cells;
        for (const QString& t : texts)
            cells << tableCell(t);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

void CompareWindow::copyAsTable() {
    QApplication::clipboard()->setText(tableText());
}

// ---- Showing and the language -----------------------------------------------------------------

void CompareWindow::showEvent(QShowEvent* event) {
    refresh();
    // The first time, the window is as wide as its columns, within the screen.
    if (!widthFitted_) {
        widthFitted_ = true;
        int columns = 0;
        for (int c = 0; c < 5; ++c)
            columns += form_->comparison->columnWidth(c);
        const int frame = 2 * form_->comparison->frameWidth() +
                          form_->comparison->verticalScrollBar()->sizeHint().width() +
                          layout()->contentsMargins().left() + layout()->contentsMargins().right();
        int width = std::max(this->width(), columns + frame);
        if (const QScreen* screen = this->screen())
            width = std::min(width, screen->availableGeometry().width() * 9 / 10);
        resize(width, height());
    }
    QWidget::showEvent(event);
}

void CompareWindow::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::LanguageChange:
        // The names of the rows are read anew in the language now chosen, A's too.
        retranslate();
        if (isVisible())
            refresh();
        break;
    case QEvent::LocaleChange:
        // The designer window takes the new decimal separator first.
        scheduleRefresh();
        break;
    case QEvent::PaletteChange:
        showRows();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void CompareWindow::retranslate() {
    form_->retranslateUi(this);
    form_->pinned->setText(pinnedText());
}

} // namespace designer
