#pragma once

#include <stdexcept>
#include <string>
#include <vector>
#include <string_view>

namespace bidsim::evaluation {

enum class AwardRule { HighestScore, LowestPrice };

// The evaluation parameters as the user enters them: the numbers as typed,
// the averaging rules as indexes into kAveragingRuleNames (-1: none chosen),
// the score decimals as text.
struct Parameters {
    std::string referencePrice;      // 标底价, the price the limits derive from
    std::string limitReduction;      // the upper limit's reduction, per cent
    int warningRule = -1;            // the averaging rule of the cost warning value, 0..5
    std::string warningReduction;    // the cost warning value's reduction, per cent
    int basePriceRule = -1;          // the averaging rule of the evaluation base price, 0..5
    std::string kFactor = "1";       // the K factor of the base price
    std::string belowDeduction;      // points per per cent below the base price
    std::string aboveDeduction;      // points per per cent above the base price
    std::string scoreDecimals = "2"; // decimals of the scores, as text
    AwardRule awardRule = AwardRule::HighestScore;
    bool operator==(const Parameters&) const = default;
};

inline constexpr std::string_view kHighestScoreCaption = "商务标最高得分：";
inline constexpr std::string_view kLowestPriceCaption = "有效标最低报价";

struct MethodFigure {
    std::string name;
    double value = 0.0;
    bool operator==(const MethodFigure&) const = default;
};

// The evaluation results written back by a run.
struct Results {
    std::string upperLimit;    // 商务标最高限价
    std::string warningValue;  // 成本警戒值
    std::string basePrice;     // 评标基准价
    std::string awardFigure;   // the highest score, or the lowest valid price
    std::string awardCaption{kHighestScoreCaption};  // what awardFigure is
    std::string validCount;    // the number of valid bids (never shown, not saved)
    // Score format of the previous run of this window; empty before the first.
    std::string lastScoreFormat;
    // A method other than the standard one: the figures its last run reached
    // (A, M, B, ...), by name in the method's order (not saved).
    std::vector<MethodFigure> figures;
    bool operator==(const Results&) const = default;
};

enum class MessageIcon { Question, Information, None, Stop };

// An arithmetic failure inside a run (a zero divisor, a base price of 0). It
// ends the run; what was written before stays. Shown by the general error report.
class EvaluationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kApplicationTitle = "汀朔模拟评标系统";
inline constexpr std::string_view kPromptCaption = "提示";

}  // namespace bidsim::evaluation
