#include "cli/run_record.h"

#include <exception>

#include "evaluation/chart_points.h"
#include "evaluation/evaluation_run.h"

namespace bidsim::cli {

namespace {

using evaluation::MessageIcon;

// Records what the run shows, as the desktop's message boxes and chart would.
class RecordingHost : public evaluation::RunHost {
public:
    RecordingHost(const grid::Grid& sheet, RunRecord& record) : sheet_(sheet), record_(record) {}

    void showMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
        record_.messages.push_back({text, caption, icon});
    }
    void focusField(std::string_view fieldName) override { record_.focus = std::string(fieldName); }
    void focusCell(int col, int row) override { record_.focus = CellFocus{col, row}; }
    void buildResultChart() override { record_.chart = evaluation::chartPointsOf(sheet_); }
    void runProgressStrip(int, int) override {}

private:
    const grid::Grid& sheet_;
    RunRecord& record_;
};

}  // namespace

RunRecord recordEvaluation(grid::Grid& sheet, const evaluation::Parameters& parameters,
                           evaluation::Results& results) {
    RunRecord record;
    RecordingHost host(sheet, record);
    try {
        const auto outcome = evaluation::runEvaluation(sheet, parameters, results, host);
        record.end = outcome == evaluation::RunOutcome::Completed ? RunEnd::Completed : RunEnd::Ended;
    } catch (const std::exception& e) {
        // Whatever the run does not handle itself (an arithmetic failure, a
        // sheet from a file that lacks columns) ends it in the general error
        // report: the error text under the application title.
        record.end = RunEnd::Error;
        record.messages.push_back({e.what(), std::string(evaluation::kApplicationTitle), MessageIcon::Stop});
    }
    record.awardCaption = results.awardCaption;
    record.validCount = results.validCount;
    return record;
}

std::string_view runEndName(RunEnd end) {
    switch (end) {
    case RunEnd::Completed: return "completed";
    case RunEnd::Ended: return "ended";
    case RunEnd::Error: return "error";
    }
    return "error";
}

std::string_view iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Question: return "question";
    case MessageIcon::Information: return "information";
    case MessageIcon::None: return "none";
    case MessageIcon::Stop: return "stop";
    }
    return "none";
}

}  // namespace bidsim::cli
