#include "armywindow/marginsmodel.h"

#include "armywindow/armymodel.h"
#include "contracts/marginreasons.h"
#include "document/designdocument.h"
#include "numbers/numbers.h"

#include <QCoreApplication>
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
    QT_TRANSLATE_NOOP("ArmyWindow", "Вниз: проверено"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Вверх: держится / ломается"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Ломается вверху"),
    QT_TRANSLATE_NOOP("ArmyWindow", "Вверх: проверено"),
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

// The army's designs that have a text, in the table's order, with their requirements.
ArmyDesigns designsOf(const ArmyModel& army) {
    ArmyDesigns roster;
    for (int row = 0; row < army.rowCount(); ++row) {
        QString text = army.designText(row);
        if (text.isEmpty())
            continue;
        roster.names << army.liveValue(row, ArmyModel::fileColumn);
        roster.texts << std::move(text);
        roster.requirements.push_back(army.requirements(row));
    }
    return roster;
}

// The designs' names and texts as one key: a search's stamp of what it searched.
QByteArray rosterKey(const ArmyDesigns& roster) {
    QString key;
    for (qsizetype i = 0; i < roster.names.size(); ++i)
        key += QChar() + roster.names[i] + QChar() + roster.texts[i];
    return key.toUtf8();
}

// What a search is asked, all of it its own: it may outlive the tab.
struct SearchAsked {
    WorkerPool& pool;
    IniDocument world;
    QChar separator;
    ArmyDesigns roster;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::function<void()> before; // for the tests, run first
};

// How far another text's value lies from the value, relative to it.
std::optional<Real> relativeDistance(const QString& value, const QString& other, QChar separator) {
    const std::optional<Real> from = realOrNothing(value, separator);
    const std::optional<Real> to = realOrNothing(other, separator);
    if (!from || !to || *from == 0)
        return std::nullopt;
    return std::fabs(*to - *from) / std::fabs(*from);
}

// How far the boundary's last holding value lies from the value, relative to it.
std::optional<Real> relativeMargin(const QString& value, const std::optional<Boundary>& boundary,
                                   QChar separator) {
    if (!boundary)
        return std::nullopt;
    return relativeDistance(value, boundary->holds, separator);
}

// A relative figure in percent to three significant digits ("6,5"), with the separator.
QString percentText(Real relative, QChar separator) {
    return designer::percentText(relative, 3, separator);
}

// What the search is asked: the default reaches, and the mends.
MarginOptions searchOptions() {
    MarginOptions options;
    options.mends = true;
    return options;
}

// The smallest relative margin of either side of the coefficient; infinity for none.
Real smallestMargin(const Margin& margin, QChar separator) {
    Real smallest = std::numeric_limits<Real>::infinity();
    for (const std::optional<Boundary>* side : {&margin.below, &margin.above})
        if (const std::optional<Real> relative = relativeMargin(margin.value, *side, separator))
            smallest = std::min(smallest, *relative);
    return smallest;
}

// The mends of the coefficients, the smallest change first; of the same change, in
// world.ini's order, the lower side first.
std::vector<MarginsModel::MendChoice> sortedMends(const std::vector<Margin>& margins) {
    std::vector<MarginsModel::MendChoice> mends;
    for (const Margin& margin : margins)
        for (const bool above : {false, true})
            if (const std::optional<Mend>& mend = above ? margin.mendAbove : margin.mendBelow)
                mends.push_back({margin.coefficient, margin.value, *mend, above});
    std::stable_sort(mends.begin(), mends.end(),
                     [](const MarginsModel::MendChoice& a, const MarginsModel::MendChoice& b) {
                         return std::fabs(a.mend.change) < std::fabs(b.mend.change);
                     });
    return mends;
}

// How many designs the broken places name; the places of a design come together.
int designsNamed(const std::vector<ContractPlace>& broken) {
    int designs = 0;
    for (std::size_t i = 0; i < broken.size(); ++i)
        if (i == 0 || broken[i].contract != broken[i - 1].contract)
            ++designs;
    return designs;
}

} // namespace

// What a search found, made on its thread and shown on the window's.
struct MarginsModel::Outcome {
    Margins margins;
    Sensitivities sensitivities;
    QStringList contractNames; // the designs of the margins' contracts
    std::vector<std::vector<Requirement>> requirements;
    QStringList designNames; // the designs of the sensitivity
    std::vector<BrokenNow> brokenNow;
    bool cancelled = false; // the check of what is broken now was stopped
    std::exception_ptr error;

    // The margins of the designs with requirements, what they break now and the
    // sensitivity of every design, each only while nothing stopped the one before; what the
    // search throws is its error.
    static std::shared_ptr<Outcome> search(const SearchAsked& asked);
    // Whether some part of the search was stopped.
    bool stopped() const { return margins.cancelled || cancelled || sensitivities.cancelled; }
    // The table's rows, the coefficient nearest to breaking a contract first.
    std::vector<Row> sortedRows(QChar separator) const;

private:
    Contracts findMarginsOf(const SearchAsked& asked);
    void findBrokenNow(const SearchAsked& asked, const Contracts& contracts);
    void findSensitivitiesOf(const SearchAsked& asked);
};

std::shared_ptr<MarginsModel::Outcome> MarginsModel::Outcome::search(const SearchAsked& asked) {
    auto outcome = std::make_shared<Outcome>();
    try {
        if (asked.before)
            asked.before();
        const Contracts contracts = outcome->findMarginsOf(asked);
        if (!outcome->margins.cancelled && !outcome->margins.brokenNow.empty())
            outcome->findBrokenNow(asked, contracts);
        if (!outcome->margins.cancelled && !outcome->cancelled)
            outcome->findSensitivitiesOf(asked);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    return outcome;
}

// The margins of the designs with requirements; their contracts.
Contracts MarginsModel::Outcome::findMarginsOf(const SearchAsked& asked) {
    const Contracts contracts = contractsOf(asked.roster, true);
    for (const Contract& contract : *contracts) {
        contractNames << contract.name;
        requirements.push_back(contract.requirements);
    }
    MarginOptions options = searchOptions();
    options.cancel = asked.cancel.get();
    margins = findMargins(asked.pool, contracts, asked.world, asked.separator, options);
    return contracts;
}

// What the broken requirements' fields show now: one replay of each design.
void MarginsModel::Outcome::findBrokenNow(const SearchAsked& asked, const Contracts& contracts) {
    const std::optional<std::vector<ContractCheck>> checks =
        checkContracts(asked.pool, contracts, asked.world, asked.separator, asked.cancel.get());
    cancelled = !checks;
    for (const ContractPlace& place : margins.brokenNow) {
        const Contract& contract = (*contracts)[place.contract];
        BrokenNow broken{contract.name, contract.requirements[place.requirement].text(), {}};
        if (checks)
            broken.shown = (*checks)[place.contract].requirements[place.requirement].shown;
        brokenNow.push_back(std::move(broken));
    }
}

// How much a step of each coefficient moves the characteristics of every design.
void MarginsModel::Outcome::findSensitivitiesOf(const SearchAsked& asked) {
    const Contracts designs = contractsOf(asked.roster, false);
    designNames = asked.roster.names;
    sensitivities =
        findSensitivities(asked.pool, designs, asked.world, asked.separator, asked.cancel.get());
}

std::vector<MarginsModel::Row> MarginsModel::Outcome::sortedRows(QChar separator) const {
    std::vector<Row> rows;
    const std::vector<Margin>& all = margins.margins;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Row row;
        row.margin = all[i];
        if (i < sensitivities.coefficients.size())
            row.touch = sensitivities.coefficients[i].largest;
        row.smallest = smallestMargin(row.margin, separator);
        rows.push_back(std::move(row));
    }
    // The others as world.ini has them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.smallest < b.smallest; });
    return rows;
}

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
    IniDocument world = core.coefficientsDocument();
    const QChar separator = core.decimalSeparator();
    ArmyDesigns roster = designsOf(army_);
    JobStamp stamp{worldStamp(core), rosterKey(roster)};
    if (stamp == stamp_)
        return;
    stop();
    stamp_ = stamp;
    // A failure told belongs to the search before: this one is told as it runs.
    failure_.clear();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    SearchAsked asked{army_.pool(),      std::move(world), separator,
                      std::move(roster), cancel,           beforeSearch_};
    running_ = jobs_.start<std::shared_ptr<Outcome>>(
        std::move(stamp), cancel, [asked = std::move(asked)] { return Outcome::search(asked); },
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
    if (end.stopped || outcome->stopped()) {
        ++dropped_;
        stamp_ = {};
        return;
    }
    show(*outcome);
}

// The search's end takes the place of what the table showed.
void MarginsModel::show(Outcome& outcome) {
    failure_.clear();
    std::vector<Row> rows = outcome.sortedRows(document_.core().decimalSeparator());
    std::vector<MendChoice> mends = sortedMends(outcome.margins.margins);
    const int brokenDesigns = designsNamed(outcome.margins.brokenNow);
    beginResetModel();
    rows_ = std::move(rows);
    names_ = std::move(outcome.contractNames);
    requirements_ = std::move(outcome.requirements);
    designNames_ = std::move(outcome.designNames);
    contractCount_ = static_cast<int>(names_.size());
    brokenNow_ = std::move(outcome.brokenNow);
    brokenDesigns_ = brokenDesigns;
    mends_ = std::move(mends);
    replays_ = outcome.margins.replays + outcome.sensitivities.replays;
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
    if (const Message why = notSearchedReason(row.margin.state); !why.isEmpty())
        return why.text();
    if (!boundary)
        return noBoundaryText().text();
    return boundary->holds + QStringLiteral(" / ") + boundary->breaks;
}

QString MarginsModel::mendChange(const MendChoice& choice) const {
    const QChar separator = document_.core().decimalSeparator();
    const QString percent = percentText(choice.mend.change, separator);
    // A body type's coefficient with its section, as the driver names it ("track
    // koeffBodyCargo"); one of the main section by its key alone.
    const QString name = choice.coefficient.section == QLatin1StringView("main")
                             ? choice.coefficient.key
                             : choice.coefficient.section + u' ' + choice.coefficient.key;
    return QStringLiteral("%1 %2 → %3 (%4 %)")
        .arg(name, choice.value, choice.mend.value,
             choice.mend.change > 0 ? u'+' + percent : percent);
}

QString MarginsModel::mendEffect() const {
    return mendEffectText(static_cast<std::size_t>(brokenDesigns_)).text();
}

QString MarginsModel::touchText(const Row& row) const {
    if (!row.touch)
        return armyText(QT_TRANSLATE_NOOP("ArmyWindow", "не трогает ни одного проекта"));
    const QChar separator = document_.core().decimalSeparator();
    return QStringLiteral("%1 % — %2: %3")
        .arg(percentText(row.touch->relative, separator),
             designNames_.value(static_cast<qsizetype>(row.touch->contract)), row.touch->field);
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
        case BelowProvenColumn:
        case AboveProvenColumn:
            return provenReason(margin,
                                index.column() == BelowProvenColumn ? MarginSide::Below
                                                                    : MarginSide::Above,
                                searchOptions(), 3, document_.core().decimalSeparator())
                .text();
        case SensitivityColumn:
            return touchText(row);
        default:
            return {};
        }
    case Qt::ToolTipRole: {
        if (index.column() == BelowProvenColumn || index.column() == AboveProvenColumn)
            return armyText(QT_TRANSLATE_NOOP(
                "ArmyWindow", "Каждое значение сетки ближе этого повторено или доказано "
                              "неизменным; дальше граница ищется шагами и может быть пропущена."));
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

} // namespace designer
