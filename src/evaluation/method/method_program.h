#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace bidsim::evaluation {

// An evaluation method read from its document and made ready to run: its
// description, its parameters and its steps, which refer to parameters and
// figures by slot.

enum class ParameterKind : std::uint8_t { Number, Word, Table };

// The words a word parameter may take, by parameter name; a word parameter's
// value is the word's index in its list.
std::vector<std::string> const* wordsOf(const std::string& parameterName);

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct MethodParameter {
    std::string name;
    std::string caption;
    std::string unit;
    ParameterKind kind = ParameterKind::Number;
    double defaultValue = kNoValue;  // a number or a word's index; NaN: none (an optional cap)
    std::vector<std::vector<double>> defaultTable;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    std::vector<std::string> words;  // the words allowed, for a word parameter
    int columns = 0;                 // the numbers per row, for a table
    bool drawn = false;              // drawn at the opening
    bool shared = false;             // a rule every method has, not named by the method's document
};

// A figure or a parameter read by a step: a fixed number, or a slot of the
// value array (parameters first, then figures).
struct ValueRef {
    int slot = -1;
    double constant = 0.0;
};

// An arithmetic over figures and parameters, in postfix order.
struct ExpressionOp {
    enum Code : std::uint8_t { Constant, Load, Add, Subtract, Multiply, Divide, Min, Max };
    Code code = Constant;
    int slot = -1;
    double constant = 0.0;
};
using Expression = std::vector<ExpressionOp>;

enum class StepKind : std::uint8_t { Validity, Trim, Statistic, Compose, Score, Award };
enum class TrimRule : std::uint8_t { CountTable, Percent, Window, Series };
enum class StatisticRule : std::uint8_t { Mean, Lowest, SecondLowest, GroupMedian, StandardRule };
enum class AwardStyle : std::uint8_t { Ordered, Standard };
enum class ScoreStyle : std::uint8_t { Curve, Standard };

// Word indexes of the word parameters.
enum class LimitRule : std::uint8_t { Above, AtOrAbove };
enum class FloorRule : std::uint8_t { None, Ratio, Warning };
enum class TieAtCut : std::uint8_t { Keep, Drop };
enum class ScoreCurve : std::uint8_t { TwoSlope, Curve, Ratio };
enum class PercentStep : std::uint8_t { Linear, Ceil, Floor };
enum class AwardOrder : std::uint8_t { Score, Lowest, Closest };
enum class StandardAward : std::uint8_t { HighestScore, LowestPrice };

struct MethodStep {
    StepKind kind = StepKind::Validity;
    // validity
    ValueRef limitRule, floor, floorRatio;
    int minValid = 0;  // the standard run's count check after the upper limit
    // trim and statistic: sets by index (0: the valid bids)
    TrimRule trim = TrimRule::CountTable;
    int from = 0;
    int into = 0;
    int table = -1;  // the count table or the score points: a parameter index
    ValueRef trimPercent, minCount, tieAtCut;
    Expression low, high;
    bool lowStrict = false, highStrict = false;
    ValueRef seriesBelow;
    // statistic and compose: the figure slot written
    StatisticRule statistic = StatisticRule::Mean;
    int figure = -1;
    Expression whenEmpty;  // empty: the run ends when the set is empty
    bool averaged = false;
    ValueRef bandLow, bandHigh, basePriceRule, kFactor;
    Expression expression;
    // score
    ScoreStyle scoreStyle = ScoreStyle::Curve;
    ValueRef curve, fullScore, aboveDeduction, belowDeduction, maxAboveDeduction, maxBelowDeduction, leftSlope,
        rightSlope, minScore, maxScore, percentStep, deviationDecimals, scoreDecimals;
    // award
    AwardStyle awardStyle = AwardStyle::Ordered;
    ValueRef award;
};

// Figure slots every method has.
inline constexpr const char* kReferenceFigure = "reference";
inline constexpr const char* kLimitFigure = "L";
inline constexpr const char* kWarningFigure = "warning";
inline constexpr const char* kBaseFigure = "D";

struct MethodProgram {
    std::string id;
    std::string name;
    std::string description;
    std::vector<std::string> formula;
    std::vector<MethodParameter> parameters;
    std::vector<std::string> figureNames;  // slot parameters.size() + i
    std::vector<std::string> setNames;     // set 0 is the valid bids
    std::vector<MethodStep> steps;
    bool decimalArithmetic = true;  // false: plain binary comparisons, as the standard run
    int referenceSlot = -1, limitSlot = -1, warningSlot = -1, baseSlot = -1;

    int slotCount() const { return static_cast<int>(parameters.size() + figureNames.size()); }
    int parameterIndex(const std::string& name) const;  // -1: none
};

// The values of a method's parameters: numbers and word indexes by parameter
// index, tables by parameter index (empty for the others).
struct MethodValues {
    std::vector<double> numbers;
    std::vector<std::vector<std::vector<double>>> tables;
};

MethodValues defaultValuesOf(const MethodProgram& program);

// Whether the method's floor is the standard run's cost warning value with
// these values, so that a run reads the warning reduction and cost rule.
bool usesWarningFloor(const MethodProgram& program, const MethodValues& values);

// A method with the values a run uses.
struct MethodChoice {
    const MethodProgram& program;
    MethodValues values;
};

}  // namespace bidsim::evaluation
