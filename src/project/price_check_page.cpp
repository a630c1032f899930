/*
 * Builds the price check page: a scrolling row of threshold fields and a rule box, the findings
 * table and a notes label. Each edit of a threshold is applied to a copy of the thresholds, so a
 * refused value changes nothing. An accepted change is written to the settings file and the prices
 * are checked again. Sheet and parameter notifications only mark the page stale. At most one check
 * is queued, and it runs only while the page is visible; a page shown while stale checks at once.
 * Errors go to the error sink when one is set, else to a critical message box.
 */
#include "project/price_check_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "evaluation/text/numbers.h"
#include "evaluation/checks/price_check_input.h"
#include "evaluation/checks/price_checks.h"
#include "project/command_guard.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "project/price_finding_model.h"
#include "storage/price_check_settings.h"

namespace bidsim::project {

namespace {

// The name is the field's object name and the key that thresholdText and setThreshold take. The
// caption labels the field and names it in a refusal, and the unit labels what follows the field.
struct ThresholdField {
    const char* name;
    const char* caption;
    const char* unit;
};

// This order is the order of the fields from left to right and of fields_.
constexpr ThresholdField kFields[] = {
    {"tailDigits", "尾数位数", "位"},
    {"runLength", "数列至少", "家"},
    {"tolerance", "数列偏差", "%"},
    {"lowRatio", "异常低价：低于最高限价的", "%"},
};

// The rule box is no line edit, so it has no entry in kFields. It still reaches thresholdEdited
// under this name.
constexpr const char* kLowRule = "lowRule";

// A name without an entry, such as the rule's, names itself in the refusal message.
QString captionOf(const QString& name) {
    for (const ThresholdField& threshold : kFields)
        if (name == QLatin1String(threshold.name)) return QString::fromUtf8(threshold.caption);
    return name;
}

}  // namespace

PriceCheckPage::PriceCheckPage(evaluation::Project& project, QWidget* parent)
    : QWidget(parent), project_(project) {
    setObjectName(QStringLiteral("TabSheetPriceCheck"));
    auto* group = new QGroupBox(QStringLiteral("判断阈值"));
    auto* row = new QHBoxLayout(group);
    for (const ThresholdField& threshold : kFields) {
        auto* field = new QLineEdit(group);
        field->setObjectName(QString::fromLatin1(threshold.name));
        field->setFixedWidth(70);
        row->addWidget(new QLabel(QString::fromUtf8(threshold.caption), group));
        row->addWidget(field);
        row->addWidget(new QLabel(QString::fromUtf8(threshold.unit), group));
        row->addSpacing(8);
        const QString name = QString::fromLatin1(threshold.name);
        fields_.emplace_back(name, field);
        // Committed when the edit ends (Enter or focus leaving), not on each key. The name is
        // captured by value because the loop's string does not outlive the loop.
        connect(field, &QLineEdit::editingFinished, this, [this, name, field] { thresholdEdited(name, field->text()); });
    }
    lowRule_ = new QComboBox(group);
    lowRule_->setObjectName(QString::fromLatin1(kLowRule));
    // The item data is the text passed to setThreshold. showThresholds picks the index by the same
    // order, index 0 for LimitShare, so the two must match.
    lowRule_->addItem(QStringLiteral("按最高限价比例"), QStringLiteral("ratio"));
    lowRule_->addItem(QStringLiteral("双重条件（低于限价90%且低于平均价95%）"), QStringLiteral("twoConditions"));
    row->addWidget(lowRule_);
    row->addStretch(1);
    // activated fires only on a user's choice, so setCurrentIndex in showThresholds does not feed
    // back into thresholdEdited.
    connect(lowRule_, qOverload<int>(&QComboBox::activated), this,
            [this] { thresholdEdited(QString::fromLatin1(kLowRule), lowRule_->currentData().toString()); });

    model_ = new PriceFindingModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("PriceCheckTable"));
    table_->setModel(model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(PriceFindingModel::KindColumn, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(PriceFindingModel::RowsColumn, QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Activation (Enter or a double click, by platform) and a plain click both report the chosen
    // finding's rows.
    connect(table_, &QTableView::activated, this, &PriceCheckPage::findingChosen);
    connect(table_, &QTableView::clicked, this, &PriceCheckPage::findingChosen);

    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("PriceCheckNotes"));
    notes_->setWordWrap(true);

    // The row of thresholds scrolls in a narrow window instead of widening every page of the window.
    auto* thresholdArea = new QScrollArea(this);
    thresholdArea->setObjectName(QStringLiteral("PriceCheckThresholdArea"));
    thresholdArea->setWidgetResizable(true);
    thresholdArea->setFrameShape(QFrame::NoFrame);
    thresholdArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thresholdArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    thresholdArea->setWidget(group);
    // Room is kept for the horizontal scroll bar, so when it appears it does not cover the fields.
    thresholdArea->setFixedHeight(group->sizeHint().height() + thresholdArea->horizontalScrollBar()->sizeHint().height());
    notes_->setMinimumWidth(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(thresholdArea);
    layout->addWidget(table_, 1);
    layout->addWidget(notes_);

    // Shows the default thresholds until setSettingsPath reads the stored ones.
    showThresholds();
    projectRegistration_ = project_.observe(*this);
    sheetRegistration_ = project_.sheet().observe(*this);
}

// Returns nullptr for an unknown name, kLowRule included.
QLineEdit* PriceCheckPage::thresholdField(const QString& name) const {
    for (const auto& [fieldName, field] : fields_)
        if (fieldName == name) return field;
    return nullptr;
}

void PriceCheckPage::setSettingsPath(const QString& path) {
    settingsPath_ = path;
    // If reading fails, the error is reported and the thresholds in force stay as they were.
    runGuarded([this] { thresholds_ = storage::readPriceCheckThresholds(nativePath(settingsPath_)); },
               [this](const QString& text) { reportError(text); });
    showThresholds();
    // Queues a check with the thresholds just read, or only marks the page stale while it is
    // hidden.
    projectChanged();
}

void PriceCheckPage::showThresholds() {
    for (const auto& [name, field] : fields_)
        field->setText(QString::fromStdString(evaluation::thresholdText(thresholds_, name.toStdString())));
    // Any rule other than LimitShare shows as the second item.
    lowRule_->setCurrentIndex(thresholds_.lowRule == evaluation::LowPriceRule::LimitShare ? 0 : 1);
}

void PriceCheckPage::thresholdEdited(const QString& name, const QString& text) {
    // Works on a copy, so a throwing setThreshold leaves thresholds_ untouched.
    evaluation::PriceCheckThresholds changed = thresholds_;
    try {
        evaluation::setThreshold(changed, name.toStdString(), text.trimmed().toStdString());
    } catch (const evaluation::ThresholdError&) {
        // Only ThresholdError is caught here; other exceptions pass on to the caller.
        showThresholds();  // the field shows the value still in force
        refuseTypedValue(
            this, QStringLiteral("%1不能取“%2”：尾数位数为1～9的整数，数列至少3～1000家，百分比为0～100（最多6位小数）。")
                      .arg(captionOf(name), text));
        return;
    }
    // An edit that ends without a change (focus merely leaving) writes nothing and does not check
    // again.
    if (changed == thresholds_) return;
    thresholds_ = changed;
    // Fields are refreshed so they show the value as thresholdText formats it, not as typed.
    showThresholds();
    rememberThresholds();
    recheck();
}

void PriceCheckPage::rememberThresholds() {
    // With no settings path, thresholds live only in memory.
    if (settingsPath_.isEmpty()) return;
    runGuarded([this] { storage::writePriceCheckThresholds(nativePath(settingsPath_), thresholds_); },
               [this](const QString& text) { reportError(text); });
}

void PriceCheckPage::projectChanged() {
    // Marked stale first, so a hidden page still checks when showEvent runs.
    stale_ = true;
    if (!isVisible() || recheckQueued_) return;
    // Many changes in a row (an undo, a paste) make one check.
    recheckQueued_ = true;
    // A zero timer runs after the current events. For example, an undo that sends five cell
    // changes queues one check here, and the other four calls return early. The check is skipped
    // if a direct recheck already cleared stale_ or the page was hidden meanwhile.
    QTimer::singleShot(0, this, [this] {
        recheckQueued_ = false;
        if (stale_ && isVisible()) recheck();
    });
}

void PriceCheckPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) recheck();
}

void PriceCheckPage::recheck() {
    // Cleared before checking, so a queued check that fires afterwards finds nothing to do.
    stale_ = false;
    runGuarded(
        [this] {
            const evaluation::PriceCheckInput input =
                evaluation::priceCheckInputOf(project_.sheet(), project_.parameters());
            // The model is reset with the new result, so the table drops its old rows and
            // selection.
            model_->setResult(evaluation::checkPrices(input.bids, input.upperLimit, thresholds_));
            QStringList notes;
            // The count is the number of findings in the model.
            notes << QStringLiteral("共%1条。以上为报价规律的提示，不改变任何投标的有效性。").arg(model_->rowCount());
            for (const evaluation::UnreadPrice& u : input.unread) {
                notes << QStringLiteral("第%1行%2，未参与分析。")
                             .arg(u.row)
                             .arg(QString::fromUtf8(evaluation::unreadReasonText(u.reason)));
            }
            // Without an upper limit, abnormally low prices were not checked, and the note says
            // so.
            if (!input.upperLimit) notes << QStringLiteral("未填写标底价或商务标最高限价下浮率，未检查异常低价。");
            else
                notes << QStringLiteral("最高限价：%1元。")
                             .arg(QString::fromStdString(evaluation::formatMoney(*input.upperLimit)));
            // All notes become one wrapped line separated by spaces.
            notes_->setText(notes.join(QLatin1Char(' ')));
        },
        [this](const QString& text) { reportError(text); });
}

void PriceCheckPage::findingChosen(const QModelIndex& index) {
    // Does nothing without a receiver. A finding with no sheet rows is not reported either.
    if (!index.isValid() || !rowsChosen_) return;
    const std::vector<int> rows = model_->sheetRowsOf(index.row());
    if (!rows.empty()) rowsChosen_(rows);
}

void PriceCheckPage::reportError(const QString& text) {
    if (errorSink_) errorSink_(text);
    else askUser(this, QStringLiteral("错误"), text, QMessageBox::Critical, QMessageBox::Ok);
}

}  // namespace bidsim::project
