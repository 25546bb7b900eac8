#include "armywindow/armywindow.h"
#include "armywindow/tabletext.h"

#include "document/designdocument.h"
#include "platform/savefile.h"
#include "script/characteristics.h"
#include "script/scriptdriver.h"
#include "workbook/rostersheets.h"

#include <ui_armywindow.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace designer {

namespace {

// Size of a new window before scaling; the constructor passes both through scaled().
constexpr int designWidth = 1100;
constexpr int designHeight = 520;

// The last widget of part that Tab goes to in window.
QWidget* lastTabStop(QWidget& window, QWidget& part) {
    QWidget* last = &part;
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        if (part.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    return last;
}

const QString folderKey = QStringLiteral("army/folder");
const QString columnsKey = QStringLiteral("army/columns");
// The window's scale when the columns were saved: their widths are pixels of that scale.
const QString columnsScaleKey = QStringLiteral("army/columnsScale");

} // namespace

ArmyWindow::ArmyWindow(DesignDocument& document, WorkerPool& pool, qreal scale, QWidget* parent,
                       Options options)
    : QWidget(parent, Qt::Window), document_(document), scale_(scale),
      model_(std::make_unique<ArmyModel>(document, pool)),
      form_(std::make_unique<Ui_ArmyWindow>()) {
    settings_ = options.settingsPath.isEmpty()
                    ? std::make_unique<QSettings>(QStringLiteral("unit-designer"),
                                                  QStringLiteral("unit-designer"))
                    : std::make_unique<QSettings>(options.settingsPath, QSettings::IniFormat);
    askWithDialogs();
    form_->setupUi(this);
    table_ = form_->army;
    tabs_ = form_->armyTabs;
    filter_ = new ArmyFilter(this);
    filter_->setSourceModel(model_.get());
    setUpTable();
    wireBars();
    addTabs();
    layOut();

    connect(model_.get(), &ArmyModel::updated, this, [this] {
        updateStatus();
        widenColumns();
    });
    connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] {
        updateStatus();
        fitColumns();
    });
    // The line tells how many designs the filters show.
    connect(filter_, &QAbstractItemModel::rowsInserted, this, [this] { updateStatus(); });
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, [this] { updateStatus(); });
    connect(filter_, &QAbstractItemModel::modelReset, this, [this] { updateStatus(); });
    connect(filter_, &QAbstractItemModel::layoutChanged, this, [this] { updateStatus(); });
    connect(&document_, &DesignDocument::documentChanged, this, [this] { followDocument(); });

    // The folder the user chose last time, while it is there; else the open design's.
    const QString remembered = settings_->value(folderKey).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        chosen_ = true;
        model_->setFolder(remembered);
    } else {
        followDocument();
    }
    retranslate();
}

// How the window asks for a folder and where to write a file, and how it tells an error:
// the file dialogs and a message box (the error and the workbook's path may be set apart).
void ArmyWindow::askWithDialogs() {
    askFolder_ = [](QWidget* owner, const QString& current) {
        return QFileDialog::getExistingDirectory(owner, tr("Папка проектов"), current);
    };
    askSavePath_ = [this](QWidget* owner) {
        return QFileDialog::getSaveFileName(owner, tr("Экспорт в CSV"), folder(),
                                            tr("Таблицы CSV (*.csv)"));
    };
    askWorkbookPath_ = [this](QWidget* owner) {
        QString path = QFileDialog::getSaveFileName(owner, tr("Экспорт в Excel"), folder(),
                                                    tr("Книги Excel (*.xlsx)"));
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".xlsx");
        return path;
    };
    showError_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

// The table of the designs: the filtered model, sorted by the file name, its columns moved,
// hidden and sized as the user left them, and a design opened from its row.
void ArmyWindow::setUpTable() {
    table_->setModel(filter_);
    table_->sortByColumn(ArmyModel::fileColumn, Qt::AscendingOrder);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + scaled(6));
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setDefaultSectionSize(scaled(110));
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, &ArmyWindow::headerMenu);
    // The columns as the user left them; the first time, each as wide as its title and
    // the values of the first designs. Widths saved at another scale (another screen
    // density) are pixels of that one: the order, the hidden columns and the sorting stay,
    // the widths are fitted again.
    columnsFitted_ = header->restoreState(settings_->value(columnsKey).toByteArray());
    const QVariant savedScale = settings_->value(columnsScaleKey);
    if (columnsFitted_ && savedScale.isValid() && !qFuzzyCompare(savedScale.toReal(), scale_))
        columnsFitted_ = false;
    connect(header, &QHeaderView::sectionMoved, this, [this] { saveColumns(); });
    connect(header, &QHeaderView::sectionResized, this, [this] { saveColumns(); });
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { saveColumns(); });
    // A double click and Enter open the design of the row, in every style.
    connect(table_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    form_->openDesign->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(form_->openDesign, &QAction::triggered, this, [this] {
        const QModelIndex current = table_->currentIndex();
        if (current.isValid())
            openRow(current.row());
    });
}

// The bar at the top chooses the folder and filters the designs; the buttons at the bottom
// copy and export the table of the tab shown.
void ArmyWindow::wireBars() {
    connect(form_->folder, &QPushButton::clicked, this, [this] {
        const QString chosen = askFolder_(this, folder());
        if (!chosen.isEmpty())
            chooseFolder(chosen);
    });
    connect(form_->bodyFilter, &QComboBox::currentIndexChanged, this,
            [this] { filter_->setBodyType(form_->bodyFilter->currentData().toString()); });
    connect(form_->nameFilter, &QLineEdit::textChanged, this,
            [this](const QString& text) { filter_->setNamePart(text); });
    connect(form_->brokenOnly, &QCheckBox::toggled, this,
            [this](bool on) { filter_->setBrokenOnly(on); });

    form_->copyAsTable->setShortcut(QKeySequence::Copy);
    connect(form_->copyAsTable, &QAction::triggered, this, [this] { copyAsTable(); });
    connect(form_->copy, &QPushButton::clicked, this, [this] { copyAsTable(); });
    connect(form_->exportCsv, &QPushButton::clicked, this, [this] {
        const QString path = askSavePath_(this);
        if (path.isEmpty())
            return;
        const QString error = exportCsv(path);
        if (!error.isEmpty())
            showError_(error);
    });
    connect(form_->exportXlsx, &QPushButton::clicked, this, [this] {
        const QString path = askWorkbookPath_(this);
        if (path.isEmpty())
            return;
        const QString error = exportXlsx(path);
        if (!error.isEmpty())
            showError_(error);
    });
}

// Beside the designs, the cost curve of the designs shown (its chart comes from the charts
// module) and the margins of the coefficients, computed only while their tab is shown.
void ArmyWindow::addTabs() {
    margins_ = new MarginsView(document_, *model_, scale_, tabs_);
    margins_->setObjectName(QStringLiteral("marginsTab"));
    tabs_->addTab(margins_, QString());
    curve_ = new CurveTab(document_, *model_, *filter_, scale_, tabs_);
    curve_->setObjectName(QStringLiteral("curveTab"));
    curve_->onSelectRow([this](int row) { table_->selectRow(row); });
    curve_->onOpenRow([this](int row) { openRow(row); });
    // After the filter took each change: the curve is of the designs shown.
    connect(form_->bodyFilter, &QComboBox::currentIndexChanged, curve_,
            [this] { curve_->filtersChanged(); });
    connect(form_->nameFilter, &QLineEdit::textChanged, curve_,
            [this] { curve_->filtersChanged(); });
    connect(form_->brokenOnly, &QCheckBox::toggled, curve_, [this] { curve_->filtersChanged(); });
    tabs_->insertTab(tabs_->indexOf(table_) + 1, curve_, QString());
    // Made after the form, the tabs' widgets come last in the order of Tab: the buttons under
    // the tabs go after them again.
    const QWidgetList order{lastTabStop(*this, *tabs_), form_->copy, form_->exportCsv,
                            form_->exportXlsx};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// What the form leaves to the window: the sizes that follow its scale, the window's within
// the screen it opens on.
void ArmyWindow::layOut() {
    form_->nameFilter->setMinimumWidth(scaled(120));
    const int margin = scaled(8);
    form_->layout->setContentsMargins(margin, margin, margin, margin);
    form_->layout->setSpacing(scaled(6));
    QSize size(scaled(designWidth), scaled(designHeight));
    const QWidget* owner = parentWidget();
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

ArmyWindow::~ArmyWindow() = default;

// ---- The folder ---------------------------------------------------------------------------

void ArmyWindow::followDocument() {
    if (chosen_)
        return;
    model_->setFolder(document_.folder());
    showFolder();
}

void ArmyWindow::chooseFolder(const QString& folder) {
    chosen_ = true;
    model_->setFolder(folder);
    settings_->setValue(folderKey, model_->folder());
    settings_->sync();
    showFolder();
}

void ArmyWindow::showFolder() {
    form_->folderPath->setPath(QDir::toNativeSeparators(folder()));
}

// ---- Filters and columns ------------------------------------------------------------------

void ArmyWindow::fillBodies() {
    const QString current = form_->bodyFilter->currentData().toString();
    const QSignalBlocker blocker(form_->bodyFilter);
    form_->bodyFilter->clear();
    form_->bodyFilter->addItem(tr("все"), QString());
    for (const QString& body : document_.core().cbBody.items())
        form_->bodyFilter->addItem(bodyTypeName(body).text(), body);
    form_->bodyFilter->setCurrentIndex(std::max(0, form_->bodyFilter->findData(current)));
}

void ArmyWindow::setBodyFilter(const QString& body) {
    const int index = form_->bodyFilter->findData(body);
    form_->bodyFilter->setCurrentIndex(std::max(0, index));
    filter_->setBodyType(form_->bodyFilter->currentData().toString());
}

void ArmyWindow::setNameFilter(const QString& text) {
    form_->nameFilter->setText(text);
}

void ArmyWindow::setBrokenFilter(bool only) {
    form_->brokenOnly->setChecked(only);
    filter_->setBrokenOnly(only);
}

void ArmyWindow::saveColumns() {
    settings_->setValue(columnsKey, table_->horizontalHeader()->saveState());
    settings_->setValue(columnsScaleKey, scale_);
}

// Lists the columns in the model's order, wherever the user has dragged them. The menu lives on
// the stack, which is enough because exec returns only after it has closed.
void ArmyWindow::headerMenu(const QPoint& at) {
    QHeaderView* header = table_->horizontalHeader();
    QMenu menu(this);
    for (int c = 0; c < model_->columnCount(); ++c) {
        QAction* action = menu.addAction(model_->headerData(c, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(c));
        // The file name stays: a row needs its name.
        action->setEnabled(c != ArmyModel::fileColumn);
        // Connected after setChecked, so that setting the initial tick neither hides a column nor
        // saves the layout.
        connect(action, &QAction::toggled, this, [this, header, c](bool on) {
            header->setSectionHidden(c, !on);
            saveColumns();
        });
    }
    menu.exec(header->mapToGlobal(at));
}

// Walks the header from left to right and returns logical column numbers, which are what the
// filter and the model understand. With columns 0, 1, 2, column 2 dragged to the front and 1
// hidden, the result is 2, 0.
QList<int> ArmyWindow::shownColumns() const {
    const QHeaderView* header = table_->horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    return columns;
}

// ---- Opening, copying, exporting ----------------------------------------------------------

void ArmyWindow::openRow(int row) {
    // The row is one of the filter, which passes the role on to the right design. A row outside
    // the table gives an empty path, and then nothing is opened; the same holds while no handler
    // is set.
    const QString path = filter_->index(row, 0).data(ArmyModel::PathRole).toString();
    if (!path.isEmpty() && openRequested_)
        openRequested_(path);
}

// The displayed texts of one filter row, in the order of the given columns. A cell whose value
// changed thus comes out as shown, with both values and the change.
QStringList ArmyWindow::rowCells(int row, const QList<int>& columns) const {
    QStringList cells;
    for (const int c : columns)
        cells << filter_->index(row, c).data().toString();
    return cells;
}

QString ArmyWindow::tableText() const {
    return designer::tableText(*table_, shownColumns());
}

void ArmyWindow::copyAsTable() {
    QApplication::clipboard()->setText(tabs_->currentWidget() == margins_ ? margins_->tableText()
                                                                          : tableText());
}

// Unlike copying, this ignores the selection and writes every row that passes the filters. The
// column separator is picked from the decimal separator, since cells hold numbers as text and a
// comma between columns would clash with one inside "12,3".
QString ArmyWindow::csvText() const {
    const QChar separator = csvColumnSeparator(document_.core().decimalSeparator());
    const QList<int> columns = shownColumns();
    QStringList header;
    for (const int c : columns)
        header << model_->headerData(c, Qt::Horizontal).toString();
    QString text = csvLine(header, separator) + QStringLiteral("\r\n");
    for (int r = 0; r < filter_->rowCount(); ++r)
        text += csvLine(rowCells(r, columns), separator) + QStringLiteral("\r\n");
    return text;
}

QString ArmyWindow::exportXlsx(const QString& path) const {
    const QChar separator = document_.core().decimalSeparator();
    // Every column of the table, under the headers it shows.
    QStringList headers;
    for (int c = 0; c < model_->columnCount(); ++c)
        headers << model_->headerData(c, Qt::Horizontal).toString();
    std::vector<ArmySheetRow> rows;
    rows.reserve(static_cast<std::size_t>(filter_->rowCount()));
    for (int r = 0; r < filter_->rowCount(); ++r) {
        const int row = filter_->mapToSource(filter_->index(r, 0)).row();
        ArmySheetRow shown;
        shown.roster.name = model_->liveValue(row, ArmyModel::fileColumn);
        shown.roster.texts = model_->liveTexts(row);
        // The body type as the table shows it.
        if (!shown.roster.texts.isEmpty())
            shown.roster.texts[0] = bodyTypeName(shown.roster.texts[0]).text();
        shown.roster.values = model_->liveNumbers(row);
        const QString problem = model_->problem(row);
        if (!problem.isEmpty())
            shown.roster.problems << problem;
        bool counted = false;
        const int changes = model_->cellText(row, model_->changesColumn()).toInt(&counted);
        if (counted)
            shown.changes = changes;
        shown.requirements = model_->cellText(row, model_->contractsColumn());
        shown.deviation = model_->deviation(row);
        rows.push_back(std::move(shown));
    }
    try {
        writeWorkbook(path, armyWorkbookTable(rows, headers, separator),
                      rosterWorkbookSettings(document_.core().coefficientsDocument(), separator));
    } catch (const WorkbookError& error) {
        return tr("Не удалось записать %1: %2")
            .arg(QDir::toNativeSeparators(path), error.reasonMessage().text());
    }
    return {};
}

void ArmyWindow::setCurveChartFactory(CurveTab::ChartFactory factory) {
    curve_->setChartFactory(std::move(factory));
}

QString ArmyWindow::exportCsv(const QString& path) const {
    const QString text = tabs_->currentWidget() == margins_ ? margins_->csvText() : csvText();
    if (const auto reason = writeFileAtOnce(path, text.toUtf8()))
        return tr("Не удалось записать %1: %2").arg(QDir::toNativeSeparators(path), reason->text());
    return {};
}

// ---- Showing and the language -------------------------------------------------------------

void ArmyWindow::updateStatus() {
    const QString failure = model_->failure();
    if (!failure.isEmpty()) {
        form_->status->setText(tr("Армия: не удалось пересчитать: %1").arg(failure));
        return;
    }
    int problems = 0;
    int changed = 0;
    for (int r = 0; r < model_->rowCount(); ++r) {
        if (!model_->problem(r).isEmpty())
            ++problems;
        if (model_->cellText(r, model_->changesColumn()).toInt() > 0)
            ++changed;
    }
    const int shown = filter_->rowCount();
    if (shown == model_->rowCount()) {
        form_->status->setText(tr("Проектов: %1, изменилось: %2, с замечаниями: %3")
                                   .arg(model_->rowCount())
                                   .arg(changed)
                                   .arg(problems));
        return;
    }
    // The counts are of the whole folder; the filters show some of it.
    form_->status->setText(tr("Проектов: %1, показано: %2, изменилось: %3, с замечаниями: %4")
                               .arg(model_->rowCount())
                               .arg(shown)
                               .arg(changed)
                               .arg(problems));
}

void ArmyWindow::fitColumns() {
    if (columnsFitted_ || model_->rowCount() == 0)
        return;
    columnsFitted_ = true;
    table_->resizeColumnsToContents();
    // The values come after the names: their widths then (widenColumns).
    fitBeforeValues_ = true;
}

void ArmyWindow::widenColumns() {
    // Not while the designs are evaluated: the values come a frame at a time.
    if (!columnsFitted_ || model_->busy() || model_->rowCount() == 0)
        return;
    // Columns this window fitted before the values came take their values' widths once;
    // after that, and over the widths the user left, only a cell of a changed value
    // ("old → new") widens its column.
    const bool whole = fitBeforeValues_;
    fitBeforeValues_ = false;
    QHeaderView* header = table_->horizontalHeader();
    // A long remark is not worth a column wider than this: its tip shows it whole.
    const int widest = scaled(360);
    QStyleOptionViewItem option;
    option.initFrom(table_);
    option.font = table_->font();
    const int rows = std::min(filter_->rowCount(), 1000);
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        int wanted = whole ? header->sectionSizeHint(c) : 0;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex cell = filter_->index(r, c);
            if (whole || cell.data().toString().contains(u'→'))
                wanted = std::max(wanted, table_->itemDelegate()->sizeHint(option, cell).width());
        }
        wanted = std::min(widest, wanted);
        if (header->sectionSize(c) < wanted)
            header->resizeSection(c, wanted);
    }
}

// Each showing reads the folder anew, which picks up changes a watcher did not report; unchanged
// files are not read again.
void ArmyWindow::showEvent(QShowEvent* event) {
    model_->rescan();
    QWidget::showEvent(event);
}

// The queued call for a new locale runs when control is back in the event loop, after the present
// event has been delivered. It is bound to the window and is dropped if the window is destroyed
// before then.
void ArmyWindow::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::LanguageChange:
        retranslate();
        break;
    case QEvent::LocaleChange:
        // The designer window takes the new decimal separator first.
        QMetaObject::invokeMethod(
            this, [this] { model_->reevaluate(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void ArmyWindow::retranslate() {
    form_->retranslateUi(this);
    showFolder();
    tabs_->setTabText(tabs_->indexOf(margins_), tr("Запас"));
    tabs_->setTabText(tabs_->indexOf(curve_), tr("Кривая стоимости"));
    // The tab bar's scroll buttons take their names from Qt's own translation once, when
    // they are made: named here, they follow the language.
    for (QToolButton* scroll : tabs_->tabBar()->findChildren<QToolButton*>()) {
        if (scroll->objectName() == QLatin1StringView("ScrollLeftButton"))
            scroll->setAccessibleName(tr("Прокрутить влево"));
        else if (scroll->objectName() == QLatin1StringView("ScrollRightButton"))
            scroll->setAccessibleName(tr("Прокрутить вправо"));
    }
    margins_->retranslate();
    fillBodies();
    model_->retranslate();
    curve_->retranslate();
    updateStatus();
    widenColumns();
}

} // namespace designer
