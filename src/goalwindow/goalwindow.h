// The goal-seeking dialog "Подбор": the question of goal/goal.h built from the current
// design (the controls the search may move with their ranges, the body types, the
// requirements, the objective or the two of a pareto front; its form is goalquestion.ui),
// the search of goal/search.h run by goalrunner.h on the program's pool while the window
// stays responsive, and its answer side by side with the current design (goalanswer.h). The
// found design is applied to the document as one step of the user, or saved as a design
// file. It knows the document and the core, never the designer window.
#pragma once

#include "goal/goal.h"
#include "goal/search.h"
#include "goalwindow/goalrunner.h"
#include "script/compare.h"

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QComboBox;
class QChartView;
class QScatterSeries;
class Ui_GoalQuestion;
class Ui_GoalWindow;

namespace designer {

class DesignDocument;
class GoalAnswerView;
class WorkerPool;

class GoalWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(GoalWindow)

public:
    // The files the dialog asks for: conditions to open or to save, a design to save.
    enum class FileKind { OpenConditions, SaveConditions, SaveDesign };
    // Asks the user for a file; empty when the user gave none.
    using AskPath =
        std::function<QString(QWidget* parent, FileKind kind, const QString& suggested)>;
    // Shows an error message; returns when the user has read it.
    using ShowError = std::function<void(const QString& text)>;

    // How the last search ended (None: no answer is shown; Failed: the search threw, its
    // message in the status line).
    enum class Outcome { None, Found, NoCandidate, TimeLimit, Cancelled, Failed };

    // A window of its own (parent, when given, is its owner) over the live designer of
    // document, drawn at scale, its searches run on pool, which outlives it. It asks for
    // files with the file dialogs and shows errors in a warning box until told otherwise.
    GoalWindow(DesignDocument& document, WorkerPool& pool, qreal scale, QWidget* parent = nullptr);
    ~GoalWindow() override;

    void setAskPath(AskPath ask) { askPath_ = std::move(ask); }
    void setShowError(ShowError show) { showError_ = std::move(show); }
    // The search the dialog runs on its thread, on the pool: searchGoal unless set (the
    // tests put one in its place that fails).
    using Search = GoalRunner::Search;
    void setSearch(Search search) { search_ = std::move(search); }

    // ---- The question -------------------------------------------------------------------
    // The question the widgets hold; the error (line 0) when it can't be asked.
    ParsedGoal question() const;
    // Puts a question into the widgets: the controls it does not vary unchecked, with the
    // slider's range.
    void setQuestion(const Goal& goal);
    // Sets the controls, bodies and requirements back to the current design's.
    void resetQuestion();

    // Writes the question as a goal file at path, or reads one and puts it into the widgets;
    // false, with the error shown, when it can't.
    bool saveConditions(const QString& path);
    bool openConditions(const QString& path);

    // ---- The search ----------------------------------------------------------------------
    // Starts the search of the question on other threads, from the current design under
    // the coefficients the window holds now (from memory, never world.ini read again);
    // false, with the error shown, when the question can't be asked or a search runs
    // already.
    bool find();
    // Asks the running search to stop after its current chunks.
    void cancel();
    bool running() const { return runner_->running(); }
    Outcome outcome() const { return outcome_; }
    // The space and the answer of the last search.
    const GoalSpace* space() const { return space_.get(); }
    const SearchResult& result() const { return result_; }
    // What the status line says of the answer.
    QString statusText() const;

    // ---- Counts in words -----------------------------------------------------------------
    // A count with the digit grouping of the window's language ("175 767 592").
    static QString countText(double n);
    // The counts the dialog says, each word in the form its number asks for in the window's
    // language: "доказано на всех 1 кандидате", "…21 кандидате", "…2 кандидатах"; "1 проект",
    // "2 проекта", "5 проектов"; "пройдено 1 из 21 части пространства".
    static QString provenText(double candidates);
    static QString designsText(double designs);
    static QString partsText(double done, double total);
    // Whether the answer was found under other coefficients than the window holds now: it
    // is marked so, and neither applied nor saved.
    bool answerStale() const;

    // ---- The answer ----------------------------------------------------------------------
    // Shows the found design index (of the front, for a pareto goal) beside the current
    // design.
    void showCandidate(int index);
    int shownCandidate() const { return shown_; }
    // The rows shown: the current design as A, the found one as B.
    const std::vector<ComparedCharacteristic>& rows() const { return rows_; }
    // The design file text of a found design.
    QString candidateDesign(int index);
    // Applies the found design to the designer as one step of the user, "подбор": from the
    // start-up state the search ran from (under the window's coefficients then), its lines
    // run as a design file's do, so that the window shows exactly the answer shown. The
    // design file in use stays, and the document is unsaved. When the window's coefficients
    // changed since the search, the answer is of another world: it is cleared, and false.
    bool apply(int index);
    // Writes the found design at path; false, with the error shown, when it can't or the
    // answer is of other coefficients.
    bool saveCandidate(int index, const QString& path);
    // The pareto front's points, one for each found design, in the order of result().found
    // (nullptr until a front is found): hovering one shows its design, a click applies it.
    QScatterSeries* frontSeries() const;

    // The texts of the pareto chart's axes: the fields' captions; the tooltip names the
    // fields too.
    QChartView* frontView() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the dialog; Enter in the question presses «Найти».
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What went wrong, for failureText: a goal file's error (its name, the error at its
    // line), the question's (of the widgets, line 0), or what starting or running a search
    // threw.
    struct FileFault {
        QString file;
        GoalError error;
    };
    struct QuestionFault {
        GoalError error;
    };
    struct StartFault {
        std::exception_ptr thrown;
    };
    struct SearchFault {
        std::exception_ptr thrown;
    };
    using Fault = std::variant<FileFault, QuestionFault, StartFault, SearchFault>;
    // The one place where an error of a goal file or of a search becomes the dialog's text.
    static QString failureText(const Fault& fault);

    void build();
    void orderTabs();
    void buildQuestion();
    void fitToScreen();
    // The heights of the question and of the answer below it (see the definition).
    void shareHeight(bool forAnswer);
    void questionChanged();
    // The ranges FROM and TO start at, in the order of goalControls(): the union of each
    // slider's ranges over the body types allowed, each measured on the current design with
    // that body type selected; a barrel count's offered range.
    std::vector<std::pair<int, int>> defaultRanges() const;
    void bodiesChanged();
    void setRange(int row, int from, int to);
    void clearAnswer();
    TFormDesigner::Snapshot startState() const;
    void retranslate();
    void addRequirementRow(const QString& field, Requirement::Op op, const QString& value);
    // The requirements' rows become the design's, and are remembered as its contract.
    void fillContract();
    // The requirements' rows as they stand: field, sign and number, tab-separated.
    QStringList requirementRows() const;
    void contractChanged();
    void fillFieldBox(QComboBox* box) const;
    void updateObjective();
    void progress(std::optional<double> covered);
    void finished(const GoalRunner::Finished& done);
    void showAnswer();
    // The status line's text of the answer, as found.
    QString answerText() const;
    void worldMaybeChanged();
    void refreshRows();
    void error(const QString& text);
    TFormDesigner::Snapshot replayed(int index);

    DesignDocument& document_;
    qreal scale_;
    AskPath askPath_;
    ShowError showError_;
    Search search_;

    // The dialog's widgets, of goalwindow.ui; the question's, of goalquestion.ui, in its
    // scroll area.
    std::unique_ptr<Ui_GoalWindow> window_;
    std::unique_ptr<Ui_GoalQuestion> form_;
    GoalAnswerView* answer_ = nullptr; // the answer's table beside the front's chart
    QWidget* question_ = nullptr;      // the widgets of the question, off while a search runs
    // Set while the dialog itself puts values into the question's widgets.
    bool filling_ = false;
    QStringList contractRows_; // the design's requirements as last put into the rows

    // The search's space; the replay of the found designs below refers to it: it goes
    // first.
    std::shared_ptr<const GoalSpace> space_;
    Outcome outcome_ = Outcome::None;
    SearchResult result_;
    double spaceSize_ = 0;
    // For no candidate: the first requirement none meets (with those before it) and the
    // closest value reached.
    std::optional<std::size_t> blocking_;
    std::optional<Real> closest_;
    std::exception_ptr failure_; // what the failed search threw
    // The world and the design the answer was searched under. Only the world decides
    // whether the answer holds: a design changed since leaves it standing (Применить puts
    // the whole found design in place, and the table compares it with the design of now).
    JobStamp stamp_;
    bool shownStale_ = false; // whether the answer shown is marked as of another world
    int listener_ = 0;

    std::unique_ptr<GoalWorker> replay_; // replays the found designs
    int shown_ = -1;
    std::vector<ComparedCharacteristic> rows_;
    // Last: its destructor stops the search and forgets its end.
    std::unique_ptr<GoalRunner> runner_;
};

} // namespace designer
