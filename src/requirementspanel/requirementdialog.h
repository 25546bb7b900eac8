// The box that asks for one requirement of the design's contract: a field of the dump, the
// sign (>=, <= or =) and the number. A requirement that can't be used is refused with the
// reason a design file's line would give, and the box stays open.
#pragma once

#include "designer/formdesigner.h"
#include "numbers/message.h"
#include "script/requirement.h"

#include <QCoreApplication>
#include <QDialog>
#include <memory>
#include <optional>

class Ui_RequirementDialog;

namespace designer {

class RequirementDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(RequirementDialog)

public:
    // Offers the text fields of core, the unit's characteristics first; drawn at scale.
    RequirementDialog(const TFormDesigner& core, qreal scale, QWidget* parent = nullptr);
    ~RequirementDialog() override;

    // Puts a requirement into the widgets, to be edited.
    void setRequirement(const Requirement& requirement);
    // The requirement the widgets hold once accepted.
    const std::optional<Requirement>& requirement() const { return requirement_; }
    // Why the last attempt to accept was refused; empty when it was not.
    QString refusal() const;

    // Accepts the widgets' requirement, or refuses it with the reason shown.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // The field that the box's text names: an item's field, or the name as typed.
    QString fieldName(const QString& text) const;

    // The box's widgets, of requirementdialog.ui.
    std::unique_ptr<Ui_RequirementDialog> form_;
    Message refused_; // rendered anew when the language changes
    std::optional<Requirement> requirement_;
};

} // namespace designer
