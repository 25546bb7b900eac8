#include "goalwindow/goalwindow.h"

#include "designer/scratch.h"
#include "document/designdocument.h"
#include "goal/goaltext.h"
#include "goalwindow/goalanswer.h"
#include "goalwindow/module.h"
#include "numbers/errors.h"
#include "numbers/message.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "settings/bodytypes.h"
#include "workers/jobs.h"

// The question's form, made by uic from goalquestion.ui in the build.
#include <ui_goalquestion.h>
#include <ui_goalwindow.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>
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
// The progress bar's steps over the whole space.
constexpr int progressSteps = 1000;

// The widgets of root that take the focus by Tab, in the order Tab goes through them.
QWidgetList tabStops(QWidget* root) {
    QWidgetList stops;
    for (QWidget* w = root->nextInFocusChain(); root->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            stops << w;
    return stops;
}

// The forms of a word counted in Russian: for 1, 21, 101… (one), for 2–4, 22–24… (few), and
// for 0, 5–20, 25… (many); a case where two forms agree names the same text twice.
struct RussianForms {
    const char* one;
    const char* few;
    const char* many;
};

// The Russian texts are the window's own, the sources themselves: the Russian rule picks
// the source of the count, and a translation picks its own form of that source's text by
// the count, from the numerus forms of the .ts (English has two).
QString counted(const RussianForms& forms, double n) {
    const double last2 = std::fmod(std::fabs(std::floor(n)), 100.0);
    const double last = std::fmod(last2, 10.0);
    const bool teen = last2 >= 11 && last2 <= 14;
    const char* source = last == 1 && !teen                ? forms.one
                         : last >= 2 && last <= 4 && !teen ? forms.few
                                                           : forms.many;
    // A translation's form is chosen by an int: a count beyond one by a number of the same
    // forms in every language (more than one, and the same last two digits).
    const int numerus = std::fabs(n) <= 1e9 ? static_cast<int>(n) : 100 + static_cast<int>(last2);
    return QCoreApplication::translate("GoalWindow", source, nullptr, numerus);
}

const RussianForms provenForms{QT_TRANSLATE_N_NOOP("GoalWindow", "доказано на всех %1 кандидате"),
                               QT_TRANSLATE_N_NOOP("GoalWindow", "доказано на всех %1 кандидатах"),
                               QT_TRANSLATE_N_NOOP("GoalWindow", "доказано на всех %1 кандидатах")};
const RussianForms designForms{QT_TRANSLATE_N_NOOP("GoalWindow", "%1 проект"),
                               QT_TRANSLATE_N_NOOP("GoalWindow", "%1 проекта"),
                               QT_TRANSLATE_N_NOOP("GoalWindow", "%1 проектов")};
const RussianForms partForms{
    QT_TRANSLATE_N_NOOP("GoalWindow", "пройдено %1 из %2 части пространства"),
    QT_TRANSLATE_N_NOOP("GoalWindow", "пройдено %1 из %2 частей пространства"),
    QT_TRANSLATE_N_NOOP("GoalWindow", "пройдено %1 из %2 частей пространства")};

} // namespace

GoalWindow::GoalWindow(DesignDocument& document, WorkerPool& pool, qreal scale, QWidget* parent)
    : QWidget(parent), document_(document), scale_(scale),
      window_(std::make_unique<Ui_GoalWindow>()), form_(std::make_unique<Ui_GoalQuestion>()),
      runner_(std::make_unique<GoalRunner>(
          pool, [this](std::optional<double> covered) { progress(covered); },
          [this](const GoalRunner::Finished& done) { finished(done); })) {
    setWindowFlag(Qt::Window);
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
    search_ = [](const GoalSpace& space, WorkerPool& workers, Deadline deadline,
                 SearchControl* control) { return searchGoal(space, workers, deadline, control); };
    build();
    // Enter presses the focused button, as in a dialog; elsewhere it presses «Найти».
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // The focus starts on the first control, its frame drawn around the row's name.
    form_->controls->setCurrentCell(0, ccName);
    form_->controls->setFocus();
    resetQuestion();
    retranslate();
    connect(&document_, &DesignDocument::requirementsChanged, this, [this] { contractChanged(); });
    // The current design's column follows the user's steps.
    connect(&document_.history(), &QUndoStack::indexChanged, this, [this] { refreshRows(); });
    // An answer is marked as soon as the window's coefficients are no longer those it was
    // found under, and unmarked when they are again (an undo).
    listener_ = document_.core().addActionListener([this] { worldMaybeChanged(); });
    fitToScreen();
}

// The runner, the last member, goes first: it cancels the search, whose end then goes
// nowhere; nothing waits for its thread.
GoalWindow::~GoalWindow() {
    document_.core().removeActionListener(listener_);
}

// The dialog's form (goalwindow.ui) with the question's (goalquestion.ui) in its scroll area
// and the answer under the search; what follows the window's scale; the buttons wired.
void GoalWindow::build() {
    window_->setupUi(this);
    // A few rows of the controls show however small the dialog.
    window_->questionScroll->setMinimumHeight(qRound(140 * scale_));
    question_ = new QWidget;
    buildQuestion();
    window_->questionScroll->setWidget(question_);
    answer_ = new GoalAnswerView(scale_);
    window_->lowerLayout->addWidget(answer_, 1);
    orderTabs();

    connect(window_->find, &QPushButton::clicked, this, [this] { find(); });
    connect(window_->cancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(window_->openConditions, &QPushButton::clicked, this, [this] {
        const QString path = askPath_(this, FileKind::OpenConditions, document_.folder());
        if (!path.isEmpty())
            openConditions(path);
    });
    connect(window_->saveConditions, &QPushButton::clicked, this, [this] {
        const QString path = askPath_(this, FileKind::SaveConditions,
                                      QDir(document_.folder()).filePath(tr("подбор.goal")));
        if (!path.isEmpty())
            saveConditions(path);
    });
    // A point of the front shows its design while the pointer rests on it; a click applies
    // it.
    answer_->setHovered([this](int index) { showCandidate(index); });
    answer_->setClicked([this](int index) { apply(index); });
    connect(window_->apply, &QPushButton::clicked, this, [this] { apply(shown_); });
    connect(window_->saveFound, &QPushButton::clicked, this, [this] {
        const QString path = askPath_(this, FileKind::SaveDesign,
                                      QDir(document_.folder()).filePath(tr("подбор.ud")));
        if (!path.isEmpty())
            saveCandidate(shown_, path);
    });
}

// Tab goes through the dialog in the order it shows: the question, built apart and set into
// its scroll area after the form's widgets, before the search's; the answer, built for the
// window's scale, after «Отмена».
void GoalWindow::orderTabs() {
    QWidgetList order{window_->questionScroll};
    order << tabStops(question_);
    order << QWidgetList{window_->openConditions, window_->saveConditions, window_->timeLimit,
                         window_->find, window_->cancel};
    order << tabStops(answer_);
    order << QWidgetList{window_->apply, window_->saveFound};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The question's form (goalquestion.ui) with its rows: a check box and a range for each
// control the search may move, each body type, and the sense and fields of the objective.
void GoalWindow::buildQuestion() {
    form_->setupUi(question_);
    Ui_GoalQuestion& q = *form_;
    q.controls->setColumnCount(3);
    q.controls->setRowCount(static_cast<int>(goalControls().size()));
    q.controls->verticalHeader()->hide();
    q.controls->horizontalHeader()->setSectionResizeMode(ccName, QHeaderView::Stretch);
    q.controls->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < q.controls->rowCount(); ++row) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        q.controls->setItem(row, ccName, item);
        for (const int column : {ccFrom, ccTo}) {
            auto* spin = new QSpinBox;
            spin->setRange(-spinLimit, spinLimit);
            q.controls->setCellWidget(row, column, spin);
            // A range the user sets is kept when the body types change.
            connect(spin, &QSpinBox::valueChanged, this, [this, item] {
                if (!filling_)
                    item->setData(typedRole, true);
                questionChanged();
            });
        }
    }
    connect(q.controls, &QTableWidget::itemChanged, this, [this] { questionChanged(); });
    // Some rows of each table show; below that, the question scrolls.
    q.controls->setMinimumHeight(qRound(180 * scale_));

    for (int body = 0; body < bodyTypeCount; ++body) {
        auto* item = new QListWidgetItem(q.bodies);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(q.bodies, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            bodiesChanged();
        questionChanged();
    });

    q.requirements->setColumnCount(3);
    q.requirements->verticalHeader()->hide();
    q.requirements->horizontalHeader()->setSectionResizeMode(rcField, QHeaderView::Stretch);
    q.requirements->setMinimumHeight(qRound(90 * scale_));
    connect(q.addRequirement, &QPushButton::clicked, this,
            [this] { addRequirementRow({}, Requirement::Op::AtLeast, QStringLiteral("0")); });
    connect(q.removeRequirement, &QPushButton::clicked, this, [this] {
        const int row = form_->requirements->currentRow();
        form_->requirements->removeRow(row >= 0 ? row : form_->requirements->rowCount() - 1);
        questionChanged();
    });

    for (QComboBox* sense : {q.sense1, q.sense2})
        sense->addItems({QString(), QString()}); // minimum, maximum
    fillFieldBox(q.field1);
    fillFieldBox(q.field2);
    connect(q.pareto, &QCheckBox::toggled, this, [this] {
        updateObjective();
        questionChanged();
    });
    for (QComboBox* box : {q.sense1, q.field1, q.sense2, q.field2})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
}

// The dialog opens at its own size where the screen allows it, within the screen's
// available area (frame and title bar included) and centred on it.
void GoalWindow::fitToScreen() {
    const QScreen* screen = this->screen();
    QSize size(qRound(900 * scale_), qRound(860 * scale_));
    if (!screen) {
        resize(size);
        shareHeight(false);
        return;
    }
    const QRect area = screen->availableGeometry();
    // Room for a frame and a title bar that the window system adds around the dialog.
    const int frame = qRound(8 * scale_);
    const int title = qRound(32 * scale_);
    size = size.boundedTo(QSize(area.width() - 2 * frame, area.height() - 2 * frame - title));
    size = size.expandedTo(minimumSizeHint());
    resize(size);
    shareHeight(false);
    // A window's position is that of its frame.
    const QSize outer = size + QSize(2 * frame, title + 2 * frame);
    move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
         area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

// The question above takes the height it needs to show whole, its «Цель» row under the
// tables, where the dialog has it; the answer below takes what its widgets need: with no
// design, its table room for a few rows; with one (forAnswer), its rows and the front's
// chart, as far as the question keeps its own, and it only grows then, leaving a splitter
// the user moved lower. What the dialog gains goes to the question while no design is
// shown, and to both once one is (the front's chart grows with the dialog).
void GoalWindow::shareHeight(bool forAnswer) {
    QSplitter* parts = window_->parts;
    if (parts->count() != 2)
        return;
    parts->setStretchFactor(0, 1);
    parts->setStretchFactor(1, forAnswer ? 1 : 0);
    if (QLayout* own = layout())
        own->activate();
    const QList<int> sizes = parts->sizes();
    int total = 0;
    for (const int size : sizes)
        total += size;
    if (total <= 0)
        total = parts->height();
    const QWidget* lower = parts->widget(1);
    const auto* scroll = qobject_cast<const QScrollArea*>(parts->widget(0));
    const int frames = scroll ? 2 * scroll->frameWidth() : 0;
    const int questionWhole = question_->minimumSizeHint().height() + frames;
    const int lowerLeast = lower->minimumSizeHint().height();
    const int wanted = forAnswer ? lowerLeast + std::max(0, answer_->heightNeeded() -
                                                                answer_->minimumSizeHint().height())
                                 : lowerLeast;
    const int height = std::max(lowerLeast, std::min(wanted, total - questionWhole));
    if (forAnswer && sizes.size() == 2 && sizes[1] >= height)
        return;
    parts->setSizes({total - height, height});
}

void GoalWindow::fillFieldBox(QComboBox* box) const {
    // The captions are long; the box stays narrow and its list shows them whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    for (const QString& name : offeredFields(document_.core()))
        box->addItem(fieldCaption(name), name);
}

void GoalWindow::addRequirementRow(const QString& field, Requirement::Op op, const QString& value) {
    const int row = form_->requirements->rowCount();
    form_->requirements->insertRow(row);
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
    form_->requirements->setCellWidget(row, rcField, fields);
    form_->requirements->setCellWidget(row, rcOp, ops);
    form_->requirements->setCellWidget(row, rcValue, edit);
    connect(fields, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(ops, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(edit, &QLineEdit::textChanged, this, [this] { questionChanged(); });
    questionChanged();
}

// The design's contract first: a search that ends under it keeps the unit's promises. Its
// numbers are written with the window's separator, as the user types them here.
void GoalWindow::fillContract() {
    const QScopedValueRollback filling(filling_, true);
    form_->requirements->setRowCount(0);
    const QChar separator = document_.core().decimalSeparator();
    for (const Requirement& requirement : document_.requirements()) {
        QString value = requirement.valueText;
        value.replace(u'.', separator).replace(u',', separator);
        addRequirementRow(requirement.field, requirement.op, value);
    }
    contractRows_ = requirementRows();
}

QStringList GoalWindow::requirementRows() const {
    QStringList rows;
    for (int row = 0; row < form_->requirements->rowCount(); ++row) {
        const auto* field =
            static_cast<const QComboBox*>(form_->requirements->cellWidget(row, rcField));
        const auto* op = static_cast<const QComboBox*>(form_->requirements->cellWidget(row, rcOp));
        const auto* value =
            static_cast<const QLineEdit*>(form_->requirements->cellWidget(row, rcValue));
        rows << field->currentData().toString() + u'\t' + op->currentText() + u'\t' + value->text();
    }
    return rows;
}

void GoalWindow::contractChanged() {
    // Rows that are still the design's contract as it was put here follow it (another
    // design opened, a requirement edited in the panel); a question the user changed stays,
    // and so does the question of a search under way.
    if (running() || requirementRows() != contractRows_)
        return;
    fillContract();
}

void GoalWindow::updateObjective() {
    const bool two = form_->pareto->isChecked();
    form_->sense2->setEnabled(two);
    form_->field2->setEnabled(two);
}

void GoalWindow::resetQuestion() {
    const TFormDesigner& core = document_.core();
    const QScopedValueRollback filling(filling_, true);
    const int body = core.BodyType();
    for (int i = 0; i < form_->bodies->count(); ++i)
        form_->bodies->item(i)->setCheckState(i == body ? Qt::Checked : Qt::Unchecked);
    for (int row = 0; row < form_->controls->rowCount(); ++row) {
        QTableWidgetItem* item = form_->controls->item(row, ccName);
        item->setCheckState(Qt::Unchecked);
        item->setData(typedRole, false);
    }
    bodiesChanged();
    fillContract();
    form_->sense1->setCurrentIndex(0);
    form_->field1->setCurrentIndex(
        std::max(0, form_->field1->findData(QStringLiteral("massTotal"))));
    form_->pareto->setChecked(false);
    form_->sense2->setCurrentIndex(1);
    form_->field2->setCurrentIndex(
        std::max(0, form_->field2->findData(QStringLiteral("bodyMaxVelocity"))));
    updateObjective();
    questionChanged();
}

std::vector<std::pair<int, int>> GoalWindow::defaultRanges() const {
    const TFormDesigner& core = document_.core();
    std::vector<int> bodies;
    for (int i = 0; i < form_->bodies->count(); ++i)
        if (form_->bodies->item(i)->checkState() == Qt::Checked)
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
    QTableWidgetItem* item = form_->controls->item(row, ccName);
    item->setData(defaultFromRole, from);
    item->setData(defaultToRole, to);
    static_cast<QSpinBox*>(form_->controls->cellWidget(row, ccFrom))->setValue(from);
    static_cast<QSpinBox*>(form_->controls->cellWidget(row, ccTo))->setValue(to);
}

// The ranges follow the body types allowed: each range the user did not set starts at the
// union of the slider's ranges over them; one the user set stays.
void GoalWindow::bodiesChanged() {
    const std::vector<std::pair<int, int>> ranges = defaultRanges();
    for (int row = 0; row < form_->controls->rowCount(); ++row) {
        QTableWidgetItem* item = form_->controls->item(row, ccName);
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
    for (int i = 0; i < form_->bodies->count(); ++i)
        if (form_->bodies->item(i)->checkState() == Qt::Checked)
            goal.bodies.push_back(i);
    if (goal.bodies.empty())
        return fault(tr("Не выбран ни один тип кузова."));
    for (int row = 0; row < form_->controls->rowCount(); ++row) {
        const QTableWidgetItem* item = form_->controls->item(row, ccName);
        if (item->checkState() != Qt::Checked)
            continue;
        const int from = static_cast<QSpinBox*>(form_->controls->cellWidget(row, ccFrom))->value();
        const int to = static_cast<QSpinBox*>(form_->controls->cellWidget(row, ccTo))->value();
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
    for (int row = 0; row < form_->requirements->rowCount(); ++row) {
        Requirement requirement;
        requirement.field = static_cast<QComboBox*>(form_->requirements->cellWidget(row, rcField))
                                ->currentData()
                                .toString();
        const int op =
            static_cast<QComboBox*>(form_->requirements->cellWidget(row, rcOp))->currentIndex();
        requirement.op = op == 0   ? Requirement::Op::AtLeast
                         : op == 1 ? Requirement::Op::AtMost
                                   : Requirement::Op::Equal;
        requirement.valueText =
            static_cast<QLineEdit*>(form_->requirements->cellWidget(row, rcValue))
                ->text()
                .trimmed();
        try {
            requirement.value = readReal(requirement.valueText, separator);
        } catch (const DesignerError&) {
            return fault(
                tr("Условие %1: «%2» — не число.").arg(row + 1).arg(requirement.valueText));
        }
        goal.requirements.push_back(requirement);
    }
    goal.objectives.push_back(
        {form_->field1->currentData().toString(), form_->sense1->currentIndex() == 1});
    if (form_->pareto->isChecked()) {
        goal.objectives.push_back(
            {form_->field2->currentData().toString(), form_->sense2->currentIndex() == 1});
        if (goal.objectives[0].field == goal.objectives[1].field)
            return fault(tr("Для фронта Парето нужны два разных поля."));
    }
    // The question is the goal file it writes, read as the driver reads it.
    return parseGoal(goalText(goal));
}

void GoalWindow::setQuestion(const Goal& goal) {
    resetQuestion();
    // The goal's requirements in place of the design's.
    form_->requirements->setRowCount(0);
    if (!goal.bodies.empty()) {
        {
            const QScopedValueRollback filling(filling_, true);
            for (int i = 0; i < form_->bodies->count(); ++i)
                form_->bodies->item(i)->setCheckState(
                    std::find(goal.bodies.begin(), goal.bodies.end(), i) != goal.bodies.end()
                        ? Qt::Checked
                        : Qt::Unchecked);
        }
        bodiesChanged();
    }
    // The ranges of the goal's vary lines are the user's: they stay when the body types
    // change.
    for (const Vary& vary : goal.varies) {
        QTableWidgetItem* item = form_->controls->item(vary.control, ccName);
        item->setCheckState(Qt::Checked);
        if (vary.from && vary.to) {
            static_cast<QSpinBox*>(form_->controls->cellWidget(vary.control, ccFrom))
                ->setValue(static_cast<int>(*vary.from));
            static_cast<QSpinBox*>(form_->controls->cellWidget(vary.control, ccTo))
                ->setValue(static_cast<int>(*vary.to));
        }
    }
    for (const Requirement& requirement : goal.requirements)
        addRequirementRow(requirement.field, requirement.op, requirement.valueText);
    if (!goal.objectives.empty()) {
        form_->sense1->setCurrentIndex(goal.objectives[0].maximise ? 1 : 0);
        form_->field1->setCurrentIndex(
            std::max(0, form_->field1->findData(goal.objectives[0].field)));
    }
    form_->pareto->setChecked(goal.pareto());
    if (goal.pareto()) {
        form_->sense2->setCurrentIndex(goal.objectives[1].maximise ? 1 : 0);
        form_->field2->setCurrentIndex(
            std::max(0, form_->field2->findData(goal.objectives[1].field)));
    }
    updateObjective();
}

bool GoalWindow::saveConditions(const QString& path) {
    const ParsedGoal parsed = question();
    if (parsed.error) {
        error(failureText(QuestionFault{*parsed.error}));
        return false;
    }
    if (const auto reason = writeFileAtOnce(path, goalText(*parsed.goal).toUtf8())) {
        error(tr("Не удалось сохранить условия %1: %2")
                  .arg(QDir::toNativeSeparators(path), reason->text()));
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
        error(failureText(FileFault{QFileInfo(path).fileName(), *parsed.error}));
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
    if (running())
        return false;
    const ParsedGoal parsed = question();
    if (parsed.error) {
        error(failureText(QuestionFault{*parsed.error}));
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
    } catch (const std::exception&) {
        error(failureText(StartFault{std::current_exception()}));
        return false;
    }
    const Deadline deadline =
        Clock::now() + std::chrono::seconds(static_cast<long>(window_->timeLimit->value()));
    runner_->start(space_, search_, deadline,
                   JobStamp{worldStamp(core), designText(core).toUtf8()});
    question_->setEnabled(false);
    window_->openConditions->setEnabled(false);
    window_->find->setEnabled(false);
    window_->cancel->setEnabled(true);
    window_->progress->setRange(0, 0);
    window_->status->setText(tr("Поиск…"));
    return true;
}

void GoalWindow::cancel() {
    if (!running())
        return;
    runner_->cancel();
    window_->cancel->setEnabled(false);
    window_->status->setText(tr("Отмена…"));
}

// The bar shows the share of the space covered, in thousandths, once it is planned; busy
// before that. Its text has a tenth of a per cent, which a long search's first chunks move.
void GoalWindow::progress(std::optional<double> covered) {
    if (!covered)
        return;
    window_->progress->setRange(0, progressSteps);
    const int steps = static_cast<int>(std::floor(*covered * progressSteps));
    window_->progress->setValue(steps);
    window_->progress->setFormat(tr("%1 %", "the share of the space covered, in per cent")
                                     .arg(QString::number(steps / 10.0, 'f', 1)
                                              .replace(u'.', document_.core().decimalSeparator())));
}

void GoalWindow::finished(const GoalRunner::Finished& done) {
    question_->setEnabled(true);
    window_->openConditions->setEnabled(true);
    result_ = done.result;
    spaceSize_ = done.size;
    blocking_ = done.blocking;
    closest_ = done.closest;
    failure_ = done.error;
    stamp_ = done.stamp;
    if (done.error)
        outcome_ = Outcome::Failed;
    else if (runner_->cancelled())
        outcome_ = Outcome::Cancelled;
    else if (!result_.proven)
        outcome_ = Outcome::TimeLimit;
    else if (result_.found.empty())
        outcome_ = Outcome::NoCandidate;
    else
        outcome_ = Outcome::Found;
    if (!result_.found.empty())
        replay_ = std::make_unique<GoalWorker>(*space_);
    window_->find->setEnabled(true);
    window_->cancel->setEnabled(false);
    showAnswer();
    if (!result_.found.empty()) {
        showCandidate(0);
        shareHeight(true);
    }
}

// What goes wrong in a goal file or a search is told here and nowhere else.
QString GoalWindow::failureText(const Fault& fault) {
    if (const auto* file = std::get_if<FileFault>(&fault))
        return tr("%1: строка %2: %3")
            .arg(file->file)
            .arg(file->error.line)
            .arg(file->error.reason.text());
    if (const auto* question = std::get_if<QuestionFault>(&fault))
        return question->error.reason.text();
    if (const auto* start = std::get_if<StartFault>(&fault)) {
        try {
            std::rethrow_exception(start->thrown);
        } catch (const MessageError& e) {
            return tr("Не удалось начать подбор: %1").arg(e.message().text());
        } catch (const std::exception& e) {
            return tr("Не удалось начать подбор: %1").arg(QString::fromLocal8Bit(e.what()));
        } catch (...) {
        }
        return tr("Не удалось начать подбор: %1").arg(QString());
    }
    QString message;
    try {
        std::rethrow_exception(std::get<SearchFault>(fault).thrown);
    } catch (const DesignerError& e) {
        message = e.message();
    } catch (const MessageError& e) {
        message = e.message().text();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return message.isEmpty() ? tr("Подбор не удался: неизвестная ошибка.")
                             : tr("Подбор не удался: %1").arg(message);
}

bool GoalWindow::answerStale() const {
    return !result_.found.empty() && stamp_.world != worldStamp(document_.core());
}

void GoalWindow::worldMaybeChanged() {
    if (running() || result_.found.empty())
        return;
    if (answerStale() != shownStale_)
        showAnswer();
}

QString GoalWindow::statusText() const {
    // Found under other coefficients, the answer is no answer for the window's world: it is
    // shown as what it was, marked.
    if (answerStale())
        return tr("Ответ найден при других коэффициентах мира, чем в окне сейчас; для этих "
                  "коэффициентов он не доказан. Найдите заново. (%1)")
            .arg(answerText());
    return answerText();
}

QString GoalWindow::answerText() const {
    const std::size_t count = result_.found.size();
    const QString covered = partsText(static_cast<double>(result_.chunksDone),
                                      static_cast<double>(result_.chunksTotal));
    switch (outcome_) {
    case Outcome::None:
        return running() ? tr("Поиск…") : QString();
    case Outcome::Failed:
        return failureText(SearchFault{failure_});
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
        return tr("Фронт Парето: %1, %2. Наведите на точку, чтобы увидеть проект; щелчок "
                  "применяет его.")
            .arg(designsText(static_cast<double>(count)), provenText(spaceSize_));
    return tr("Найден лучший проект, %1.").arg(provenText(spaceSize_));
}

QString GoalWindow::provenText(double candidates) {
    return counted(provenForms, candidates).arg(countText(candidates));
}

QString GoalWindow::designsText(double designs) {
    return counted(designForms, designs).arg(countText(designs));
}

QString GoalWindow::partsText(double done, double total) {
    return counted(partForms, total).arg(countText(done), countText(total));
}

void GoalWindow::showAnswer() {
    window_->status->setText(statusText());
    const bool any = !result_.found.empty();
    shownStale_ = answerStale();
    window_->apply->setEnabled(any && !shownStale_);
    window_->saveFound->setEnabled(any && !shownStale_);
    if (any && space_)
        answer_->showFront(space_->goal, result_.found, document_.core().decimalSeparator());
    else
        answer_->hideFront();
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
    failure_ = nullptr;
    shown_ = -1;
    rows_.clear();
    answer_->showRows(rows_);
    window_->progress->setRange(0, 1);
    window_->progress->setValue(0);
    window_->progress->resetFormat();
    showAnswer();
}

void GoalWindow::questionChanged() {
    // A search under way answers the question it was asked (the widgets are off meanwhile).
    if (running() || outcome_ == Outcome::None)
        return;
    clearAnswer();
}

// A count with the digit grouping of the window's language ("175 767 592").
QString GoalWindow::countText(double n) {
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
        answer_->showRows(rows_);
        answer_->markPoint(-1);
        return;
    }
    replayed(shown_);
    rows_ = compareCharacteristics(document_.core(), replay_->form());
    answer_->showRows(rows_);
    answer_->markPoint(shown_);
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
    if (answerStale() || !(startState() == start)) {
        clearAnswer();
        error(tr("Коэффициенты мира изменились после поиска: найдите заново."));
        return false;
    }
    // As the window opens a design: from the state start-up leaves (under the window's
    // coefficients, which stay), the design's lines run as the user's own actions; the file
    // in use stays, and the work is unsaved.
    document_.runFromStartup(start, text, [] { return tr("подбор"); });
    shown_ = index;
    refreshRows();
    return true;
}

bool GoalWindow::saveCandidate(int index, const QString& path) {
    const QString text = candidateDesign(index);
    if (text.isEmpty())
        return false;
    if (answerStale()) {
        error(tr("Коэффициенты мира изменились после поиска: найдите заново."));
        return false;
    }
    if (const auto reason = writeFileAtOnce(path, text.toUtf8())) {
        error(tr("Не удалось сохранить проект %1: %2")
                  .arg(QDir::toNativeSeparators(path), reason->text()));
        return false;
    }
    return true;
}

// ---- Language and closing -------------------------------------------------------------------

void GoalWindow::retranslate() {
    window_->retranslateUi(this);
    form_->controlsLabel->setText(tr("Что можно двигать:"));
    form_->bodiesLabel->setText(tr("Типы кузова:"));
    form_->requirementsLabel->setText(tr("Условия:"));
    form_->objectiveLabel->setText(tr("Цель:"));
    form_->controls->setHorizontalHeaderLabels({tr("ползунок"), tr("от"), tr("до")});
    form_->requirements->setHorizontalHeaderLabels({tr("поле"), tr("знак"), tr("число")});
    answer_->retranslate();
    {
        // New names change no question: the answer found stays.
        const QSignalBlocker controls(form_->controls);
        const QSignalBlocker bodies(form_->bodies);
        for (int row = 0; row < form_->controls->rowCount(); ++row)
            form_->controls->item(row, ccName)
                ->setText(controlName(goalControls()[static_cast<std::size_t>(row)].name).text());
        for (int i = 0; i < form_->bodies->count(); ++i)
            form_->bodies->item(i)->setText(
                bodyTypeName(QString::fromUtf8(bodyTypes[static_cast<std::size_t>(i)].caption))
                    .text());
    }
    for (QComboBox* sense : {form_->sense1, form_->sense2}) {
        sense->setItemText(0, tr("минимум"));
        sense->setItemText(1, tr("максимум"));
    }
    std::vector<QComboBox*> fieldBoxes{form_->field1, form_->field2};
    for (int row = 0; row < form_->requirements->rowCount(); ++row)
        fieldBoxes.push_back(
            static_cast<QComboBox*>(form_->requirements->cellWidget(row, rcField)));
    for (QComboBox* box : fieldBoxes)
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, fieldCaption(box->itemData(i).toString()));
    form_->pareto->setText(tr("фронт Парето и"));
    form_->addRequirement->setText(tr("Добавить условие"));
    form_->removeRequirement->setText(tr("Убрать условие"));
    if (!running())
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

// The keys of a dialog, which a window of its own lacks. A widget that takes the key
// itself (an open list, a focused button) keeps it; the rest come here.
void GoalWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    const QWidget* focus = focusWidget();
    if (enter && (question_->isAncestorOf(focus) || focus == window_->timeLimit)) {
        if (window_->find->isEnabled())
            window_->find->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QScatterSeries* GoalWindow::frontSeries() const {
    return answer_->frontSeries();
}

QChartView* GoalWindow::frontView() const {
    return answer_->frontView();
}

namespace goalmodule {

QWidget* create(QWidget& owner, DesignDocument& document, WorkerPool& pool, qreal scale) {
    return new GoalWindow(document, pool, scale, &owner);
}

} // namespace goalmodule

} // namespace designer
