#include "project/evaluation_page.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "evaluation/averaging.h"
#include "project/collapsible_splitter.h"
#include "project/grid_view.h"
#include "project/numeric_field.h"

namespace bidsim::project {

namespace {

constexpr int kUpperPanelHeight = 219;
constexpr int kNumberFieldWidth = 64;
constexpr int kSheetMinimumHeight = 30;

QString fromStd(const std::string& text) { return QString::fromStdString(text); }
std::string toStd(const QString& text) { return text.toStdString(); }

NumericField* numericField(const char* name, int width, QWidget* parent) {
    auto* field = new NumericField(parent);
    field->setObjectName(QString::fromLatin1(name));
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
    list->setCurrentIndex(-1);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 24);
    return list;
}

// One line of the parameter group: texts and fields in a row, read left to right.
QHBoxLayout* formulaLine(std::initializer_list<QWidget*> parts) {
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    for (QWidget* part : parts) line->addWidget(part);
    line->addStretch(1);
    return line;
}

QLabel* text(const char* caption, QWidget* parent) { return new QLabel(QString::fromUtf8(caption), parent); }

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

EvaluationPage::EvaluationPage(GridTableModel* sheetModel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet2"));
    upperPanel_ = new QWidget(this);
    auto* groups = new QHBoxLayout;
    groups->addWidget(buildParameterGroup());
    groups->addWidget(buildResultGroup(), 1);
    auto* upper = new QVBoxLayout(upperPanel_);
    upper->setContentsMargins(4, 4, 4, 2);
    upper->setSpacing(4);
    upper->addLayout(groups, 1);
    upper->addWidget(buildButtonRow());

    sheetView_ = new GridView(this);
    sheetView_->setObjectName(QStringLiteral("EGrid"));
    sheetView_->setGridModel(sheetModel);
    // In a small window the sheet gives way, so the fields above it are never squeezed.
    sheetView_->setMinimumHeight(kSheetMinimumHeight);

    splitter_ = new CollapsibleSplitter(this);
    splitter_->setObjectName(QStringLiteral("cxSplitter1"));
    // A window too small for the parameters and results scrolls them instead of
    // squeezing fields over each other or cutting figures off.
    upperArea_ = new QScrollArea(this);
    upperArea_->setObjectName(QStringLiteral("UpperPanelArea"));
    upperArea_->setFrameShape(QFrame::NoFrame);
    upperArea_->setWidgetResizable(true);
    upperArea_->setWidget(upperPanel_);
    splitter_->addWidget(upperArea_);
    splitter_->addWidget(sheetView_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
}

QWidget* EvaluationPage::buildParameterGroup() {
    auto* group = new QGroupBox(QStringLiteral("评标参数"), upperPanel_);
    txtBdj_ = numericField("TxtBdj", 120, group);
    txtXjXf_ = numericField("TxtXjXf", kNumberFieldWidth, group);
    cboxCost_ = ruleList("CBoxCost", group);
    txtCbXf_ = numericField("TxtCbXf", kNumberFieldWidth, group);
    cboxNorm_ = ruleList("CBoxNorm", group);
    txtKvalue_ = numericField("TxtKvalue", kNumberFieldWidth, group);
    txtKvalue_->setText(QStringLiteral("1"));
    txtUp_ = numericField("TxtUp", kNumberFieldWidth, group);
    txtDown_ = numericField("TxtDown", kNumberFieldWidth, group);

    spinDecimal_ = new QSpinBox(group);
    spinDecimal_->setObjectName(QStringLiteral("SpinDecimal"));
    spinDecimal_->setRange(0, 6);
    spinDecimal_->setValue(2);
    // Changed by its arrows only.
    if (auto* editor = spinDecimal_->findChild<QLineEdit*>()) editor->setReadOnly(true);

    auto* awardGroup = new QGroupBox(QStringLiteral("中标方式"), group);
    awardGroup->setObjectName(QStringLiteral("GroupAward"));
    rbtnHighScore_ = new QRadioButton(QStringLiteral("商务标得分最高者中标"), awardGroup);
    rbtnHighScore_->setObjectName(QStringLiteral("RBtnHigthScore"));
    rbtnLowest_ = new QRadioButton(QStringLiteral("有效标中最低价者中标"), awardGroup);
    rbtnLowest_->setObjectName(QStringLiteral("RBtnLowest"));
    rbtnHighScore_->setChecked(true);
    auto* awardLayout = new QVBoxLayout(awardGroup);
    awardLayout->setContentsMargins(6, 2, 6, 2);
    awardLayout->setSpacing(2);
    awardLayout->addWidget(rbtnHighScore_);
    awardLayout->addWidget(rbtnLowest_);

    auto* deductions = new QVBoxLayout;
    deductions->setSpacing(3);
    deductions->addLayout(formulaLine({text("低于评标基准价，每下降1%扣：", group), txtUp_, text("分", group)}));
    deductions->addLayout(formulaLine({text("高于评标基准价，每上升1%扣：", group), txtDown_, text("分", group)}));
    deductions->addLayout(
        formulaLine({text("商务标得分值取：", group), spinDecimal_, text("位小数", group)}));
    auto* lowerLines = new QHBoxLayout;
    lowerLines->addLayout(deductions);
    lowerLines->addSpacing(24);
    lowerLines->addWidget(awardGroup, 0, Qt::AlignBottom);
    lowerLines->addStretch(1);

    auto* lines = new QVBoxLayout(group);
    lines->setContentsMargins(6, 4, 6, 4);
    lines->setSpacing(3);
    lines->addLayout(formulaLine({text("标底价(元)：", group), txtBdj_}));
    lines->addLayout(formulaLine({text("商务标最高限价=标底价×(1-", group), txtXjXf_, text("%)", group)}));
    lines->addLayout(formulaLine({text("成本警戒值=", group), cboxCost_, text("下浮", group), txtCbXf_, text("%", group)}));
    lines->addLayout(
        formulaLine({text("评标基准价=", group), cboxNorm_, text("乘K值", group), txtKvalue_, text("系数", group)}));
    lines->addLayout(lowerLines);
    lines->addStretch(1);
    return group;
}

QWidget* EvaluationPage::buildResultGroup() {
    auto* group = new QGroupBox(QStringLiteral("评标信息"), upperPanel_);
    txtHightCost_ = resultField("TxtHightCost", group);
    txtMidCost_ = resultField("TxtMidCost", group);
    txtStandCost_ = resultField("TxtStandCost", group);
    txtMark_ = resultField("Txtmark", group);
    label23_ = new QLabel(QString::fromUtf8(evaluation::kHighestScoreCaption.data(),
                                            static_cast<qsizetype>(evaluation::kHighestScoreCaption.size())),
                          group);
    label23_->setObjectName(QStringLiteral("Label23"));
    // The valid-bid count is kept but never shown.
    txtValidCount_ = resultField("TxtMIdconst", group);
    auto* validCountCaption = new QLabel(QStringLiteral("有效标个数："), group);
    txtValidCount_->hide();
    validCountCaption->hide();
    buttons_.remove = button("BtnDelete", "删除(&D)", group);
    buttons_.remove->hide();

    auto* form = new QFormLayout(group);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("高务标最高限价："), txtHightCost_);
    form->addRow(QStringLiteral("成本警戒值："), txtMidCost_);
    form->addRow(QStringLiteral("评标基准价："), txtStandCost_);
    form->addRow(label23_, txtMark_);
    return group;
}

QWidget* EvaluationPage::buildButtonRow() {
    auto* row = new QWidget(upperPanel_);
    buttons_.sum = button("BtnSum", "分析(&F)", row);
    buttons_.depose = button("BtnDepose", "废标(&F)", row);
    buttons_.taxis = button("BtnTaxis", "排序(&U)", row);
    buttons_.deposeCancel = button("BtnDeposecancle", "取消废标(&F)", row);
    buttons_.add = button("BtnAdd", "增加(&N)", row);
    buttons_.downSort = button("BtnDownSort", "降序(&D)", row);
    buttons_.deposeCancel->hide();
    buttons_.add->hide();
    buttons_.downSort->hide();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    for (QPushButton* b : {buttons_.sum, buttons_.depose, buttons_.taxis}) {
        b->setMinimumWidth(90);
        layout->addWidget(b);
    }
    return row;
}

void EvaluationPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (splitterPlaced_) return;
    splitterPlaced_ = true;
    int upper = std::max(kUpperPanelHeight, upperPanel_->sizeHint().height());
    // In a window narrower than the fields, the scroll bar below them needs room too.
    if (upperArea_->width() < upperPanel_->minimumSizeHint().width())
        upper += upperArea_->horizontalScrollBar()->sizeHint().height();
    splitter_->setSizes({upper, std::max(0, splitter_->height() - upper - splitter_->handleWidth())});
}

evaluation::Parameters EvaluationPage::parameters() const {
    evaluation::Parameters p;
    p.referencePrice = toStd(txtBdj_->text());
    p.limitReduction = toStd(txtXjXf_->text());
    p.costRule = cboxCost_->currentIndex();
    p.warningReduction = toStd(txtCbXf_->text());
    p.normRule = cboxNorm_->currentIndex();
    p.kFactor = toStd(txtKvalue_->text());
    p.belowDeduction = toStd(txtUp_->text());
    p.aboveDeduction = toStd(txtDown_->text());
    p.scoreDecimals = std::to_string(spinDecimal_->value());
    p.awardRule = rbtnLowest_->isChecked() ? evaluation::AwardRule::LowestPrice : evaluation::AwardRule::HighestScore;
    return p;
}

void EvaluationPage::setParameters(const evaluation::Parameters& p) {
    // Stored texts come back as they were, without the key filter.
    txtBdj_->setText(fromStd(p.referencePrice));
    txtXjXf_->setText(fromStd(p.limitReduction));
    cboxCost_->setCurrentIndex(p.costRule >= 0 && p.costRule < cboxCost_->count() ? p.costRule : -1);
    txtCbXf_->setText(fromStd(p.warningReduction));
    cboxNorm_->setCurrentIndex(p.normRule >= 0 && p.normRule < cboxNorm_->count() ? p.normRule : -1);
    txtKvalue_->setText(fromStd(p.kFactor));
    txtUp_->setText(fromStd(p.belowDeduction));
    txtDown_->setText(fromStd(p.aboveDeduction));
    // Not a whole number reads as 0; the field keeps itself within 0 to 6.
    bool whole = false;
    const int decimals = fromStd(p.scoreDecimals).trimmed().toInt(&whole);
    spinDecimal_->setValue(whole ? decimals : 0);
    if (p.awardRule == evaluation::AwardRule::LowestPrice) rbtnLowest_->setChecked(true);
    else rbtnHighScore_->setChecked(true);
}

evaluation::Results EvaluationPage::results() const {
    evaluation::Results r;
    r.upperLimit = toStd(txtHightCost_->text());
    r.warningValue = toStd(txtMidCost_->text());
    r.basePrice = toStd(txtStandCost_->text());
    r.awardFigure = toStd(txtMark_->text());
    r.awardCaption = toStd(label23_->text());
    r.validCount = toStd(txtValidCount_->text());
    r.lastScoreFormat = lastScoreFormat_;
    return r;
}

void EvaluationPage::setResults(const evaluation::Results& r) {
    txtHightCost_->setText(fromStd(r.upperLimit));
    txtMidCost_->setText(fromStd(r.warningValue));
    txtStandCost_->setText(fromStd(r.basePrice));
    txtMark_->setText(fromStd(r.awardFigure));
    label23_->setText(fromStd(r.awardCaption));
    txtValidCount_->setText(fromStd(r.validCount));
    lastScoreFormat_ = r.lastScoreFormat;
}

QWidget* EvaluationPage::fieldByName(std::string_view name) const {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (QWidget* field : std::initializer_list<QWidget*>{txtBdj_, txtXjXf_, cboxCost_, txtCbXf_, cboxNorm_, txtKvalue_,
                                                         txtUp_, txtDown_, spinDecimal_, rbtnHighScore_, rbtnLowest_}) {
        if (field->objectName() == wanted) return field;
    }
    return nullptr;
}

}  // namespace bidsim::project
