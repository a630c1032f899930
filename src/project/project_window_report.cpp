// The project window's side of the printed report: what its fields and sheet
// give to the header and footer lines.
#include <QDateEdit>
#include <QFileInfo>

#include "evaluation/method/averaging.h"
#include "evaluation/method/method_formula.h"
#include "evaluation/checks/price_check_input.h"
#include "project/evaluation_page.h"
#include "project/evaluation_report.h"
#include "project/grid_view.h"
#include "project/price_check_page.h"
#include "project/project_info_page.h"
#include "project/project_window.h"
#include "project/std_text.h"

namespace bidsim::project {

namespace {

// The name of a chosen averaging rule; empty when nothing is chosen.
QString chosenRule(int rule) {
    // Any index outside 0 to kAveragingRuleCount-1, such as a negative one for no choice, gives
    // empty text instead of indexing the name table.
    return rule >= 0 && rule < evaluation::kAveragingRuleCount ? QString::fromUtf8(evaluation::kAveragingRuleNames[rule])
                                                              : QString();
}

}  // namespace

ReportInput ProjectWindow::reportInput() const {
    const evaluation::ProjectFields& f = document_.fields();
    ReportInput in;
    in.projectName = fromStd(f.info.name);
    in.builder = fromStd(f.info.builder);
    in.floorArea = fromStd(f.info.floorArea);
    in.projectType = fromStd(f.info.type);
    // The date is rebuilt from its stored parts. Parts that do not form a real date give an
    // invalid QDate.
    in.bidDate = QDate(f.info.bidDate.year, f.info.bidDate.month, f.info.bidDate.day);
    in.referencePrice = fromStd(f.parameters.referencePrice);
    in.limitReduction = fromStd(f.parameters.limitReduction);
    in.warningRule = chosenRule(f.parameters.warningRule);
    in.warningReduction = fromStd(f.parameters.warningReduction);
    in.basePriceRule = chosenRule(f.parameters.basePriceRule);
    in.kFactor = fromStd(f.parameters.kFactor);
    in.belowDeduction = fromStd(f.parameters.belowDeduction);
    in.aboveDeduction = fromStd(f.parameters.aboveDeduction);
    in.scoreDecimals = fromStd(f.parameters.scoreDecimals);
    in.upperLimit = fromStd(f.results.upperLimit);
    in.warningValue = fromStd(f.results.warningValue);
    in.basePrice = fromStd(f.results.basePrice);
    // Only a non-standard method contributes a name and formula lines. A standard one leaves both
    // empty.
    if (!document_.method().standard()) {
        in.methodName = fromStd(document_.methodProgram()->name);
        for (const std::string& line : evaluation::formulaLinesOf(document_)) in.methodLines << fromStd(line);
    }
    // This points into the window's own document, so the input is valid only while the window
    // exists.
    in.sheet = &document_.sheet();
    // With the thresholds the page 报价分析 shows.
    const evaluation::PriceCheckInput prices = evaluation::priceCheckInputOf(document_.sheet(), f.parameters);
    // The checks use the thresholds currently set on the price check page, so the report agrees
    // with that page.
    in.priceChecks = evaluation::checkPrices(prices.bids, prices.upperLimit, priceCheckPage_->thresholds());
    return in;
}

void ProjectWindow::prepareReport() {
    // Any cell edit in progress is ended first, so the report reads the sheet as it then stands.
    sheetView()->endEdit();
    report_->prepare(reportInput());
    // PDFs default to the project file's folder. An untitled project passes an empty path.
    report_->setPdfFolder(hasExistingFile() ? QFileInfo(filePath()).absolutePath() : QString());
}

}  // namespace bidsim::project
