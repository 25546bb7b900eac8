#include "armywindow/marginsview.h"
#include "armywindow/tabletext.h"

#include "armywindow/armymodel.h"
#include "contracts/marginreasons.h"
#include "document/designdocument.h"
#include "script/characteristics.h"
#include "script/scriptdriver.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>

namespace designer {

namespace {

// A relative figure in percent to three significant digits ("6,5"), with the separator.
QString percentText(Real relative, QChar separator) {
    return designer::percentText(relative, 3, separator);
}

// The mends' table: its columns, as marginsview.ui names them, the last one the button.
enum MendColumn {
    MendSectionColumn,
    MendKeyColumn,
    MendValuesColumn,
    MendChangeColumn,
    MendEffectColumn,
    MendApplyColumn,
};

// The form's texts, in the army window's translation context, as marginsview.ui's class.
QString armyWindowText(const char* text, const char* disambiguation) {
    return QCoreApplication::translate("ArmyWindow", text, disambiguation);
}

} // namespace

} // namespace designer

// The form's class words its texts through designer::armyWindowText (CMakeLists.txt).
#include <ui_marginsview.h>

namespace designer {

// ---- The tab ------------------------------------------------------------------------------

MarginsView::MarginsView(DesignDocument& document, ArmyModel& army, qreal scale, QWidget* parent)
    : QWidget(parent), model_(new MarginsModel(document, army, this)),
      form_(std::make_unique<Ui_ArmyWindowMarginsView>()) {
    form_->setupUi(this);
    form_->margins->setModel(model_);
    fitToScale(scale);
    takeChoices();
    followSearch();
    retranslate();
}

MarginsView::~MarginsView() = default;

QTableView* MarginsView::table() const {
    return form_->margins;
}

QLabel* MarginsView::brokenLabel() const {
    return form_->marginsBroken;
}

QTableWidget* MarginsView::mendsTable() const {
    return form_->mends;
}

// What follows the window's scale: the rows' height, the mends' a little more for their
// buttons, and the space between the parts.
void MarginsView::fitToScale(qreal scale) {
    const int rowHeight = fontMetrics().height() + qRound(6 * scale);
    form_->mends->verticalHeader()->setDefaultSectionSize(rowHeight + qRound(4 * scale));
    form_->margins->verticalHeader()->setDefaultSectionSize(rowHeight);
    form_->layout->setSpacing(qRound(6 * scale));
}

// A click on a margin's row or Enter on it chooses its coefficient; Enter on a mend's row
// applies it, as its button does.
void MarginsView::takeChoices() {
    onEnter(form_->mends, &MarginsView::applyMend);
    connect(form_->margins, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    onEnter(form_->margins, &MarginsView::chooseRow);
}

// The keyboard's Enter on the view does to its current row what act does.
void MarginsView::onEnter(QAbstractItemView* view, void (MarginsView::*act)(int row)) {
    auto* enter = new QAction(view);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    enter->setShortcutContext(Qt::WidgetShortcut);
    connect(enter, &QAction::triggered, this, [this, view, act] {
        if (view->currentIndex().isValid())
            (this->*act)(view->currentIndex().row());
    });
    view->addAction(enter);
}

// The tab follows the search: while one runs, its status; at its end, the tables.
void MarginsView::followSearch() {
    connect(model_, &MarginsModel::started, this, [this] {
        // The mends shown are of the world before: none is applied until the search of
        // this one ends.
        form_->mends->setEnabled(false);
        updateStatus();
    });
    connect(model_, &MarginsModel::updated, this, [this] {
        form_->margins->resizeColumnsToContents();
        showMends();
        updateStatus();
    });
}

void MarginsView::chooseRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    const QString section = index.data(MarginsModel::SectionRole).toString();
    const QString key = index.data(MarginsModel::KeyRole).toString();
    if (!key.isEmpty())
        emit coefficientChosen(section, key);
}

void MarginsView::applyMend(int row) {
    const std::vector<MarginsModel::MendChoice>& mends = model_->mends();
    if (row < 0 || static_cast<std::size_t>(row) >= mends.size() || !form_->mends->isEnabled())
        return;
    const MarginsModel::MendChoice& choice = mends[static_cast<std::size_t>(row)];
    emit coefficientApplied(choice.coefficient.section, choice.coefficient.key, choice.mend.value);
}

// What is broken now above the mends, both hidden while nothing is; the mends' rows in the
// model's order, each with its button.
void MarginsView::showMends() {
    const bool broken = !model_->brokenNow().empty();
    const bool appears = form_->mends->isHidden() && broken;
    form_->marginsBroken->setVisible(broken);
    form_->mends->setVisible(broken);
    form_->mends->setEnabled(!model_->busy());
    showBroken();
    fillMends();
    // As they appear, the mends take the height of their rows, up to half of the tables'.
    if (appears)
        fitMendsHeight();
}

// The requirements broken now under a line that tells what they are, and that no single
// coefficient mends them where none does; nothing while none is broken.
void MarginsView::showBroken() {
    const std::vector<MarginsModel::BrokenNow>& broken = model_->brokenNow();
    if (broken.empty()) {
        form_->marginsBroken->setText(QString());
        return;
    }
    QStringList lines;
    lines << QCoreApplication::translate(
        "ArmyWindow", "Нарушено при нынешних коэффициентах (запас ниже — по требованиям, "
                      "которые держатся сейчас):");
    for (const MarginsModel::BrokenNow& place : broken)
        lines << (place.shown.isEmpty()
                      ? QStringLiteral("  %1: %2").arg(place.design, place.requirement)
                      : QCoreApplication::translate("ArmyWindow", "  %1: %2 (сейчас %3)")
                            .arg(place.design, place.requirement, place.shown));
    if (model_->mends().empty())
        lines << noMendText().text();
    form_->marginsBroken->setText(lines.join(u'\n'));
}

void MarginsView::fillMends() {
    const std::vector<MarginsModel::MendChoice>& mends = model_->mends();
    form_->mends->clearContents();
    form_->mends->setRowCount(static_cast<int>(mends.size()));
    for (std::size_t i = 0; i < mends.size(); ++i)
        fillMend(static_cast<int>(i), mends[i]);
    form_->mends->resizeColumnsToContents();
}

// The mend's row: the coefficient, its value and the mend, the change and what it does,
// each cell telling the whole in its tool tip; and its button.
void MarginsView::fillMend(int row, const MarginsModel::MendChoice& choice) {
    const QChar separator = model_->document().core().decimalSeparator();
    const QString effect = model_->mendEffect();
    QString change = percentText(choice.mend.change, separator);
    if (choice.mend.change > 0)
        change.prepend(u'+');
    const QStringList cells{choice.coefficient.section, choice.coefficient.key,
                            choice.value + QStringLiteral(" → ") + choice.mend.value,
                            change + QStringLiteral(" %"), effect};
    const QString whole = model_->mendChange(choice) + QStringLiteral(" ") + effect;
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setToolTip(whole);
        form_->mends->setItem(row, c, item);
    }
    form_->mends->setCellWidget(row, MendApplyColumn, mendButton(row, choice));
}

// «Применить» of the mend's row, which the mouse presses and Tab passes by.
QPushButton* MarginsView::mendButton(int row, const MarginsModel::MendChoice& choice) {
    auto* button =
        new QPushButton(QCoreApplication::translate("ArmyWindow", "Применить"), form_->mends);
    button->setObjectName(QStringLiteral("applyMend"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QCoreApplication::translate("ArmyWindow", "Ввести %1 в поле %2 окна проекта")
                           .arg(choice.mend.value, choice.coefficient.key));
    button->setAccessibleName(
        QCoreApplication::translate("ArmyWindow", "Применить: %1").arg(model_->mendChange(choice)));
    connect(button, &QPushButton::clicked, this, [this, row] { applyMend(row); });
    return button;
}

// The mends' rows with their header, frame and scroll bar, up to half of the splitter's
// height; the margins below take the rest.
void MarginsView::fitMendsHeight() {
    const QTableWidget* mends = form_->mends;
    const int total = form_->marginsSplit->height();
    const int rows = mends->horizontalHeader()->sizeHint().height() +
                     mends->verticalHeader()->length() + 2 * mends->frameWidth() +
                     mends->horizontalScrollBar()->sizeHint().height();
    const int wanted = std::min(rows, total / 2);
    form_->marginsSplit->setSizes({wanted, total - wanted});
}

void MarginsView::retranslate() {
    model_->retranslate();
    form_->retranslateUi(this);
    if (model_->updates() > 0)
        showMends();
    updateStatus();
}

QStringList MarginsView::rowCells(int row) const {
    QStringList cells;
    for (int c = 0; c < model_->columnCount(); ++c)
        cells << model_->index(row, c).data().toString();
    return cells;
}

QString MarginsView::tableText() const {
    QList<int> columns;
    for (int c = 0; c < model_->columnCount(); ++c)
        columns << c;
    return designer::tableText(*form_->margins, columns);
}

QString MarginsView::csvText() const {
    const QChar separator = csvColumnSeparator(model_->document().core().decimalSeparator());
    QStringList header;
    for (int c = 0; c < model_->columnCount(); ++c)
        header << model_->headerData(c, Qt::Horizontal).toString();
    QString text = csvLine(header, separator) + QStringLiteral("\r\n");
    for (int r = 0; r < model_->rowCount(); ++r)
        text += csvLine(rowCells(r), separator) + QStringLiteral("\r\n");
    return text;
}

void MarginsView::updateStatus() {
    if (!model_->failure().isEmpty()) {
        form_->marginsStatus->setText(
            QCoreApplication::translate("ArmyWindow", "Запас: не удалось найти: %1")
                .arg(model_->failure()));
        return;
    }
    if (model_->busy() || model_->updates() == 0) {
        form_->marginsStatus->setText(
            QCoreApplication::translate("ArmyWindow", "Запас считается…"));
        return;
    }
    form_->marginsStatus->setText(
        QCoreApplication::translate("ArmyWindow", "Проектов с требованиями: %1, повторов: %2")
            .arg(model_->contracts())
            .arg(model_->replays()));
}

// The status is written here as well because setActive starts no search, and so gives no signal,
// when the input has not changed since the last one.
void MarginsView::showEvent(QShowEvent* event) {
    model_->setActive(true);
    updateStatus();
    QWidget::showEvent(event);
}

void MarginsView::hideEvent(QHideEvent* event) {
    model_->setActive(false);
    QWidget::hideEvent(event);
}

} // namespace designer
