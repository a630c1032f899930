/*
 * Lays out the page of strategy runs: the input form and a run row in one group, the result view
 * under it, all inside a scroll area. The page works on `shown_`, the snapshot last taken from
 * `source_`. A refresh re-lists firms, default quotes and methods from it, and `start()` takes a
 * fresh snapshot, checks and plans it, then hands copies to the worker. Project and sheet notices
 * mark the page stale: they cancel a running run, or else queue one refresh. `result_` and
 * `runPrices_` are set together by a run and back both the quote check and the export. Without
 * `setSource` neither a refresh nor a start does anything.
 */
#include "project/strategy_page.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "evaluation/text/numbers.h"
#include "evaluation/checks/own_quote_check.h"
#include "project/command_guard.h"
#include "project/export_path_dialog.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "project/strategy_chart.h"
#include "project/strategy_input_form.h"
#include "project/strategy_result_view.h"
#include "project/strategy_table.h"
#include "project/strategy_worker.h"
#include "storage/method_folders.h"
#include "storage/price_check_settings.h"
#include "storage/safe_file.h"
#include "storage/strategy_settings.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::project {

namespace {

using strategy::Outcome;

// The progress bar is polled at this period only while a run is going.
constexpr int kProgressInterval = 100;  // ms
// The bar counts in thousandths: with 37 of 200 scenarios done it stands at 37 * 1000 / 200 = 185.
constexpr int kProgressMaximum = 1000;

// Blank text gives no figure, so the chart draws no mark for a limit or warning value not yet
// computed; other text is left to readNumber.
std::optional<double> readableFigure(const QString& text) {
    if (evaluation::isBlankText(text.toStdString())) return std::nullopt;
    return evaluation::readNumber(text.toStdString());
}

// The settings file keeps the standard method's lists, the spread and the draws.
strategy::StrategyInputs withRemembered(strategy::StrategyInputs inputs, const storage::StrategyInputTexts& kept) {
    // The kept texts replace the form's own even when they are empty; only the fields the settings
    // file holds are touched.
    inputs.kFactors = kept.kFactors;
    inputs.limitReductions = kept.limitReductions;
    inputs.warningReductions = kept.warningReductions;
    inputs.warningRules = kept.warningRules;
    inputs.basePriceRules = kept.basePriceRules;
    inputs.spread = kept.spread;
    // An empty kept count of draws leaves the form's own count, so a settings file without it does
    // not blank the field.
    if (!kept.draws.empty()) inputs.draws = kept.draws;
    return inputs;
}

// Braced in the order of StrategyInputTexts' fields, the same seven fields withRemembered reads
// back.
storage::StrategyInputTexts textsToRemember(const strategy::StrategyInputs& inputs) {
    return {inputs.kFactors, inputs.limitReductions, inputs.warningReductions, inputs.warningRules,
            inputs.basePriceRules, inputs.spread,          inputs.draws};
}

}  // namespace

StrategyPage::StrategyPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("strategyPage"));
    // Both are children of the page, so Qt deletes them with it.
    worker_ = new StrategyWorker(this);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressInterval);

    // In a narrow window the page scrolls instead of widening every page of the window.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("strategyScrollArea"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(area);
    auto* group = new QGroupBox(QStringLiteral("分析条件"), content);
    form_ = new StrategyInputForm(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(form_);
    groupLayout->addWidget(buildRunRow(group));
    results_ = new StrategyResultView(content);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(group);
    layout->addWidget(results_, 1);
    area->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);

    connect(startButton_, &QPushButton::clicked, this, &StrategyPage::start);
    connect(cancelButton_, &QPushButton::clicked, this, &StrategyPage::cancel);
    connect(exportButton_, &QPushButton::clicked, this, &StrategyPage::exportCsv);
    connect(form_, &StrategyInputForm::methodChoiceChanged, this, &StrategyPage::showCandidateFields);
    connect(progressTimer_, &QTimer::timeout, this, &StrategyPage::showProgress);
    connect(results_, &StrategyResultView::quoteChosen, this, &StrategyPage::showQuoteCheck);
    // A name change during a run only marks the page stale and lets the run go on; the refresh it
    // owes happens here, once the result is shown.
    connect(worker_, &StrategyWorker::finished, this, [this](const strategy::StrategyResult& result) {
        showRunning(false);
        showResult(result);
        if (stale_ && isVisible()) refreshFromProject();
        emit runEnded();
    });
    // Both the Cancel button and a project change end here; `cancelledByChange_` tells them apart,
    // so only a change gets its own message and a refresh.
    connect(worker_, &StrategyWorker::cancelled, this, [this] {
        showRunning(false);
        if (cancelledByChange_) {
            runEndedByChange();
        } else {
            status_->setText(QStringLiteral("已取消"));
        }
        emit runEnded();
    });
    // The status is cleared so that no count of scenarios from the failed run stays beside the
    // error.
    connect(worker_, &StrategyWorker::failed, this, [this](const QString& text) {
        showRunning(false);
        status_->clear();
        reportError(text);
        emit runEnded();
    });
    // Sets the idle state: Start enabled, Cancel disabled, and Export disabled because there is no
    // result yet.
    showRunning(false);
}

StrategyPage::~StrategyPage() = default;

QWidget* StrategyPage::buildRunRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    startButton_ = new QPushButton(QStringLiteral("开始分析"), row);
    startButton_->setObjectName(QStringLiteral("startButton"));
    cancelButton_ = new QPushButton(QStringLiteral("取消"), row);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    exportButton_ = new QPushButton(QStringLiteral("导出 CSV"), row);
    exportButton_->setObjectName(QStringLiteral("exportButton"));
    progress_ = new QProgressBar(row);
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setRange(0, kProgressMaximum);
    progress_->setTextVisible(false);
    status_ = new QLabel(row);
    status_->setObjectName(QStringLiteral("statusLabel"));
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(exportButton_);
    buttons->addWidget(progress_, 1);
    buttons->addWidget(status_, 1);
    return row;
}

StrategyChart* StrategyPage::chart() const { return results_->chart(); }

QLabel* StrategyPage::quoteCheckNote() const { return results_->quoteNote(); }

QLineEdit* StrategyPage::methodField(const QString& parameter) const { return form_->parameterField(parameter); }

// Reads the form's inputs first, so the fields the settings file does not keep (our bid, the
// quotes, the methods) keep what the form already holds. A read error is reported and the form is
// left as it was.
void StrategyPage::setSettingsPath(const QString& path) {
    settingsPath_ = path;
    runGuarded(
        [this] {
            form_->setInputs(withRemembered(form_->inputs(), storage::readStrategyInputs(nativePath(settingsPath_))));
        },
        [this](const QString& text) { reportError(text); });
}

// Called only from `start()` after planning succeeded, so inputs that were refused are never
// written.
void StrategyPage::rememberInputs() {
    if (settingsPath_.isEmpty()) return;
    runGuarded([this] { storage::writeStrategyInputs(nativePath(settingsPath_), textsToRemember(form_->inputs())); },
               [this](const QString& text) { reportError(text); });
}

void StrategyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // While a run is going the form keeps the inputs the run was started with.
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
    // A hidden page refreshes in showEvent instead, and a refresh already queued covers this
    // change too.
    if (!isVisible() || refreshQueued_) return;
    // Many changes in a row (an undo, an import) make one refresh.
    refreshQueued_ = true;
    // A zero-delay shot runs after the current event is handled. The condition is tested again
    // because by then the page may be hidden, a run may have started, or a refresh may already
    // have cleared `stale_`.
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

// `stale_` is cleared before the snapshot is taken. The order matters: the catalog is reloaded and
// the methods are listed before `showCandidateFields`, which reads the ticked methods and resolves
// them against `catalog_`.
void StrategyPage::refreshFromProject() {
    if (!source_) return;
    stale_ = false;
    shown_ = source_();
    results_->setMarks(readableFigure(shown_.upperLimit), readableFigure(shown_.warningValue));
    form_->showFirms(shown_.bids);
    form_->fillDefaultQuotes(shown_.quoteFloor, shown_.upperLimit);
    // The methods as the evaluation page's picker lists them, read again as it does.
    catalog_ = storage::loadMethodCatalog();
    form_->listMethods(catalog_, *shown_.method.program);
    showCandidateFields();
}

// Each ticked item is resolved against the project's method, the bids' parameters and `catalog_`.
// With `skipUnknown` an item that throws StrategyInputError is dropped, so when every item is
// unknown the result is empty rather than the project's method. Without it the error reaches
// `start()`.
std::vector<strategy::CandidateMethod> StrategyPage::candidateMethods(const strategy::StrategyInputs& inputs,
                                                                      bool skipUnknown) const {
    const std::vector<std::string> items = strategy::methodItemsOf(inputs);
    if (items.empty()) return {shown_.method};
    std::vector<strategy::CandidateMethod> methods;
    for (const std::string& item : items) {
        try {
            methods.push_back(strategy::candidateMethodNamed(item, shown_.method, shown_.bids.parameters, catalog_));
        } catch (const strategy::StrategyInputError&) {
            if (!skipUnknown) throw;
        }
    }
    return methods;
}

void StrategyPage::showCandidateFields() {
    // `shown_` has no program before the first refresh, and `candidateMethods` would resolve
    // against it.
    if (!shown_.method.program) return;  // nothing taken from the project yet
    // A method this machine lacks has no fields; a run refuses it by name.
    form_->showCandidateFields(candidateMethods(form_->inputs(), true));
}

bool StrategyPage::running() const { return worker_->running(); }

void StrategyPage::askToCorrect(const QString& text) {
    refuseTypedValue(this, text);
}

void StrategyPage::reportError(const QString& text) {
    // A page without a sink shows a critical message box.
    if (errorSink_) errorSink_(text);
    else askUser(this, QStringLiteral("错误"), text, QMessageBox::Critical, QMessageBox::Ok);
}

void StrategyPage::start() {
    // A second start during a run is ignored.
    if (running() || !source_) return;
    StrategySource source = source_();
    strategy::StrategyPlan plan;
    try {
        // 0 means there is no bid row to use as ours.
        const int row = form_->ownRow();
        if (row == 0) throw strategy::StrategyError("请先在评标页中录入投标单位");
        const strategy::StrategyInputs inputs = form_->inputs();
        strategy::StrategyRequest request = strategy::strategyRequestOf(inputs, row);
        // Only the method and the parameters of `shown_` are brought up to date here, so that the
        // candidates are resolved against the project as it stands now, not as it was at the last
        // refresh.
        shown_.method = source.method;
        shown_.bids.parameters = source.bids.parameters;
        const std::vector<strategy::CandidateMethod> methods = candidateMethods(inputs, false);
        // The fields shown are those of these methods: the page follows the project.
        if (form_->showCandidateFields(methods))
            throw strategy::StrategyError("评标办法已更改，请核对候选值后重新开始");
        // The standard lists are hidden unless the standard method is a candidate: their texts count for nothing.
        if (std::none_of(methods.begin(), methods.end(), [](const auto& m) { return m.standard(); }))
            request.candidates = {};
        // The caption function lets a refusal name a drawn parameter by its field's caption.
        request.methods = strategy::methodCandidatesOf(
            methods, {}, {}, inputs.parameterLists, [this](const std::string& name) { return form_->parameterCaption(name); });
        plan = strategy::planStrategy(source.bids, request);
    } catch (const strategy::StrategyError& e) {
        // Every refusal ends here, before anything changes: nothing is remembered and the previous
        // result stays shown.
        askToCorrect(QString::fromUtf8(e.what()));
        return;
    }
    // The steps that follow run in order. The old result is cleared before the new run starts, and
    // the status reads `plan.quotes` before `plan` is moved into the worker.
    rememberInputs();
    clearResult();
    // The bids the quote check will read, kept with this run so that they match its figures.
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
    results_->clear();
}

void StrategyPage::showQuoteCheck() {
    const std::optional<int> index = results_->chosenQuote();
    if (!result_ || !index) return;
    // The index is within `result_->quotes`: `showResult` filled the view's list from the same
    // result in the same order, and `clearResult` resets both together.
    const strategy::Quote& quote = result_->quotes[static_cast<std::size_t>(*index)].quote;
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
    // No finding hides the note; otherwise the quote, our row and the findings joined by "；" make
    // one sentence.
    results_->showQuoteNote(findings.isEmpty() ? QString()
                                               : QStringLiteral("所选报价%1元（第%2行）：%3。")
                                                     .arg(QString::fromStdString(quote.text))
                                                     .arg(result_->row)
                                                     .arg(findings.join(QStringLiteral("；"))));
}

void StrategyPage::showRunning(bool running) {
    startButton_->setEnabled(!running);
    cancelButton_->setEnabled(running);
    // Export needs a finished result, and is disabled while a run is going.
    exportButton_->setEnabled(!running && result_.has_value());
    // The bar restarts at 0 for a new run. When a run stops the bar keeps its value, so a
    // cancelled run shows how far it got.
    progress_->setValue(running ? 0 : progress_->value());
    if (running) progressTimer_->start();
    else progressTimer_->stop();
}

void StrategyPage::showProgress() {
    const std::uint64_t total = worker_->total();
    // The worker reports no total until it knows it; this also avoids dividing by zero.
    if (total == 0) return;
    progress_->setValue(static_cast<int>(worker_->done() * kProgressMaximum / total));
}

void StrategyPage::showResult(const strategy::StrategyResult& result) {
    result_ = result;
    progress_->setValue(kProgressMaximum);
    exportButton_->setEnabled(true);
    results_->showResult(result);
    if (result.best) {
        const strategy::QuoteSummary& best = result.quotes[*result.best];
        status_->setText(QStringLiteral("最优报价 %1 元：第一中标 %2%")
                             .arg(QString::fromStdString(best.quote.text))
                             .arg(percentText(best.count(Outcome::First), result.scenarios)));
    } else {
        status_->setText(QStringLiteral("没有一个报价能成为第一中标候选人"));
    }
}

void StrategyPage::exportCsv() {
    if (!result_) return;
    // The default file name is "<stem>_报价策略分析", or just "报价策略分析" when the project gives no stem.
    const QString stem = fileNameStem(shown_.exportName);
    const QString path = askExportPath(this, {QStringLiteral("导出 CSV"),
                                              {QStringLiteral("CSV 文件 (*.csv)")},
                                              QStringLiteral("csv"),
                                              shown_.exportFolder,
                                              (stem.isEmpty() ? QString() : stem + QLatin1Char('_')) +
                                                  QStringLiteral("报价策略分析")});
    // An empty path means the user dismissed the dialog.
    if (path.isEmpty()) return;
    runGuarded([&] { storage::writeFileAtomically(nativePath(path), strategyTableCsv(*result_)); },
               [this](const QString& text) { reportError(text); });
}

}  // namespace bidsim::project
