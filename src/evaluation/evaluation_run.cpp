#include "evaluation/evaluation_run.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/averaging.h"
#include "evaluation/deferred_run_host.h"
#include "evaluation/finite_figure.h"
#include "evaluation/numbers.h"
#include "evaluation/scoring.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"

namespace bidsim::evaluation {

namespace {

constexpr int kMinimumRowCount = 5;   // the header row and at least 4 bids
constexpr std::size_t kMinimumValidBids = 3;

void askToCorrect(RunHost& host, const std::string& message) {
    host.showMessage(message, std::string(kPromptCaption), MessageIcon::Question);
}

bool ruleChosen(int rule) { return rule >= 0 && rule < kAveragingRuleCount; }

// The first missing parameter is named and its field takes the focus.
bool parametersComplete(const Parameters& p, RunHost& host) {
    struct Check {
        bool missing;
        const char* message;
        const char* field;
    };
    const Check checks[] = {
        {isBlankText(p.referencePrice), "标底价不能为空，请重新输入", "TxtBdj"},
        {isBlankText(p.limitReduction), "商务标最高限价下浮率不能为空，请重新输入", "TxtXjXf"},
        {isBlankText(p.warningReduction), "成本警戒值下浮率不能为空，请重新输入", "TxtCbXf"},
        {isBlankText(p.belowDeduction), "低于评标基准价，每下降1%扣分规则不能为空，请重新输入", "TxtUp"},
        {isBlankText(p.aboveDeduction), "低于评标基准价，每上升1%扣分规则不能为空，请重新输入", "TxtDown"},
        {!ruleChosen(p.costRule), "成本警戒值计算方法不能为空，请重新选择", "CBoxCost"},
        {!ruleChosen(p.normRule), "评标基准价计算方法不能为空，请重新选择", "CBoxNorm"},
    };
    for (const Check& check : checks) {
        if (check.missing) {
            askToCorrect(host, check.message);
            host.focusField(check.field);
            return false;
        }
    }
    return true;
}

// Clears what the last run judged on every row the user has not invalidated,
// and stops at the first bid without a price. The run never changes a price
// cell, so each price is read here, once, into `prices` (indexed by row).
bool preparedRows(grid::Grid& sheet, std::vector<double>& prices, RunHost& host) {
    prices.assign(static_cast<std::size_t>(sheet.rowCount()), 0.0);
    for (int row = 1; row < sheet.rowCount(); ++row) {
        if (sheet.text(kValidityColumn, row) != kMarkUserInvalid) {
            for (int col : {kScoreColumn, kStatusColumn, kRemarkColumn, kValidityColumn}) sheet.setText(col, row, {});
        }
        if (isBlankText(sheet.text(kPriceColumn, row))) {
            askToCorrect(host, "投标单位：" + sheet.text(kFirmColumn, row) + "工程报价为空，请重新输入。");
            sheet.setCurrentCell(kPriceColumn, row);
            host.focusCell(kPriceColumn, row);
            return false;
        }
        prices[static_cast<std::size_t>(row)] = readNumber(sheet.text(kPriceColumn, row));
    }
    return true;
}

std::vector<double> quotesOf(std::span<const int> rows, const std::vector<double>& prices) {
    std::vector<double> quotes;
    quotes.reserve(rows.size());
    for (int row : rows) quotes.push_back(prices[static_cast<std::size_t>(row)]);
    return quotes;
}

// Judges every row the user has not invalidated against the upper limit
// price; returns the valid rows.
std::vector<int> upperLimitPass(grid::Grid& sheet, const std::vector<double>& prices, double upperLimit) {
    std::vector<int> validRows;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        if (sheet.text(kValidityColumn, row) == kMarkUserInvalid) continue;
        if (prices[static_cast<std::size_t>(row)] >= upperLimit) {
            markRunInvalid(sheet, row, kStatusAboveLimit);
        } else {
            markRunValid(sheet, row);
            validRows.push_back(row);
        }
    }
    return validRows;
}

// Invalidates the valid bids below the cost warning value; a bid at it stays
// valid. Returns the bids still valid.
ValidBids warningPass(grid::Grid& sheet, const std::vector<int>& validRows, const std::vector<double>& prices,
                      double warningValue) {
    ValidBids stillValid;
    for (int row : validRows) {
        const double price = prices[static_cast<std::size_t>(row)];
        if (price < warningValue) {
            markRunInvalid(sheet, row, kStatusBelowWarning);
        } else {
            stillValid.rows.push_back(row);
            stillValid.prices.push_back(price);
        }
    }
    return stillValid;
}

double basePriceOf(const Parameters& parameters, std::span<const double> quotes) {
    if (quotes.size() < 3) return sortedEndsOf(quotes).lowest;
    // Three bids: the middle price, whatever rule and K factor were chosen.
    if (quotes.size() == 3) return applyAveragingRule(0, RuleUse::BasePrice, quotes, 1.0);
    return applyAveragingRule(parameters.normRule, RuleUse::BasePrice, quotes, readNumber(parameters.kFactor, 1.0));
}

RunOutcome runSteps(grid::Grid& sheet, const Parameters& parameters, Results& results, RunHost& host) {
    grid::Font regular = sheet.font();
    regular.style = 0;
    sheet.setFont(regular);
    sheet.setFontColor(kBlack);

    if (!parametersComplete(parameters, host)) return RunOutcome::Ended;
    if (sheet.rowCount() < kMinimumRowCount) {
        askToCorrect(host, "投标单位必须有3家以上，才构成投标。");
        return RunOutcome::Ended;
    }
    // A decimals text outside 0 to 6 keeps the score format of the previous run.
    if (auto pattern = scoreFormatFromDecimals(parameters.scoreDecimals)) results.lastScoreFormat = *pattern;
    std::vector<double> prices;
    if (!preparedRows(sheet, prices, host)) return RunOutcome::Ended;

    const double referencePrice = readNumber(parameters.referencePrice);
    const double limitReduction = readNumber(parameters.limitReduction);
    const double upperLimit = requireFinite(referencePrice * (1 - limitReduction / 100), "商务标最高限价");
    results.upperLimit = formatMoney(upperLimit);
    const std::vector<int> validRows = upperLimitPass(sheet, prices, upperLimit);
    results.validCount = std::to_string(validRows.size());
    if (validRows.size() < kMinimumValidBids) {
        host.showMessage("有效标个数不能小于3家", std::string(kApplicationTitle), MessageIcon::None);
        return RunOutcome::Ended;
    }

    const double warningFactor = 1 - readNumber(parameters.warningReduction) / 100;
    const double warningValue = requireFinite(
        applyAveragingRule(parameters.costRule, RuleUse::CostWarning, quotesOf(validRows, prices), warningFactor),
        "成本警戒值");
    results.warningValue = formatMoney(warningValue);
    const ValidBids stillValid = warningPass(sheet, validRows, prices, warningValue);
    results.validCount = std::to_string(stillValid.rows.size());
    if (stillValid.rows.empty()) {
        askToCorrect(host, "低于成本警戒值后已无有效标，无法确定评标基准价");
        return RunOutcome::Ended;
    }

    const double basePrice = requireFinite(basePriceOf(parameters, stillValid.prices), "评标基准价");
    results.basePrice = formatMoney(basePrice);

    if (scoreAndAward(sheet, stillValid, parameters, results, basePrice, host) == AwardEnd::RunEnds) {
        return RunOutcome::Ended;
    }

    host.buildResultChart();
    host.runProgressStrip(1000, 1);
    return RunOutcome::Completed;
}

}  // namespace

RunOutcome runEvaluation(grid::Grid& sheet, const Parameters& parameters, Results& results, RunHost& host) {
    DeferredRunHost deferred;
    RunOutcome outcome;
    {
        // The view redraws once, before any message of the run appears.
        grid::UpdateBatch batch(sheet);
        outcome = runSteps(sheet, parameters, results, deferred);
    }
    deferred.playBack(host);
    return outcome;
}

}  // namespace bidsim::evaluation
