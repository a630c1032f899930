/*
 * Carries an evaluation run's requests to a project window: messages become OK boxes on the
 * window, focus requests switch to the evaluation page first, and the progress strip goes to the
 * main window's host.
 */
#include "project/project_run_host.h"

#include <QWidget>

#include "project/evaluation_page.h"
#include "project/grid_view.h"
#include "project/message_box.h"
#include "project/project_host.h"
#include "project/project_window.h"

namespace bidsim::project {

namespace {

// Stop becomes the critical icon; None, and any value not listed, gives no icon.
QMessageBox::Icon boxIcon(evaluation::MessageIcon icon) {
    switch (icon) {
    case evaluation::MessageIcon::Question: return QMessageBox::Question;
    case evaluation::MessageIcon::Information: return QMessageBox::Information;
    case evaluation::MessageIcon::Stop: return QMessageBox::Critical;
    case evaluation::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// results_ is a reference, so each message shows the results as they stand at that moment of the
// run.
void ProjectRunHost::showMessage(const std::string& text, const std::string& caption, evaluation::MessageIcon icon) {
    window_.evaluationPage()->setResults(results_);
    askUser(&window_, QString::fromStdString(caption), QString::fromStdString(text), boxIcon(icon), QMessageBox::Ok);
}

// An unknown field name does nothing: the page is not switched.
void ProjectRunHost::focusField(std::string_view fieldName) {
    if (QWidget* field = window_.evaluationPage()->fieldByName(fieldName)) {
        window_.showPage(ProjectWindow::EvaluationPageIndex);
        field->setFocus(Qt::OtherFocusReason);
    }
}

// The sheet view takes focus before the current cell moves to col and row.
void ProjectRunHost::focusCell(int col, int row) {
    window_.showPage(ProjectWindow::EvaluationPageIndex);
    window_.sheetView()->setFocus(Qt::OtherFocusReason);
    window_.sheet().setCurrentCell(col, row);
}

void ProjectRunHost::buildResultChart() { window_.buildResultChart(); }

void ProjectRunHost::runProgressStrip(int maximum, int step) { window_.host_.runProgressStrip(maximum, step); }

}  // namespace bidsim::project
