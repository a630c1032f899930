/*
 * Builds the texts of the report's header and footer lines from the project window's field texts.
 * The lines are joined as they stand, with no number formatting. The only figure worked out here
 * is the K factor appended to the base price rule. For a method other than the standard one, the
 * standard lines are replaced after the standard layout is built.
 */
#include "evaluation/report_lines.h"

#include "evaluation/text/numbers.h"
#include "evaluation/method/standard_method.h"

namespace bidsim::evaluation {

namespace {

// The base price rule, with the K factor it is multiplied by when that is not
// 1, so that a reader can reproduce the figure.
std::string basePriceFormula(const ReportFields& in) {
    const double k = kFactorOf(in.kFactor);
    // With rule text R and a K factor of 0.95 the line reads R×0.95. An empty rule or a factor of
    // exactly 1 shows the rule unchanged.
    if (in.basePriceRule.empty() || k == 1.0) return in.basePriceRule;
    return in.basePriceRule + "×" + shortestDecimalText(k);
}

}  // namespace

ReportLines reportLines(const ReportFields& in) {
    ReportLines lines;
    lines.left = {
        {1, "工程名称：" + in.projectName},
        {2, "建设单位：" + in.builder},
        {3, "工程类型：" + in.projectType},
        {4, "标底价(元)：" + in.referencePrice + "   商务标最高限价=标底价×(1-" + in.limitReduction + ")%"},
        {5, "成本警戒值=" + in.warningRule + "下浮" + in.warningReduction + "%"},
        {6, "评标基准价=" + basePriceFormula(in)},
    };
    lines.right = {
        {1, kReportPageLine},
        {2, "建筑面积：" + in.floorArea},
        {3, "投标日期：" + in.bidDate},
        {4, "商务标最高限价：" + in.upperLimit},
        {5, "成本警戒值：" + in.warningValue},
        {6, "评标基准价：" + in.basePrice},
    };
    lines.footer = {
        {1, "低于评标基准价,每下降1%扣:" + in.belowDeduction + "分"},
        {2, "高于评标基准价,每上升1%扣:" + in.aboveDeduction + "分" + "商务标得分取:" + in.scoreDecimals + "位小数"},
    };
    if (!in.methodName.empty()) {
        lines.left.resize(4);
        lines.left.push_back({5, "评标办法：" + in.methodName});
        int row = 6;
        for (const std::string& formula : in.methodLines) lines.left.push_back({row++, formula});
        lines.footer.clear();
    }
    return lines;
}

}  // namespace bidsim::evaluation
