#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/averaging.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/finite_figure.h"
#include "evaluation/numbers.h"
#include "evaluation/scoring.h"
#include "evaluation/sheet.h"
#include "evaluation/upper_limit.h"

namespace bidsim::evaluation {

namespace {

constexpr int kMinimumRowCount = 5;   // the header row and at least 4 bids
constexpr std::size_t kMinimumValidBids = 3;

void askToCorrect(EvaluationOutcome& outcome, std::string message) {
    outcome.messages.push_back({std::move(message), std::string(kPromptCaption), MessageIcon::Question});
}

bool ruleChosen(int rule) { return rule >= 0 && rule < kAveragingRuleCount; }

// The first missing parameter is named and its field takes the focus.
bool parametersComplete(const Parameters& p, EvaluationOutcome& outcome) {
    struct Check {
        bool missing;
        const char* message;
        ParameterField field;
    };
    const Check checks[] = {
        {isBlankText(p.referencePrice), "标底价不能为空，请重新输入", ParameterField::ReferencePrice},
        {isBlankText(p.limitReduction), "商务标最高限价下浮率不能为空，请重新输入", ParameterField::LimitReduction},
        {isBlankText(p.warningReduction), "成本警戒值下浮率不能为空，请重新输入", ParameterField::WarningReduction},
        {isBlankText(p.belowDeduction), "低于评标基准价，每下降1%扣分规则不能为空，请重新输入",
         ParameterField::BelowDeduction},
        {isBlankText(p.aboveDeduction), "低于评标基准价，每上升1%扣分规则不能为空，请重新输入",
         ParameterField::AboveDeduction},
        {!ruleChosen(p.costRule), "成本警戒值计算方法不能为空，请重新选择", ParameterField::CostRule},
        {!ruleChosen(p.normRule), "评标基准价计算方法不能为空，请重新选择", ParameterField::NormRule},
    };
    for (const Check& check : checks) {
        if (check.missing) {
            askToCorrect(outcome, check.message);
            outcome.focus = check.field;
            return false;
        }
    }
    return true;
}

// Clears what the last run judged on every row the user has not invalidated,
// and stops at the first bid without a price. Each price is read here, once,
// into `prices` (indexed by row).
bool preparedRows(const grid::Grid& sheet, std::vector<double>& prices, EvaluationOutcome& outcome) {
    prices.assign(static_cast<std::size_t>(sheet.rowCount()), 0.0);
    for (int row = 1; row < sheet.rowCount(); ++row) {
        if (sheet.text(kValidityColumn, row) != kMarkUserInvalid)
            outcome.rows[static_cast<std::size_t>(row)].verdict = RowVerdict::Cleared;
        const std::string& price = sheet.text(kPriceColumn, row);
        if (isBlankText(price)) {
            askToCorrect(outcome, "投标单位：" + sheet.text(kFirmColumn, row) + "工程报价为空，请重新输入。");
            outcome.focus = CellPosition{kPriceColumn, row};
            return false;
        }
        prices[static_cast<std::size_t>(row)] = readNumber(price);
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
std::vector<int> upperLimitPass(const std::vector<double>& prices, double upperLimit, EvaluationOutcome& outcome) {
    std::vector<int> validRows;
    validRows.reserve(outcome.rows.size());
    for (std::size_t row = 1; row < outcome.rows.size(); ++row) {
        RowVerdict& verdict = outcome.rows[row].verdict;
        if (verdict == RowVerdict::Untouched) continue;  // invalidated by the user
        if (prices[row] >= upperLimit) {
            verdict = RowVerdict::AboveLimit;
        } else {
            verdict = RowVerdict::Valid;
            validRows.push_back(static_cast<int>(row));
        }
    }
    return validRows;
}

// Invalidates the valid bids below the cost warning value; a bid at it stays
// valid. Returns the bids still valid.
ValidBids warningPass(const std::vector<int>& validRows, const std::vector<double>& prices, double warningValue,
                      EvaluationOutcome& outcome) {
    ValidBids stillValid;
    stillValid.rows.reserve(validRows.size());
    stillValid.prices.reserve(validRows.size());
    for (int row : validRows) {
        const double price = prices[static_cast<std::size_t>(row)];
        if (price < warningValue) {
            outcome.rows[static_cast<std::size_t>(row)].verdict = RowVerdict::BelowWarning;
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

// The charted bids: every bid still valid when scoring began (the valid bids
// and the candidates) in row order, with its score as it read back (0 when
// none was given) and its price text exactly as typed.
std::vector<ChartPoint> chartOf(const grid::Grid& sheet, const std::vector<int>& rows,
                                const std::vector<double>& scores) {
    std::vector<ChartPoint> points;
    points.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        points.push_back({rows[i], scores.empty() ? 0.0 : scores[i], sheet.text(kPriceColumn, rows[i])});
    return points;
}

RunEnd runSteps(const grid::Grid& sheet, const Parameters& parameters, EvaluationOutcome& outcome) {
    Results& results = outcome.results;
    if (!parametersComplete(parameters, outcome)) return RunEnd::Ended;
    if (sheet.rowCount() < kMinimumRowCount) {
        askToCorrect(outcome, "投标单位必须有3家以上，才构成投标。");
        return RunEnd::Ended;
    }
    // A decimals text outside 0 to 6 keeps the score format of the previous run.
    if (auto pattern = scoreFormatFromDecimals(parameters.scoreDecimals)) results.lastScoreFormat = *pattern;
    outcome.rows.resize(static_cast<std::size_t>(sheet.rowCount()));
    std::vector<double> prices;
    if (!preparedRows(sheet, prices, outcome)) return RunEnd::Ended;

    const double upperLimit = upperLimitOf(parameters);
    results.upperLimit = formatMoney(upperLimit);
    const std::vector<int> validRows = upperLimitPass(prices, upperLimit, outcome);
    results.validCount = std::to_string(validRows.size());
    if (validRows.size() < kMinimumValidBids) {
        outcome.messages.push_back({"有效标个数不能小于3家", std::string(kApplicationTitle), MessageIcon::None});
        return RunEnd::Ended;
    }

    const double warningFactor = 1 - readNumber(parameters.warningReduction) / 100;
    const double warningValue = requireFinite(
        applyAveragingRule(parameters.costRule, RuleUse::CostWarning, quotesOf(validRows, prices), warningFactor),
        "成本警戒值");
    results.warningValue = formatMoney(warningValue);
    const ValidBids stillValid = warningPass(validRows, prices, warningValue, outcome);
    results.validCount = std::to_string(stillValid.rows.size());
    if (stillValid.rows.empty()) {
        askToCorrect(outcome, "低于成本警戒值后已无有效标，无法确定评标基准价");
        return RunEnd::Ended;
    }

    const double basePrice = requireFinite(basePriceOf(parameters, stillValid.prices), "评标基准价");
    results.basePrice = formatMoney(basePrice);

    std::vector<double> scores;
    if (scoreAndAward(stillValid, parameters, basePrice, outcome, scores) == AwardEnd::RunEnds) return RunEnd::Ended;

    outcome.chart = chartOf(sheet, stillValid.rows, scores);
    return RunEnd::Completed;
}

}  // namespace

EvaluationOutcome computeEvaluation(const grid::Grid& sheet, const Parameters& parameters, const Results& previous) {
    EvaluationOutcome outcome;
    outcome.results = previous;
    try {
        outcome.end = runSteps(sheet, parameters, outcome);
    } catch (const std::exception& e) {
        // What was decided before the failure stays in the outcome.
        outcome.end = RunEnd::Error;
        outcome.error = e.what();
    }
    return outcome;
}

std::string_view parameterFieldName(ParameterField field) {
    switch (field) {
    case ParameterField::ReferencePrice: return "TxtBdj";
    case ParameterField::LimitReduction: return "TxtXjXf";
    case ParameterField::CostRule: return "CBoxCost";
    case ParameterField::WarningReduction: return "TxtCbXf";
    case ParameterField::NormRule: return "CBoxNorm";
    case ParameterField::KFactor: return "TxtKvalue";
    case ParameterField::BelowDeduction: return "TxtUp";
    case ParameterField::AboveDeduction: return "TxtDown";
    case ParameterField::ScoreDecimals: return "SpinDecimal";
    case ParameterField::AwardRule: return "RBtnHigthScore";
    }
    return {};
}

std::string_view markOf(RowVerdict verdict) {
    switch (verdict) {
    case RowVerdict::AboveLimit:
    case RowVerdict::BelowWarning: return kMarkRunInvalid;
    case RowVerdict::Valid: return kMarkValid;
    case RowVerdict::First: return kMarkFirst;
    case RowVerdict::Second: return kMarkSecond;
    case RowVerdict::Untouched:
    case RowVerdict::Cleared: break;
    }
    return {};
}

std::string_view statusOf(RowVerdict verdict) {
    switch (verdict) {
    case RowVerdict::AboveLimit: return kStatusAboveLimit;
    case RowVerdict::BelowWarning: return kStatusBelowWarning;
    case RowVerdict::First: return kStatusFirst;
    case RowVerdict::Second: return kStatusSecond;
    case RowVerdict::Untouched:
    case RowVerdict::Cleared:
    case RowVerdict::Valid: break;
    }
    return {};
}

}  // namespace bidsim::evaluation
