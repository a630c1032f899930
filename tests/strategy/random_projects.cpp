/*
 * Builds one random project from a caller's generator: a sheet of three to nine bids, its
 * parameters, the last score format and a strategy request. Every choice is a draw from that one
 * mt19937_64, so the order of the draws fixes which project a seed yields, and adding, removing or
 * reordering a draw changes every project after it. The pools mix plain values with blanks,
 * unreadable texts, negative and huge rates and out-of-range rules at small probabilities, so some
 * runs end at checks and others complete.
 */
#include "random_projects.h"

#include <cmath>

#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"
#include "strategy/decimal_steps.h"

namespace bidsim::strategy::testing {

namespace {

using namespace evaluation;

// values must not be empty, since size() - 1 would wrap. The result refers into values, so with a
// temporary vector the caller must copy it within the same expression.
template <typename T>
const T& pick(std::mt19937_64& random, const std::vector<T>& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
}

bool chance(std::mt19937_64& random, double p) { return std::bernoulli_distribution(p)(random); }

// A few candidate texts from a pool, sometimes none (the project's own value).
std::vector<std::string> someTexts(std::mt19937_64& random, const std::vector<std::string>& pool) {
    std::vector<std::string> texts;
    // Zero to three picks with replacement, so a list may repeat a text.
    const int count = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < count; ++i) texts.push_back(pick(random, pool));
    return texts;
}

std::vector<int> someRules(std::mt19937_64& random) {
    std::vector<int> rules;
    const int count = std::uniform_int_distribution<int>(0, 2)(random);
    // Rule numbers 0 to 5; the project's own rules also take -1 at times, below.
    for (int i = 0; i < count; ++i) rules.push_back(std::uniform_int_distribution<int>(0, 5)(random));
    return rules;
}

}  // namespace

RandomProject randomProject(std::mt19937_64& random) {
    RandomProject project;
    const double reference = pick(random, std::vector<double>{100, 1000, 1'000'000, 9'150'000, 87.35});
    const std::vector<double> factors = {0.78, 0.85, 0.88, 0.9, 0.9, 0.92, 0.95, 0.95, 0.97, 1.0, 1.03, 1.1};

    // Prices in whole fen from the pool, now and then one that is not a plain price.
    const auto priceFen = [&] {
        // The two coin flips give four scales. With reference 1000 and factor 0.9, the price is
        // 900 yuan. Whole yuan times 100 and rounded fen both give 90000 fen; yuan taken as fen
        // gives 900, and fen times 100 gives 9000000, prices a hundred times off either way.
        const double yuan = reference * pick(random, factors);
        return static_cast<long long>(std::llround(yuan * (chance(random, 0.5) ? 1 : 100))) *
               (chance(random, 0.5) ? 100 : 1);
    };
    const int bids = std::uniform_int_distribution<int>(3, 9)(random);
    setUpNewSheet(project.sheet, SheetSettings{});
    for (int i = 0; i < bids; ++i) {
        const int row = project.sheet.appendRow();
        project.sheet.setText(kFirmColumn, row, "单位" + std::to_string(row));
        std::string price = yuanText(priceFen());
        if (chance(random, 0.04)) price = pick(random, std::vector<std::string>{"", " ", "abc", "1,000", "1.5E3", "-0"});
        project.sheet.setText(kPriceColumn, row, price);
        if (chance(random, 0.15)) markUserInvalid(project.sheet, row);
        else if (chance(random, 0.2)) project.sheet.setText(kValidityColumn, row, pick(random, std::vector<std::string>{"1", "0", "Yes", "Yes2"}));
    }

    Parameters& p = project.parameters;
    p.referencePrice = chance(random, 0.97) ? formatMoney(reference) : pick(random, std::vector<std::string>{"", "x", "0"});
    p.limitReduction = pick(random, std::vector<std::string>{"0", "3", "5", "5.5", "10", "-5"});
    p.warningReduction = pick(random, std::vector<std::string>{"0", "5", "10", "-10", "15"});
    p.warningRule = chance(random, 0.95) ? std::uniform_int_distribution<int>(0, 5)(random) : -1;
    p.basePriceRule = chance(random, 0.95) ? std::uniform_int_distribution<int>(0, 5)(random) : -1;
    p.kFactor = pick(random, std::vector<std::string>{"1", "0.95", "0.98", "", "1.02"});
    const std::vector<std::string> deductions = {"0.5", "1", "2", "0", "3.3", "0.25", "0.7", "1e300", "1e308"};
    p.belowDeduction = chance(random, 0.98) ? pick(random, deductions) : "";
    p.aboveDeduction = chance(random, 0.98) ? pick(random, deductions) : "";
    if (chance(random, 0.05)) {
        // Every score far beyond 10^9: the award figure no longer reads back as the highest score.
        p.belowDeduction = "1.234567e299";
        p.aboveDeduction = "3e299";
    }
    p.scoreDecimals = pick(random, std::vector<std::string>{"0", "1", "2", "2", "3", "4", "5", "6", "7", "x"});
    p.awardRule = chance(random, 0.7) ? AwardRule::HighestScore : AwardRule::LowestPrice;
    project.results.lastScoreFormat = pick(random, std::vector<std::string>{"", "0.00", "0", "0.000000"});

    // Our row: any row the user has not invalidated.
    std::vector<int> candidates;
    // Rows run from 1 to bids. Only user-invalid rows are left out, so rows given another validity
    // text can still be ours.
    for (int row = 1; row <= bids; ++row) {
        if (project.sheet.text(kValidityColumn, row) != kMarkUserInvalid) candidates.push_back(row);
    }
    // All rows were user-invalid: row 1's mark is cleared so that some row can be ours.
    if (candidates.empty()) {
        project.sheet.setText(kValidityColumn, 1, "");
        candidates.push_back(1);
    }
    StrategyRequest& request = project.request;
    request.row = pick(random, candidates);
    const int quotes = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < quotes; ++i) {
        // Often a rival's own price, so that equal prices and shared scores come up.
        const int rival = std::uniform_int_distribution<int>(1, bids)(random);
        const double rivalPrice = readNumber(project.sheet.text(kPriceColumn, rival));
        long long fen = chance(random, 0.3) ? std::llround(rivalPrice * 100) : priceFen();
        // One fen above an otherwise equal price, so near ties come up too.
        if (chance(random, 0.1)) fen += 1;
        request.quotesFen.push_back(fen);
    }
    CandidateLists& c = request.candidates;
    c.kFactor = someTexts(random, {"1", "0.95", "0.97", "1.03", "", "abc", "0", "2", "0.98"});
    c.limitReduction = someTexts(random, {"0", "3", "5", "5.5", "10", "", "x", "-5", "100", "1e1", "-20"});
    c.warningReduction = someTexts(random, {"0", "5", "10", "15", "", "-10", "-30", "50", "100", "120", "-60"});
    c.warningRule = someRules(random);
    c.basePriceRule = someRules(random);
    if (chance(random, 0.15)) request.awardRule = AwardRule::LowestPrice;
    if (chance(random, 0.4)) {
        // Four requests in ten get a spread, with a percent from the pool and a full-range 64-bit
        // draw.
        request.spread = Spread{pick(random, std::vector<double>{0, 1, 5, 20}), 6,
                                std::uniform_int_distribution<std::uint64_t>()(random)};
    }
    return project;
}

}  // namespace bidsim::strategy::testing
