#include "contractspanel/requirementdialog.h"

#include "script/characteristics.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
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
    : QDialog(parent) {
    setObjectName(QStringLiteral("requirementDialog"));
    // The field is picked from the list or typed, completed from the same names.
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("field"));
    field_->setEditable(true);
    field_->setInsertPolicy(QComboBox::NoInsert);
    // Each field in the list as its name with its caption beside it; the name is what the
    // requirement takes. The box stays narrow, its list shows the captions whole.
    for (const QString& name : offeredFields(core))
        field_->addItem(QString(), name);
    field_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    field_->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // A caption's word finds its field too.
    field_->completer()->setFilterMode(Qt::MatchContains);
    field_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    field_->setMinimumContentsLength(24);
    op_ = new QComboBox(this);
    op_->setObjectName(QStringLiteral("op"));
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
    retranslate();
}

void RequirementDialog::setRequirement(const Requirement& requirement) {
    const int item = field_->findData(requirement.field);
    if (item >= 0)
        field_->setCurrentIndex(item);
    else
        field_->setCurrentText(requirement.field);
    field_->lineEdit()->setCursorPosition(0);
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
    const QString field = fieldName(field_->currentText());
    const QString op = op_->currentText();
    const QString number = number_->text().trimmed();
    try {
        requirement_ = parseRequirement(QStringList{field, op, number});
    } catch (const MessageError& error) {
        requirement_.reset();
        refused_ = error.message();
        refusal_->setText(refused_.text());
        refusal_->show();
        return;
    }
    refused_ = Message();
    refusal_->hide();
    QDialog::accept();
}

void RequirementDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

QString RequirementDialog::fieldName(const QString& text) const {
    // An item of the list stands for its field; a name typed is taken as it is.
    const int item = field_->findText(text);
    return item >= 0 ? field_->itemData(item).toString() : text.trimmed();
}

void RequirementDialog::retranslate() {
    setWindowTitle(tr("Требование"));
    // The captions in the language of now; the field chosen stays.
    const QString typed = field_->currentText();
    const int chosen = field_->findText(typed);
    for (int i = 0; i < field_->count(); ++i) {
        const QString name = field_->itemData(i).toString();
        const QString caption = controlName(name.toLatin1().constData()).text();
        field_->setItemText(i, caption == name ? name : name + QStringLiteral(" — ") + caption);
    }
    field_->setEditText(chosen >= 0 ? field_->itemText(chosen) : typed);
    field_->lineEdit()->setCursorPosition(0); // the name in sight, the caption after it
    // The list as wide as its widest caption, wider than the box.
    int widest = 0;
    for (int i = 0; i < field_->count(); ++i)
        widest = std::max(widest, field_->fontMetrics().horizontalAdvance(field_->itemText(i)));
    field_->view()->setMinimumWidth(widest +
                                    field_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                    4 * field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                    field_->fontMetrics().averageCharWidth() * 2);
    fieldLabel_->setText(tr("Поле:"));
    opLabel_->setText(tr("Знак:"));
    numberLabel_->setText(tr("Число:"));
    refusal_->setText(refused_.text());
}

} // namespace designer
