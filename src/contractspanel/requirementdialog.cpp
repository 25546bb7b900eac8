/*
 * Builds a small form from a designer's text fields and turns what the user enters into a
 * Requirement. setRequirement fills the widgets from an existing requirement, while accept goes
 * the other way: it parses the three texts, then either stores the result and closes the box, or
 * keeps the parser's message and stays open. The message is held apart from its label, so that
 * retranslate can render it again after a language change.
 */
#include "contractspanel/requirementdialog.h"

#include "script/characteristics.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace designer {

namespace {

// The signs in the order of the box: >=, <=, =.
constexpr Requirement::Op ops[] = {Requirement::Op::AtLeast, Requirement::Op::AtMost,
                                   Requirement::Op::Equal};

// The fields of the dump: the unit's characteristics in the order of the window's rows
// first, then every other field in the designer's order.
QStringList offeredFields(const TFormDesigner& core) {
    // A characteristic the designer has no text field for is skipped.
    QStringList fields;
    for (const char* name : characteristicFields())
        if (core.findTextField(QLatin1StringView(name)))
            fields << QString::fromLatin1(name);
    for (const TextField* field : core.textFields()) {
        const QString name = QString::fromLatin1(field->name());
        // Names placed by the first pass aren't repeated: with fields a, b, c and the
        // characteristic c, the list is c, a, b.
        if (!fields.contains(name))
            fields << name;
    }
    return fields;
}

} // namespace

RequirementDialog::RequirementDialog(const TFormDesigner& core, qreal scale, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("requirementDialog"));
    // The field is picked from the list or typed, completed from the same names.
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("field"));
    field_->setEditable(true);
    field_->setInsertPolicy(QComboBox::NoInsert);
    field_->addItems(offeredFields(core));
    // The box has a completer only once it is editable, so setEditable must come first.
    field_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    field_->completer()->setCaseSensitivity(Qt::CaseSensitive);
    field_->setMinimumContentsLength(18);
    op_ = new QComboBox(this);
    op_->setObjectName(QStringLiteral("op"));
    // Entry i has to be the sign of ops[i], since setRequirement uses the index in ops as the
    // box's index.
    op_->addItems({QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("=")});
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("number"));
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setWordWrap(true);
    QPalette red = refusal_->palette();
    red.setColor(QPalette::WindowText, QColor(0xc0, 0, 0));
    refusal_->setPalette(red);
    refusal_->hide();
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &RequirementDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &RequirementDialog::reject);

    fieldLabel_ = new QLabel(this);
    opLabel_ = new QLabel(this);
    numberLabel_ = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow(fieldLabel_, field_);
    form->addRow(opLabel_, op_);
    form->addRow(numberLabel_, number_);
    auto* layout = new QVBoxLayout(this);
    const int margin = qRound(10 * scale);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(qRound(8 * scale));
    layout->addLayout(form);
    layout->addWidget(refusal_);
    layout->addWidget(buttons_);
    // Needs the labels to exist, as it sets their texts.
    retranslate();
}

void RequirementDialog::setRequirement(const Requirement& requirement) {
    // In an editable box this sets the typed text, so a field that isn't in the list is shown too.
    field_->setCurrentText(requirement.field);
    for (int i = 0; i < 3; ++i)
        if (ops[i] == requirement.op)
            op_->setCurrentIndex(i);
    number_->setText(requirement.valueText);
}

QString RequirementDialog::refusal() const {
    return refused_.text();
}

void RequirementDialog::accept() {
    // Read as a design file's line is, so that what the box takes the file takes back.
    const QString field = field_->currentText().trimmed();
    const QString op = op_->currentText();
    const QString number = number_->text().trimmed();
    try {
        requirement_ = parseRequirement(QStringList{field, op, number});
    } catch (const MessageError& error) {
        // A requirement stored by an earlier accept must not outlive a refusal.
        requirement_.reset();
        refused_ = error.message();
        refusal_->setText(refused_.text());
        refusal_->show();
        // Returning without QDialog::accept is what keeps the box open.
        return;
    }
    // Cleared before closing, so that refusal() no longer gives an earlier attempt's reason.
    refused_ = Message();
    refusal_->hide();
    QDialog::accept();
}

void RequirementDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void RequirementDialog::retranslate() {
    setWindowTitle(tr("Требование"));
    fieldLabel_->setText(tr("Поле:"));
    opLabel_->setText(tr("Знак:"));
    numberLabel_->setText(tr("Число:"));
    // Rendered from the message and not from the label's old text, which is in the previous
    // language.
    refusal_->setText(refused_.text());
}

} // namespace designer
