// The report's header lines: the base price line names a K factor other than
// 1 as the run reads it, and stays exactly as it was for K = 1.
#include <gtest/gtest.h>

#include "evaluation/method/averaging.h"
#include "evaluation/report_lines.h"

namespace bidsim::evaluation {
namespace {

std::string basePriceLine(const std::string& rule, const std::string& kFactor) {
    ReportFields fields;
    fields.basePriceRule = rule;
    fields.kFactor = kFactor;
    const ReportLines lines = reportLines(fields);
    return lines.left.at(5).text;
}

TEST(ReportLines, TheBasePriceLineNamesAKFactorOtherThanOne) {
    const std::string rule = kAveragingRuleNames[0];
    struct Case {
        const char* k;
        std::string line;
    };
    const Case cases[] = {
        {"1", "评标基准价=" + rule},
        {"", "评标基准价=" + rule},  // blank counts as 1
        {"1.00", "评标基准价=" + rule},
        {"abc", "评标基准价=" + rule},  // a text that is no number counts as 1
        {"0.98", "评标基准价=" + rule + "×0.98"},
        {"0.980", "评标基准价=" + rule + "×0.98"},
        {" 1.05 ", "评标基准价=" + rule + "×1.05"},
    };
    for (const Case& c : cases) EXPECT_EQ(basePriceLine(rule, c.k), c.line) << c.k;
    // Without a rule there is no figure to reproduce.
    EXPECT_EQ(basePriceLine("", "0.98"), "评标基准价=");
}

TEST(ReportLines, AnotherMethodsLinesReplaceTheStandardOnes) {
    ReportFields fields;
    fields.basePriceRule = kAveragingRuleNames[4];
    fields.kFactor = "0.98";
    fields.methodName = "组距中位数法";
    fields.methodLines = {"D = M × C"};
    const ReportLines lines = reportLines(fields);
    ASSERT_EQ(lines.left.size(), 6u);
    EXPECT_EQ(lines.left[4].text, "评标办法：组距中位数法");
    EXPECT_EQ(lines.left[5].text, "D = M × C");
    EXPECT_TRUE(lines.footer.empty());
}

}  // namespace
}  // namespace bidsim::evaluation
