#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "evaluation/chart_points.h"
#include "evaluation/evaluation_types.h"
#include "grid/grid.h"

namespace bidsim::cli {

struct RecordedMessage {
    std::string text;
    std::string caption;
    evaluation::MessageIcon icon = evaluation::MessageIcon::None;
};

struct CellFocus {
    int col = 0;
    int row = 0;
};

using evaluation::ChartPoint;

enum class RunEnd { Completed, Ended, Error };

// Everything an evaluation run showed or did outside the sheet and the results.
struct RunRecord {
    RunEnd end = RunEnd::Completed;
    std::vector<RecordedMessage> messages;
    std::variant<std::monostate, std::string, CellFocus> focus;
    std::vector<ChartPoint> chart;  // empty unless the run rebuilt the chart
    std::string awardCaption;       // Label23 after the run
    std::string validCount;         // TxtMIdconst after the run
};

// Runs the evaluation as the project window's analyse button does and records
// what it shows. An error that ends the run (an arithmetic failure, say) is
// recorded as the general error report.
RunRecord recordEvaluation(grid::Grid& sheet, const evaluation::Parameters& parameters,
                           evaluation::Results& results);

std::string_view runEndName(RunEnd end);
std::string_view iconName(evaluation::MessageIcon icon);

}  // namespace bidsim::cli
