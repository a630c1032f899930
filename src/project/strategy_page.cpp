#include "project/strategy_page.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "evaluation/numbers.h"
#include "evaluation/own_quote_check.h"
#include "project/command_guard.h"
#include "project/message_box.h"
#include "project/method_words.h"
#include "project/native_path.h"
#include "project/strategy_chart.h"
#include "project/strategy_table.h"
#include "project/strategy_worker.h"
#include "storage/price_check_settings.h"
#include "storage/safe_file.h"
#include "storage/strategy_settings.h"
#include "strategy/decimal_steps.h"
#include "strategy/default_quotes.h"
#include "strategy/method_candidates.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::project {

namespace {

using strategy::Outcome;

constexpr long long kDefaultSteps = 200;
constexpr int kProgressInterval = 100;  // ms
constexpr int kProgressMaximum = 1000;

// `caption` is the field's name in the messages about what was typed into it.
QLineEdit* lineField(const char* name, const QString& caption, int width, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(caption);
    if (width > 0) field->setFixedWidth(width);
    return field;
}

QLabel* countLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(90);
    return label;
}

std::string toStd(const QString& text) { return text.trimmed().toStdString(); }

std::string captionOf(const QLineEdit* field) { return field->accessibleName().toStdString(); }

// An amount in 元 typed into `field`; a refusal names the field.
long long fenIn(const QLineEdit* field) {
    try {
        return strategy::fenOf(toStd(field->text()));
    } catch (const strategy::StrategyError& e) {
        throw strategy::StrategyError(captionOf(field) + "：" + e.what());
    }
}

// Shows in `count` how many candidates `field` holds as `countOf` reads its
// text, or that the text does not read (the reason in the tool tip).
void showCandidateCount(const QLineEdit* field, QLabel* count,
                        const std::function<std::size_t(const std::string&)>& countOf) {
    const std::string text = toStd(field->text());
    count->setToolTip(QString());
    if (text.empty()) {
        count->setText(QStringLiteral("(本项目的值)"));
        return;
    }
    try {
        count->setText(QStringLiteral("(%1 个)").arg(countOf(text)));
    } catch (const strategy::StrategyError& e) {
        count->setText(QStringLiteral("(格式有误)"));
        count->setToolTip(QString::fromUtf8(e.what()));
    }
}

// The caption of a drawn parameter's candidate field: "系数C候选", "限价下浮率t2候选(%)".
QString candidateCaption(const evaluation::MethodParameter& p) {
    QString caption = QString::fromStdString(p.caption.empty() ? p.name : p.caption) + QStringLiteral("候选");
    if (!p.unit.empty()) caption += QStringLiteral("(%1)").arg(QString::fromStdString(p.unit));
    return caption;
}

QString candidatePlaceholder(const evaluation::MethodParameter& p) {
    if (p.kind != evaluation::ParameterKind::Word)
        return QStringLiteral("逗号、顿号或空格分隔，如 0.95、0.97 或 0.95:1.00:0.01");
    QStringList words;
    for (const std::string& w : p.words) {
        const QString caption = methodWordCaption(p.name, w);
        const QString word = QString::fromStdString(w);
        words << (caption == word ? word : QStringLiteral("%1(%2)").arg(word, caption));
    }
    return QStringLiteral("可选：") + words.join(QStringLiteral("、"));
}

std::optional<double> readableFigure(const QString& text) {
    if (evaluation::isBlankText(text.toStdString())) return std::nullopt;
    return evaluation::readNumber(text.toStdString());
}

}  // namespace

StrategyPage::StrategyPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetStrategy"));
    worker_ = new StrategyWorker(this);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressInterval);

    chart_ = new StrategyChart(this);
    const QStringList captions = strategyTableCaptions();
    table_ = new QTableWidget(0, static_cast<int>(captions.size()), this);
    table_->setObjectName(QStringLiteral("StrategyTable"));
    table_->setHorizontalHeaderLabels(captions);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // In a narrow window the page scrolls instead of widening every page of the window.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("StrategyArea"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(area);
    auto* results = new QSplitter(Qt::Vertical, content);
    // The chart with what the price checks find in the chosen quote under it.
    auto* chartPane = new QWidget(results);
    quoteCheck_ = new QLabel(chartPane);
    quoteCheck_->setObjectName(QStringLiteral("LblQuoteCheck"));
    quoteCheck_->setWordWrap(true);
    quoteCheck_->setStyleSheet(QStringLiteral("color: #a03000;"));
    quoteCheck_->setVisible(false);
    auto* chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(chart_, 1);
    chartLayout->addWidget(quoteCheck_);
    table_->setParent(results);
    results->addWidget(chartPane);
    results->addWidget(table_);
    results->setStretchFactor(0, 3);
    results->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildInputGroup(content));
    layout->addWidget(results, 1);
    area->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);

    connect(startButton_, &QPushButton::clicked, this, &StrategyPage::start);
    connect(cancelButton_, &QPushButton::clicked, this, &StrategyPage::cancel);
    connect(exportButton_, &QPushButton::clicked, this, &StrategyPage::exportCsv);
    connect(ownBid_, qOverload<int>(&QComboBox::activated), this, [this] { rowChosen_ = true; });
    connect(progressTimer_, &QTimer::timeout, this, &StrategyPage::showProgress);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &StrategyPage::showQuoteCheck);
    connect(chart_, &StrategyChart::quoteClicked, this, &StrategyPage::chooseQuote);
    connect(worker_, &StrategyWorker::finished, this, [this](const strategy::StrategyResult& result) {
        showRunning(false);
        showResult(result);
        if (stale_ && isVisible()) refreshFromProject();
        emit runEnded();
    });
    connect(worker_, &StrategyWorker::cancelled, this, [this] {
        showRunning(false);
        if (cancelledByChange_) {
            runEndedByChange();
        } else {
            status_->setText(QStringLiteral("已取消"));
        }
        emit runEnded();
    });
    connect(worker_, &StrategyWorker::failed, this, [this](const QString& text) {
        showRunning(false);
        status_->clear();
        reportError(text);
        emit runEnded();
    });
    showRunning(false);
}

StrategyPage::~StrategyPage() = default;

QWidget* StrategyPage::buildInputGroup(QWidget* parent) {
    auto* group = new QGroupBox(QStringLiteral("分析条件"), parent);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);

    ownBid_ = new QComboBox(group);
    ownBid_->setObjectName(QStringLiteral("CBoxOwnBid"));
    ownBid_->setMinimumWidth(200);
    quoteFrom_ = lineField("TxtQuoteFrom", QStringLiteral("报价从"), 100, group);
    quoteTo_ = lineField("TxtQuoteTo", QStringLiteral("报价到"), 100, group);
    quoteStep_ = lineField("TxtQuoteStep", QStringLiteral("报价步长"), 80, group);
    auto* quotes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("报价从"), group), quoteFrom_,
                                                      new QLabel(QStringLiteral("到"), group), quoteTo_,
                                                      new QLabel(QStringLiteral("步长"), group), quoteStep_,
                                                      new QLabel(QStringLiteral("元"), group)}) {
        quotes->addWidget(w);
    }
    quotes->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("我方投标单位："), group), 0, 0);
    grid->addWidget(ownBid_, 0, 1, 1, 2);
    grid->addLayout(quotes, 0, 3, 1, 3);

    struct ListRow {
        const char* caption;
        const char* field;
        const char* count;
        QLineEdit** edit;
        QLabel** label;
        bool rules;
    };
    const ListRow lists[] = {
        {"K值候选", "TxtKList", "LblKCount", &kList_, &kCount_, false},
        {"最高限价下浮率候选(%)", "TxtLimitList", "LblLimitCount", &limitList_, &limitCount_, false},
        {"成本警戒值下浮率候选(%)", "TxtWarningList", "LblWarningCount", &warningList_, &warningCount_, false},
        {"成本警戒值计算方法候选", "TxtCostList", "LblCostCount", &costList_, &costCount_, true},
        {"评标基准价计算方法候选", "TxtNormList", "LblNormCount", &normList_, &normCount_, true},
    };
    for (int i = 0; i < 5; ++i) {
        const ListRow& l = lists[i];
        const QString caption = QString::fromUtf8(l.caption);
        *l.edit = lineField(l.field, caption, 0, group);
        (*l.edit)->setPlaceholderText(l.rules ? QStringLiteral("0到5，如 0,4 或 0:5:1")
                                              : QStringLiteral("逗号、顿号或空格分隔，如 0.95、0.97 或 0.95:1.00:0.01"));
        *l.label = countLabel(l.count, group);
        const int row = 1 + i / 2;
        const int col = (i % 2) * 3;
        auto* captionLabel = new QLabel(caption + QStringLiteral("："), group);
        grid->addWidget(captionLabel, row, col);
        grid->addWidget(*l.edit, row, col + 1);
        grid->addWidget(*l.label, row, col + 2);
        standardFields_.insert(standardFields_.end(), {captionLabel, *l.edit, *l.label});
        QLineEdit* edit = *l.edit;
        QLabel* label = *l.label;
        const bool rules = l.rules;
        connect(edit, &QLineEdit::textChanged, this, [this, edit, label, rules] { updateListCount(edit, label, rules); });
        updateListCount(edit, label, rules);
    }

    spread_ = lineField("TxtSpread", QStringLiteral("对手报价浮动"), 60, group);
    spread_->setPlaceholderText(QStringLiteral("不浮动"));
    draws_ = new QSpinBox(group);
    draws_->setObjectName(QStringLiteral("SpinDraws"));
    draws_->setRange(1, static_cast<int>(strategy::kMaxScenarios));
    draws_->setValue(static_cast<int>(strategy::kDefaultDraws));
    draws_->setSingleStep(1000);
    auto* spread = new QHBoxLayout;
    spread->addWidget(spread_);
    spread->addWidget(new QLabel(QStringLiteral("%   抽样次数："), group));
    spread->addWidget(draws_);
    spread->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("对手报价浮动±："), group), 3, 3);
    grid->addLayout(spread, 3, 4, 1, 2);

    startButton_ = new QPushButton(QStringLiteral("开始分析"), group);
    startButton_->setObjectName(QStringLiteral("BtnStrategyStart"));
    cancelButton_ = new QPushButton(QStringLiteral("取消"), group);
    cancelButton_->setObjectName(QStringLiteral("BtnStrategyCancel"));
    exportButton_ = new QPushButton(QStringLiteral("导出 CSV"), group);
    exportButton_->setObjectName(QStringLiteral("BtnStrategyExport"));
    progress_ = new QProgressBar(group);
    progress_->setObjectName(QStringLiteral("StrategyProgress"));
    progress_->setRange(0, kProgressMaximum);
    progress_->setTextVisible(false);
    status_ = new QLabel(group);
    status_->setObjectName(QStringLiteral("LblStrategyStatus"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(exportButton_);
    buttons->addWidget(progress_, 1);
    buttons->addWidget(status_, 1);
    // The drawn parameters of another method, in place of the standard lists.
    methodFields_ = new QWidget(group);
    methodFields_->setObjectName(QStringLiteral("StrategyMethodFields"));
    methodGrid_ = new QGridLayout(methodFields_);
    methodGrid_->setContentsMargins(0, 0, 0, 0);
    methodGrid_->setHorizontalSpacing(6);
    methodFields_->setVisible(false);
    grid->addWidget(methodFields_, 4, 0, 1, 6);
    grid->addLayout(buttons, 5, 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    return group;
}

void StrategyPage::updateListCount(QLineEdit* field, QLabel* count, bool rules) {
    showCandidateCount(field, count, [rules, caption = captionOf(field)](const std::string& text) {
        return rules ? strategy::ruleCandidates(text, caption).size() : strategy::candidateTexts(text, caption).size();
    });
}

void StrategyPage::setSettingsPath(const QString& path) {
    settingsPath_ = path;
    runGuarded(
        [this] {
            const storage::StrategyInputTexts inputs = storage::readStrategyInputs(nativePath(settingsPath_));
            kList_->setText(QString::fromStdString(inputs.kFactors));
            limitList_->setText(QString::fromStdString(inputs.limitReductions));
            warningList_->setText(QString::fromStdString(inputs.warningReductions));
            costList_->setText(QString::fromStdString(inputs.costRules));
            normList_->setText(QString::fromStdString(inputs.normRules));
            spread_->setText(QString::fromStdString(inputs.spread));
            bool ok = false;
            const int draws = QString::fromStdString(inputs.draws).toInt(&ok);
            if (ok) draws_->setValue(draws);
        },
        [this](const QString& text) { reportError(text); });
}

void StrategyPage::rememberInputs() {
    if (settingsPath_.isEmpty()) return;
    runGuarded(
        [this] {
            storage::writeStrategyInputs(
                nativePath(settingsPath_),
                {toStd(kList_->text()), toStd(limitList_->text()), toStd(warningList_->text()), toStd(costList_->text()),
                 toStd(normList_->text()), toStd(spread_->text()), std::to_string(draws_->value())});
        },
        [this](const QString& text) { reportError(text); });
}

void StrategyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!running()) refreshFromProject();
}


void StrategyPage::observe(evaluation::Project& project) {
    projectRegistration_ = project.observe(*this);
    sheetRegistration_ = project.sheet().observe(*this);
}

void StrategyPage::projectChanged() {
    stale_ = true;
    if (running()) {
        // Its figures would stand for a project that is no longer there.
        cancelledByChange_ = true;
        cancel();
        return;
    }
    if (!isVisible() || refreshQueued_) return;
    // Many changes in a row (an undo, an import) make one refresh.
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        if (stale_ && isVisible() && !running()) refreshFromProject();
    });
}

void StrategyPage::runEndedByChange() {
    cancelledByChange_ = false;
    status_->setText(QStringLiteral("项目已更改，分析已取消，请重新开始分析"));
    if (isVisible()) refreshFromProject();
}

QLineEdit* StrategyPage::methodField(const QString& parameter) const {
    if (!method_) return nullptr;
    for (const auto& [index, edit] : methodEdits_)
        if (QString::fromStdString(method_->parameters[index].name) == parameter) return edit;
    return nullptr;
}

void StrategyPage::showMethodFields(const std::shared_ptr<const evaluation::MethodProgram>& method) {
    if (method == method_) return;
    for (const auto& [index, edit] : methodEdits_)
        methodTexts_.insert(QString::fromStdString(method_->parameters[index].name), edit->text());
    while (QLayoutItem* item = methodGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    methodEdits_.clear();
    method_ = method;
    for (QWidget* w : standardFields_) w->setVisible(!method_);
    // Built hidden and shown at once, so that the new fields show with it.
    methodFields_->setVisible(false);
    if (!method_) return;

    int shown = 0;
    for (std::size_t index = 0; index < method_->parameters.size(); ++index) {
        const evaluation::MethodParameter& p = method_->parameters[index];
        if (!p.drawn || p.kind == evaluation::ParameterKind::Table) continue;
        const QString name = QString::fromStdString(p.name);
        const QString caption = candidateCaption(p);
        auto* edit = new QLineEdit(methodFields_);
        edit->setObjectName(QStringLiteral("TxtParam_") + name);
        edit->setAccessibleName(caption);
        edit->setPlaceholderText(candidatePlaceholder(p));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) / 2);
        edit->setText(methodTexts_.value(name));
        auto* count = countLabel("", methodFields_);
        count->setObjectName(QStringLiteral("LblParamCount_") + name);
        const int row = shown / 2;
        const int col = (shown % 2) * 3;
        methodGrid_->addWidget(new QLabel(caption + QStringLiteral("："), methodFields_), row, col);
        methodGrid_->addWidget(edit, row, col + 1);
        methodGrid_->addWidget(count, row, col + 2);
        const auto recount = [this, edit, count, index] {
            showCandidateCount(edit, count, [&](const std::string& text) {
                return strategy::drawnCandidates(*method_, methodValues_, index, text, captionOf(edit)).values.size();
            });
        };
        connect(edit, &QLineEdit::textChanged, this, recount);
        recount();
        methodEdits_.emplace_back(index, edit);
        ++shown;
    }
    if (shown == 0) {
        auto* none = new QLabel(QStringLiteral("本评标办法没有开标时抽取的参数，按本项目的参数值分析。"), methodFields_);
        methodGrid_->addWidget(none, 0, 0, 1, 6);
    }
    methodGrid_->setColumnStretch(1, 1);
    methodGrid_->setColumnStretch(4, 1);
    methodFields_->setVisible(true);
}

void StrategyPage::refreshFromProject() {
    if (!source_) return;
    stale_ = false;
    const StrategySource source = source_();
    upperLimit_ = source.upperLimit;
    warningValue_ = source.warningValue;
    quoteFloor_ = source.quoteFloor;
    suggestedName_ = source.suggestedName;
    methodValues_ = source.methodValues;
    showMethodFields(source.method);
    chart_->setMarks(readableFigure(upperLimit_), readableFigure(warningValue_));

    const int chosen = rowChosen_ ? ownBid_->currentData().toInt() : source.currentRow;
    ownBid_->clear();
    for (std::size_t i = 0; i < source.bids.rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        ownBid_->addItem(QStringLiteral("%1. %2").arg(row).arg(QString::fromStdString(source.bids.rows[i].firm)), row);
    }
    const int index = ownBid_->findData(chosen);
    ownBid_->setCurrentIndex(index >= 0 ? index : 0);

    fillDefaultQuotes();
}

void StrategyPage::fillDefaultQuotes() {
    // The last run's range, from the cost warning value (or the lowest bid) to the upper limit price in
    // about 200 round steps, while the fields are empty or hold the range filled in
    // before; figures that are not amounts in 元 give no default.
    const QStringList shown{quoteFrom_->text().trimmed(), quoteTo_->text().trimmed(), quoteStep_->text().trimmed()};
    const bool untouched = shown == defaultQuotes_ || (shown[0].isEmpty() && shown[1].isEmpty());
    if (!untouched) return;
    try {
        const strategy::DefaultQuotes range = strategy::defaultQuotes(
            strategy::fenOf(quoteFloor_.toStdString()), strategy::fenOf(upperLimit_.toStdString()), kDefaultSteps);
        defaultQuotes_ = {QString::fromStdString(strategy::yuanText(range.fromFen)),
                          QString::fromStdString(strategy::yuanText(range.toFen)),
                          QString::fromStdString(strategy::yuanText(range.stepFen))};
        quoteFrom_->setText(defaultQuotes_[0]);
        quoteTo_->setText(defaultQuotes_[1]);
        quoteStep_->setText(defaultQuotes_[2]);
    } catch (const strategy::StrategyError&) {
        // Before a completed run, or with a range a price cannot span, the user types the quotes.
    }
}

strategy::MethodCandidates StrategyPage::methodCandidates(const StrategySource& source) const {
    strategy::MethodCandidates method{source.method, source.methodValues, {}};
    for (const auto& [index, edit] : methodEdits_) {
        const std::string text = toStd(edit->text());
        if (text.empty()) continue;  // the project's own value
        method.drawn.push_back(strategy::drawnCandidates(*source.method, source.methodValues, index, text, captionOf(edit)));
    }
    return method;
}

bool StrategyPage::running() const { return worker_->running(); }

void StrategyPage::askToCorrect(const QString& text) {
    askUser(this, promptCaption(), text, QMessageBox::Question, QMessageBox::Ok);
}

void StrategyPage::reportError(const QString& text) {
    if (errorSink_) errorSink_(text);
    else askUser(this, QStringLiteral("错误"), text, QMessageBox::Critical, QMessageBox::Ok);
}

void StrategyPage::start() {
    if (running() || !source_) return;
    StrategySource source = source_();
    strategy::StrategyRequest request;
    strategy::StrategyPlan plan;
    try {
        if (ownBid_->currentIndex() < 0) throw strategy::StrategyError("请先在评标页中录入投标单位");
        request.row = ownBid_->currentData().toInt();
        request.quotesFen = strategy::quoteSteps(fenIn(quoteFrom_), fenIn(quoteTo_), fenIn(quoteStep_));
        strategy::CandidateLists& c = request.candidates;
        const auto texts = [](const QLineEdit* field) {
            const std::string text = toStd(field->text());
            return text.empty() ? std::vector<std::string>{} : strategy::candidateTexts(text, captionOf(field));
        };
        const auto rules = [](const QLineEdit* field) {
            const std::string text = toStd(field->text());
            return text.empty() ? std::vector<int>{} : strategy::ruleCandidates(text, captionOf(field));
        };
        c.kFactor = texts(kList_);
        c.limitReduction = texts(limitList_);
        c.warningReduction = texts(warningList_);
        c.costRule = rules(costList_);
        c.normRule = rules(normList_);
        if (!spread_->text().trimmed().isEmpty()) {
            bool ok = false;
            const double percent = spread_->text().trimmed().toDouble(&ok);
            if (!ok) throw strategy::StrategyError("对手报价浮动范围必须是0到100之间的数");
            request.spread = strategy::Spread{percent, static_cast<std::uint64_t>(draws_->value()), 0};
        }
        if (source.method) {
            // The fields shown are those of this method: the page follows the project.
            if (source.method != method_) throw strategy::StrategyError("评标办法已更改，请核对候选值后重新开始");
            request.methods = {methodCandidates(source)};
        }
        plan = strategy::planStrategy(source.bids, request);
    } catch (const strategy::StrategyError& e) {
        askToCorrect(QString::fromUtf8(e.what()));
        return;
    }
    rememberInputs();
    clearResult();
    runPrices_ = std::move(source.priceChecks);
    status_->setText(QStringLiteral("共 %1 种情形 × %2 个报价").arg(plan.scenarioCount).arg(plan.quotes.size()));
    worker_->start(std::move(source.bids), std::move(plan));
    showRunning(true);
}

void StrategyPage::cancel() { worker_->cancel(); }

void StrategyPage::clearResult() {
    // The figures of an earlier run never stand beside inputs they were not computed from.
    result_.reset();
    exportButton_->setEnabled(false);
    table_->clearSelection();
    table_->setRowCount(0);
    chart_->setCurve(StrategyCurve{});
    showQuoteCheck();
}

void StrategyPage::chooseQuote(int index) {
    if (index < 0 || index >= table_->rowCount()) return;
    table_->selectRow(index);
    table_->scrollToItem(table_->item(index, 0));
}

void StrategyPage::showQuoteCheck() {
    const QModelIndexList chosen = table_->selectionModel()->selectedRows();
    const int index = chosen.isEmpty() ? -1 : chosen.front().row();
    if (!result_ || index < 0 || index >= static_cast<int>(result_->quotes.size())) {
        chart_->setChosenQuote(std::nullopt);
        quoteCheck_->clear();
        quoteCheck_->setVisible(false);
        return;
    }
    const strategy::Quote& quote = result_->quotes[static_cast<std::size_t>(index)].quote;
    chart_->setChosenQuote(quote.value);
    QStringList findings;
    runGuarded(
        [&] {
            // The thresholds the page 报价分析 shows, as they stand now.
            const evaluation::PriceCheckThresholds thresholds =
                settingsPath_.isEmpty() ? evaluation::PriceCheckThresholds{}
                                        : storage::readPriceCheckThresholds(nativePath(settingsPath_));
            const evaluation::PriceCheckResult checks =
                evaluation::checkOwnQuote(runPrices_, result_->row, quote.fen, thresholds);
            for (const evaluation::PriceFinding& finding : checks.findings)
                findings << QString::fromStdString(evaluation::findingText(checks, finding));
        },
        [this](const QString& text) { reportError(text); });
    quoteCheck_->setText(findings.isEmpty() ? QString()
                                            : QStringLiteral("所选报价%1元（第%2行）：%3。")
                                                  .arg(QString::fromStdString(quote.text))
                                                  .arg(result_->row)
                                                  .arg(findings.join(QStringLiteral("；"))));
    quoteCheck_->setVisible(!findings.isEmpty());
}

void StrategyPage::showRunning(bool running) {
    startButton_->setEnabled(!running);
    cancelButton_->setEnabled(running);
    exportButton_->setEnabled(!running && result_.has_value());
    progress_->setValue(running ? 0 : progress_->value());
    if (running) progressTimer_->start();
    else progressTimer_->stop();
}

void StrategyPage::showProgress() {
    const std::uint64_t total = worker_->total();
    if (total == 0) return;
    progress_->setValue(static_cast<int>(worker_->done() * kProgressMaximum / total));
}

void StrategyPage::showResult(const strategy::StrategyResult& result) {
    result_ = result;
    progress_->setValue(kProgressMaximum);
    exportButton_->setEnabled(true);

    StrategyCurve curve;
    curve.upperLimit = readableFigure(upperLimit_);
    curve.warningValue = readableFigure(warningValue_);
    table_->clearSelection();
    table_->setRowCount(static_cast<int>(result.quotes.size()));
    const std::vector<QStringList> rows = strategyTableRows(result);
    for (std::size_t i = 0; i < result.quotes.size(); ++i) {
        const strategy::QuoteSummary& q = result.quotes[i];
        const std::uint64_t first = q.count(Outcome::First);
        const std::uint64_t firstOrSecond = first + q.count(Outcome::Second);
        curve.quotes.push_back(q.quote.value);
        curve.firstPercent.push_back(100.0 * static_cast<double>(first) / static_cast<double>(result.scenarios));
        curve.firstOrSecondPercent.push_back(100.0 * static_cast<double>(firstOrSecond) /
                                             static_cast<double>(result.scenarios));
        const QStringList& cells = rows[i];
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(i), col, item);
        }
    }
    if (result.best) {
        const strategy::QuoteSummary& best = result.quotes[*result.best];
        curve.bestQuote = best.quote.value;
        table_->selectRow(static_cast<int>(*result.best));
        table_->scrollToItem(table_->item(static_cast<int>(*result.best), 0), QAbstractItemView::PositionAtCenter);
        status_->setText(QStringLiteral("最优报价 %1 元：第一中标 %2%")
                             .arg(QString::fromStdString(best.quote.text))
                             .arg(percentText(best.count(Outcome::First), result.scenarios)));
    } else {
        status_->setText(QStringLiteral("没有一个报价能成为第一中标候选人"));
    }
    chart_->setCurve(std::move(curve));
    showQuoteCheck();
}

void StrategyPage::exportCsv() {
    if (!result_) return;
    QFileDialog dialog(this, QStringLiteral("导出 CSV"));
    dialog.setObjectName(QStringLiteral("StrategyExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("CSV 文件 (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The project's name without the characters file systems refuse.
    QString stem = suggestedName_;
    stem.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]")), QStringLiteral("_"));
    dialog.selectFile((stem.isEmpty() ? QString() : stem + QLatin1Char('_')) + QStringLiteral("报价策略分析.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    runGuarded(
        [&] {
            storage::writeFileAtomically(nativePath(path), strategyTableCsv(*result_));
        },
        [this](const QString& text) { reportError(text); });
}

}  // namespace bidsim::project
