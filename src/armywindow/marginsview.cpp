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
#include <QVBoxLayout>
#include <algorithm>

namespace designer {

namespace {

// A relative figure in percent to three significant digits ("6,5"), with the separator.
QString percentText(Real relative, QChar separator) {
    return designer::percentText(relative, 3, separator);
}

// The mends' table: its columns, the last one the button.
enum MendColumn {
    MendSectionColumn,
    MendKeyColumn,
    MendValuesColumn,
    MendChangeColumn,
    MendEffectColumn,
    MendApplyColumn,
    mendColumnCount
};
constexpr const char* mendColumnNames[mendColumnCount] = {
    QT_TRANSLATE_NOOP("ArmyWindow", "Раздел"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Ключ"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Значение → починка"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Изменение"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Что даёт"),
    "",
};

} // namespace

// ---- The tab ------------------------------------------------------------------------------

MarginsView::MarginsView(DesignDocument& document, ArmyModel& army, qreal scale, QWidget* parent)
    : QWidget(parent) {
    model_ = new MarginsModel(document, army, this);
    const int rowHeight = fontMetrics().height() + qRound(6 * scale);
    broken_ = new QLabel(this);
    broken_->setObjectName(QStringLiteral("marginsBroken"));
    broken_->setWordWrap(true);
    broken_->setTextFormat(Qt::PlainText);
    broken_->hide();
    // The mends: a button on each row, which the mouse presses; the keyboard's Enter
    // applies the current row's, so that Tab walks the tables, not every button.
    mends_ = new QTableWidget(0, mendColumnCount, this);
    mends_->setObjectName(QStringLiteral("mends"));
    mends_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mends_->setSelectionMode(QAbstractItemView::SingleSelection);
    mends_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mends_->setTabKeyNavigation(false);
    mends_->setWordWrap(false);
    mends_->verticalHeader()->hide();
    mends_->verticalHeader()->setDefaultSectionSize(rowHeight + qRound(4 * scale));
    mends_->horizontalHeader()->setStretchLastSection(true);
    mends_->hide();
    auto* apply = new QAction(mends_);
    apply->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    apply->setShortcutContext(Qt::WidgetShortcut);
    connect(apply, &QAction::triggered, this, [this] {
        if (mends_->currentIndex().isValid())
            applyMend(mends_->currentIndex().row());
    });
    mends_->addAction(apply);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("margins"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    // Enter chooses the current row's coefficient, as a click does.
    auto* choose = new QAction(table_);
    choose->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    choose->setShortcutContext(Qt::WidgetShortcut);
    connect(choose, &QAction::triggered, this, [this] {
        if (table_->currentIndex().isValid())
            chooseRow(table_->currentIndex().row());
    });
    table_->addAction(choose);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("marginsStatus"));
    // A long failure takes more lines rather than width.
    status_->setWordWrap(true);
    // The mends above the margins, the user's to divide.
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setChildrenCollapsible(false);
    split_->addWidget(mends_);
    split_->addWidget(table_);
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound(6 * scale));
    layout->addWidget(broken_);
    layout->addWidget(split_, 1);
    layout->addWidget(status_);
    setTabOrder(mends_, table_);
    connect(model_, &MarginsModel::started, this, [this] {
        // The mends shown are of the world before: none is applied until the search of
        // this one ends.
        mends_->setEnabled(false);
        updateStatus();
    });
    connect(model_, &MarginsModel::updated, this, [this] {
        table_->resizeColumnsToContents();
        showMends();
        updateStatus();
    });
    retranslate();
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
    if (row < 0 || static_cast<std::size_t>(row) >= mends.size() || !mends_->isEnabled())
        return;
    const MarginsModel::MendChoice& choice = mends[static_cast<std::size_t>(row)];
    emit coefficientApplied(choice.coefficient.section, choice.coefficient.key, choice.mend.value);
}

// What is broken now above the mends, both hidden while nothing is; the mends' rows in the
// model's order, each with its button.
void MarginsView::showMends() {
    const std::vector<MarginsModel::BrokenNow>& broken = model_->brokenNow();
    const std::vector<MarginsModel::MendChoice>& mends = model_->mends();
    const bool appears = mends_->isHidden() && !broken.empty();
    broken_->setVisible(!broken.empty());
    mends_->setVisible(!broken.empty());
    mends_->setEnabled(!model_->busy());
    QStringList lines;
    lines << QCoreApplication::translate(
        "ArmyWindow", "Нарушено при нынешних коэффициентах (запас ниже — по требованиям, "
                      "которые держатся сейчас):");
    for (const MarginsModel::BrokenNow& place : broken)
        lines << (place.shown.isEmpty()
                      ? QStringLiteral("  %1: %2").arg(place.design, place.requirement)
                      : QCoreApplication::translate("ArmyWindow", "  %1: %2 (сейчас %3)")
                            .arg(place.design, place.requirement, place.shown));
    if (!broken.empty() && mends.empty())
        lines << noMendText().text();
    broken_->setText(broken.empty() ? QString() : lines.join(u'\n'));

    mends_->clearContents();
    mends_->setRowCount(static_cast<int>(mends.size()));
    const QChar separator = model_->document().core().decimalSeparator();
    const QString effect = model_->mendEffect();
    for (std::size_t i = 0; i < mends.size(); ++i) {
        const MarginsModel::MendChoice& choice = mends[i];
        const int row = static_cast<int>(i);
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
            mends_->setItem(row, c, item);
        }
        auto* button =
            new QPushButton(QCoreApplication::translate("ArmyWindow", "Применить"), mends_);
        button->setObjectName(QStringLiteral("applyMend"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(
            QCoreApplication::translate("ArmyWindow", "Ввести %1 в поле %2 окна проекта")
                .arg(choice.mend.value, choice.coefficient.key));
        button->setAccessibleName(QCoreApplication::translate("ArmyWindow", "Применить: %1")
                                      .arg(model_->mendChange(choice)));
        connect(button, &QPushButton::clicked, this, [this, row] { applyMend(row); });
        mends_->setCellWidget(row, MendApplyColumn, button);
    }
    mends_->resizeColumnsToContents();
    // As they appear, the mends take the height of their rows, up to half of the tables'.
    if (appears) {
        const int total = split_->height();
        const int rows = mends_->horizontalHeader()->sizeHint().height() +
                         mends_->verticalHeader()->length() + 2 * mends_->frameWidth() +
                         mends_->horizontalScrollBar()->sizeHint().height();
        const int wanted = std::min(rows, total / 2);
        split_->setSizes({wanted, total - wanted});
    }
}

void MarginsView::retranslate() {
    model_->retranslate();
    QStringList names;
    for (const char* name : mendColumnNames)
        names << (*name ? QCoreApplication::translate("ArmyWindow", name) : QString());
    mends_->setHorizontalHeaderLabels(names);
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
    return designer::tableText(*table_, columns);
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
        status_->setText(QCoreApplication::translate("ArmyWindow", "Запас: не удалось найти: %1")
                             .arg(model_->failure()));
        return;
    }
    if (model_->busy() || model_->updates() == 0) {
        status_->setText(QCoreApplication::translate("ArmyWindow", "Запас считается…"));
        return;
    }
    status_->setText(
        QCoreApplication::translate("ArmyWindow", "Проектов с требованиями: %1, повторов: %2")
            .arg(model_->contracts())
            .arg(model_->replays()));
}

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
