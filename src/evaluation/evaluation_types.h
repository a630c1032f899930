#pragma once

#include <stdexcept>
#include <string>
#include <vector>
#include <string_view>

namespace bidsim::evaluation {

enum class AwardRule { HighestScore, LowestPrice };

// The evaluation parameters as the evaluation page holds them: texts of the
// numeric fields, chosen list indexes (-1: nothing chosen), the spin field text.
struct Parameters {
    std::string referencePrice;      // TxtBdj
    std::string limitReduction;      // TxtXjXf, per cent
    int costRule = -1;               // CBoxCost, 0..5
    std::string warningReduction;    // TxtCbXf, per cent
    int normRule = -1;               // CBoxNorm, 0..5
    std::string kFactor = "1";       // TxtKvalue
    std::string belowDeduction;      // TxtUp: points per per cent below the base price
    std::string aboveDeduction;      // TxtDown: points per per cent above the base price
    std::string scoreDecimals = "2"; // SpinDecimal text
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
    std::string upperLimit;    // TxtHightCost
    std::string warningValue;  // TxtMidCost
    std::string basePrice;     // TxtStandCost
    std::string awardFigure;   // Txtmark
    std::string awardCaption{kHighestScoreCaption};  // Label23
    std::string validCount;    // TxtMIdconst (hidden, not saved)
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
