// The panel "Требования": the open design's contract, each requirement as written with the
// value its field shows now and whether it holds (✓), or not (✗, in red), as the driver's
// --check judges it. It follows every action of the user (a slider dragged, a coefficient
// typed, undo and redo) and every change of the list; adding, editing and removing a
// requirement is one step of the document's history each, saved with the design.
#pragma once

#include "contracts/contracts.h"
#include "script/requirement.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Ui_RequirementsPanel;

namespace designer {

class DesignDocument;
class TFormDesigner;

class RequirementsPanel : public QDockWidget {
    Q_DECLARE_TR_FUNCTIONS(RequirementsPanel)

public:
    // Asks the user for a requirement, starting from current when one is edited; nothing
    // when the user gave none.
    using AskRequirement = std::function<std::optional<Requirement>(
        QWidget* parent, const std::optional<Requirement>& current)>;

    // The panel of document's requirements, drawn at scale, the factor from the 96-dpi
    // layout to the screen; parent, when given, is the window it stays beside. It asks with
    // RequirementDialog until told otherwise.
    RequirementsPanel(DesignDocument& document, qreal scale, QWidget* parent = nullptr);
    ~RequirementsPanel() override;

    void setAskRequirement(AskRequirement ask) { ask_ = std::move(ask); }

    // What a row shows: the requirement, its field's text now and its verdict.
    struct Row {
        Requirement requirement;
        QString shown; // empty when the designer has no such field
        Verdict verdict = Verdict::Held;
    };
    const std::vector<Row>& rows() const { return rows_; }

    // Reads every requirement's field now and shows the rows.
    void refresh();
    // The user's edits of the list, each one step of the history; the row is the selected
    // one unless given.
    void addRequirement();
    void editRequirement(int row = -1);
    void removeRequirement(int row = -1);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void scheduleRefresh();
    void retranslate();
    void showRows();
    void updateButtons();
    // The buttons on one row where the panel is wide enough, else Убрать under the others.
    void arrangeButtons();
    int chosenRow(int row) const;
    int scaled(int v) const { return qRound(v * scale_); }

    DesignDocument& document_;
    TFormDesigner& core_;
    qreal scale_;
    AskRequirement ask_;
    std::vector<Row> rows_;
    int listener_ = 0;
    QTimer timer_;

    // The panel's widgets and actions, of requirementspanel.ui.
    std::unique_ptr<Ui_RequirementsPanel> form_;
    bool twoRows_ = false;
};

} // namespace designer
