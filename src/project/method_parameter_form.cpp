/*
 * Builds fields from a method program's parameter list and hands finished edits on as signals. The
 * constructor lays out two grids through fillGrid, one for the method's own parameters and one for
 * the shared rules behind a toggle. For each parameter, fillGrid calls makeField, which stores the
 * widget in fields_ by parameter index. showValues copies the project's values into shown_ and the
 * widgets. numberFinished compares a typed number with shown_, which holds the program's defaults
 * until showValues first runs.
 */
#include "project/method_parameter_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "evaluation/text/numbers.h"
#include "project/method_number_text.h"
#include "project/method_table_dialog.h"
#include "project/method_words.h"

namespace bidsim::project {

namespace {

constexpr int kNumberFieldWidth = 72;
constexpr int kColumnsOfFields = 2;  // caption, field with unit, and a gap; twice across

QString captionOf(const evaluation::MethodParameter& p) { return QString::fromStdString(p.caption) + QStringLiteral("："); }

// An infinite bound counts as none. Both finite bounds give a range, one gives a one-sided limit,
// and none gives an empty tip; for example, low 0 and high infinity give 不小于 0.
QString rangeTip(const evaluation::MethodParameter& p) {
    const bool low = std::isfinite(p.low), high = std::isfinite(p.high);
    if (low && high)
        return QStringLiteral("允许范围 %1 至 %2")
            .arg(QString::fromStdString(evaluation::shortestDecimalText(p.low)), QString::fromStdString(evaluation::shortestDecimalText(p.high)));
    if (low) return QStringLiteral("不小于 %1").arg(QString::fromStdString(evaluation::shortestDecimalText(p.low)));
    if (high) return QStringLiteral("不大于 %1").arg(QString::fromStdString(evaluation::shortestDecimalText(p.high)));
    return {};
}

// The table's button shows only the row count; for example, three rows read 3 行….
QString tableSummary(const std::vector<std::vector<double>>& rows) {
    return QStringLiteral("%1 行…").arg(rows.size());
}

}  // namespace

MethodParameterForm::MethodParameterForm(std::shared_ptr<const evaluation::MethodProgram> program, QWidget* parent)
    : QWidget(parent), program_(std::move(program)) {
    setObjectName(QStringLiteral("MethodParameterForm"));
    // fields_ is sized for every parameter before either grid is filled, so makeField can store by
    // index whichever grid the field lands in.
    fields_.assign(program_->parameters.size(), nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* own = new QWidget(this);
    fillGrid(own, false);
    layout->addWidget(own);

    // The rules every method shares are seldom changed: folded away until asked for.
    auto* sharedToggle = new QToolButton(this);
    sharedToggle->setObjectName(QStringLiteral("SharedRulesToggle"));
    sharedToggle->setText(QStringLiteral("通用规则（限价、低价下限、得分曲线、候选人排序）"));
    sharedToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sharedToggle->setArrowType(Qt::RightArrow);
    sharedToggle->setCheckable(true);
    sharedToggle->setAutoRaise(true);
    auto* shared = new QWidget(this);
    shared->setObjectName(QStringLiteral("SharedRules"));
    fillGrid(shared, true);
    shared->hide();
    // The toggle only shows or hides the shared grid. Its fields exist from the start, so
    // showValues reaches them even while they are folded away.
    connect(sharedToggle, &QToolButton::toggled, this, [sharedToggle, shared](bool open) {
        sharedToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        shared->setVisible(open);
    });
    layout->addWidget(sharedToggle, 0, Qt::AlignLeft);
    layout->addWidget(shared);
    shown_ = evaluation::defaultValuesOf(*program_);
}

void MethodParameterForm::fillGrid(QWidget* box, bool shared) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    // slot counts only the parameters placed in this grid, so placement follows this grid's order,
    // not the parameter index. For example, slot 3 goes to row 1, with its caption in column 3 and
    // its field in column 4.
    int slot = 0;
    for (std::size_t i = 0; i < program_->parameters.size(); ++i) {
        const evaluation::MethodParameter& p = program_->parameters[i];
        if (p.shared != shared) continue;
        const int row = slot / kColumnsOfFields;
        const int column = (slot % kColumnsOfFields) * 3;
        auto* caption = new QLabel(captionOf(p), box);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget* field = makeField(i, box);
        caption->setBuddy(field);
        // The unit follows its field closely, as in the standard lines.
        auto* fieldAndUnit = new QHBoxLayout;
        fieldAndUnit->setSpacing(2);
        fieldAndUnit->addWidget(field);
        if (!p.unit.empty()) fieldAndUnit->addWidget(new QLabel(QString::fromStdString(p.unit), box));
        fieldAndUnit->addStretch(1);
        grid->addWidget(caption, row, column);
        grid->addLayout(fieldAndUnit, row, column + 1);
        ++slot;
    }
    // With two fields across, the gap columns are 2 and 5, each kept 12 wide. Column 6, past the
    // last field, takes the spare width, so the fields stay packed to the left.
    for (int gap = 2; gap < 3 * kColumnsOfFields; gap += 3) grid->setColumnMinimumWidth(gap, 12);
    grid->setColumnStretch(3 * kColumnsOfFields, 1);
}

QWidget* MethodParameterForm::makeField(std::size_t index, QWidget* box) {
    const evaluation::MethodParameter& p = program_->parameters[index];
    const QString name = QString::fromStdString(p.name);
    QWidget* field = nullptr;
    switch (p.kind) {
    case evaluation::ParameterKind::Number: {
        auto* edit = new QLineEdit(box);
        edit->setFixedWidth(kNumberFieldWidth);
        edit->setToolTip(rangeTip(p));
        // A NaN default marks a parameter that may be left unset. Its empty field reads 不限, and
        // numberFinished turns an empty text into null.
        if (std::isnan(p.defaultValue)) edit->setPlaceholderText(QStringLiteral("不限"));
        connect(edit, &QLineEdit::editingFinished, this, [this, index] { numberFinished(index); });
        field = edit;
        break;
    }
    case evaluation::ParameterKind::Word: {
        auto* list = new QComboBox(box);
        for (const std::string& word : p.words) list->addItem(methodWordCaption(p.name, word), QString::fromStdString(word));
        // activated fires only on the user's own choice, not on setCurrentIndex from showValues,
        // so showing values emits nothing. The item data holds the method's word, not its Chinese
        // caption.
        connect(list, &QComboBox::activated, this, [this, list, name](int item) {
            emit valueEdited(name, list->itemData(item).toString());
        });
        field = list;
        break;
    }
    case evaluation::ParameterKind::Table: {
        auto* button = new QPushButton(box);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index, name] {
            // The dialog opens on the table last shown through shown_. Only an accepted dialog's
            // text goes out, as an edit.
            MethodTableDialog dialog(program_->parameters[index], shown_.tables[index], this);
            if (dialog.exec() == QDialog::Accepted) emit valueEdited(name, dialog.valueText());
        });
        field = button;
        break;
    }
    }
    field->setObjectName(QStringLiteral("MethodParameter_") + name);
    fields_[index] = field;
    return field;
}

void MethodParameterForm::numberFinished(std::size_t index) {
    // The message about a refused text takes the focus, which finishes the edit a second time.
    if (handingOn_) return;
    const QScopedValueRollback<bool> guard(handingOn_, true);
    const evaluation::MethodParameter& p = program_->parameters[index];
    // The cast holds because numberFinished is connected only to the line edits made for Number
    // parameters.
    auto* edit = static_cast<QLineEdit*>(fields_[index]);
    const QString typed = edit->text();
    const double before = shown_.numbers[index];
    // Only a parameter whose default is NaN is cleared by an empty field, and null is emitted only
    // when a value was set. Any other empty text is read like any typed text.
    if (typed.trimmed().isEmpty() && std::isnan(p.defaultValue)) {
        if (!std::isnan(before)) emit valueEdited(QString::fromStdString(p.name), QStringLiteral("null"));
        return;
    }
    const std::optional<std::string> number = exactMethodNumber(typed);
    if (!number) {
        emit valueRefused(QStringLiteral("“%1”的值“%2”不是数字，请重新输入。").arg(QString::fromStdString(p.caption), typed));
        return;
    }
    // stod reads back the shortest exact text, so value is the number the method will read.
    const double value = std::stod(*number);
    // A comparison with an infinite bound never refuses a finite value, so an unbounded side
    // accepts anything; low 0 still refuses -1.
    if (value < p.low || value > p.high) {
        emit valueRefused(QStringLiteral("“%1”的值“%2”超出%3，请重新输入。")
                              .arg(QString::fromStdString(p.caption), typed, rangeTip(p)));
        return;
    }
    // An equal value emits nothing, so finishing without a change, or retyping 0.970 for 0.97,
    // leaves the project alone.
    if (value != before) emit valueEdited(QString::fromStdString(p.name), QString::fromStdString(*number));
}

void MethodParameterForm::showValues(const evaluation::MethodValues& values) {
    shown_ = values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const evaluation::MethodParameter& p = program_->parameters[i];
        const double number = values.numbers[i];
        switch (p.kind) {
        case evaluation::ParameterKind::Number: {
            auto* edit = static_cast<QLineEdit*>(fields_[i]);
            // NaN shows as an empty field, where the 不限 placeholder appears. The text is set only
            // when it differs, so an unchanged field is left untouched.
            const QString text = std::isnan(number) ? QString() : QString::fromStdString(evaluation::shortestDecimalText(number));
            if (edit->text() != text) edit->setText(text);
            break;
        }
        case evaluation::ParameterKind::Word: {
            auto* list = static_cast<QComboBox*>(fields_[i]);
            // A word parameter's number is its index in the full word list of its name. That word
            // is then found in the pick list by its item data.
            const std::vector<std::string>& all = *evaluation::wordsOf(p.name);
            const QString word = QString::fromStdString(all[static_cast<std::size_t>(number)]);
            list->setCurrentIndex(list->findData(word));
            break;
        }
        case evaluation::ParameterKind::Table:
            static_cast<QPushButton*>(fields_[i])->setText(tableSummary(values.tables[i]));
            break;
        }
    }
}

QWidget* MethodParameterForm::field(const std::string& name) const {
    const int index = program_->parameterIndex(name);
    return index < 0 ? nullptr : fields_[static_cast<std::size_t>(index)];
}

}  // namespace bidsim::project
