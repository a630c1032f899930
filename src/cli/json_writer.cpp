#include "cli/json_writer.h"

#include <nlohmann/json.hpp>

#include "cli/bid_row.h"
#include "cli/color_text.h"
#include "cli/project_texts.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_rows.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string dumpCompact(const Json& value) {
    // Cell texts come from files; a byte sequence that is no UTF-8 is shown as
    // U+FFFD rather than ending the whole listing.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json rowJson(const BidRow& bid) {
    Json cells = Json::array();
    for (const std::string& text : bid.cells) cells.push_back(text);
    Json colors = Json::array();
    for (grid::Color color : bid.colors) {
        const auto text = colorText(color);
        colors.push_back(text ? Json(*text) : Json(nullptr));
    }
    Json strike = Json::array();
    for (bool on : bid.strike) strike.push_back(on);
    return Json{{"cells", std::move(cells)}, {"colors", std::move(colors)}, {"strike", std::move(strike)}};
}

Json focusJson(const RunRecord& run) {
    if (const auto* field = std::get_if<std::string>(&run.focus)) return *field;
    if (const auto* cell = std::get_if<CellFocus>(&run.focus)) return Json{{"row", cell->row}, {"col", cell->col}};
    return nullptr;
}

void writeTexts(std::ostream& out, const std::array<std::string, 17>& texts) {
    out << "  \"texts\": {";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out << (i == 0 ? "\n    " : ",\n    ") << dumpCompact(std::string(kProjectTextNames[i])) << ": "
            << dumpCompact(texts[i]);
    }
    out << "\n  }";
}

void writeRows(std::ostream& out, const grid::Grid& sheet) {
    out << "  \"rows\": [";
    for (int row = 1; row < sheet.rowCount(); ++row)
        out << (row == 1 ? "\n    " : ",\n    ") << dumpCompact(rowJson(readBidRow(sheet, row)));
    out << (sheet.rowCount() > 1 ? "\n  ]" : "]");
}

void writeRun(std::ostream& out, const RunRecord& run) {
    out << "  \"run\": {\n    \"outcome\": " << dumpCompact(std::string(runEndName(run.end))) << ",\n";
    out << "    \"messages\": [";
    for (std::size_t i = 0; i < run.messages.size(); ++i) {
        const RecordedMessage& m = run.messages[i];
        const Json message{{"text", m.text}, {"caption", m.caption}, {"icon", std::string(iconName(m.icon))}};
        out << (i == 0 ? "\n      " : ",\n      ") << dumpCompact(message);
    }
    out << (run.messages.empty() ? "],\n" : "\n    ],\n");
    out << "    \"focus\": " << dumpCompact(focusJson(run)) << ",\n";
    out << "    \"Label23\": " << dumpCompact(run.awardCaption) << ",\n";
    out << "    \"TxtMIdconst\": " << dumpCompact(run.validCount) << ",\n";
    out << "    \"chart\": [";
    for (std::size_t i = 0; i < run.chart.size(); ++i) {
        const ChartPoint& p = run.chart[i];
        const Json point{{"x", p.x}, {"y", p.y}, {"label", p.label}};
        out << (i == 0 ? "\n      " : ",\n      ") << dumpCompact(point);
    }
    out << (run.chart.empty() ? "]\n" : "\n    ]\n") << "  }";
}

Json candidateJson(const grid::Grid& sheet, std::string_view mark) {
    const std::vector<int> rows = evaluation::rowsMarked(sheet, mark);
    if (rows.empty()) return nullptr;
    const int row = rows.front();
    return Json{{"row", row},
                {"firm", sheet.text(evaluation::kFirmColumn, row)},
                {"price", sheet.text(evaluation::kPriceColumn, row)},
                {"score", sheet.text(evaluation::kScoreColumn, row)}};
}

}  // namespace

void writeEvaluationSummary(std::ostream& out, const evaluation::Results& results, const grid::Grid& sheet,
                            const RunRecord& run) {
    out << "{\n";
    writeRun(out, run);
    const std::pair<const char*, Json> figures[] = {
        {"upperLimit", results.upperLimit},
        {"warningValue", results.warningValue},
        {"basePrice", results.basePrice},
        {"bestScore", results.awardFigure},
        {"awardCaption", run.awardCaption},
        {"validCount", run.validCount},
        {"first", candidateJson(sheet, evaluation::kMarkFirst)},
        {"second", candidateJson(sheet, evaluation::kMarkSecond)},
    };
    for (const auto& [name, value] : figures) out << ",\n  " << dumpCompact(std::string(name)) << ": " << dumpCompact(value);
    out << "\n}\n";
}

void writeProjectJson(std::ostream& out, const std::array<std::string, 17>& texts, const grid::Grid& sheet,
                      const RunRecord* run) {
    out << "{\n";
    writeTexts(out, texts);
    out << ",\n";
    writeRows(out, sheet);
    if (run) {
        out << ",\n";
        writeRun(out, *run);
    }
    out << "\n}\n";
}

}  // namespace bidsim::cli
