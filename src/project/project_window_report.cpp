// The project window's side of the printed report: what its fields and sheet
// give to the header and footer lines.
#include <QComboBox>
#include <QDateEdit>

#include "project/evaluation_page.h"
#include "project/evaluation_report.h"
#include "project/grid_view.h"
#include "project/project_info_page.h"
#include "project/project_window.h"

namespace bidsim::project {

namespace {

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// The text of a rule list's chosen item; empty when nothing is chosen.
QString chosenRule(const EvaluationPage& page, std::string_view listName) {
    const auto* list = qobject_cast<const QComboBox*>(page.fieldByName(listName));
    return list ? list->currentText() : QString();
}

}  // namespace

ReportInput ProjectWindow::reportInput() const {
    const storage::ProjectFields f = fields();
    ReportInput in;
    in.projectName = fromStd(f.info.name);
    in.builder = fromStd(f.info.builder);
    in.floorArea = fromStd(f.info.floorArea);
    in.projectType = fromStd(f.info.type);
    in.bidDate = infoPage_->bidDateField()->date();
    in.referencePrice = fromStd(f.parameters.referencePrice);
    in.limitReduction = fromStd(f.parameters.limitReduction);
    in.costRule = chosenRule(*evaluationPage_, "CBoxCost");
    in.warningReduction = fromStd(f.parameters.warningReduction);
    in.normRule = chosenRule(*evaluationPage_, "CBoxNorm");
    in.belowDeduction = fromStd(f.parameters.belowDeduction);
    in.aboveDeduction = fromStd(f.parameters.aboveDeduction);
    in.scoreDecimals = fromStd(f.parameters.scoreDecimals);
    in.upperLimit = fromStd(f.results.upperLimit);
    in.warningValue = fromStd(f.results.warningValue);
    in.basePrice = fromStd(f.results.basePrice);
    in.sheet = &sheet_;
    return in;
}

void ProjectWindow::prepareReport() {
    sheetView()->endEdit();
    report_->prepare(reportInput());
}

}  // namespace bidsim::project
