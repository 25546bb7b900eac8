#include "requirementspanel/requirementdialog.h"

#include "script/characteristics.h"

#include <ui_requirementdialog.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace designer {

namespace {

// The signs in the order of the box: >=, <=, =.
constexpr Requirement::Op ops[] = {Requirement::Op::AtLeast, Requirement::Op::AtMost,
                                   Requirement::Op::Equal};

} // namespace

RequirementDialog::RequirementDialog(const TFormDesigner& core, qreal scale, QWidget* parent)
    : QDialog(parent), form_(std::make_unique<Ui_RequirementDialog>()) {
    form_->setupUi(this);
    const int margin = qRound(10 * scale);
    form_->layout->setContentsMargins(margin, margin, margin, margin);
    form_->layout->setSpacing(qRound(8 * scale));
    // Each field in the list as its name with its caption beside it; the name is what the
    // requirement takes.
    QComboBox* field = form_->field;
    for (const QString& name : offeredFields(core))
        field->addItem(QString(), name);
    field->completer()->setCompletionMode(QCompleter::PopupCompletion);
    field->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // A caption's word finds its field too.
    field->completer()->setFilterMode(Qt::MatchContains);
    connect(form_->buttons, &QDialogButtonBox::accepted, this, &RequirementDialog::accept);
    connect(form_->buttons, &QDialogButtonBox::rejected, this, &RequirementDialog::reject);
    retranslate();
}

RequirementDialog::~RequirementDialog() = default;

void RequirementDialog::setRequirement(const Requirement& requirement) {
    const int item = form_->field->findData(requirement.field);
    if (item >= 0)
        form_->field->setCurrentIndex(item);
    else
        form_->field->setCurrentText(requirement.field);
    form_->field->lineEdit()->setCursorPosition(0);
    for (int i = 0; i < 3; ++i)
        if (ops[i] == requirement.op)
            form_->op->setCurrentIndex(i);
    form_->number->setText(requirement.valueText);
}

QString RequirementDialog::refusal() const {
    return refused_.text();
}

void RequirementDialog::accept() {
    // Read as a design file's line is, so that what the box takes the file takes back.
    const QString field = fieldName(form_->field->currentText());
    const QString op = form_->op->currentText();
    const QString number = form_->number->text().trimmed();
    try {
        requirement_ = parseRequirement(QStringList{field, op, number});
    } catch (const MessageError& error) {
        requirement_.reset();
        refused_ = error.message();
        form_->refusal->setText(refused_.text());
        form_->refusal->show();
        return;
    }
    refused_ = Message();
    form_->refusal->hide();
    QDialog::accept();
}

void RequirementDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

QString RequirementDialog::fieldName(const QString& text) const {
    // An item of the list stands for its field; a name typed is taken as it is.
    const int item = form_->field->findText(text);
    return item >= 0 ? form_->field->itemData(item).toString() : text.trimmed();
}

void RequirementDialog::retranslate() {
    form_->retranslateUi(this);
    // The captions in the language of now; the field chosen stays.
    const QString typed = form_->field->currentText();
    const int chosen = form_->field->findText(typed);
    for (int i = 0; i < form_->field->count(); ++i) {
        const QString name = form_->field->itemData(i).toString();
        const QString caption = controlName(name.toLatin1().constData()).text();
        form_->field->setItemText(i,
                                  caption == name ? name : name + QStringLiteral(" — ") + caption);
    }
    form_->field->setEditText(chosen >= 0 ? form_->field->itemText(chosen) : typed);
    form_->field->lineEdit()->setCursorPosition(0); // the name in sight, the caption after it
    // The list as wide as its widest caption, wider than the box.
    int widest = 0;
    for (int i = 0; i < form_->field->count(); ++i)
        widest = std::max(widest,
                          form_->field->fontMetrics().horizontalAdvance(form_->field->itemText(i)));
    form_->field->view()->setMinimumWidth(
        widest + form_->field->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
        4 * form_->field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
        form_->field->fontMetrics().averageCharWidth() * 2);
    form_->refusal->setText(refused_.text());
}

} // namespace designer
