#include "armywindow/marginsview.h"

#include "armywindow/armymodel.h"
#include "document/designdocument.h"
#include "numbers/numbers.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace designer {

namespace {

constexpr const char* columnNames[MarginsModel::columnCount_] = {
    QT_TRANSLATE_NOOP("ArmyWindow", "Раздел"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Ключ"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Значение"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Вниз: держится / ломается"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Ломается внизу"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Вверх: держится / ломается"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Ломается вверху"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Чувствительность (±1 %)"),
};

QString armyText(const char* text) {
    return QCoreApplication::translate("ArmyWindow", text);
}

// What the search is given: the army's designs, those with requirements for the margins and
// every one for the sensitivity, as the window's thread saw them.
struct ArmyDesigns {
    QStringList names;
    QStringList texts;
    std::vector<std::vector<Requirement>> requirements;
};

Contracts contractsOf(const ArmyDesigns& roster, bool withRequirementsOnly) {
    auto contracts = std::make_shared<std::vector<Contract>>();
    for (qsizetype i = 0; i < roster.names.size(); ++i) {
        const std::vector<Requirement>& requirements =
            roster.requirements[static_cast<std::size_t>(i)];
        if (withRequirementsOnly && requirements.empty())
            continue;
        contracts->push_back(makeContract(roster.names[i], roster.texts[i], requirements));
    }
    return contracts;
}

// How far the boundary's last holding value lies from the value, relative to it.
std::optional<Real> relativeMargin(const QString& value, const std::optional<Boundary>& boundary,
                                   QChar separator) {
    if (!boundary)
        return std::nullopt;
    const std::optional<Real> from = realOrNothing(value, separator);
    const std::optional<Real> to = realOrNothing(boundary->holds, separator);
    if (!from || !to || *from == 0)
        return std::nullopt;
    return std::fabs(*to - *from) / std::fabs(*from);
}

} // namespace

struct MarginsModel::Outcome {
    Margins margins;
    Sensitivities sensitivities;
    QStringList contractNames; // the designs of the margins' contracts
    std::vector<std::vector<Requirement>> requirements;
    QStringList designNames; // the designs of the sensitivity
    std::exception_ptr error;
};

MarginsModel::MarginsModel(DesignDocument& document, ArmyModel& army, QObject* parent)
    : QAbstractTableModel(parent), document_(document), army_(army), jobs_(army.pool()) {
    connect(&army_, &ArmyModel::updated, this, [this] { recompute(); });
}

MarginsModel::~MarginsModel() = default;

// The search in flight stops at its next batch; its end, when it comes, is dropped.
void MarginsModel::stop() {
    if (running_ != 0)
        jobs_.stop(running_);
    running_ = 0;
}

void MarginsModel::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (active_) {
        recompute();
        return;
    }
    // Not shown: the search in flight is not worth its seconds; it starts anew when shown.
    if (running_ != 0) {
        stop();
        stamp_ = {};
    }
}

void MarginsModel::recompute() {
    if (!active_)
        return;
    const TFormDesigner& core = document_.core();
    const IniDocument world = core.coefficientsDocument();
    const QChar separator = core.decimalSeparator();
    ArmyDesigns roster;
    for (int row = 0; row < army_.rowCount(); ++row) {
        QString text = army_.designText(row);
        if (text.isEmpty())
            continue;
        roster.names << army_.liveValue(row, ArmyModel::fileColumn);
        roster.texts << std::move(text);
        roster.requirements.push_back(army_.requirements(row));
    }
    QString rosterKey;
    for (qsizetype i = 0; i < roster.names.size(); ++i)
        rosterKey += QChar() + roster.names[i] + QChar() + roster.texts[i];
    JobStamp stamp{worldStamp(core), rosterKey.toUtf8()};
    if (stamp == stamp_)
        return;
    stop();
    stamp_ = stamp;
    // A failure told belongs to the search before: this one is told as it runs.
    failure_.clear();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    WorkerPool& pool = army_.pool();
    // The search owns what it reads: it may outlive the tab.
    running_ = jobs_.start<std::shared_ptr<Outcome>>(
        std::move(stamp), cancel,
        [&pool, world, separator, roster = std::move(roster), cancel, before = beforeSearch_] {
            auto outcome = std::make_shared<Outcome>();
            try {
                if (before)
                    before();
                const Contracts contracts = contractsOf(roster, true);
                for (const Contract& contract : *contracts) {
                    outcome->contractNames << contract.name;
                    outcome->requirements.push_back(contract.requirements);
                }
                MarginOptions options;
                options.cancel = cancel.get();
                outcome->margins = findMargins(pool, contracts, world, separator, options);
                if (!outcome->margins.cancelled) {
                    const Contracts designs = contractsOf(roster, false);
                    outcome->designNames = roster.names;
                    outcome->sensitivities =
                        findSensitivities(pool, designs, world, separator, cancel.get());
                }
            } catch (...) {
                outcome->error = std::current_exception();
            }
            return outcome;
        },
        [this](JobEnd<std::shared_ptr<Outcome>> end) { receive(std::move(end)); });
    emit started();
}

void MarginsModel::receive(JobEnd<std::shared_ptr<Outcome>> end) {
    // Only the end of the search in flight, under the world and the designs it was asked
    // for, is shown; a search overtaken by a newer one, or stopped, is dropped.
    if (end.job != running_ || !(end.stamp == stamp_)) {
        ++dropped_;
        return;
    }
    running_ = 0;
    // The window's coefficients moved on before the army told of it: the margins of now
    // are searched at once, and the army's news of them finds them searched.
    if (end.stamp.world != worldStamp(document_.core())) {
        ++dropped_;
        stamp_ = {};
        recompute();
        return;
    }
    std::shared_ptr<Outcome> outcome = end.result ? *end.result : std::make_shared<Outcome>();
    if (!end.result)
        outcome->error = end.error;
    if (outcome->error) {
        failure_ = errorMessage(outcome->error).text();
        emit updated();
        return;
    }
    if (end.stopped || outcome->margins.cancelled || outcome->sensitivities.cancelled) {
        ++dropped_;
        stamp_ = {};
        return;
    }
    failure_.clear();
    const QChar separator = document_.core().decimalSeparator();
    std::vector<Row> rows;
    const std::vector<Margin>& margins = outcome->margins.margins;
    for (std::size_t i = 0; i < margins.size(); ++i) {
        Row row;
        row.margin = margins[i];
        if (i < outcome->sensitivities.coefficients.size())
            row.touch = outcome->sensitivities.coefficients[i].largest;
        row.smallest = std::numeric_limits<Real>::infinity();
        for (const std::optional<Boundary>* side : {&row.margin.below, &row.margin.above})
            if (const std::optional<Real> margin =
                    relativeMargin(row.margin.value, *side, separator))
                row.smallest = std::min(row.smallest, *margin);
        rows.push_back(std::move(row));
    }
    // The coefficient nearest to breaking a contract first; the others as world.ini has them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.smallest < b.smallest; });
    beginResetModel();
    rows_ = std::move(rows);
    names_ = std::move(outcome->contractNames);
    requirements_ = std::move(outcome->requirements);
    designNames_ = std::move(outcome->designNames);
    contractCount_ = static_cast<int>(names_.size());
    replays_ = outcome->margins.replays + outcome->sensitivities.replays;
    endResetModel();
    ++updates_;
    emit updated();
}

// ---- The table ----------------------------------------------------------------------------

int MarginsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MarginsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant MarginsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return armyText(columnNames[section]);
    return {};
}

void MarginsModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

QString MarginsModel::brokenText(const ContractPlace& place) const {
    if (place.contract >= requirements_.size() ||
        place.requirement >= requirements_[place.contract].size())
        return {};
    const Requirement& requirement = requirements_[place.contract][place.requirement];
    return names_.value(static_cast<qsizetype>(place.contract)) + QStringLiteral(": ") +
           requirement.text();
}

QString MarginsModel::boundaryText(const Row& row, const std::optional<Boundary>& boundary) const {
    switch (row.margin.state) {
    case Margin::State::NotANumber:
        return armyText(QT_TRANSLATE_NOOP("ArmyWindow", "не число"));
    case Margin::State::Zero:
        return armyText(QT_TRANSLATE_NOOP("ArmyWindow", "0: шагать некуда"));
    case Margin::State::OutOfRange:
        return armyText(QT_TRANSLATE_NOOP("ArmyWindow", "вне диапазона чисел"));
    case Margin::State::Searched:
        break;
    }
    if (!boundary)
        return armyText(QT_TRANSLATE_NOOP("ArmyWindow", "нет границы в пределах ×10"));
    return boundary->holds + QStringLiteral(" / ") + boundary->breaks;
}

QString MarginsModel::touchText(const Row& row) const {
    if (!row.touch)
        return armyText(QT_TRANSLATE_NOOP("ArmyWindow", "не трогает ни одного проекта"));
    const QChar separator = document_.core().decimalSeparator();
    QString percent = QString::number(static_cast<double>(row.touch->relative * 100), 'g', 3);
    percent.replace(u'.', separator);
    return QStringLiteral("%1 % — %2: %3")
        .arg(percent, designNames_.value(static_cast<qsizetype>(row.touch->contract)),
             row.touch->field);
}

QVariant MarginsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const Margin& margin = row.margin;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case SectionColumn:
            return margin.coefficient.section;
        case KeyColumn:
            return margin.coefficient.key;
        case ValueColumn:
            return margin.value;
        case BelowColumn:
            return boundaryText(row, margin.below);
        case AboveColumn:
            return boundaryText(row, margin.above);
        case BelowBrokenColumn:
        case AboveBrokenColumn: {
            const std::optional<Boundary>& side =
                index.column() == BelowBrokenColumn ? margin.below : margin.above;
            return side ? brokenText(side->broken) : QString();
        }
        case SensitivityColumn:
            return touchText(row);
        default:
            return {};
        }
    case Qt::ToolTipRole: {
        if (index.column() != BelowColumn && index.column() != AboveColumn)
            return {};
        const std::optional<Boundary>& side =
            index.column() == BelowColumn ? margin.below : margin.above;
        if (!side)
            return {};
        return armyText(QT_TRANSLATE_NOOP("ArmyWindow",
                                          "последнее, что держится: %1\nпервое, что ломает: %2"))
            .arg(side->holds, side->breaks);
    }
    case SectionRole:
        return margin.coefficient.section;
    case KeyRole:
        return margin.coefficient.key;
    case MarginRole:
        return static_cast<double>(row.smallest);
    default:
        return {};
    }
}

// ---- The tab ------------------------------------------------------------------------------

MarginsView::MarginsView(DesignDocument& document, ArmyModel& army, qreal scale, QWidget* parent)
    : QWidget(parent) {
    model_ = new MarginsModel(document, army, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("margins"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() +
                                                    qRound(6 * scale));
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound(6 * scale));
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    connect(model_, &MarginsModel::started, this, [this] { updateStatus(); });
    connect(model_, &MarginsModel::updated, this, [this] {
        table_->resizeColumnsToContents();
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

void MarginsView::retranslate() {
    model_->retranslate();
    updateStatus();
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
