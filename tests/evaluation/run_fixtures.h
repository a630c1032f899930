#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "evaluation/evaluation_apply.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/evaluation_types.h"
#include "evaluation/sheet.h"
#include "grid/grid.h"

namespace bidsim::evaluation::testing {

// Records, in order, what an analysis shows: its messages, the focus it sets,
// the chart rebuild and the progress strip, as the desktop shows them after
// the outcome is applied.
class RecordingHost {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };
    enum class Kind { Message, FocusField, FocusCell, Chart, Progress };
    struct Call {
        Kind kind;
        Message message{};
        ParameterField field{};
        int col = 0, row = 0;  // focusCell; maximum and step for the progress strip
    };

    virtual ~RecordingHost() = default;
    virtual void showMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
        calls.push_back({Kind::Message, {text, caption, icon}});
    }

    void replay(const EvaluationOutcome& outcome) {
        for (const RunMessage& m : outcome.messages) showMessage(m.text, m.caption, m.icon);
        if (const auto* field = std::get_if<ParameterField>(&outcome.focus))
            calls.push_back({Kind::FocusField, {}, *field});
        if (const auto* cell = std::get_if<CellPosition>(&outcome.focus))
            calls.push_back({Kind::FocusCell, {}, {}, cell->col, cell->row});
        if (outcome.end == RunEnd::Completed) {
            calls.push_back({Kind::Chart});
            calls.push_back({Kind::Progress, {}, {}, 1000, 1});
        }
    }

    std::vector<Message> messages() const {
        std::vector<Message> out;
        for (const Call& c : calls) {
            if (c.kind == Kind::Message) out.push_back(c.message);
        }
        return out;
    }
    bool reachedEnd() const {
        return calls.size() >= 2 && calls[calls.size() - 2].kind == Kind::Chart &&
               calls.back().kind == Kind::Progress && calls.back().col == 1000 && calls.back().row == 1;
    }
    bool touchedChartOrProgress() const {
        for (const Call& c : calls) {
            if (c.kind == Kind::Chart || c.kind == Kind::Progress) return true;
        }
        return false;
    }

    std::vector<Call> calls;
};

enum class RunOutcome { Completed, Ended };

// The analysis command on a sheet and results: the pure step, its application
// to the sheet, and what it shows replayed to the host. An error ends it as an
// exception after what was decided before it has been written.
inline RunOutcome runEvaluation(grid::Grid& sheet, const Parameters& parameters, Results& results,
                                RecordingHost& host) {
    const EvaluationOutcome outcome = computeEvaluation(sheet, parameters, results);
    applyToSheet(sheet, outcome);
    results = outcome.results;
    host.replay(outcome);
    if (outcome.end == RunEnd::Error) throw EvaluationError(outcome.error);
    return outcome.end == RunEnd::Completed ? RunOutcome::Completed : RunOutcome::Ended;
}

struct Bid {
    std::string firm;
    std::string price;
    std::string mark = {};  // validity mark the row starts with
};

// A sheet laid out as for a new project, with one row per bid.
inline grid::Grid sheetWith(const std::vector<Bid>& bids) {
    grid::Grid sheet;
    setUpNewSheet(sheet, SheetSettings{});
    for (const Bid& bid : bids) {
        const int row = sheet.appendRow();
        sheet.setText(kFirmColumn, row, bid.firm);
        sheet.setText(kPriceColumn, row, bid.price);
        sheet.setText(kValidityColumn, row, bid.mark);
    }
    return sheet;
}

// Bids named A, B, C ... with the given prices.
inline grid::Grid sheetWithPrices(const std::vector<std::string>& prices) {
    std::vector<Bid> bids;
    for (std::size_t i = 0; i < prices.size(); ++i) bids.push_back({std::string(1, static_cast<char>('A' + i)), prices[i]});
    return sheetWith(bids);
}

// Reference price 100, limit reduction 5, warning reduction 5, both rules 0,
// K 1, deductions 2 below and 4 above, 2 score decimals, highest score wins.
inline Parameters exampleParameters() {
    Parameters p;
    p.referencePrice = "100";
    p.limitReduction = "5";
    p.warningRule = 0;
    p.warningReduction = "5";
    p.basePriceRule = 0;
    p.kFactor = "1";
    p.belowDeduction = "2";
    p.aboveDeduction = "4";
    p.scoreDecimals = "2";
    p.awardRule = AwardRule::HighestScore;
    return p;
}

inline std::string_view markOf(const grid::Grid& sheet, int row) { return sheet.text(kValidityColumn, row); }
inline std::string_view statusOf(const grid::Grid& sheet, int row) { return sheet.text(kStatusColumn, row); }
inline std::string_view scoreOf(const grid::Grid& sheet, int row) { return sheet.text(kScoreColumn, row); }

}  // namespace bidsim::evaluation::testing
