// The goal dialog: the question built in its widgets is the goal file it saves and reads
// back, its search gives what searchGoal gives, the answer applied is the driver's replay of
// it as one step of the history, a search of a large space runs off the window's thread and
// stops when cancelled, and a pareto front's points show and apply their designs.
#include "designer/scratch.h"
#include "document/designdocument.h"
#include "goal/goaltext.h"
#include "goalwindow/goalwindow.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "script/scriptdriver.h"
#include "support/designer.h"
#include "support/files.h"
#include "support/translator.h"
#include "workers/workerpool.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QValueAxis>
#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace designer;
using designer::testing::Designer;

namespace {

using designer::testing::fileText;
using designer::testing::writeFile;

// A live designer (decimal comma) with its document and the dialog over them; the dialog's
// errors are recorded and its file questions answered with path.
struct Fixture {
    Fixture() : form(d.start(u',')), document(form) {
        document.takeStartup();
        window = std::make_unique<GoalWindow>(document, pool, 1.0);
        window->setShowError([this](const QString& text) { errors << text; });
        window->setAskPath([this](QWidget*, GoalWindow::FileKind kind, const QString&) {
            asked << kind;
            return path;
        });
    }

    QTableWidget* controls() const { return window->findChild<QTableWidget*>("controls"); }
    QTableWidget* requirements() const { return window->findChild<QTableWidget*>("requirements"); }
    // Checks the control and sets its range, as the user does in the table.
    void vary(const char* name, std::optional<int> from = {}, std::optional<int> to = {}) {
        const int row = goalControlIndex(QString::fromLatin1(name));
        controls()->item(row, 0)->setCheckState(Qt::Checked);
        if (from)
            static_cast<QSpinBox*>(controls()->cellWidget(row, 1))->setValue(*from);
        if (to)
            static_cast<QSpinBox*>(controls()->cellWidget(row, 2))->setValue(*to);
    }
    void onlyBody(int body) {
        auto* list = window->findChild<QListWidget*>("bodies");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(i == body ? Qt::Checked : Qt::Unchecked);
    }
    void require(const QString& field, int op, const QString& value) {
        window->findChild<QPushButton*>("addRequirement")->click();
        const int row = requirements()->rowCount() - 1;
        auto* fields = static_cast<QComboBox*>(requirements()->cellWidget(row, 0));
        fields->setCurrentIndex(fields->findData(field));
        static_cast<QComboBox*>(requirements()->cellWidget(row, 1))->setCurrentIndex(op);
        static_cast<QLineEdit*>(requirements()->cellWidget(row, 2))->setText(value);
    }
    void objective(bool maximise, const QString& field) {
        window->findChild<QComboBox*>("sense1")->setCurrentIndex(maximise ? 1 : 0);
        auto* box = window->findChild<QComboBox*>("field1");
        box->setCurrentIndex(box->findData(field));
    }
    // The question of several cases: the lightest tracked unit, its reactor of 0 to 60 t,
    // whose energy balance stays at 0 or above.
    void askLightestBalanced() {
        onlyBody(4);
        vary("tbReactor", 0, 60);
        require(QStringLiteral("enerTotal"), 0, QStringLiteral("0"));
        objective(false, QStringLiteral("massTotal"));
    }
    void second(bool maximise, const QString& field) {
        window->findChild<QCheckBox*>("pareto")->setChecked(true);
        window->findChild<QComboBox*>("sense2")->setCurrentIndex(maximise ? 1 : 0);
        auto* box = window->findChild<QComboBox*>("field2");
        box->setCurrentIndex(box->findData(field));
    }
    QString questionText() const {
        const ParsedGoal parsed = window->question();
        return parsed.goal ? goalText(*parsed.goal)
                           : QStringLiteral("error: ") + parsed.error->reason.text();
    }
    // Runs the search to its end, the event loop turning meanwhile.
    bool run() {
        if (!window->find())
            return false;
        return QTest::qWaitFor([this] { return !window->running(); }, 60000);
    }
    // The same question asked of searchGoal directly, from the current design.
    SearchResult direct() const {
        const GoalSpace space = makeGoalSpace(*window->question().goal, form.settingsPath(),
                                              form.decimalSeparator(), designText(form));
        return searchGoal(space, 1, std::chrono::steady_clock::now() + std::chrono::hours(1));
    }
    // The characteristics the driver shows after replaying a found design from start-up.
    QString driverReplay(std::size_t index) const {
        ScriptDriver::Options options;
        options.settingsPath = form.settingsPath();
        options.separator = form.decimalSeparator();
        ScriptDriver driver(options);
        std::ostringstream discarded;
        for (const QString& line :
             candidateLines(*window->space(), window->result().found[index].key))
            driver.runLine(line, discarded);
        return characteristicsText(driver.form(), &Message::text);
    }

    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    WorkerPool pool{2}; // the dialog's own, outliving it
    std::unique_ptr<GoalWindow> window;
    QStringList errors;
    QList<GoalWindow::FileKind> asked;
    QString path;
};

} // namespace

class GoalWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The check boxes, ranges, bodies, a requirement typed with the window's comma and the
    // objective make the goal file the driver reads; saved and opened again it is the same
    // question. A slider left over the range it started with varies over its whole range.
    void questionRoundTrip() {
        Fixture f;
        f.onlyBody(4);
        f.vary("tbBodyMass");
        f.vary("tbReactor", 0, 200);
        f.vary("barrelGunCount", 1, 3);
        f.require(QStringLiteral("bodyMaxVelocity"), 0, QStringLiteral("10,5"));
        f.require(QStringLiteral("enerTotal"), 2, QStringLiteral("0"));
        f.objective(false, QStringLiteral("massTotal"));
        const QString expected = QStringLiteral("body 4\n"
                                                "vary tbBodyMass\n"
                                                "vary tbReactor 0 200\n"
                                                "vary barrelGunCount 1 3\n"
                                                "require bodyMaxVelocity >= 10,5\n"
                                                "require enerTotal = 0\n"
                                                "minimise massTotal\n");
        QCOMPARE(f.questionText(), expected);
        QCOMPARE(f.window->question().goal->requirements[0].value, Real(10.5));

        f.path = f.d.folder() + QStringLiteral("/q.goal");
        f.window->findChild<QPushButton*>("saveConditions")->click();
        QCOMPARE(fileText(f.path), expected);
        f.window->resetQuestion();
        QVERIFY(f.questionText() != expected);
        f.window->findChild<QPushButton*>("openConditions")->click();
        QCOMPARE(f.asked, (QList{GoalWindow::FileKind::SaveConditions,
                                 GoalWindow::FileKind::OpenConditions}));
        QCOMPARE(f.questionText(), expected);

        // A front reads back as a front.
        f.second(true, QStringLiteral("bodyMaxVelocity"));
        const QString front = f.questionText();
        QVERIFY(front.endsWith(u"pareto min massTotal max bodyMaxVelocity\n"));
        QVERIFY(f.window->saveConditions(f.path));
        f.window->resetQuestion();
        QVERIFY(f.window->openConditions(f.path));
        QCOMPARE(f.questionText(), front);
        QVERIFY(f.errors.isEmpty());
    }

    // A design with requirements starts the question with them, in their order and with
    // the window's comma, when the dialog is built, when it is reset and when the design's
    // contract changes while the rows are still the contract; rows the user changed stay,
    // and a goal file opened brings its own requirements in their place.
    void questionStartsWithTheDesignsRequirements() {
        Fixture f;
        QCOMPARE(f.requirements()->rowCount(), 0);
        const auto setContract = [&](const std::vector<const char*>& lines) {
            std::vector<Requirement> list;
            for (const char* line : lines)
                list.push_back(parseRequirement(QString::fromLatin1(line)));
            f.document.setRequirements(list, QStringLiteral("contract"));
        };
        setContract({"bodyMaxVelocity >= 20.5", "buildTime <= 900"});
        const QString contract = QStringLiteral("require bodyMaxVelocity >= 20,5\n"
                                                "require buildTime <= 900\n");
        GoalWindow fresh(f.document, f.pool, 1.0);
        const ParsedGoal built = fresh.question();
        QVERIFY(built.goal);
        QVERIFY(goalText(*built.goal).contains(contract));
        QCOMPARE(built.goal->requirements[0].value, Real(20.5));
        // The dialog built before the design had any follows it, and follows an edit of it.
        QVERIFY(f.questionText().contains(contract));
        setContract({"bodyMaxVelocity >= 21"});
        QVERIFY(f.questionText().contains(u"require bodyMaxVelocity >= 21\nminimise"));

        // A row the user added: the contract no longer moves the rows; a reset does.
        f.require(QStringLiteral("enerTotal"), 0, QStringLiteral("0"));
        setContract({"buildTime <= 800"});
        QVERIFY(f.questionText().contains(u"require bodyMaxVelocity >= 21\n"
                                          u"require enerTotal >= 0\nminimise"));
        f.window->resetQuestion();
        QVERIFY(f.questionText().contains(u"require buildTime <= 800\nminimise"));

        f.path = f.d.folder() + QStringLiteral("/own.goal");
        writeFile(f.path, QStringLiteral("require enerTotal >= 0\nminimise massTotal\n").toUtf8());
        QVERIFY(f.window->openConditions(f.path));
        QCOMPARE(f.questionText(),
                 QStringLiteral("body 0\nrequire enerTotal >= 0\nminimise massTotal\n"));
        setContract({"buildTime <= 700"});
        QVERIFY(!f.questionText().contains(u"buildTime"));
        QVERIFY(f.errors.isEmpty());
    }

    // What can't be asked is said, a goal file's error with its line in the dialog's
    // language, and nothing changes.
    void questionErrors() {
        Fixture f;
        f.path = f.d.folder() + QStringLiteral("/bad.goal");
        writeFile(f.path,
                  QStringLiteral("vary tbReactor\nvary nope\nminimise massTotal\n").toUtf8());
        QVERIFY(!f.window->openConditions(f.path));
        QCOMPARE(f.errors,
                 QStringList{QStringLiteral("bad.goal: строка 2: неизвестный ползунок 'nope'")});
        writeFile(f.path, QStringLiteral("vary tbReactor\n").toUtf8());
        QVERIFY(!f.window->openConditions(f.path));
        QVERIFY(f.errors.last().startsWith(u"bad.goal: строка 1: нет строки minimise"));
        QVERIFY(!f.window->openConditions(f.d.folder() + QStringLiteral("/missing.goal")));
        QCOMPARE(f.errors.size(), 3);
        // Nothing of the bad files reached the widgets.
        QVERIFY(f.window->question().goal->varies.empty());

        f.require(QStringLiteral("enerTotal"), 0, QStringLiteral("1.5x"));
        QVERIFY(!f.window->find());
        QCOMPARE(f.errors.last(), QStringLiteral("Условие 1: «1.5x» — не число."));
        f.window->resetQuestion();
        f.vary("tbReactor", 50, 10);
        QVERIFY(!f.window->find());
        QVERIFY(f.errors.last().contains(u"начало диапазона больше конца"));
        f.window->resetQuestion();
        f.second(false, QStringLiteral("massTotal"));
        QVERIFY(!f.window->find());
        QCOMPARE(f.errors.size(), 6);
        QVERIFY(!f.window->running());
    }

    // The dialog's answer is searchGoal's; the table puts the found design beside the
    // current one; applied, the designer shows what the driver's replay of the answer
    // shows, as one step that undo takes back, and the file in use stays.
    void findAndApply() {
        Fixture f;
        f.d.slide(*f.form.findSlider("tbBodyMass"), 300);
        f.document.markSaved(f.d.folder() + QStringLiteral("/mine.ud"));
        f.onlyBody(4);
        f.vary("tbReactor", 0, 60);
        f.vary("tbAkk", 0, 20);
        f.require(QStringLiteral("enerTotal"), 0, QStringLiteral("0"));
        f.objective(false, QStringLiteral("massTotal"));
        QVERIFY(f.run());
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        const SearchResult direct = f.direct();
        QCOMPARE(f.window->result().found.size(), std::size_t{1});
        QCOMPARE(f.window->result().found[0].key, direct.found[0].key);
        QCOMPARE(f.window->result().found[0].values, direct.found[0].values);
        // The count of candidates (61 reactors by 21 accumulators) with the digit grouping
        // of the window's language.
        QVERIFY2(f.window->statusText().contains(u"доказано на всех 1\u00a0281 кандидате"),
                 qPrintable(f.window->statusText()));

        const QString before = characteristicsText(f.form, &Message::text);
        const int steps = f.document.history().count();
        QCOMPARE(f.window->shownCandidate(), 0);
        bool anyDiffers = false;
        for (const ComparedCharacteristic& row : f.window->rows()) {
            anyDiffers = anyDiffers || row.differs;
            QVERIFY(row.a != noValue || row.b != noValue);
        }
        QVERIFY(anyDiffers);
        QCOMPARE(f.window->findChild<QTableWidget*>("result")->rowCount(),
                 static_cast<int>(f.window->rows().size()));

        f.window->findChild<QPushButton*>("apply")->click();
        QCOMPARE(characteristicsText(f.form, &Message::text), f.driverReplay(0));
        QCOMPARE(f.document.history().count(), steps + 1);
        QCOMPARE(f.document.history().undoText(), QStringLiteral("подбор"));
        QVERIFY(f.document.isModified());
        QCOMPARE(f.document.path(), f.d.folder() + QStringLiteral("/mine.ud"));
        // Now the current design is the found one.
        for (const ComparedCharacteristic& row : f.window->rows())
            QVERIFY(!row.differs);
        f.document.history().undo();
        QCOMPARE(characteristicsText(f.form, &Message::text), before);

        // Saved as a design file, it opens as the found design.
        f.path = f.d.folder() + QStringLiteral("/found.ud");
        f.window->findChild<QPushButton*>("saveFound")->click();
        QCOMPARE(f.asked.last(), GoalWindow::FileKind::SaveDesign);
        const QString saved = fileText(f.path);
        QVERIFY(!checkDesign(saved));
        Designer other;
        TFormDesigner& replay = other.start(u',');
        runDesign(replay, saved);
        QCOMPARE(characteristicsText(replay, &Message::text), f.driverReplay(0));
        QVERIFY(f.errors.isEmpty());
    }

    // The search runs under the coefficients the window holds now, from memory: an unsaved
    // edit in the window counts, and world.ini changed on disk since start-up does not.
    // Applied, the window shows the dialog's answer field for field, the edit kept.
    void searchesUnderTheWindowsWorld() {
        Fixture f;
        f.askLightestBalanced();
        f.d.edit(*f.form.findTextField("koeffReactorEnergy"), "3");
        f.d.writeFile("[main]\nkoeffReactorEnergy=40\n");
        QVERIFY(f.document.coefficientsChanged());
        QVERIFY(f.run());
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        // The file's world gives another answer: the fixture tells the two apart.
        const SearchResult underFile = f.direct();
        QVERIFY(underFile.found[0].key != f.window->result().found[0].key);

        const int steps = f.document.history().count();
        QVERIFY(f.window->apply(0));
        QCOMPARE(f.document.history().count(), steps + 1);
        QCOMPARE(f.form.findTextField("koeffReactorEnergy")->text(), QStringLiteral("3"));
        QVERIFY(f.document.coefficientsChanged());
        QVERIFY(!f.window->rows().empty());
        for (const ComparedCharacteristic& row : f.window->rows())
            QVERIFY2(!row.differs, qPrintable(row.name.text() + QStringLiteral(": ") + row.a +
                                              QStringLiteral(" / ") + row.b));
        QCOMPARE(f.form.findTextField("massTotal")->text(),
                 realText(f.window->result().found[0].values[0], u','));
        QVERIFY(readReal(f.form.findTextField("enerTotal")->text(), u',') >= Real(0));
        QVERIFY(f.errors.isEmpty());

        // Coefficients changed after the search make its answer one of another world.
        QVERIFY(f.run());
        f.d.edit(*f.form.findTextField("koeffReactorEnergy"), "4");
        QVERIFY(!f.window->apply(0));
        QCOMPARE(f.form.findTextField("koeffReactorEnergy")->text(), QStringLiteral("4"));
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::None);
    }

    // A coefficient edited after an answer was found makes it an answer of another world:
    // the status line says so, Применить and Сохранить как… are off and saving refuses;
    // the coefficient put back, the answer is this world's again.
    void anAnswerUnderOtherCoefficientsIsMarked() {
        Fixture f;
        f.askLightestBalanced();
        QVERIFY(f.run());
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        auto* status = f.window->findChild<QLabel*>("status");
        auto* apply = f.window->findChild<QPushButton*>("apply");
        auto* saveFound = f.window->findChild<QPushButton*>("saveFound");
        const QString found = status->text();
        QVERIFY(found.startsWith(u"Найден лучший проект"));
        QVERIFY(apply->isEnabled() && saveFound->isEnabled());
        TextField& reactor = *f.form.findTextField("koeffReactorEnergy");
        const QString value = reactor.text();

        f.d.edit(reactor, "3");
        QVERIFY(f.window->answerStale());
        QVERIFY2(status->text().startsWith(u"Ответ найден при других коэффициентах мира") &&
                     status->text().contains(found),
                 qPrintable(status->text()));
        QVERIFY(!apply->isEnabled());
        QVERIFY(!saveFound->isEnabled());
        f.path = f.d.folder() + QStringLiteral("/stale.ud");
        QVERIFY(!f.window->saveCandidate(0, f.path));
        QVERIFY(!QFile::exists(f.path));
        QCOMPARE(f.errors.size(), 1);
        // The answer is still there to look at.
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        QVERIFY(!f.window->rows().empty());

        f.d.edit(reactor, value.toUtf8().constData());
        QVERIFY(!f.window->answerStale());
        QCOMPARE(status->text(), found);
        QVERIFY(apply->isEnabled() && saveFound->isEnabled());
        QVERIFY(f.window->saveCandidate(0, f.path));

        // Edited while the search runs: the answer comes marked.
        QVERIFY(f.window->find());
        f.d.edit(reactor, "3");
        QVERIFY(QTest::qWaitFor([&] { return !f.window->running(); }, 60000));
        QVERIFY(f.window->answerStale());
        QVERIFY(!saveFound->isEnabled());
    }

    // A change of language keeps the answer found, its table and its buttons; the status
    // line speaks the new language.
    void aChangeOfLanguageKeepsTheAnswer() {
        Fixture f;
        f.askLightestBalanced();
        QVERIFY(f.run());
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        const std::size_t rows = f.window->rows().size();
        // The dialog's own texts and the body types' names, which its list shows.
        testing::MarkingTranslator english("GoalWindow");
        testing::MarkingTranslator bodies("BodyType");
        QCoreApplication::installTranslator(&english);
        QCoreApplication::installTranslator(&bodies);
        QCoreApplication::processEvents();
        const QString status = f.window->findChild<QLabel*>("status")->text();
        const QString body = f.window->findChild<QListWidget*>("bodies")->item(4)->text();
        QCoreApplication::removeTranslator(&bodies);
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::processEvents();
        QVERIFY2(body.startsWith(u"EN "), qPrintable(body));
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        QCOMPARE(f.window->result().found.size(), std::size_t{1});
        QCOMPARE(f.window->rows().size(), rows);
        QCOMPARE(f.window->shownCandidate(), 0);
        QVERIFY2(status.startsWith(u"EN Найден лучший проект"), qPrintable(status));
        QVERIFY(f.window->findChild<QPushButton*>("apply")->isEnabled());
        QVERIFY(f.window->findChild<QPushButton*>("saveFound")->isEnabled());
    }

    // An answer never stays beside another question: each change of the question, a goal
    // file opened and a search that ends without an answer clear it, Применить and
    // Сохранить как… off.
    void answerClearedWhenTheQuestionChanges() {
        const std::vector<std::pair<const char*, std::function<void(Fixture&)>>> changes{
            {"requirement added",
             [](Fixture& f) { f.require(QStringLiteral("enerTotal"), 0, QStringLiteral("0")); }},
            {"requirement removed",
             [](Fixture& f) { f.window->findChild<QPushButton*>("removeRequirement")->click(); }},
            {"requirement's number",
             [](Fixture& f) {
                 static_cast<QLineEdit*>(f.requirements()->cellWidget(0, 2))->setText("5");
             }},
            {"control ticked", [](Fixture& f) { f.vary("tbAkk"); }},
            {"range", [](Fixture& f) { f.vary("tbReactor", 0, 20); }},
            {"body type", [](Fixture& f) { f.onlyBody(3); }},
            {"objective", [](Fixture& f) { f.objective(true, QStringLiteral("bodyMaxVelocity")); }},
            {"pareto", [](Fixture& f) { f.second(true, QStringLiteral("enerTotal")); }},
            {"conditions opened",
             [](Fixture& f) {
                 f.path = f.d.folder() + QStringLiteral("/other.goal");
                 writeFile(f.path, QStringLiteral("vary tbAkk 0 5\nminimise massTotal\n").toUtf8());
                 f.window->findChild<QPushButton*>("openConditions")->click();
             }},
            {"search without an answer",
             [](Fixture& f) {
                 f.require(QStringLiteral("bodyMaxVelocity"), 0, QStringLiteral("1000"));
                 QVERIFY(f.run());
                 QCOMPARE(f.window->outcome(), GoalWindow::Outcome::NoCandidate);
             }},
        };
        for (const auto& [name, change] : changes) {
            Fixture f;
            f.onlyBody(4);
            f.vary("tbReactor", 0, 10);
            f.require(QStringLiteral("massTotal"), 0, QStringLiteral("0"));
            f.objective(false, QStringLiteral("massTotal"));
            QVERIFY(f.run());
            QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
            auto* table = f.window->findChild<QTableWidget*>("result");
            QVERIFY(table->rowCount() > 0);
            change(f);
            QVERIFY2(f.window->result().found.empty(), name);
            QVERIFY2(f.window->rows().empty(), name);
            QVERIFY2(table->rowCount() == 0, name);
            QVERIFY2(f.window->shownCandidate() == -1, name);
            QVERIFY2(!f.window->findChild<QPushButton*>("apply")->isEnabled(), name);
            QVERIFY2(!f.window->findChild<QPushButton*>("saveFound")->isEnabled(), name);
            QVERIFY2(!f.window->apply(0), name);
            QVERIFY2(f.errors.isEmpty(), name);
        }
    }

    // The ranges follow the body types allowed: FROM and TO start at the union of the
    // slider's ranges over them (each body type selected on the current design, as the
    // search does); a range the user set stays.
    void rangesFollowTheBodyTypes() {
        Fixture f;
        // A slider's range on the current design with the body type selected.
        const auto rangeOf = [&](std::vector<int> bodies, const char* name) {
            std::pair<int, int> range{INT_MAX, INT_MIN};
            for (const int body : bodies) {
                ScratchDesigner scratch(u',');
                TFormDesigner& form = scratch.restore(stateOf(f.form));
                form.userSelectBody(body);
                const Slider* slider = form.findSlider(name);
                range = {std::min(range.first, slider->min()),
                         std::max(range.second, slider->max())};
            }
            return range;
        };
        const auto shown = [&](const char* name) {
            const int row = goalControlIndex(QString::fromLatin1(name));
            return std::pair{static_cast<QSpinBox*>(f.controls()->cellWidget(row, 1))->value(),
                             static_cast<QSpinBox*>(f.controls()->cellWidget(row, 2))->value()};
        };
        const int own = f.form.BodyType();
        QVERIFY(own != 4);
        f.vary("tbReactor", 0, 50); // set by the user
        f.onlyBody(4);
        QCOMPARE(shown("tbBodyMass"), rangeOf({4}, "tbBodyMass"));
        QCOMPARE(shown("tbGun"), rangeOf({4}, "tbGun"));
        QVERIFY(shown("tbBodyMass") != rangeOf({own}, "tbBodyMass"));
        QCOMPARE(shown("tbReactor"), (std::pair{0, 50}));
        // Two body types: the union of their ranges.
        auto* list = f.window->findChild<QListWidget*>("bodies");
        list->item(own)->setCheckState(Qt::Checked);
        QCOMPARE(shown("tbBodyMass"), rangeOf({own, 4}, "tbBodyMass"));
        QCOMPARE(shown("tbReactor"), (std::pair{0, 50}));
        // Over its whole default range a slider varies over its whole range; the user's
        // range is written.
        f.vary("tbBodyMass");
        const QString text = f.questionText();
        QVERIFY2(text.contains(u"vary tbBodyMass\n") && text.contains(u"vary tbReactor 0 50\n"),
                 qPrintable(text));
        // A new question starts from the current design's ranges again.
        f.window->resetQuestion();
        QCOMPARE(shown("tbBodyMass"), rangeOf({own}, "tbBodyMass"));
        QCOMPARE(shown("tbReactor"), rangeOf({own}, "tbReactor"));
    }

    // Whatever the search throws ends it with its message in the status line; the dialog
    // lives on and searches again.
    void failingSearchIsTold() {
        const std::vector<std::pair<std::function<void()>, QString>> throws{
            {[] { throw std::runtime_error("out of chunks"); },
             QStringLiteral("Подбор не удался: out of chunks")},
            {[] { throw DesignerError(QStringLiteral("Floating point overflow.")); },
             QStringLiteral("Подбор не удался: Floating point overflow.")},
            {[] { throw 7; }, QStringLiteral("Подбор не удался: неизвестная ошибка.")},
        };
        for (const auto& [thrower, message] : throws) {
            Fixture f;
            f.vary("tbReactor", 0, 10);
            f.objective(false, QStringLiteral("massTotal"));
            // Clang 14 cannot capture a structured binding; an init-capture copies it.
            f.window->setSearch(
                [run = thrower](const GoalSpace&, WorkerPool&, Deadline, SearchControl*) {
                    run();
                    return SearchResult{};
                });
            QVERIFY(f.run());
            QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Failed);
            QCOMPARE(f.window->findChild<QLabel*>("status")->text(), message);
            QVERIFY(f.window->findChild<QPushButton*>("find")->isEnabled());
            QVERIFY(!f.window->findChild<QPushButton*>("apply")->isEnabled());
            f.window->setSearch(
                [](const GoalSpace& space, WorkerPool& pool, Deadline deadline,
                   SearchControl* control) { return searchGoal(space, pool, deadline, control); });
            QVERIFY(f.run());
            QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        }
    }

    // No candidate: the first requirement none meets and the closest value are said.
    void noCandidate() {
        Fixture f;
        f.onlyBody(4);
        f.vary("tbReactor", 0, 30);
        f.require(QStringLiteral("enerTotal"), 0, QStringLiteral("0"));
        f.require(QStringLiteral("bodyMaxVelocity"), 0, QStringLiteral("1000"));
        f.objective(false, QStringLiteral("massTotal"));
        QVERIFY(f.run());
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::NoCandidate);
        const QString status = f.window->findChild<QLabel*>("status")->text();
        QVERIFY2(status.contains(u"«bodyMaxVelocity >= 1000» вместе с условиями перед ним") &&
                     status.contains(u"ближайшее значение: "),
                 qPrintable(status));
        QVERIFY(!f.window->findChild<QPushButton*>("apply")->isEnabled());
    }

    // A search of a large space runs on other threads: the window's event loop turns and
    // its progress moves while it runs, and the cancel stops it, the dialog saying so. (The
    // workers stop after their chunks: the space has many small ones.)
    void cancelLargeSpace() {
        Fixture f;
        for (int body = 0; body < 7; ++body)
            f.window->findChild<QListWidget*>("bodies")->item(body)->setCheckState(Qt::Checked);
        f.vary("tbBodyMass");
        f.vary("tbSpeedCargo");
        f.objective(true, QStringLiteral("bodyMaxVelocity"));
        f.second(false, QStringLiteral("massTotal"));
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        QVERIFY(f.window->find());
        QVERIFY(f.window->running());
        QVERIFY(!f.window->find()); // one search at a time
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 10; }, 5000));
        QVERIFY(f.window->running());
        auto* progress = f.window->findChild<QProgressBar*>("progress");
        QTRY_VERIFY(progress->maximum() > 1);
        f.window->findChild<QPushButton*>("cancel")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->running(), 30000);
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Cancelled);
        QVERIFY(!f.window->result().proven);
        QVERIFY(f.window->result().chunksDone < f.window->result().chunksTotal);
        QVERIFY(f.window->findChild<QLabel*>("status")->text().startsWith(u"Подбор отменён"));
        QVERIFY(f.window->findChild<QPushButton*>("find")->isEnabled());
    }

    // The bar shows the share of the space the search has covered as it rises, and the whole
    // at the end of a search that covered it.
    void progressShowsTheShareCovered() {
        Fixture f;
        f.onlyBody(4);
        f.vary("tbReactor", 0, 60);
        f.objective(false, QStringLiteral("massTotal"));
        auto* progress = f.window->findChild<QProgressBar*>("progress");
        std::atomic<int> seen{0};
        f.window->setSearch([&](const GoalSpace&, WorkerPool&, Deadline, SearchControl* control) {
            control->chunksTotal = 4;
            for (int quarter = 1; quarter <= 3; ++quarter) {
                control->covered = quarter * (SearchControl::wholeSpace / 4);
                // Until the dialog has shown it (the test stops waiting at its own timeout).
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (seen < quarter && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            control->covered = SearchControl::wholeSpace;
            SearchResult result;
            result.proven = false;
            return result;
        });
        QVERIFY(f.window->find());
        for (int quarter = 1; quarter <= 3; ++quarter) {
            QTRY_VERIFY(progress->maximum() > 0 &&
                        progress->value() == quarter * progress->maximum() / 4);
            QCOMPARE(progress->text(), QStringLiteral("%1,0 %").arg(quarter * 25));
            seen = quarter;
        }
        QTRY_VERIFY(!f.window->running());
        QCOMPARE(progress->value(), progress->maximum());

        f.window->setSearch(
            [](const GoalSpace& space, WorkerPool& pool, Deadline deadline,
               SearchControl* control) { return searchGoal(space, pool, deadline, control); });
        QVERIFY(f.run());
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        QCOMPARE(progress->value(), progress->maximum());
        QCOMPARE(progress->text(), QStringLiteral("100,0 %"));
    }

    // Closing the dialog cancels its search: its chunks leave the pool, which the dialog
    // shares with the program's other windows, and the dialog says the search was cancelled.
    void closingCancelsTheSearch() {
        Fixture f;
        for (int body = 0; body < 7; ++body)
            f.window->findChild<QListWidget*>("bodies")->item(body)->setCheckState(Qt::Checked);
        f.vary("tbBodyMass");
        f.vary("tbSpeedCargo");
        f.objective(true, QStringLiteral("bodyMaxVelocity"));
        f.second(false, QStringLiteral("massTotal"));
        f.window->show();
        QVERIFY(f.window->find());
        f.window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->running(), 30000);
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Cancelled);
        QVERIFY(!f.window->result().proven);
        // The pool takes other work at once.
        const auto start = std::make_shared<const DesignerState>(stateOf(f.form));
        const std::vector<int> indices = f.pool.run<int>(
            start, 3, [](ScratchDesigner&, std::size_t i) { return static_cast<int>(i); });
        QCOMPARE(indices, (std::vector<int>{0, 1, 2}));
    }

    // Destroying the dialog while a search runs stops the search; the answer posted
    // meanwhile goes nowhere.
    void destroyedWhileRunning() {
        Fixture f;
        f.vary("tbBodyMass");
        f.vary("tbSpeedCargo");
        f.objective(true, QStringLiteral("bodyMaxVelocity"));
        f.second(false, QStringLiteral("massTotal"));
        QVERIFY(f.window->find());
        QTest::qWait(20);
        f.window.reset();
        QTest::qWait(20);
    }

    // A front: one point per found design; the pointer on a point shows its design beside
    // the current one, a click applies it.
    void paretoFront() {
        Fixture f;
        f.onlyBody(4);
        f.vary("tbReactor", 0, 40);
        f.vary("tbAkk", 0, 10);
        f.objective(false, QStringLiteral("massTotal"));
        f.second(true, QStringLiteral("enerTotal"));
        QVERIFY(f.run());
        QCOMPARE(f.window->outcome(), GoalWindow::Outcome::Found);
        const std::vector<Candidate>& found = f.window->result().found;
        QVERIFY(found.size() >= 2);
        const SearchResult direct = f.direct();
        QCOMPARE(found.size(), direct.found.size());
        QScatterSeries* series = f.window->frontSeries();
        QVERIFY(series);
        QCOMPARE(static_cast<std::size_t>(series->count()), found.size());

        // The point whose design the table shows is ringed, and stays so when the pointer
        // leaves it.
        QScatterSeries* mark = nullptr;
        for (QAbstractSeries* each : f.window->frontView()->chart()->series())
            if (each->objectName() == u"shownPoint")
                mark = static_cast<QScatterSeries*>(each);
        QVERIFY(mark);
        QCOMPARE(mark->points(), QList<QPointF>{series->at(0)});
        const int last = series->count() - 1;
        emit series->hovered(series->at(last), true);
        QCOMPARE(f.window->shownCandidate(), last);
        emit series->hovered(series->at(last), false);
        QCOMPARE(f.window->shownCandidate(), last);
        QCOMPARE(mark->points(), QList<QPointF>{series->at(last)});
        const QString mass =
            realText(found[static_cast<std::size_t>(last)].values[0], f.form.decimalSeparator());
        bool shown = false;
        for (const ComparedCharacteristic& row : f.window->rows())
            shown = shown || (row.name.text().startsWith(u"Всего") && row.b == mass);
        QVERIFY(shown);

        const int steps = f.document.history().count();
        emit series->clicked(series->at(1));
        QCOMPARE(f.document.history().count(), steps + 1);
        QCOMPARE(characteristicsText(f.form, &Message::text), f.driverReplay(1));
        QCOMPARE(f.window->shownCandidate(), 1);
        QCOMPARE(mark->points(), QList<QPointF>{series->at(1)});

        // The points show in the palette's highlight colour at a size that shows; the axes
        // carry the captions whole (the fields' names in the tooltip) and the numbers with
        // the window's comma.
        QCOMPARE(series->color(), f.window->palette().color(QPalette::Highlight));
        QVERIFY(series->markerSize() >= 6);
        QChartView* view = f.window->frontView();
        QChart* chart = view->chart();
        QVERIFY(chart->localizeNumbers());
        QCOMPARE(chart->locale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(chart->axes(Qt::Horizontal).front()->titleText(), controlName("massTotal").text());
        QCOMPARE(chart->axes(Qt::Vertical).front()->titleText(), controlName("enerTotal").text());
        QVERIFY(view->toolTip().contains(u"massTotal") && view->toolTip().contains(u"enerTotal"));
        // The chart grows with the dialog.
        f.window->resize(700, 700);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const QSize before = view->size();
        f.window->resize(1100, 1000);
        QTRY_VERIFY(view->width() > before.width() && view->height() > before.height());
    }

    // Every count the dialog says takes the form its number asks for, in Russian (the
    // window's own texts) and in English (the program's translation).
    void countsInWords() {
        struct Case {
            double n;
            const char* proven;
            const char* designs;
            const char* parts;
        };
        const Case russian[] = {
            {0, "доказано на всех 0 кандидатах", "0 проектов",
             "пройдено 0 из 0 частей пространства"},
            {1, "доказано на всех 1 кандидате", "1 проект", "пройдено 0 из 1 части пространства"},
            {2, "доказано на всех 2 кандидатах", "2 проекта",
             "пройдено 0 из 2 частей пространства"},
            {4, "доказано на всех 4 кандидатах", "4 проекта",
             "пройдено 0 из 4 частей пространства"},
            {5, "доказано на всех 5 кандидатах", "5 проектов",
             "пройдено 0 из 5 частей пространства"},
            {11, "доказано на всех 11 кандидатах", "11 проектов",
             "пройдено 0 из 11 частей пространства"},
            {12, "доказано на всех 12 кандидатах", "12 проектов",
             "пройдено 0 из 12 частей пространства"},
            {21, "доказано на всех 21 кандидате", "21 проект",
             "пройдено 0 из 21 части пространства"},
            {22, "доказано на всех 22 кандидатах", "22 проекта",
             "пройдено 0 из 22 частей пространства"},
            {111, "доказано на всех 111 кандидатах", "111 проектов",
             "пройдено 0 из 111 частей пространства"},
            {1001, "доказано на всех 1\u00a0001 кандидате", "1\u00a0001 проект",
             "пройдено 0 из 1\u00a0001 части пространства"},
            // Beyond what an int counts.
            {175767592021.0, "доказано на всех 175\u00a0767\u00a0592\u00a0021 кандидате",
             "175\u00a0767\u00a0592\u00a0021 проект",
             "пройдено 0 из 175\u00a0767\u00a0592\u00a0021 части пространства"},
            {175767592024.0, "доказано на всех 175\u00a0767\u00a0592\u00a0024 кандидатах",
             "175\u00a0767\u00a0592\u00a0024 проекта",
             "пройдено 0 из 175\u00a0767\u00a0592\u00a0024 частей пространства"},
        };
        for (const Case& c : russian) {
            QCOMPARE(GoalWindow::provenText(c.n), QString::fromUtf8(c.proven));
            QCOMPARE(GoalWindow::designsText(c.n), QString::fromUtf8(c.designs));
            QCOMPARE(GoalWindow::partsText(0, c.n), QString::fromUtf8(c.parts));
        }
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(UD_ENGLISH_QM)));
        QCoreApplication::installTranslator(&english);
        const Case inEnglish[] = {
            {0, "proven over all 0 candidates", "0 designs", "0 of 0 parts of the space covered"},
            {1, "proven over the 1 candidate", "1 design", "0 of 1 part of the space covered"},
            {2, "proven over all 2 candidates", "2 designs", "0 of 2 parts of the space covered"},
            {21, "proven over all 21 candidates", "21 designs",
             "0 of 21 parts of the space covered"},
            {175767592021.0, "proven over all 175,767,592,021 candidates",
             "175,767,592,021 designs", "0 of 175,767,592,021 parts of the space covered"},
        };
        QStringList seen;
        for (const Case& c : inEnglish) {
            seen << GoalWindow::provenText(c.n) << GoalWindow::designsText(c.n)
                 << GoalWindow::partsText(0, c.n);
            seen << QString::fromUtf8(c.proven) << QString::fromUtf8(c.designs)
                 << QString::fromUtf8(c.parts);
        }
        QCoreApplication::removeTranslator(&english);
        for (qsizetype i = 0; i < seen.size(); i += 6)
            for (qsizetype j = 0; j < 3; ++j)
                QCOMPARE(seen[i + j], seen[i + j + 3]);
    }

    // The dialog's keys: it opens with the focus drawn on the first control; Enter in the
    // question (a row of the table, a range, an objective's list) and in the time limit
    // presses «Найти», Enter on a button presses that button, and Escape closes the dialog.
    void keysOfADialog() {
        Fixture f;
        f.vary("tbReactor", 0, 10);
        f.objective(false, QStringLiteral("massTotal"));
        int searches = 0;
        f.window->setSearch([&](const GoalSpace&, WorkerPool&, Deadline, SearchControl*) {
            ++searches;
            return SearchResult{};
        });
        f.window->show();
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QCOMPARE(QApplication::focusWidget(), f.controls());
        QCOMPARE(f.controls()->currentIndex(), f.controls()->model()->index(0, 0));

        auto* from = static_cast<QSpinBox*>(f.controls()->cellWidget(0, 1));
        QWidget* const enterIn[] = {f.controls(), from, f.window->findChild<QComboBox*>("field1"),
                                    f.window->findChild<QSpinBox*>("timeLimit")};
        for (QWidget* widget : enterIn) {
            const int before = searches;
            widget->setFocus();
            QTest::keyClick(widget, widget == from ? Qt::Key_Enter : Qt::Key_Return);
            QTRY_VERIFY(!f.window->running());
            QVERIFY2(searches == before + 1, qPrintable(widget->objectName()));
        }

        f.path.clear(); // the file box answers nothing
        auto* open = f.window->findChild<QPushButton*>("openConditions");
        open->setFocus();
        QTest::keyClick(open, Qt::Key_Return);
        QCOMPARE(f.asked, QList<GoalWindow::FileKind>{GoalWindow::FileKind::OpenConditions});
        QCOMPARE(searches, static_cast<int>(std::size(enterIn)));

        QTest::keyClick(f.controls(), Qt::Key_Escape);
        QVERIFY(!f.window->isVisible());
    }

    // Tab goes through the dialog as it shows, though the question and the answer join its
    // form after the form is set up: the question (its ranges after its objective), the
    // search's row, the answer, the answer's buttons.
    void tabGoesAsTheDialogShows() {
        Fixture f;
        QWidgetList chain;
        for (QWidget* w = f.window->nextInFocusChain(); w != f.window.get();
             w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w;
        const QStringList named =
            QStringLiteral("questionScroll controls bodies addRequirement removeRequirement "
                           "requirements sense1 field1 pareto sense2 field2 openConditions "
                           "saveConditions timeLimit find cancel result frontChart apply saveFound")
                .split(u' ');
        QStringList order;
        for (const QWidget* w : chain)
            if (named.contains(w->objectName()))
                order << w->objectName();
        QCOMPARE(order, named);
        const auto at = [&](const char* name) {
            return chain.indexOf(f.window->findChild<QWidget*>(QLatin1StringView(name)));
        };
        for (int row = 0; row < f.controls()->rowCount(); ++row)
            for (const int column : {1, 2}) {
                const qsizetype range = chain.indexOf(f.controls()->cellWidget(row, column));
                QVERIFY(range > at("field2") && range < at("openConditions"));
            }
    }

    // The field lists offer the unit's characteristics, in the order of the window's rows,
    // before the coefficients of the world.
    void fieldListsPutTheUnitFirst() {
        Fixture f;
        auto* box = f.window->findChild<QComboBox*>("field1");
        QStringList fields;
        for (int i = 0; i < box->count(); ++i)
            fields << box->itemData(i).toString();
        QStringList unit;
        for (const char* name : characteristicFields())
            if (f.form.findTextField(name))
                unit << QString::fromLatin1(name);
        QCOMPARE(fields.mid(0, unit.size()), unit);
        QCOMPARE(fields.size(), static_cast<qsizetype>(f.form.textFields().size()));
        QVERIFY(fields.indexOf(u"buildTime") < fields.indexOf(u"koeffReactorEnergy"));
    }
};

QTEST_MAIN(GoalWindowTest)
#include "goal_window_test.moc"
