#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "evaluation/chart_points.h"
#include "evaluation/evaluation_types.h"
#include "evaluation/method/judgement.h"
#include "evaluation/row_verdict.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

// The evaluation parameters a run can send the user back to.
enum class ParameterField {
    ReferencePrice,
    LimitReduction,
    WarningRule,
    WarningReduction,
    BasePriceRule,
    KFactor,
    BelowDeduction,
    AboveDeduction,
    ScoreDecimals,
    AwardRule,
};

struct CellPosition {
    int col = 0;
    int row = 0;
    bool operator==(const CellPosition&) const = default;
};

// Where a run sends the input focus: nowhere, a parameter field, or a sheet cell.
using RunFocus = std::variant<std::monostate, ParameterField, CellPosition>;

struct RunMessage {
    std::string text;
    std::string caption;  // "提示" or, for the plain box, the application title
    MessageIcon icon = MessageIcon::None;
    bool operator==(const RunMessage&) const = default;
};

// The text first, so that a row takes 40 bytes: a large sheet has one per row.
struct RowOutcome {
    std::string score;  // the score text the row receives; empty: none
    RowVerdict verdict = RowVerdict::Untouched;
    bool leftOutOfAverage = false;  // a valid bid the method scored but did not average
    bool operator==(const RowOutcome&) const = default;
};

enum class RunEnd {
    Completed,  // the chart is rebuilt and the progress strip runs
    Ended,      // stopped after a message
    Error,      // an arithmetic failure (or an unusable sheet) ended it
};

// Everything one analysis decides, computed without touching the project.
// When the run ends early or fails, it holds exactly what was decided up to
// that point, so applying it leaves what the run had written before.
struct EvaluationOutcome {
    RunEnd end = RunEnd::Ended;
    Results results;               // the results after the run; figures not reached keep their texts
    std::vector<RowOutcome> rows;  // by sheet row (row 0, the header, is Untouched)
    std::vector<RunMessage> messages;  // in the order they are shown
    RunFocus focus;                    // shown after the messages
    std::vector<ChartPoint> chart;     // the rebuilt chart when the run completed
    std::string error;                 // the failure's text when end is Error
    Judgement judgement;               // the figures and verdicts by bid, once the bids were read
};

// The analysis over the sheet's bids and the parameters; `previous` are the
// results before the run (its score format is kept when the decimals text
// asks for none).
EvaluationOutcome computeEvaluation(const grid::Grid& sheet, const Parameters& parameters, const Results& previous);
// The same run by another method: the parameters give the reference price, the
// limit reduction and the warning figures, the method does the rest.
EvaluationOutcome computeEvaluation(const grid::Grid& sheet, const Parameters& parameters, const Results& previous,
                                    const MethodChoice& method);

// The validity mark and status text a verdict writes (empty for Cleared); a
// bid below a ratio floor names the floor's per cent of the upper limit.
std::string_view markOf(RowVerdict verdict);
std::string statusOf(RowVerdict verdict, double floorRatio = 0.0);

}  // namespace bidsim::evaluation
