#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/method/method_program.h"
#include "strategy/project_bids.h"
#include "strategy/rival_model.h"

namespace bidsim::strategy {

// Candidate values of the parameters drawn at the opening, as texts a user
// types (rules as their numbers 0 to 5). An empty list stands for the
// project's own value.
struct CandidateLists {
    std::vector<std::string> kFactor;
    std::vector<std::string> limitReduction;
    std::vector<std::string> warningReduction;
    std::vector<int> warningRule;
    std::vector<int> basePriceRule;
};

// An evaluation method other than the standard run, with its parameter
// values and the candidates of the parameters drawn at the opening.
struct MethodCandidates {
    std::shared_ptr<const evaluation::MethodProgram> program;
    evaluation::MethodValues values;
    struct Drawn {
        std::size_t parameter = 0;   // index among the method's parameters
        std::vector<double> values;  // numbers or word indexes
    };
    std::vector<Drawn> drawn;
    std::uint64_t combinations() const;  // the product of the drawn lists' sizes
};

inline constexpr std::uint64_t kDefaultDraws = 10'000;
inline constexpr std::uint64_t kMaxScenarios = 1'000'000;

// Rivals' prices drawn uniformly within ±percent of their sheet prices.
struct Spread {
    double percent = 0.0;
    std::uint64_t draws = kDefaultDraws;
    std::uint64_t seed = 0;
};

// Rivals' prices drawn from the laws their opening records gave: in each
// scenario one shock z₀ common to the tender and one zᵢ of each rival's own,
// both standard normal, price = upperLimit × (mean + commonMean + commonSd·z₀
// + sd·zᵢ), rounded to whole 元. The draws and the seed are the spread's.
struct HistoryRivals {
    double upperLimit = 0.0;
    // The shared shock's law; its mean is 0 unless a known price tells of it.
    double commonMean = 0.0;
    double commonSd = 0.0;
    std::vector<RivalLaw> rows;  // by bid row (rows[0] = sheet row 1); our own row's entry is unused
};

// What the user asks.
struct StrategyRequest {
    int row = 0;                       // our bid row, 1 = first bid
    std::vector<long long> quotesFen;  // the quotes to try, in fen
    CandidateLists candidates;
    std::optional<evaluation::AwardRule> awardRule;  // the project's own when empty
    std::optional<Spread> spread;
    // The methods the opening may use; empty: the standard run alone.
    std::vector<MethodCandidates> methods;
    // Rivals drawn from their history in place of the spread's percent; needs the spread's draws.
    std::shared_ptr<const HistoryRivals> rivals;
};

// One quote to try: the text our price cell receives and its value as read.
struct Quote {
    long long fen = 0;
    std::string text;
    double value = 0.0;
    bool keepsGeneralForm = true;  // written as the award figure, it reads back unchanged
};

// A checked request with every default filled in.
struct StrategyPlan {
    int row = 0;
    std::string firm;
    std::vector<Quote> quotes;
    CandidateLists candidates;  // none empty
    evaluation::AwardRule awardRule = evaluation::AwardRule::HighestScore;
    std::optional<Spread> spread;
    std::uint64_t scenarioCount = 0;
    std::vector<MethodCandidates> methods;  // empty: the standard run alone
    std::shared_ptr<const HistoryRivals> rivals;

    std::uint64_t analysisCount() const { return scenarioCount * quotes.size(); }
};

// Checks the request against the project; throws StrategyError naming what is wrong.
StrategyPlan planStrategy(const ProjectBids& bids, const StrategyRequest& request);

}  // namespace bidsim::strategy
