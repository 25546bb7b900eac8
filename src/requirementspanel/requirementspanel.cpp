#include "requirementspanel/requirementspanel.h"

#include "document/designdocument.h"
#include "requirementspanel/requirementdialog.h"

#include <ui_requirementspanel.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

namespace designer {

namespace {

// The panel's size in the 96-dpi layout.
constexpr int designWidth = 340;
constexpr int designHeight = 240;

enum Column { cRequirement, cValue, cMark, columnCount };

// A broken requirement's colour, readable on the light and the dark palettes' base.
const QColor brokenColour(0xd0, 0x20, 0x20);

// The buttons of the title bar that Qt draws, with the names and descriptions it gives them
// for screen readers in its own translation: it gives them once, when it builds them.
struct TitleButton {
    const char* object;
    const char* name;
    const char* description;
};
constexpr TitleButton titleButtons[] = {
    {"qt_dockwidget_closebutton", "Close", "Closes the dock widget"},
    {"qt_dockwidget_floatbutton", "Float", "Undocks and re-attaches the dock widget"},
};
// Qt's translation context of those texts; not a literal in the call, so that they stay
// out of the program's own translation.
constexpr const char* titleContext = "QDockWidget";

// The names of the edits' steps in the history, rendered whenever the history names them.
constexpr MessageCode addedStep{"RequirementsPanel",
                                QT_TRANSLATE_NOOP("RequirementsPanel", "Требования: добавлено %1"),
                                nullptr};
constexpr MessageCode changedStep{
    "RequirementsPanel", QT_TRANSLATE_NOOP("RequirementsPanel", "Требования: изменено %1 → %2"),
    nullptr};
constexpr MessageCode removedStep{
    "RequirementsPanel", QT_TRANSLATE_NOOP("RequirementsPanel", "Требования: убрано %1"), nullptr};

} // namespace

RequirementsPanel::RequirementsPanel(DesignDocument& document, qreal scale, QWidget* parent)
    : QDockWidget(parent), document_(document), core_(document.core()), scale_(scale),
      form_(std::make_unique<Ui_RequirementsPanel>()) {
    ask_ = [this](QWidget* owner, const std::optional<Requirement>& current) {
        RequirementDialog dialog(core_, scale_, owner);
        if (current)
            dialog.setRequirement(*current);
        return dialog.exec() == QDialog::Accepted ? dialog.requirement()
                                                  : std::optional<Requirement>();
    };
    form_->setupUi(this);
    layOut();

    QTableWidget* table = form_->requirements;
    connect(table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { editRequirement(row); });
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(form_->addRequirement, &QAction::triggered, this, [this] { addRequirement(); });
    connect(form_->editRequirement, &QAction::triggered, this, [this] { editRequirement(); });
    connect(form_->removeRequirement, &QAction::triggered, this, [this] { removeRequirement(); });
    connect(form_->add, &QPushButton::clicked, this, [this] { addRequirement(); });
    connect(form_->edit, &QPushButton::clicked, this, [this] { editRequirement(); });
    connect(form_->remove, &QPushButton::clicked, this, [this] { removeRequirement(); });
    form_->body->installEventFilter(this);

    retranslate();
    refresh();

    // A burst of actions (a slider dragged) is read once, when the burst is over; undo and
    // redo are actions too (restoreAndShow tells the listeners).
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    listener_ = core_.addActionListener([this] { scheduleRefresh(); });
    connect(&document_, &DesignDocument::requirementsChanged, this, [this] { refresh(); });
}

// What the form leaves to the panel: the sizes that follow its scale and the fonts, the
// columns' resizing and the shortcuts of the platform.
void RequirementsPanel::layOut() {
    QTableWidget* table = form_->requirements;
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(cRequirement, QHeaderView::Stretch);
    header->setSectionResizeMode(cValue, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(cMark, QHeaderView::ResizeToContents);
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() +
                                                   scaled(6));
    // Enter edits the chosen requirement, as a double click does, in every style.
    form_->editRequirement->setShortcuts(
        {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    form_->removeRequirement->setShortcut(QKeySequence::Delete);
    const int margin = scaled(6);
    form_->layout->setContentsMargins(margin, margin, margin, margin);
    form_->layout->setSpacing(scaled(6));
    resize(scaled(designWidth), scaled(designHeight));
}

RequirementsPanel::~RequirementsPanel() {
    core_.removeActionListener(listener_);
}

// ---- The rows -------------------------------------------------------------------------------

void RequirementsPanel::scheduleRefresh() {
    // A hidden panel reads the fields again when it is shown.
    if (isVisible())
        timer_.start();
}

void RequirementsPanel::refresh() {
    timer_.stop();
    const QChar separator = core_.decimalSeparator();
    rows_.clear();
    for (const Requirement& requirement : document_.requirements()) {
        Row row{requirement, {}, Verdict::NoField};
        if (const TextField* field = core_.findTextField(requirement.field)) {
            row.shown = field->text();
            row.verdict = judge(requirement, row.shown, separator);
        }
        rows_.push_back(std::move(row));
    }
    showRows();
}

void RequirementsPanel::showRows() {
    const int count = static_cast<int>(rows_.size());
    form_->requirements->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r)];
        const bool held = row.verdict == Verdict::Held;
        const QString value = row.verdict == Verdict::NoField ? QStringLiteral("—") : row.shown;
        const QString texts[columnCount] = {row.requirement.text(), value,
                                            held ? QStringLiteral("✓") : QStringLiteral("✗")};
        QString tip;
        if (!held)
            tip = row.verdict == Verdict::NoField
                      ? tr("нет поля %1").arg(row.requirement.field)
                      : tr("нарушено: %1 = %2").arg(row.requirement.field, row.shown);
        for (int c = 0; c < columnCount; ++c) {
            QTableWidgetItem* item = form_->requirements->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                form_->requirements->setItem(r, c, item);
            }
            item->setText(texts[c]);
            // The requirement's cell tells the whole requirement, however narrow its column.
            if (c == cRequirement)
                item->setToolTip(tip.isEmpty() ? texts[c] : texts[c] + u'\n' + tip);
            else
                item->setToolTip(tip);
            if (held)
                item->setData(Qt::ForegroundRole, QVariant());
            else
                item->setForeground(brokenColour);
            if (c != cRequirement)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    updateButtons();
}

void RequirementsPanel::updateButtons() {
    const bool chosen = chosenRow(-1) >= 0;
    form_->edit->setEnabled(chosen);
    form_->editRequirement->setEnabled(chosen);
    form_->remove->setEnabled(chosen);
    form_->removeRequirement->setEnabled(chosen);
}

int RequirementsPanel::chosenRow(int row) const {
    if (row < 0) {
        const QList<QTableWidgetItem*> items = form_->requirements->selectedItems();
        row = items.isEmpty() ? -1 : items.front()->row();
    }
    return row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

void RequirementsPanel::arrangeButtons() {
    const int margin = scaled(6);
    const int spacing = scaled(6);
    const int add = form_->add->sizeHint().width();
    const int edit = form_->edit->sizeHint().width();
    const int remove = form_->remove->sizeHint().width();
    const int oneRow = 2 * margin + add + edit + remove + 2 * spacing;
    // As narrow as the buttons on two rows allow; the table's requirements end in "…".
    form_->body->setMinimumWidth(2 * margin + std::max(add + spacing + edit, remove));
    const bool twoRows = form_->body->width() < oneRow;
    if (twoRows == twoRows_ && form_->buttons->count() == 3)
        return;
    twoRows_ = twoRows;
    for (QPushButton* button : {form_->add, form_->edit, form_->remove})
        form_->buttons->removeWidget(button);
    form_->buttons->addWidget(form_->add, 0, 0, Qt::AlignLeft);
    form_->buttons->addWidget(form_->edit, 0, 1, Qt::AlignLeft);
    if (twoRows)
        form_->buttons->addWidget(form_->remove, 1, 0, Qt::AlignLeft);
    else
        form_->buttons->addWidget(form_->remove, 0, 2, Qt::AlignLeft);
}

// ---- The user's edits -----------------------------------------------------------------------

void RequirementsPanel::addRequirement() {
    const std::optional<Requirement> added = ask_(this, std::nullopt);
    if (!added)
        return;
    std::vector<Requirement> list = document_.requirements();
    list.push_back(*added);
    const QString text = added->text();
    document_.setRequirements(list, Message(addedStep, {text}));
    form_->requirements->setCurrentCell(static_cast<int>(document_.requirements().size()) - 1,
                                        cRequirement);
}

void RequirementsPanel::editRequirement(int row) {
    row = chosenRow(row);
    if (row < 0)
        return;
    const auto index = static_cast<std::size_t>(row);
    const Requirement before = document_.requirements()[index];
    const std::optional<Requirement> after = ask_(this, before);
    if (!after)
        return;
    // The list may have changed while the box was open (an undo): the edit lands on the
    // requirement the box started from, at its row or found again by its text elsewhere; one
    // no longer in the list is not edited.
    std::vector<Requirement> list = document_.requirements();
    std::size_t at = index;
    if (at >= list.size() || !(list[at] == before)) {
        const auto found = std::find(list.begin(), list.end(), before);
        if (found == list.end())
            return;
        at = static_cast<std::size_t>(found - list.begin());
    }
    list[at] = *after;
    const QString from = before.text();
    const QString to = after->text();
    document_.setRequirements(list, Message(changedStep, {from, to}));
}

void RequirementsPanel::removeRequirement(int row) {
    row = chosenRow(row);
    if (row < 0)
        return;
    std::vector<Requirement> list = document_.requirements();
    const QString text = list[static_cast<std::size_t>(row)].text();
    list.erase(list.begin() + row);
    document_.setRequirements(list, Message(removedStep, {text}));
}

// ---- The window -----------------------------------------------------------------------------

void RequirementsPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    refresh();
}

bool RequirementsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_->body && event->type() == QEvent::Resize)
        arrangeButtons();
    return QDockWidget::eventFilter(watched, event);
}

void RequirementsPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDockWidget::changeEvent(event);
}

void RequirementsPanel::retranslate() {
    form_->retranslateUi(this);
    for (const TitleButton& title : titleButtons) {
        if (auto* button = findChild<QAbstractButton*>(QLatin1StringView(title.object))) {
            button->setAccessibleName(QCoreApplication::translate(titleContext, title.name));
            button->setAccessibleDescription(
                QCoreApplication::translate(titleContext, title.description));
        }
    }
    arrangeButtons();
    showRows();
}

} // namespace designer
