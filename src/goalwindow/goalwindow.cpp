#include "goalwindow/goalwindow.h"

#include "designer/scratch.h"
#include "document/designdocument.h"
#include "goalwindow/goaltext.h"
#include "goalwindow/module.h"
#include "numbers/errors.h"
#include "numbers/precision.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "settings/bodytypes.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <limits>

namespace designer {

namespace {

using Clock = std::chrono::steady_clock;

// The columns of the controls' table.
enum ControlColumn { ccName, ccFrom, ccTo };
// The columns of the requirements' table.
enum RequirementColumn { rcField, rcOp, rcValue };
// Where a row of the controls' table keeps the range it started with.
constexpr int defaultFromRole = Qt::UserRole + 1;
constexpr int defaultToRole = Qt::UserRole + 2;
// Whether the user set the row's range (kept when the body types change).
constexpr int typedRole = Qt::UserRole + 3;
// A barrel count has no range of its own: the dialog offers these.
constexpr int barrelFrom = 1;
constexpr int barrelTo = 10;
constexpr int spinLimit = 1000000;

QString fieldCaption(const QString& field) {
    const QByteArray name = field.toLatin1();
    const QString caption = controlName(name.constData());
    return caption == field ? field : QStringLiteral("%1 (%2)").arg(caption, field);
}

// The caption of a field alone, for an axis; a field the table does not know by its name.
QString axisTitle(const QString& field) {
    const QByteArray name = field.toLatin1();
    return controlName(name.constData());
}

// The numbers on the chart's axes with the designer's decimal separator and no group
// separator, as the charts window writes them.
QLocale axisLocale(QChar separator) {
    QLocale locale = separator == u',' ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// The fields offered for requirements and objectives: the unit's characteristics in the
// order of the window's rows (speed, capacity, modules, mass, balance, build time) first,
// then every other field (the coefficients of the world) in the designer's order.
QStringList offeredFields(const TFormDesigner& core) {
    QStringList fields;
    for (const char* name : characteristicFields())
        if (core.findTextField(QLatin1StringView(name)))
            fields << QString::fromLatin1(name);
    for (const TextField* field : core.textFields()) {
        const QString name = QString::fromLatin1(field->name());
        if (!fields.contains(name))
            fields << name;
    }
    return fields;
}

} // namespace

// What a search leaves for the window: its answer, the size of its space and, when no
// candidate met the requirements, the first requirement none meets and the closest value.
struct GoalWindow::Finished {
    SearchResult result;
    double size = 0;
    std::optional<std::size_t> blocking;
    std::optional<Real> closest;
    std::optional<QString> error; // what the search threw
};

GoalWindow::GoalWindow(DesignDocument& document, qreal scale, QWidget* parent)
    : QWidget(parent), document_(document), scale_(scale) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("goalWindow"));
    askPath_ = [](QWidget* owner, FileKind kind, const QString& suggested) {
        const QString goals = tr("Условия подбора (*.goal)");
        const QString designs = tr("Проекты (*.ud)");
        switch (kind) {
        case FileKind::OpenConditions:
            return QFileDialog::getOpenFileName(owner, tr("Открыть условия"), suggested, goals);
        case FileKind::SaveConditions:
            return QFileDialog::getSaveFileName(owner, tr("Сохранить условия"), suggested, goals);
        case FileKind::SaveDesign:
            break;
        }
        return QFileDialog::getSaveFileName(owner, tr("Сохранить найденный проект"), suggested,
                                            designs);
    };
    showError_ = [this](const QString& text) { QMessageBox::warning(this, tr("Подбор"), text); };
    search_ = [](const GoalSpace& space, int threads, Deadline deadline, SearchControl* control) {
        return searchGoal(space, threads, deadline, control);
    };
    build();
    resetQuestion();
    retranslate();
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { progress(); });
    // The current design's column follows the user's steps.
    connect(&document_.history(), &QUndoStack::indexChanged, this, [this] { refreshRows(); });
    fitToScreen();
}

GoalWindow::~GoalWindow() {
    if (control_)
        control_->cancel = true;
    if (thread_.joinable())
        thread_.join();
}

void GoalWindow::build() {
    auto* layout = new QVBoxLayout(this);
    // The question above, the search and its answer below, in a splitter the user moves;
    // the question scrolls, so that the dialog fits a small screen.
    parts_ = new QSplitter(Qt::Vertical);
    QSplitter* parts = parts_;
    parts->setObjectName(QStringLiteral("parts"));
    parts->setChildrenCollapsible(false);
    layout->addWidget(parts, 1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("questionScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A few rows of the controls show however small the dialog.
    scroll->setMinimumHeight(qRound(140 * scale_));
    question_ = new QWidget;
    auto* questionLayout = new QVBoxLayout(question_);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(question_);
    parts->addWidget(scroll);

    auto* question = new QGridLayout;
    bodiesLabel_ = new QLabel;
    controlsLabel_ = new QLabel;
    question->addWidget(controlsLabel_, 0, 0);
    question->addWidget(bodiesLabel_, 0, 1);

    controls_ = new QTableWidget(static_cast<int>(goalControls().size()), 3);
    controls_->setObjectName(QStringLiteral("controls"));
    controls_->verticalHeader()->hide();
    controls_->horizontalHeader()->setSectionResizeMode(ccName, QHeaderView::Stretch);
    controls_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < controls_->rowCount(); ++row) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        controls_->setItem(row, ccName, item);
        for (const int column : {ccFrom, ccTo}) {
            auto* spin = new QSpinBox;
            spin->setRange(-spinLimit, spinLimit);
            controls_->setCellWidget(row, column, spin);
            // A range the user sets is kept when the body types change.
            connect(spin, &QSpinBox::valueChanged, this, [this, item] {
                if (!filling_)
                    item->setData(typedRole, true);
                questionChanged();
            });
        }
    }
    connect(controls_, &QTableWidget::itemChanged, this, [this] { questionChanged(); });
    // Some rows of each table show; below that, the question scrolls.
    controls_->setMinimumHeight(qRound(180 * scale_));
    question->addWidget(controls_, 1, 0);

    bodies_ = new QListWidget;
    bodies_->setObjectName(QStringLiteral("bodies"));
    for (int body = 0; body < bodyTypeCount; ++body) {
        auto* item = new QListWidgetItem(bodies_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(bodies_, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            bodiesChanged();
        questionChanged();
    });
    question->addWidget(bodies_, 1, 1);
    question->setColumnStretch(0, 3);
    question->setColumnStretch(1, 1);
    question->setRowStretch(1, 3);
    questionLayout->addLayout(question, 3);

    auto* requirementsRow = new QHBoxLayout;
    requirementsLabel_ = new QLabel;
    requirementsRow->addWidget(requirementsLabel_);
    requirementsRow->addStretch();
    addButton_ = new QPushButton;
    addButton_->setObjectName(QStringLiteral("addRequirement"));
    removeButton_ = new QPushButton;
    removeButton_->setObjectName(QStringLiteral("removeRequirement"));
    requirementsRow->addWidget(addButton_);
    requirementsRow->addWidget(removeButton_);
    questionLayout->addLayout(requirementsRow);
    requirements_ = new QTableWidget(0, 3);
    requirements_->setObjectName(QStringLiteral("requirements"));
    requirements_->verticalHeader()->hide();
    requirements_->horizontalHeader()->setSectionResizeMode(rcField, QHeaderView::Stretch);
    requirements_->setMinimumHeight(qRound(90 * scale_));
    questionLayout->addWidget(requirements_, 1);
    connect(addButton_, &QPushButton::clicked, this,
            [this] { addRequirementRow({}, Requirement::Op::AtLeast, QStringLiteral("0")); });
    connect(removeButton_, &QPushButton::clicked, this, [this] {
        const int row = requirements_->currentRow();
        requirements_->removeRow(row >= 0 ? row : requirements_->rowCount() - 1);
        questionChanged();
    });

    auto* objective = new QHBoxLayout;
    objectiveLabel_ = new QLabel;
    objective->addWidget(objectiveLabel_);
    sense1_ = new QComboBox;
    sense1_->setObjectName(QStringLiteral("sense1"));
    field1_ = new QComboBox;
    field1_->setObjectName(QStringLiteral("field1"));
    pareto_ = new QCheckBox;
    pareto_->setObjectName(QStringLiteral("pareto"));
    sense2_ = new QComboBox;
    sense2_->setObjectName(QStringLiteral("sense2"));
    field2_ = new QComboBox;
    field2_->setObjectName(QStringLiteral("field2"));
    for (QComboBox* sense : {sense1_, sense2_})
        sense->addItems({QString(), QString()}); // minimum, maximum
    fillFieldBox(field1_);
    fillFieldBox(field2_);
    for (QWidget* w : std::initializer_list<QWidget*>{sense1_, field1_, pareto_, sense2_, field2_})
        objective->addWidget(w);
    objective->setStretchFactor(field1_, 1);
    objective->setStretchFactor(field2_, 1);
    connect(pareto_, &QCheckBox::toggled, this, [this] {
        updateObjective();
        questionChanged();
    });
    for (QComboBox* box : {sense1_, field1_, sense2_, field2_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    questionLayout->addLayout(objective);

    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    parts->addWidget(lower);
    parts->setStretchFactor(0, 1);
    parts->setStretchFactor(1, 1);

    auto* run = new QHBoxLayout;
    openButton_ = new QPushButton;
    openButton_->setObjectName(QStringLiteral("openConditions"));
    saveButton_ = new QPushButton;
    saveButton_->setObjectName(QStringLiteral("saveConditions"));
    timeLabel_ = new QLabel;
    timeLimit_ = new QSpinBox;
    timeLimit_->setObjectName(QStringLiteral("timeLimit"));
    timeLimit_->setRange(1, 3600);
    timeLimit_->setValue(60);
    findButton_ = new QPushButton;
    findButton_->setObjectName(QStringLiteral("find"));
    findButton_->setDefault(true);
    cancelButton_ = new QPushButton;
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    cancelButton_->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{openButton_, saveButton_})
        run->addWidget(w);
    run->addStretch();
    for (QWidget* w :
         std::initializer_list<QWidget*>{timeLabel_, timeLimit_, findButton_, cancelButton_})
        run->addWidget(w);
    lowerLayout->addLayout(run);
    connect(findButton_, &QPushButton::clicked, this, [this] { find(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(openButton_, &QPushButton::clicked, this, [this] {
        const QString folder = document_.path().isEmpty()
                                   ? QDir::currentPath()
                                   : QFileInfo(document_.path()).absolutePath();
        const QString path = askPath_(this, FileKind::OpenConditions, folder);
        if (!path.isEmpty())
            openConditions(path);
    });
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        const QString folder = document_.path().isEmpty()
                                   ? QDir::currentPath()
                                   : QFileInfo(document_.path()).absolutePath();
        const QString path =
            askPath_(this, FileKind::SaveConditions, QDir(folder).filePath(tr("подбор.goal")));
        if (!path.isEmpty())
            saveConditions(path);
    });

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    lowerLayout->addWidget(progress_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lowerLayout->addWidget(status_);

    answer_ = new QSplitter(Qt::Horizontal);
    QSplitter* answer = answer_;
    answer->setObjectName(QStringLiteral("answer"));
    answer->setChildrenCollapsible(false);
    table_ = new QTableWidget(0, 4);
    table_->setObjectName(QStringLiteral("result"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    answer->addWidget(table_);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setLocalizeNumbers(true);
    const qreal margin = 4 * scale_;
    chart->setMargins(QMargins(qRound(margin), qRound(margin), qRound(margin), qRound(margin)));
    front_ = new QScatterSeries;
    front_->setObjectName(QStringLiteral("front"));
    // Points of a size that shows at 96 dpi as at 192, in the highlight colour of the
    // window's palette (the chart's theme would draw them white on its white plot).
    front_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    front_->setMarkerSize(std::max<qreal>(6, 8 * scale_));
    chart->addSeries(front_);
    chart->createDefaultAxes();
    frontView_ = new QChartView(chart);
    frontView_->setObjectName(QStringLiteral("frontChart"));
    frontView_->setRenderHint(QPainter::Antialiasing);
    frontView_->setMinimumSize(qRound(240 * scale_), qRound(220 * scale_));
    frontView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frontView_->hide();
    answer->addWidget(frontView_);
    answer->setStretchFactor(0, 1);
    answer->setStretchFactor(1, 1);
    lowerLayout->addWidget(answer, 1);
    // A point of the front shows its design while the pointer rests on it; a click applies
    // it.
    const auto pointIndex = [this](const QPointF& point) {
        const QList<QPointF> points = front_->points();
        int nearest = -1;
        qreal distance = std::numeric_limits<qreal>::max();
        for (int i = 0; i < points.size(); ++i) {
            const QPointF d = points[i] - point;
            const qreal here = d.x() * d.x() + d.y() * d.y();
            if (here < distance) {
                distance = here;
                nearest = i;
            }
        }
        return nearest;
    };
    connect(front_, &QScatterSeries::hovered, this,
            [this, pointIndex](const QPointF& point, bool state) {
                if (state)
                    showCandidate(pointIndex(point));
            });
    connect(front_, &QScatterSeries::clicked, this, [this, pointIndex](const QPointF& point) {
        const int index = pointIndex(point);
        if (index >= 0)
            apply(index);
    });

    auto* found = new QHBoxLayout;
    found->addStretch();
    applyButton_ = new QPushButton;
    applyButton_->setObjectName(QStringLiteral("apply"));
    saveFoundButton_ = new QPushButton;
    saveFoundButton_->setObjectName(QStringLiteral("saveFound"));
    for (QPushButton* b : {applyButton_, saveFoundButton_}) {
        b->setEnabled(false);
        found->addWidget(b);
    }
    layout->addLayout(found);
    connect(applyButton_, &QPushButton::clicked, this, [this] { apply(shown_); });
    connect(saveFoundButton_, &QPushButton::clicked, this, [this] {
        const QString folder = document_.path().isEmpty()
                                   ? QDir::currentPath()
                                   : QFileInfo(document_.path()).absolutePath();
        const QString path =
            askPath_(this, FileKind::SaveDesign, QDir(folder).filePath(tr("подбор.ud")));
        if (!path.isEmpty())
            saveCandidate(shown_, path);
    });
}

// The dialog opens at its own size where the screen allows it, within the screen's
// available area (frame and title bar included) and centred on it.
void GoalWindow::fitToScreen() {
    const QScreen* screen = this->screen();
    QSize size(qRound(900 * scale_), qRound(860 * scale_));
    if (!screen) {
        resize(size);
        parts_->setSizes({size.height() / 2, size.height() - size.height() / 2});
        return;
    }
    const QRect area = screen->availableGeometry();
    // Room for a frame and a title bar that the window system adds around the dialog.
    const int frame = qRound(8 * scale_);
    const int title = qRound(32 * scale_);
    size = size.boundedTo(QSize(area.width() - 2 * frame, area.height() - 2 * frame - title));
    size = size.expandedTo(minimumSizeHint());
    resize(size);
    // The question and the answer share the height at first, room for the front's chart; the
    // question scrolls.
    parts_->setSizes({size.height() / 2, size.height() - size.height() / 2});
    // A window's position is that of its frame.
    const QSize outer = size + QSize(2 * frame, title + 2 * frame);
    move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
         area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

void GoalWindow::fillFieldBox(QComboBox* box) const {
    // The captions are long; the box stays narrow and its list shows them whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    for (const QString& name : offeredFields(document_.core()))
        box->addItem(fieldCaption(name), name);
}

void GoalWindow::addRequirementRow(const QString& field, Requirement::Op op, const QString& value) {
    const int row = requirements_->rowCount();
    requirements_->insertRow(row);
    auto* fields = new QComboBox;
    fillFieldBox(fields);
    const int index = fields->findData(field);
    if (index >= 0)
        fields->setCurrentIndex(index);
    auto* ops = new QComboBox;
    ops->addItems({QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("=")});
    ops->setCurrentIndex(op == Requirement::Op::AtLeast  ? 0
                         : op == Requirement::Op::AtMost ? 1
                                                         : 2);
    auto* edit = new QLineEdit(value);
    requirements_->setCellWidget(row, rcField, fields);
    requirements_->setCellWidget(row, rcOp, ops);
    requirements_->setCellWidget(row, rcValue, edit);
    connect(fields, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(ops, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(edit, &QLineEdit::textChanged, this, [this] { questionChanged(); });
    questionChanged();
}

void GoalWindow::updateObjective() {
    const bool two = pareto_->isChecked();
    sense2_->setEnabled(two);
    field2_->setEnabled(two);
}

void GoalWindow::resetQuestion() {
    const TFormDesigner& core = document_.core();
    const QScopedValueRollback filling(filling_, true);
    const int body = core.BodyType();
    for (int i = 0; i < bodies_->count(); ++i)
        bodies_->item(i)->setCheckState(i == body ? Qt::Checked : Qt::Unchecked);
    for (int row = 0; row < controls_->rowCount(); ++row) {
        QTableWidgetItem* item = controls_->item(row, ccName);
        item->setCheckState(Qt::Unchecked);
        item->setData(typedRole, false);
    }
    bodiesChanged();
    requirements_->setRowCount(0);
    sense1_->setCurrentIndex(0);
    field1_->setCurrentIndex(std::max(0, field1_->findData(QStringLiteral("massTotal"))));
    pareto_->setChecked(false);
    sense2_->setCurrentIndex(1);
    field2_->setCurrentIndex(std::max(0, field2_->findData(QStringLiteral("bodyMaxVelocity"))));
    updateObjective();
    questionChanged();
}

std::vector<std::pair<int, int>> GoalWindow::defaultRanges() const {
    const TFormDesigner& core = document_.core();
    std::vector<int> bodies;
    for (int i = 0; i < bodies_->count(); ++i)
        if (bodies_->item(i)->checkState() == Qt::Checked)
            bodies.push_back(i);
    // The search selects each body type on the current design, as the window's selector
    // does, and clamps a range into the slider's range there. With none allowed, or only
    // the current design's own, the current design's ranges.
    const bool own = bodies.empty() || (bodies.size() == 1 && bodies.front() == core.BodyType());
    const DesignerState current = stateOf(core);
    ScratchDesigner scratch(current.separator);
    std::vector<std::pair<int, int>> ranges(
        goalControls().size(), {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()});
    const auto include = [&](const TFormDesigner& form) {
        for (std::size_t c = 0; c < goalControls().size(); ++c) {
            if (goalControls()[c].typed) {
                ranges[c] = {barrelFrom, barrelTo};
                continue;
            }
            const Slider* slider = form.findSlider(QLatin1StringView(goalControls()[c].name));
            const int from = slider->min();
            const int to = slider->max();
            ranges[c] = {std::min(ranges[c].first, from), std::max(ranges[c].second, to)};
        }
    };
    if (own) {
        include(core);
        return ranges;
    }
    for (const int body : bodies) {
        TFormDesigner& form = scratch.restore(current);
        form.userSelectBody(body);
        include(form);
    }
    return ranges;
}

void GoalWindow::setRange(int row, int from, int to) {
    const QScopedValueRollback filling(filling_, true);
    QTableWidgetItem* item = controls_->item(row, ccName);
    item->setData(defaultFromRole, from);
    item->setData(defaultToRole, to);
    static_cast<QSpinBox*>(controls_->cellWidget(row, ccFrom))->setValue(from);
    static_cast<QSpinBox*>(controls_->cellWidget(row, ccTo))->setValue(to);
}

// The ranges follow the body types allowed: each range the user did not set starts at the
// union of the slider's ranges over them; one the user set stays.
void GoalWindow::bodiesChanged() {
    const std::vector<std::pair<int, int>> ranges = defaultRanges();
    for (int row = 0; row < controls_->rowCount(); ++row) {
        QTableWidgetItem* item = controls_->item(row, ccName);
        const auto [from, to] = ranges[static_cast<std::size_t>(row)];
        if (!item->data(typedRole).toBool()) {
            setRange(row, from, to);
            continue;
        }
        const QScopedValueRollback filling(filling_, true);
        item->setData(defaultFromRole, from);
        item->setData(defaultToRole, to);
    }
}

ParsedGoal GoalWindow::question() const {
    const auto fault = [](const QString& reason) {
        return ParsedGoal{std::nullopt, GoalError{0, reason}};
    };
    Goal goal;
    for (int i = 0; i < bodies_->count(); ++i)
        if (bodies_->item(i)->checkState() == Qt::Checked)
            goal.bodies.push_back(i);
    if (goal.bodies.empty())
        return fault(tr("Не выбран ни один тип кузова."));
    for (int row = 0; row < controls_->rowCount(); ++row) {
        const QTableWidgetItem* item = controls_->item(row, ccName);
        if (item->checkState() != Qt::Checked)
            continue;
        const int from = static_cast<QSpinBox*>(controls_->cellWidget(row, ccFrom))->value();
        const int to = static_cast<QSpinBox*>(controls_->cellWidget(row, ccTo))->value();
        if (from > to)
            return fault(tr("%1: начало диапазона больше конца.").arg(item->text()));
        Vary vary;
        vary.control = row;
        // A slider over the whole range it started with moves over its whole range in every
        // candidate: a module's range is the capacity that the hull and split leave.
        const bool whole = !goalControls()[static_cast<std::size_t>(row)].typed &&
                           from == item->data(defaultFromRole).toInt() &&
                           to == item->data(defaultToRole).toInt();
        if (!whole) {
            vary.from = from;
            vary.to = to;
        }
        goal.varies.push_back(vary);
    }
    const QChar separator = document_.core().decimalSeparator();
    for (int row = 0; row < requirements_->rowCount(); ++row) {
        Requirement requirement;
        requirement.field = static_cast<QComboBox*>(requirements_->cellWidget(row, rcField))
                                ->currentData()
                                .toString();
        const int op =
            static_cast<QComboBox*>(requirements_->cellWidget(row, rcOp))->currentIndex();
        requirement.op = op == 0   ? Requirement::Op::AtLeast
                         : op == 1 ? Requirement::Op::AtMost
                                   : Requirement::Op::Equal;
        requirement.valueText =
            static_cast<QLineEdit*>(requirements_->cellWidget(row, rcValue))->text().trimmed();
        try {
            requirement.value = readReal(requirement.valueText, separator);
        } catch (const DesignerError&) {
            return fault(
                tr("Условие %1: «%2» — не число.").arg(row + 1).arg(requirement.valueText));
        }
        goal.requirements.push_back(requirement);
    }
    goal.objectives.push_back({field1_->currentData().toString(), sense1_->currentIndex() == 1});
    if (pareto_->isChecked()) {
        goal.objectives.push_back(
            {field2_->currentData().toString(), sense2_->currentIndex() == 1});
        if (goal.objectives[0].field == goal.objectives[1].field)
            return fault(tr("Для фронта Парето нужны два разных поля."));
    }
    // The question is the goal file it writes, read as the driver reads it.
    return parseGoal(goalText(goal));
}

void GoalWindow::setQuestion(const Goal& goal) {
    resetQuestion();
    if (!goal.bodies.empty()) {
        {
            const QScopedValueRollback filling(filling_, true);
            for (int i = 0; i < bodies_->count(); ++i)
                bodies_->item(i)->setCheckState(
                    std::find(goal.bodies.begin(), goal.bodies.end(), i) != goal.bodies.end()
                        ? Qt::Checked
                        : Qt::Unchecked);
        }
        bodiesChanged();
    }
    // The ranges of the goal's vary lines are the user's: they stay when the body types
    // change.
    for (const Vary& vary : goal.varies) {
        QTableWidgetItem* item = controls_->item(vary.control, ccName);
        item->setCheckState(Qt::Checked);
        if (vary.from && vary.to) {
            static_cast<QSpinBox*>(controls_->cellWidget(vary.control, ccFrom))
                ->setValue(static_cast<int>(*vary.from));
            static_cast<QSpinBox*>(controls_->cellWidget(vary.control, ccTo))
                ->setValue(static_cast<int>(*vary.to));
        }
    }
    for (const Requirement& requirement : goal.requirements)
        addRequirementRow(requirement.field, requirement.op, requirement.valueText);
    if (!goal.objectives.empty()) {
        sense1_->setCurrentIndex(goal.objectives[0].maximise ? 1 : 0);
        field1_->setCurrentIndex(std::max(0, field1_->findData(goal.objectives[0].field)));
    }
    pareto_->setChecked(goal.pareto());
    if (goal.pareto()) {
        sense2_->setCurrentIndex(goal.objectives[1].maximise ? 1 : 0);
        field2_->setCurrentIndex(std::max(0, field2_->findData(goal.objectives[1].field)));
    }
    updateObjective();
}

bool GoalWindow::saveConditions(const QString& path) {
    const ParsedGoal parsed = question();
    if (parsed.error) {
        error(parsed.error->reason.text());
        return false;
    }
    if (const auto reason = writeFileAtOnce(path, goalText(*parsed.goal).toUtf8())) {
        error(
            tr("Не удалось сохранить условия %1: %2").arg(QDir::toNativeSeparators(path), *reason));
        return false;
    }
    return true;
}

bool GoalWindow::openConditions(const QString& path) {
    const FileContents file = readRegularFile(path);
    if (file.failure) {
        error(tr("Не удалось открыть условия %1.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const ParsedGoal parsed = parseGoal(QString::fromUtf8(file.bytes));
    if (parsed.error) {
        error(tr("%1: строка %2: %3")
                  .arg(QFileInfo(path).fileName())
                  .arg(parsed.error->line)
                  .arg(parsed.error->reason.text()));
        return false;
    }
    setQuestion(*parsed.goal);
    return true;
}

void GoalWindow::error(const QString& text) {
    if (showError_)
        showError_(text);
}

// ---- The search ---------------------------------------------------------------------------

bool GoalWindow::find() {
    if (running_)
        return false;
    const ParsedGoal parsed = question();
    if (parsed.error) {
        error(parsed.error->reason.text());
        return false;
    }
    const TFormDesigner& core = document_.core();
    // The old answer goes first: its replay refers to the old space.
    clearAnswer();
    // The search starts from the current design, replayed as its file would be from the
    // state start-up leaves under the window's coefficients, as Применить replays it.
    try {
        space_ = std::make_shared<const GoalSpace>(
            makeGoalSpace(*parsed.goal, startState(), core.decimalSeparator(), designText(core)));
    } catch (const std::exception& e) {
        error(tr("Не удалось начать подбор: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    control_ = std::make_shared<SearchControl>();
    running_ = true;
    cancelled_ = false;
    question_->setEnabled(false);
    openButton_->setEnabled(false);
    findButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    progress_->setRange(0, 0);
    status_->setText(tr("Поиск…"));
    const int threads = threads_ > 0
                            ? threads_
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const Deadline deadline =
        Clock::now() + std::chrono::seconds(static_cast<long>(timeLimit_->value()));
    // The search runs on threads of its own; its answer comes back to this thread as an
    // event, which is dropped if the window is gone by then (the destructor waits for the
    // thread after cancelling it).
    // Whatever the search throws ends it with its message in the status line: a thread
    // that lets an exception out would end the program.
    thread_ = std::thread(
        [this, search = search_, space = space_, control = control_, threads, deadline] {
            auto done = std::make_shared<Finished>();
            try {
                const ExtendedPrecision precision;
                done->result = search(*space, threads, deadline, control.get());
                if (done->result.found.empty() && done->result.proven && !control->cancel) {
                    const BlockingRequirement b =
                        findBlockingRequirement(*space, threads, deadline, control.get());
                    if (!control->cancel && b.requirement < space->goal.requirements.size()) {
                        done->blocking = b.requirement;
                        done->closest = b.closest;
                    }
                }
                if (!control->cancel) {
                    GoalWorker counter(*space);
                    done->size = counter.spaceSize();
                }
            } catch (const DesignerError& e) {
                done->error = e.message();
            } catch (const std::exception& e) {
                done->error = QString::fromLocal8Bit(e.what());
            } catch (...) {
                done->error = QString();
            }
            if (done->error)
                done->result = {};
            QMetaObject::invokeMethod(
                this, [this, done] { finished(done); }, Qt::QueuedConnection);
        });
    progressTimer_.start();
    return true;
}

void GoalWindow::cancel() {
    if (!running_)
        return;
    control_->cancel = true;
    cancelled_ = true;
    cancelButton_->setEnabled(false);
    status_->setText(tr("Отмена…"));
}

void GoalWindow::progress() {
    const auto total = static_cast<int>(control_->chunksTotal.load());
    const auto done = static_cast<int>(control_->chunksDone.load());
    if (total > 0) {
        progress_->setRange(0, total);
        progress_->setValue(std::min(done, total));
    }
}

void GoalWindow::finished(std::shared_ptr<Finished> done) {
    if (thread_.joinable())
        thread_.join();
    progressTimer_.stop();
    progress();
    running_ = false;
    question_->setEnabled(true);
    openButton_->setEnabled(true);
    result_ = std::move(done->result);
    spaceSize_ = done->size;
    blocking_ = done->blocking;
    closest_ = done->closest;
    failure_ = done->error.value_or(QString());
    if (done->error)
        outcome_ = Outcome::Failed;
    else if (cancelled_)
        outcome_ = Outcome::Cancelled;
    else if (!result_.proven)
        outcome_ = Outcome::TimeLimit;
    else if (result_.found.empty())
        outcome_ = Outcome::NoCandidate;
    else
        outcome_ = Outcome::Found;
    if (!result_.found.empty())
        replay_ = std::make_unique<GoalWorker>(*space_);
    findButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    showAnswer();
    if (!result_.found.empty())
        showCandidate(0);
}

QString GoalWindow::statusText() const {
    const std::size_t count = result_.found.size();
    const QString covered = tr("пройдено %1 из %2 частей пространства")
                                .arg(countText(static_cast<double>(result_.chunksDone)),
                                     countText(static_cast<double>(result_.chunksTotal)));
    switch (outcome_) {
    case Outcome::None:
        return running_ ? tr("Поиск…") : QString();
    case Outcome::Failed:
        return failure_.isEmpty() ? tr("Подбор не удался: неизвестная ошибка.")
                                  : tr("Подбор не удался: %1").arg(failure_);
    case Outcome::Cancelled:
        return count == 0 ? tr("Подбор отменён: %1, подходящих проектов не найдено.").arg(covered)
                          : tr("Подбор отменён: %1. Показан лучший из найденных, не доказано, "
                               "что он лучший.")
                                .arg(covered);
    case Outcome::TimeLimit:
        return count == 0 ? tr("Время вышло: %1, подходящих проектов не найдено.").arg(covered)
                          : tr("Время вышло: %1. Показан лучший из найденных, не доказано, что "
                               "он лучший.")
                                .arg(covered);
    case Outcome::NoCandidate: {
        const Goal& goal = space_->goal;
        if (!blocking_)
            return tr("Ни один кандидат не показывает число в поле %1.")
                .arg(goal.objectives.front().field);
        const Requirement& r = goal.requirements[*blocking_];
        QString text = *blocking_ > 0
                           ? tr("Ни один кандидат не выполняет условие «%1» вместе с "
                                "условиями перед ним")
                                 .arg(r.text())
                           : tr("Ни один кандидат не выполняет условие «%1»").arg(r.text());
        if (closest_)
            text += tr("; ближайшее значение: %1.")
                        .arg(realText(*closest_, document_.core().decimalSeparator()));
        else
            text += tr("; ни один кандидат не показывает число в поле %1.").arg(r.field);
        return text;
    }
    case Outcome::Found:
        break;
    }
    if (space_->goal.pareto())
        return tr("Фронт Парето: %1 проектов, доказано на всех %2 кандидатах. Наведите на точку, "
                  "чтобы увидеть проект; щелчок применяет его.")
            .arg(countText(static_cast<double>(count)), countText(spaceSize_));
    return tr("Найден лучший проект, доказано на всех %1 кандидатах.").arg(countText(spaceSize_));
}

void GoalWindow::showAnswer() {
    status_->setText(statusText());
    const bool any = !result_.found.empty();
    applyButton_->setEnabled(any);
    saveFoundButton_->setEnabled(any);
    front_->clear();
    const bool pareto = any && space_ && space_->goal.pareto();
    const bool shown = !frontView_->isHidden();
    frontView_->setVisible(pareto);
    if (!pareto)
        return;
    // A front that appears takes half of the answer's width, and grows with the dialog.
    if (!shown) {
        const int half = answer_->width() / 2;
        answer_->setSizes({half, answer_->width() - half});
    }
    const QColor highlight = palette().color(QPalette::Highlight);
    front_->setColor(highlight);
    front_->setBorderColor(highlight.darker(140));
    QChart* chart = frontView_->chart();
    const QLocale locale = axisLocale(document_.core().decimalSeparator());
    if (chart->locale() != locale)
        chart->setLocale(locale);
    qreal minX = std::numeric_limits<qreal>::max();
    qreal maxX = std::numeric_limits<qreal>::lowest();
    qreal minY = minX;
    qreal maxY = maxX;
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(result_.found.size()));
    for (const Candidate& c : result_.found) {
        const auto x = static_cast<qreal>(c.values[0]);
        const auto y = static_cast<qreal>(c.values[1]);
        points.append({x, y});
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    front_->replace(points);
    const qreal padX = std::max<qreal>(1e-9, (maxX - minX) * 0.05 + 1e-9);
    const qreal padY = std::max<qreal>(1e-9, (maxY - minY) * 0.05 + 1e-9);
    const QString& fieldX = space_->goal.objectives[0].field;
    const QString& fieldY = space_->goal.objectives[1].field;
    // The axes carry the captions alone, which fit; the fields' names are in the tooltip.
    const QList<QAbstractAxis*> x = chart->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> y = chart->axes(Qt::Vertical);
    // The titles in the dialog's own font, as the tick labels, so that they fit the axes.
    QFont title = font();
    title.setBold(true);
    for (QAbstractAxis* axis : x + y)
        axis->setTitleFont(title);
    if (!x.isEmpty()) {
        x.front()->setRange(minX - padX, maxX + padX);
        x.front()->setTitleText(axisTitle(fieldX));
    }
    if (!y.isEmpty()) {
        y.front()->setRange(minY - padY, maxY + padY);
        y.front()->setTitleText(axisTitle(fieldY));
    }
    frontView_->setToolTip(
        tr("по горизонтали: %1\nпо вертикали: %2").arg(fieldCaption(fieldX), fieldCaption(fieldY)));
}

// Nothing of the last answer stays: it answered another question.
void GoalWindow::clearAnswer() {
    outcome_ = Outcome::None;
    result_ = {};
    // The replay refers to the space: it goes first.
    replay_.reset();
    space_.reset();
    spaceSize_ = 0;
    blocking_.reset();
    closest_.reset();
    failure_.clear();
    shown_ = -1;
    rows_.clear();
    table_->setRowCount(0);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    showAnswer();
}

void GoalWindow::questionChanged() {
    // A search under way answers the question it was asked (the widgets are off meanwhile).
    if (running_ || outcome_ == Outcome::None)
        return;
    clearAnswer();
}

// A count with the digit grouping of the window's language ("175 767 592").
QString GoalWindow::countText(double n) const {
    const QLocale locale(tr("ru_RU", "the locale whose digit grouping the dialog's counts use"));
    return locale.toString(n, 'f', 0);
}

// The state the search starts from and Применить replays from: start-up under the
// coefficients the window holds now; the document's start-up snapshot while they are
// those start-up read.
TFormDesigner::Snapshot GoalWindow::startState() const {
    const TFormDesigner& core = document_.core();
    if (document_.coefficientsChanged())
        return startupUnder(core);
    return document_.startup();
}

// ---- The answer ---------------------------------------------------------------------------

TFormDesigner::Snapshot GoalWindow::replayed(int index) {
    return replay_->replay(result_.found[static_cast<std::size_t>(index)].key);
}

void GoalWindow::showCandidate(int index) {
    if (index < 0 || index >= static_cast<int>(result_.found.size()) || !replay_)
        return;
    shown_ = index;
    refreshRows();
}

void GoalWindow::refreshRows() {
    if (shown_ < 0 || !replay_) {
        rows_.clear();
        table_->setRowCount(0);
        return;
    }
    replayed(shown_);
    rows_ = compareCharacteristics(document_.core(), replay_->form());
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const ComparedCharacteristic& r = rows_[static_cast<std::size_t>(row)];
        const QString cells[] = {comparedName(r), r.a, r.b, r.difference};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont font = item->font();
            font.setBold(r.differs);
            item->setFont(font);
            table_->setItem(row, column, item);
        }
    }
}

QString GoalWindow::candidateDesign(int index) {
    if (index < 0 || index >= static_cast<int>(result_.found.size()) || !replay_)
        return {};
    replayed(index);
    return Design(replay_->form()).text();
}

bool GoalWindow::apply(int index) {
    const QString text = candidateDesign(index);
    if (text.isEmpty() || document_.acting())
        return false;
    // The answer holds under the world it was searched in; coefficients changed since then
    // make it the answer to another question.
    const TFormDesigner::Snapshot start = space_->startup;
    if (!(startState() == start)) {
        clearAnswer();
        error(tr("Коэффициенты мира изменились после поиска: найдите заново."));
        return false;
    }
    TFormDesigner& core = document_.core();
    DesignDocument::Step step;
    step.what = [] { return tr("подбор"); };
    document_.endMerge();
    // As the window opens a design: from the state start-up leaves (under the window's
    // coefficients, which stay), the design's lines run as the user's own actions; the file
    // in use stays, and the work is unsaved.
    document_.userAction(step, [&] {
        core.restoreAndShow(start);
        runDesign(core, text);
    });
    shown_ = index;
    refreshRows();
    return true;
}

bool GoalWindow::saveCandidate(int index, const QString& path) {
    const QString text = candidateDesign(index);
    if (text.isEmpty())
        return false;
    if (const auto reason = writeFileAtOnce(path, text.toUtf8())) {
        error(
            tr("Не удалось сохранить проект %1: %2").arg(QDir::toNativeSeparators(path), *reason));
        return false;
    }
    return true;
}

// ---- Language and closing -------------------------------------------------------------------

void GoalWindow::retranslate() {
    setWindowTitle(tr("Подбор"));
    controlsLabel_->setText(tr("Что можно двигать:"));
    bodiesLabel_->setText(tr("Типы кузова:"));
    requirementsLabel_->setText(tr("Условия:"));
    objectiveLabel_->setText(tr("Цель:"));
    timeLabel_->setText(tr("Время, с:"));
    controls_->setHorizontalHeaderLabels({tr("ползунок"), tr("от"), tr("до")});
    requirements_->setHorizontalHeaderLabels({tr("поле"), tr("знак"), tr("число")});
    table_->setHorizontalHeaderLabels(
        {tr("характеристика"), tr("сейчас"), tr("найдено"), tr("изменение")});
    for (int row = 0; row < controls_->rowCount(); ++row)
        controls_->item(row, ccName)
            ->setText(controlName(goalControls()[static_cast<std::size_t>(row)].name));
    for (int i = 0; i < bodies_->count(); ++i)
        bodies_->item(i)->setText(QCoreApplication::translate(
            "BodyType", bodyTypes[static_cast<std::size_t>(i)].caption));
    for (QComboBox* sense : {sense1_, sense2_}) {
        sense->setItemText(0, tr("минимум"));
        sense->setItemText(1, tr("максимум"));
    }
    std::vector<QComboBox*> fieldBoxes{field1_, field2_};
    for (int row = 0; row < requirements_->rowCount(); ++row)
        fieldBoxes.push_back(static_cast<QComboBox*>(requirements_->cellWidget(row, rcField)));
    for (QComboBox* box : fieldBoxes)
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, fieldCaption(box->itemData(i).toString()));
    pareto_->setText(tr("фронт Парето и"));
    addButton_->setText(tr("Добавить условие"));
    removeButton_->setText(tr("Убрать условие"));
    openButton_->setText(tr("Открыть условия…"));
    saveButton_->setText(tr("Сохранить условия…"));
    findButton_->setText(tr("Найти"));
    cancelButton_->setText(tr("Отмена"));
    applyButton_->setText(tr("Применить"));
    saveFoundButton_->setText(tr("Сохранить как…"));
    if (!running_)
        showAnswer();
    if (!rows_.empty())
        refreshRows();
}

void GoalWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Closing the dialog stops its search.
void GoalWindow::closeEvent(QCloseEvent* event) {
    cancel();
    QWidget::closeEvent(event);
}

namespace goalmodule {

QWidget* create(QWidget& owner, DesignDocument& document, qreal scale) {
    return new GoalWindow(document, scale, &owner);
}

} // namespace goalmodule

} // namespace designer
