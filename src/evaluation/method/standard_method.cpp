/*
 * Turns the built-in standard method document into a program, and maps values between that program
 * and the evaluation page's Parameters. The document text has its normRule range filled in once
 * and is read once into a static program, and every call reuses both. standardValuesOf copies the
 * page settings into the method's values. setStandardParameter goes the other way: it lets the
 * method read one value, then writes it back where the page keeps it. runInputsOf reads the page
 * figures every run takes.
 */
#include "evaluation/method/standard_method.h"

#include "evaluation/method/averaging.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_values.h"
#include "evaluation/text/numbers.h"

namespace bidsim::evaluation {

namespace {

// The range of normRule is written from kAveragingRuleCount where the document is made.
constexpr std::string_view kStandardDocumentText = R"({
  "id": "standard",
  "name": "标准评标办法",
  "description": "有效标按评标基准价计算方法求评标基准价，高于或低于基准价按每1%扣分",
  "arithmetic": "binary",
  "formula": [
    "最高限价 L = 标底价 × (1 − 最高限价下浮率)，报价 ≥ L 为无效标",
    "成本警戒值 = 成本警戒值计算方法(有效标) × (1 − 成本警戒值下浮率)，低于者为无效标",
    "评标基准价 D = 评标基准价计算方法(有效标) × K（3家时取中间价，不足3家取最低价）",
    "得分 = 100 − 扣分 × |P − D| / D × 100"
  ],
  "parameters": [
    {"name": "normRule", "caption": "评标基准价计算方法", "default": 0, "range": [0, LAST_RULE]},
    {"name": "K", "caption": "K值", "default": 1},
    {"name": "belowDeduction", "caption": "低于评标基准价每1%扣分", "unit": "分", "default": 0},
    {"name": "aboveDeduction", "caption": "高于评标基准价每1%扣分", "unit": "分", "default": 0},
    {"name": "awardRule", "caption": "中标原则", "words": ["highest-score", "lowest-price"],
     "default": "highest-score"}
  ],
  "steps": [
    {"kind": "validity", "limitRule": "atOrAbove", "floor": "warning", "minValid": 3},
    {"kind": "statistic", "rule": "standard", "of": "valid", "as": "D", "averaged": true},
    {"kind": "score", "curve": "standard"},
    {"kind": "award", "rule": "standard"}
  ]
})";

// Splices the index of the last averaging rule in place of LAST_RULE; a count of 6 writes "range":
// [0, 5].
std::string makeStandardDocument() {
    const std::string_view mark = "LAST_RULE";
    const std::size_t at = kStandardDocumentText.find(mark);
    return std::string(kStandardDocumentText.substr(0, at)) + std::to_string(kAveragingRuleCount - 1) +
           std::string(kStandardDocumentText.substr(at + mark.size()));
}

}  // namespace

std::string_view standardMethodDocument() {
    // Built on first use; the returned view points into this static string, so it stays valid for
    // the life of the program.
    static const std::string kText = makeStandardDocument();
    return kText;
}

const MethodProgram& standardMethod() {
    // Read once from that text; every later call returns the same program.
    static const MethodProgram kStandard = readMethodDocument(standardMethodDocument(), "standard");
    return kStandard;
}

double kFactorOf(std::string_view text) { return readNumber(text, 1.0); }

MethodValues standardValuesOf(const Parameters& parameters) {
    const MethodProgram& program = standardMethod();
    // Starting from the document defaults leaves nothing unset, and then five values are
    // overwritten by name; awardRule becomes 0 for highest-score, the first word, and 1 otherwise.
    MethodValues values = defaultValuesOf(program);
    auto set = [&](const char* name, double value) {
        values.numbers[static_cast<std::size_t>(program.parameterIndex(name))] = value;
    };
    set("normRule", parameters.basePriceRule);
    set("K", kFactorOf(parameters.kFactor));
    set("belowDeduction", readNumber(parameters.belowDeduction));
    set("aboveDeduction", readNumber(parameters.aboveDeduction));
    set("awardRule", parameters.awardRule == AwardRule::HighestScore ? 0 : 1);
    return values;
}

void setStandardParameter(Parameters& parameters, std::string_view name, std::string_view text) {
    const MethodProgram& program = standardMethod();
    // The current values are built first so setMethodValue reads the new text against the whole
    // method; parameters changes only after it returns, so a throw leaves it as it was.
    MethodValues values = standardValuesOf(parameters);
    setMethodValue(program, values, name, text);
    const std::size_t index = static_cast<std::size_t>(program.parameterIndex(std::string(name)));
    const double value = values.numbers[index];
    // The value's shortest exact text, which the page's number reading takes back unchanged.
    const std::string exact = methodValueText(program, values, index);
    // normRule is kept as an int, so a value such as 2.5 is refused rather than cut to 2.
    if (name == "normRule") {
        if (value != static_cast<int>(value)) throw MethodValueError("参数 normRule（评标基准价计算方法）应为整数");
        parameters.basePriceRule = static_cast<int>(value);
    } else if (name == "K") {
        // K and the deductions are kept as text, in the exact form methodValueText gives.
        parameters.kFactor = exact;
    } else if (name == "belowDeduction") {
        parameters.belowDeduction = exact;
    } else if (name == "aboveDeduction") {
        parameters.aboveDeduction = exact;
    } else {
        // What is left is awardRule: word 0 is highest-score, any other value is lowest-price.
        parameters.awardRule = value == 0 ? AwardRule::HighestScore : AwardRule::LowestPrice;
    }
}

RunInputs runInputsOf(const Parameters& parameters) {
    RunInputs inputs;
    inputs.referencePrice = readNumber(parameters.referencePrice);
    inputs.limitReduction = readNumber(parameters.limitReduction);
    inputs.warningReduction = readNumber(parameters.warningReduction);
    // A warning reduction of 15 per cent gives a factor of 0.85.
    inputs.warningFactor = 1 - inputs.warningReduction / 100;
    inputs.warningRule = parameters.warningRule;
    return inputs;
}

}  // namespace bidsim::evaluation
