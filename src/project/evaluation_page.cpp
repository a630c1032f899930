/*
 * Builds the evaluation page: an upper part with the parameter fields and the computed figures,
 * set above the bid sheet in a collapsible splitter, with the command buttons kept below the upper
 * part's scroll area. Edits in the fields flow through editParameters into the project.
 * showParameters, showResults and showMethod copy the project's state back into the widgets, and
 * the showing_ flag keeps that copying from writing back. The method picker switches between the
 * standard method's fixed lines and a form built for another method, and placeSplitter sizes the
 * upper part for whichever one is showing until the user drags the splitter.
 */
#include "project/evaluation_page.h"

#include <algorithm>
#include <string>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "evaluation/method/averaging.h"
#include "evaluation/method/method_formula.h"
#include "evaluation/method/method_values.h"
#include "evaluation/text/numbers.h"
#include "evaluation/method/standard_method.h"
#include "project/collapsible_splitter.h"
#include "project/grid_view.h"
#include "project/message_box.h"
#include "project/method_parameter_form.h"
#include "project/numeric_field.h"
#include "project/result_figures.h"
#include "project/std_text.h"
#include "project/widget_names.h"
#include "storage/method_folders.h"

namespace bidsim::project {

namespace names = widget_names;

namespace {

// This is the floor for the upper part's height in pixels when placeSplitter sizes it; the later
// two-fifths limit for the sheet can still take it lower.
constexpr int kUpperPanelHeight = 219;
constexpr int kNumberFieldWidth = 64;
// The least height the sheet keeps, so that in a small window the sheet shrinks to this before the
// fields above it are squeezed.
constexpr int kSheetMinimumHeight = 30;

std::string toStd(const QString& text) { return text.toStdString(); }

// A width of zero or less leaves the field's width to the layout.
NumericField* numericField(const char* name, const char* caption, int width, QWidget* parent) {
    auto* field = new NumericField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(QString::fromUtf8(caption));
    // A paste that is no number is refused where the user sees it.
    QObject::connect(field, &NumericField::pasteRefused, field, [field](const QString& message) {
        refuseTypedValue(field, message);
    });
    if (width > 0) field->setFixedWidth(width);
    return field;
}

// A pick-only list as wide as its longest item where there is room; in a
// narrow window it gives way (its drop-down still shows the whole names)
// before the result fields do.
class RuleList : public QComboBox {
public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override {
        QSize hint = QComboBox::sizeHint();
        int widest = 0;
        for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
        // minimumContentsLength widths of "x" are taken as already in the base hint, and only the
        // widest item's excess over that is added. For example, a 200-pixel item against 12 x 8 =
        // 96 pixels widens the hint by 104.
        const int minimumText = fontMetrics().horizontalAdvance(QLatin1Char('x')) * minimumContentsLength();
        hint.setWidth(hint.width() + std::max(0, widest - minimumText));
        return hint;
    }
};

QComboBox* ruleList(const char* name, QWidget* parent) {
    auto* list = new RuleList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);  // pick only
    for (const char* rule : evaluation::kAveragingRuleNames) list->addItem(QString::fromUtf8(rule));
    // Index -1 leaves no rule chosen until showParameters sets the stored one.
    list->setCurrentIndex(-1);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    // The drop-down stays wide enough for the longest name even when the closed box has been
    // narrowed, with 24 pixels to spare.
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 24);
    return list;
}

// One line of the parameter group: texts and fields in a row, read left to right.
QHBoxLayout* formulaLine(std::initializer_list<QWidget*> parts) {
    // The trailing stretch keeps the parts together at the left instead of spreading them across
    // the line.
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    for (QWidget* part : parts) line->addWidget(part);
    line->addStretch(1);
    return line;
}

QLabel* text(const char* caption, QWidget* parent) { return new QLabel(QString::fromUtf8(caption), parent); }

// A group of lines that shows or hides as one.
QWidget* lineGroup(QLayout* lines, QWidget* parent) {
    auto* group = new QWidget(parent);
    // The lines' own margins are cleared so that a group lines up with the lines around it,
    // whether it is shown or hidden.
    lines->setContentsMargins(0, 0, 0, 0);
    group->setLayout(lines);
    return group;
}

// The method pick list reads the method folders afresh each time it opens,
// so a method just copied or imported is there to choose.
class MethodPickList : public QComboBox {
public:
    MethodPickList(std::function<void()> beforeShowing, QWidget* parent)
        : QComboBox(parent), beforeShowing_(std::move(beforeShowing)) {}

    void showPopup() override {
        // The callback runs before the popup opens, so the popup shows the list just read.
        beforeShowing_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> beforeShowing_;
};

QLineEdit* resultField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    // Room for a figure such as 12345678.99 also in a narrow, tiled window.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-123456789.99")) + 12);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, QColor(247, 207, 134));
    colours.setColor(QPalette::Text, Qt::black);
    field->setPalette(colours);
    return field;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* result = new QPushButton(QString::fromUtf8(caption), parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

}  // namespace

EvaluationPage::EvaluationPage(evaluation::Project& project, GridTableModel* sheetModel, QWidget* parent)
    : QWidget(parent), project_(project) {
    setObjectName(QString::fromLatin1(names::kEvaluationPage));
    // upperPanel_ must exist before the two builders run, because both parent their group boxes to
    // it.
    upperPanel_ = new QWidget(this);
    auto* groups = new QBoxLayout(QBoxLayout::LeftToRight);
    parameterGroup_ = buildParameterGroup();
    groups->addWidget(parameterGroup_);
    groups->addWidget(buildResultGroup(), 1);
    // Kept so that resizeEvent can switch the groups between side by side and stacked.
    groupsLayout_ = groups;
    auto* upper = new QVBoxLayout(upperPanel_);
    upper->setContentsMargins(4, 4, 4, 2);
    upper->setSpacing(4);
    upper->addLayout(groups, 1);

    sheetView_ = new GridView(this);
    sheetView_->setObjectName(QString::fromLatin1(names::kSheetView));
    sheetView_->setGridModel(sheetModel);
    // In a small window the sheet gives way, so the fields above it are never squeezed.
    sheetView_->setMinimumHeight(kSheetMinimumHeight);

    splitter_ = new CollapsibleSplitter(this);
    splitter_->setObjectName(QString::fromLatin1(names::kSplitter));
    // A window too small for the parameters and results scrolls them instead of
    // squeezing fields over each other or cutting figures off.
    upperArea_ = new QScrollArea(this);
    upperArea_->setObjectName(QStringLiteral("UpperPanelArea"));
    upperArea_->setFrameShape(QFrame::NoFrame);
    upperArea_->setWidgetResizable(true);
    upperArea_->setWidget(upperPanel_);
    // The command buttons stay below the fields, outside their scroll area, so
    // that no scrolling ever hides them.
    upperPart_ = new QWidget(this);
    upperPart_->setObjectName(QStringLiteral("UpperPart"));
    auto* part = new QVBoxLayout(upperPart_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(0);
    part->addWidget(upperArea_, 1);
    buttonRow_ = buildButtonRow();
    part->addWidget(buttonRow_);
    splitter_->addWidget(upperPart_);
    splitter_->addWidget(sheetView_);
    // Only the sheet takes extra height when the page grows; placeSplitter sets the upper part's
    // height.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // Once the user has placed the splitter, it stays there.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { splitterPlacedByUser_ = true; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    // The widgets are filled from the project before connectEdits wires their change signals, so
    // this first filling sends nothing back to the project.
    showParameters();
    showResults();
    showMethod();
    connectEdits();
    // The project is observed only once the page is fully built, and the registration is kept in
    // registration_.
    registration_ = project_.observe(*this);
}

QWidget* EvaluationPage::buildParameterGroup() {
    auto* group = new QGroupBox(QStringLiteral("评标参数"), upperPanel_);
    // The reference price field is fixed at 120 pixels, wider than the other number fields at
    // kNumberFieldWidth.
    referencePriceField_ = numericField(names::kReferencePriceField, "标底价", 120, group);
    limitReductionField_ = numericField(names::kLimitReductionField, "商务标最高限价下浮率", kNumberFieldWidth, group);
    warningRuleList_ = ruleList(names::kWarningRuleList, group);
    warningReductionField_ = numericField(names::kWarningReductionField, "成本警戒值下浮率", kNumberFieldWidth, group);
    basePriceRuleList_ = ruleList(names::kBasePriceRuleList, group);
    kFactorField_ = numericField(names::kKFactorField, "乘K值", kNumberFieldWidth, group);
    belowDeductionField_ = numericField(names::kBelowDeductionField, "低于评标基准价每下降1%扣分", kNumberFieldWidth, group);
    aboveDeductionField_ = numericField(names::kAboveDeductionField, "高于评标基准价每上升1%扣分", kNumberFieldWidth, group);

    scoreDecimalsBox_ = new QSpinBox(group);
    scoreDecimalsBox_->setObjectName(QString::fromLatin1(names::kScoreDecimalsBox));
    scoreDecimalsBox_->setRange(0, 6);
    // Changed by its arrows only.
    if (auto* editor = scoreDecimalsBox_->findChild<QLineEdit*>()) editor->setReadOnly(true);

    auto* awardGroup = new QGroupBox(QStringLiteral("中标方式"), group);
    awardGroup->setObjectName(QString::fromLatin1(names::kAwardGroup));
    highestScoreButton_ = new QRadioButton(QStringLiteral("商务标得分最高者中标"), awardGroup);
    highestScoreButton_->setObjectName(QString::fromLatin1(names::kHighestScoreButton));
    lowestPriceButton_ = new QRadioButton(QStringLiteral("有效标中最低价者中标"), awardGroup);
    lowestPriceButton_->setObjectName(QString::fromLatin1(names::kLowestPriceButton));
    // Highest score is checked at the start; showParameters then checks the stored rule.
    highestScoreButton_->setChecked(true);
    auto* awardLayout = new QVBoxLayout(awardGroup);
    awardLayout->setContentsMargins(6, 2, 6, 2);
    awardLayout->setSpacing(2);
    awardLayout->addWidget(highestScoreButton_);
    awardLayout->addWidget(lowestPriceButton_);

    auto* deductions = new QVBoxLayout;
    deductions->setSpacing(3);
    deductions->addLayout(formulaLine({text("低于评标基准价，每下降1%扣：", group), belowDeductionField_, text("分", group)}));
    deductions->addLayout(formulaLine({text("高于评标基准价，每上升1%扣：", group), aboveDeductionField_, text("分", group)}));
    deductions->addLayout(
        formulaLine({text("商务标得分值取：", group), scoreDecimalsBox_, text("位小数", group)}));
    auto* lowerLines = new QHBoxLayout;
    lowerLines->addLayout(deductions);
    lowerLines->addSpacing(24);
    // The award group is aligned to the bottom so that it lines up with the last deduction line.
    lowerLines->addWidget(awardGroup, 0, Qt::AlignBottom);
    lowerLines->addStretch(1);

    // The warning line is a group of its own because showMethod shows it for the standard method
    // and also for another method whose values use the warning floor.
    warningLine_ = lineGroup(
        formulaLine({text("成本警戒值=", group), warningRuleList_, text("下浮", group), warningReductionField_, text("%", group)}), group);
    auto* standardLines = new QVBoxLayout;
    standardLines->setSpacing(3);
    standardLines->addLayout(
        formulaLine({text("评标基准价=", group), basePriceRuleList_, text("乘K值", group), kFactorField_, text("系数", group)}));
    standardLines->addLayout(lowerLines);
    standardLines_ = lineGroup(standardLines, group);

    // Another method's own fields and its formula take the standard lines' place.
    methodSection_ = new QWidget(group);
    methodSection_->setObjectName(QStringLiteral("MethodSection"));
    auto* methodLines = new QVBoxLayout(methodSection_);
    methodLines->setContentsMargins(0, 4, 0, 0);
    methodLines->setSpacing(4);
    formulaLabel_ = new QLabel(methodSection_);
    formulaLabel_->setObjectName(QStringLiteral("MethodFormula"));
    formulaLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    formulaLabel_->setWordWrap(true);
    // The label is at least 46 wide characters across, so the formula wraps into lines of about
    // that length instead of a narrow column.
    formulaLabel_->setMinimumWidth(formulaLabel_->fontMetrics().horizontalAdvance(QStringLiteral("评")) * 46);
    QPalette muted = formulaLabel_->palette();
    muted.setColor(QPalette::WindowText, QColor(0, 70, 140));
    formulaLabel_->setPalette(muted);
    methodLines->addWidget(formulaLabel_);
    // Hidden until showMethod finds a method that is not the standard one.
    methodSection_->hide();

    auto* lines = new QVBoxLayout(group);
    lines->setContentsMargins(6, 4, 6, 4);
    lines->setSpacing(3);
    lines->addWidget(buildMethodPicker(group));
    lines->addLayout(formulaLine({text("标底价(元)：", group), referencePriceField_}));
    lines->addLayout(formulaLine({text("商务标最高限价=标底价×(1-", group), limitReductionField_, text("%)", group)}));
    lines->addWidget(warningLine_);
    lines->addWidget(standardLines_);
    lines->addWidget(methodSection_);
    lines->addStretch(1);
    return group;
}

QWidget* EvaluationPage::buildMethodPicker(QWidget* parent) {
    // The list is refilled each time it opens and also once now, so the project's method is shown
    // from the start.
    methodPicker_ = new MethodPickList([this] { listMethods(); }, parent);
    methodPicker_->setObjectName(QStringLiteral("MethodPicker"));
    methodPicker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    listMethods();
    // activated fires only when the user picks an item, not when listMethods or showMethod set the
    // index, so those never start a method change.
    connect(methodPicker_, &QComboBox::activated, this, &EvaluationPage::chooseMethod);
    auto* caption = text("评标办法：", parent);
    caption->setBuddy(methodPicker_);
    return lineGroup(formulaLine({caption, methodPicker_}), parent);
}

void EvaluationPage::listMethods() {
    // The catalog is reread from the method folders and kept, because chooseMethod looks up
    // entries in it.
    catalog_ = storage::loadMethodCatalog();
    // Signals are blocked while the list is rebuilt, so clearing and refilling it changes nothing
    // in the project.
    const QSignalBlocker quiet(methodPicker_);
    methodPicker_->clear();
    for (const evaluation::MethodEntry& entry : catalog_.methods)
        methodPicker_->addItem(QString::fromStdString(entry.program->name), QString::fromStdString(entry.program->id));
    // A method that came with the project and is not among this machine's methods.
    const evaluation::MethodProgram& own = *project_.methodProgram();
    const QString ownId = QString::fromStdString(own.id);
    // When the project's method id is not in the catalog, it is appended with a suffix, so the
    // findData below always finds the current method.
    if (methodPicker_->findData(ownId) < 0)
        methodPicker_->addItem(QString::fromStdString(own.name) + QStringLiteral("（随工程保存）"), ownId);
    methodPicker_->setCurrentIndex(methodPicker_->findData(ownId));
}

void EvaluationPage::chooseMethod(int item) {
    const std::string id = methodPicker_->itemData(item).toString().toStdString();
    // Picking the method already in use makes no change.
    if (id == project_.methodProgram()->id) return;
    const evaluation::MethodEntry* entry = catalog_.find(id);
    if (entry == nullptr) return;  // only the project's own method is listed without an entry
    // A newly chosen method starts from its own default values, not from those of the previous
    // method.
    const evaluation::MethodValues defaults = evaluation::defaultValuesOf(*entry->program);
    changeMethod(QStringLiteral("更改评标办法"), evaluation::projectMethodOf(*entry->program, defaults, entry->document),
                 {entry->program, defaults});
}

void EvaluationPage::editMethodValue(const QString& name, const QString& text) {
    const std::shared_ptr<const evaluation::MethodProgram> program = project_.methodProgram();
    // A copy of the current values is changed, so a refused value leaves the project untouched.
    evaluation::MethodValues values = project_.methodChoice().values;
    try {
        evaluation::setMethodValue(*program, values, name.toStdString(), text.toStdString());
    } catch (const evaluation::MethodValueError& e) {
        // The message names the parameter by its caption when the program knows the name, and
        // otherwise by the raw name.
        const int index = program->parameterIndex(name.toStdString());
        const QString caption = index < 0 ? name : QString::fromStdString(program->parameters[static_cast<std::size_t>(index)].caption);
        refuseMethodValue(QStringLiteral("“%1”的值无法使用：%2").arg(caption, QString::fromUtf8(e.what())));
        return;
    }
    changeMethod(QStringLiteral("修改评标办法参数"),
                 evaluation::projectMethodOf(*program, values, project_.method().document), {program, values});
}

void EvaluationPage::refuseMethodValue(const QString& message) {
    refuseTypedValue(this, message);
    methodForm_->showValues(project_.methodChoice().values);  // the stored value again
}

void EvaluationPage::changeMethod(const QString& stepName, const evaluation::ProjectMethod& method,
                                  const evaluation::ResolvedMethod& resolved) {
    // With a changer set, the change goes through it along with its step name; otherwise it is set
    // on the project directly and the step name is unused.
    if (methodChanger_) methodChanger_(stepName, method, resolved);
    else project_.setMethod(method, resolved);
}

void EvaluationPage::showMethod() {
    const std::shared_ptr<const evaluation::MethodProgram> program = project_.methodProgram();
    const bool standard = project_.method().standard();
    const evaluation::MethodChoice choice = project_.methodChoice();
    {
        const QSignalBlocker quiet(methodPicker_);
        const int item = methodPicker_->findData(QString::fromStdString(program->id));
        // A method not in the list, such as one that came with a newly loaded project, makes the
        // list reread, and listMethods then selects it.
        if (item >= 0) methodPicker_->setCurrentIndex(item);
        else listMethods();
    }
    standardLines_->setVisible(standard);
    // For another method, the warning line shows only when its values use the warning floor.
    warningLine_->setVisible(standard || evaluation::usesWarningFloor(*program, choice.values));
    methodSection_->setVisible(!standard);
    if (standard) {
        delete methodForm_;
        methodForm_ = nullptr;
    } else {
        // A new form is built only when the program object itself changes. For the same program,
        // the existing form only gets the new values, so editing a value does not rebuild the
        // fields.
        if (methodForm_ == nullptr || &methodForm_->program() != program.get()) {
            delete methodForm_;
            methodForm_ = new MethodParameterForm(program, methodSection_);
            // Inserted at the top of the section, above the formula label.
            static_cast<QVBoxLayout*>(methodSection_->layout())->insertWidget(0, methodForm_);
            methodForm_->show();  // a child added to a shown section is hidden until told
            connect(methodForm_, &MethodParameterForm::valueEdited, this, &EvaluationPage::editMethodValue);
            connect(methodForm_, &MethodParameterForm::valueRefused, this, &EvaluationPage::refuseMethodValue);
        }
        methodForm_->showValues(choice.values);
    }
    showFormula();
    // Another method has fields of its own: the splitter makes room for them,
    // unless the user has placed it; a changed value moves nothing.
    if (splitterPlaced_ && program->id != placedFor_) placeSplitter();
}

QStringList EvaluationPage::formulaLines() const {
    QStringList lines;
    for (const std::string& line : evaluation::formulaLinesOf(project_)) lines << QString::fromStdString(line);
    return lines;
}

void EvaluationPage::showFormula() {
    formulaLabel_->setText(formulaLines().join(QLatin1Char('\n')));
    // The method's own figures below the standard results, in its order.
    while (resultForm_->rowCount() > standardResultRows_) resultForm_->removeRow(standardResultRows_);
    // For the standard method, only the standard rows remain after the loop above.
    if (project_.method().standard()) return;
    for (const evaluation::MethodFigure& figure : project_.results().figures) {
        // Figures already shown in the standard rows are skipped, so each figure appears once.
        if (figure.name == evaluation::kLimitFigure || figure.name == evaluation::kBaseFigure ||
            figure.name == evaluation::kWarningFigure || figure.name == evaluation::kReferenceFigure)
            continue;
        QLineEdit* field = resultField("MethodFigure", resultGroup_);
        // Each field is named after its figure, so it can be found by name.
        field->setObjectName(QStringLiteral("MethodFigure_") + QString::fromStdString(figure.name));
        field->setText(QString::fromStdString(evaluation::figureText(figure.value)));
        resultForm_->addRow(QString::fromStdString(figure.name) + QStringLiteral("："), field);
    }
}

QWidget* EvaluationPage::buildResultGroup() {
    auto* group = new QGroupBox(QStringLiteral("评标信息"), upperPanel_);
    upperLimitField_ = resultField(names::kUpperLimitField, group);
    warningValueField_ = resultField(names::kWarningValueField, group);
    basePriceField_ = resultField(names::kBasePriceField, group);
    awardFigureField_ = resultField(names::kAwardFigureField, group);
    // The label starts with the highest-score caption; showResults replaces it with the project's
    // award caption.
    awardCaptionLabel_ = new QLabel(QString::fromUtf8(evaluation::kHighestScoreCaption.data(),
                                            static_cast<qsizetype>(evaluation::kHighestScoreCaption.size())),
                          group);
    awardCaptionLabel_->setObjectName(QString::fromLatin1(names::kAwardCaptionLabel));
    // The valid-bid count is kept but never shown.
    validCountField_ = resultField(names::kValidCountField, group);
    auto* validCountCaption = new QLabel(QStringLiteral("有效标个数："), group);
    validCountField_->hide();
    validCountCaption->hide();

    auto* form = new QFormLayout(group);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("高务标最高限价："), upperLimitField_);
    form->addRow(QStringLiteral("成本警戒值："), warningValueField_);
    form->addRow(QStringLiteral("评标基准价："), basePriceField_);
    form->addRow(awardCaptionLabel_, awardFigureField_);
    resultGroup_ = group;
    resultForm_ = form;
    // Counted after the four visible rows (the hidden valid count is not in the form), so
    // showFormula knows where the method's own rows begin.
    standardResultRows_ = form->rowCount();
    return group;
}

QWidget* EvaluationPage::buildButtonRow() {
    auto* row = new QWidget(this);
    buttons_.analyse = button(names::kAnalyseButton, "分析(&F)", row);
    buttons_.invalidate = button(names::kInvalidateButton, "废标(&F)", row);
    buttons_.sortAscending = button(names::kSortAscendingButton, "排序(&U)", row);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 4);
    // The leading stretch pushes the buttons to the right end of the row.
    layout->addStretch(1);
    for (QPushButton* b : {buttons_.analyse, buttons_.invalidate, buttons_.sortAscending}) {
        b->setMinimumWidth(90);
        layout->addWidget(b);
    }
    return row;
}

void EvaluationPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The splitter is placed automatically on the first show only; later shows keep its place.
    if (splitterPlaced_) return;
    splitterPlaced_ = true;
    placeSplitter();
    // Another method's formula wraps to the width the layout gives it, known once laid out.
    if (!project_.method().standard()) QTimer::singleShot(0, this, &EvaluationPage::placeSplitter);
}

void EvaluationPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Too narrow for both groups side by side, 评标信息 goes below the parameters
    // instead of off to the right.
    const int sideBySide = parameterGroup_->sizeHint().width() + resultGroup_->minimumSizeHint().width() +
                           groupsLayout_->spacing() + 12;
    // The direction is checked again on every resize, so the groups go back side by side when the
    // window widens again.
    groupsLayout_->setDirection(width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The page is first shown before its window has its final size: the
    // splitter follows the size until the user places it.
    if (splitterPlaced_) placeSplitter();
}

void EvaluationPage::placeSplitter() {
    // The method is noted even when the user has placed the splitter, so showMethod does not call
    // again for the same method.
    placedFor_ = project_.methodProgram()->id;
    if (splitterPlacedByUser_) return;
    const int buttons = buttonRow_->sizeHint().height();
    int needed = upperPanel_->sizeHint().height();
    // When the panel has height-for-width, the wrapped formula at the viewport's width may need
    // more height than the plain size hint.
    if (upperPanel_->hasHeightForWidth()) needed = std::max(needed, upperPanel_->heightForWidth(upperArea_->viewport()->width()));
    // Another method's fields may need more room; the sheet keeps at least two fifths of the page.
    int upper = std::max(kUpperPanelHeight, needed + buttons);
    // For example, in a 600-high splitter with 30-high buttons and a panel wanting 400: upper
    // starts at 430, another method gets min(430, max(219, 360)) = 360, and the next limit,
    // min(360, max(60, 360)), keeps 360.
    if (!project_.method().standard()) upper = std::min(upper, std::max(kUpperPanelHeight, splitter_->height() * 3 / 5));
    // On a small screen (or at a large scale) the fields scroll and the sheet keeps two fifths for its rows.
    upper = std::min(upper, std::max(buttons + kSheetMinimumHeight, splitter_->height() * 3 / 5));
    // In a window narrower than the fields, the scroll bar below them needs room too.
    if (upperArea_->width() < upperPanel_->minimumSizeHint().width())
        upper += upperArea_->horizontalScrollBar()->sizeHint().height();
    // The sheet gets whatever remains after the upper part and the handle, never less than zero.
    splitter_->setSizes({upper, std::max(0, splitter_->height() - upper - splitter_->handleWidth())});
}

template <typename Change>
void EvaluationPage::editParameters(Change&& change) {
    // While showing_ is set, the widgets are being filled from the project, so their change
    // signals must not write the same values back.
    if (showing_) return;
    // The whole parameter set is copied, changed and set again, so each edit reaches the project
    // as one update.
    evaluation::Parameters parameters = project_.parameters();
    change(parameters);
    project_.setParameters(parameters);
}

void EvaluationPage::connectEdits() {
    // One helper connects each text field to its Parameters member through a member pointer, so
    // every field stores its current text in the same way.
    const auto text = [this](QLineEdit* field, std::string evaluation::Parameters::*member) {
        connect(field, &QLineEdit::textChanged, this,
                [this, member](const QString& t) { editParameters([&](auto& p) { p.*member = toStd(t); }); });
    };
    text(referencePriceField_, &evaluation::Parameters::referencePrice);
    text(limitReductionField_, &evaluation::Parameters::limitReduction);
    text(warningReductionField_, &evaluation::Parameters::warningReduction);
    text(kFactorField_, &evaluation::Parameters::kFactor);
    text(belowDeductionField_, &evaluation::Parameters::belowDeduction);
    text(aboveDeductionField_, &evaluation::Parameters::aboveDeduction);
    connect(warningRuleList_, &QComboBox::currentIndexChanged, this,
            [this](int index) { editParameters([&](auto& p) { p.warningRule = index; }); });
    connect(basePriceRuleList_, &QComboBox::currentIndexChanged, this,
            [this](int index) { editParameters([&](auto& p) { p.basePriceRule = index; }); });
    connect(scoreDecimalsBox_, &QSpinBox::valueChanged, this,
            [this](int value) { editParameters([&](auto& p) { p.scoreDecimals = std::to_string(value); }); });
    // Only the lowest-price button is connected. Both buttons share the award group, so checking
    // either one toggles this one too.
    connect(lowestPriceButton_, &QRadioButton::toggled, this, [this](bool lowest) {
        editParameters([&](auto& p) {
            p.awardRule = lowest ? evaluation::AwardRule::LowestPrice : evaluation::AwardRule::HighestScore;
        });
    });
}


namespace {

// Sets a field's text only when it differs, so the cursor of the field being
// typed in stays where it is.
void showText(QLineEdit* field, const std::string& text) {
    const QString shown = fromStd(text);
    if (field->text() != shown) field->setText(shown);
}

}  // namespace

void EvaluationPage::showParameters() {
    const evaluation::Parameters& p = project_.parameters();
    // showing_ is set for this block and restored when the block is left, even by an exception, so
    // editParameters ignores the signals the fields send.
    const QScopedValueRollback<bool> guard(showing_, true);
    // Stored texts come back as they were, without the key filter.
    showText(referencePriceField_, p.referencePrice);
    showText(limitReductionField_, p.limitReduction);
    // A stored rule index outside the list shows no rule (-1) rather than failing.
    warningRuleList_->setCurrentIndex(p.warningRule >= 0 && p.warningRule < warningRuleList_->count() ? p.warningRule : -1);
    showText(warningReductionField_, p.warningReduction);
    basePriceRuleList_->setCurrentIndex(p.basePriceRule >= 0 && p.basePriceRule < basePriceRuleList_->count() ? p.basePriceRule : -1);
    showText(kFactorField_, p.kFactor);
    showText(belowDeductionField_, p.belowDeduction);
    showText(aboveDeductionField_, p.aboveDeduction);
    scoreDecimalsBox_->setValue(std::stoi(evaluation::scoreDecimalsInRange(p.scoreDecimals)));
    // Checking one radio button unchecks the other, and its toggle reaches the project only once
    // showing_ is off again.
    if (p.awardRule == evaluation::AwardRule::LowestPrice) lowestPriceButton_->setChecked(true);
    else highestScoreButton_->setChecked(true);
}

void EvaluationPage::showResults() {
    const evaluation::Results& r = project_.results();
    const grid::Grid& sheet = project_.sheet();
    showText(upperLimitField_, shownPriceFigure(r.upperLimit, sheet));
    showText(warningValueField_, shownPriceFigure(r.warningValue, sheet));
    showText(basePriceField_, shownPriceFigure(r.basePrice, sheet));
    showText(awardFigureField_, shownAwardFigure(r, sheet));
    awardCaptionLabel_->setText(fromStd(r.awardCaption));
    // The valid count is filled in even though its field stays hidden.
    showText(validCountField_, r.validCount);
}

// Maps each parameter to the widget that edits it; the award rule, held by two buttons, maps to
// the highest-score one.
QWidget* EvaluationPage::field(evaluation::ParameterField field) const {
    using evaluation::ParameterField;
    switch (field) {
    case ParameterField::ReferencePrice: return referencePriceField_;
    case ParameterField::LimitReduction: return limitReductionField_;
    case ParameterField::WarningRule: return warningRuleList_;
    case ParameterField::WarningReduction: return warningReductionField_;
    case ParameterField::BasePriceRule: return basePriceRuleList_;
    case ParameterField::KFactor: return kFactorField_;
    case ParameterField::BelowDeduction: return belowDeductionField_;
    case ParameterField::AboveDeduction: return aboveDeductionField_;
    case ParameterField::ScoreDecimals: return scoreDecimalsBox_;
    case ParameterField::AwardRule: return highestScoreButton_;
    }
    // Reached only for a value outside the listed enumerators, which gives null.
    return nullptr;
}

}  // namespace bidsim::project
