/*
 * Writes a project or an evaluation result as JSON text straight to a stream. nlohmann values are
 * built only for small pieces and printed with dumpCompact. writeProjectJson joins the texts, the
 * parameters, an optional non-standard method, the bid rows and, optionally, the run.
 * writeEvaluationSummary writes the run, then a fixed list of figures and candidates, the method,
 * its named figures and one verdict per row. Each helper writes its own indentation and some of
 * its separators, so the calls must keep the order shown. Sheet row 0 is never written as a bid
 * row.
 */
#include "cli/json_writer.h"

#include <algorithm>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/bid_row.h"
#include "cli/color_text.h"
#include "cli/parameter_names.h"
#include "cli/method_summary.h"
#include "cli/project_texts.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_rows.h"
#include "evaluation/method/standard_method.h"
#include "evaluation/text/utf8.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string dumpCompact(const Json& value) {
    // Cell texts come from files; a byte sequence that is no UTF-8 is shown as
    // U+FFFD rather than ending the whole listing.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One bid row, written piece by piece: a sheet of many rows is the bulk of
// the output, and building a JSON object per row cost three times the CSV.
void writeRowJson(std::ostream& out, const BidRow& bid) {
    out << "{\"cells\":[";
    for (std::size_t i = 0; i < bid.cells.size(); ++i) {
        if (i > 0) out << ',';
        writeJsonString(out, bid.cells[i]);
    }
    out << "],\"colors\":[";
    for (std::size_t i = 0; i < bid.colors.size(); ++i) {
        if (i > 0) out << ',';
        // A color with no text form is written as null, so each entry keeps the same index as its
        // color.
        const auto text = colorText(bid.colors[i]);
        if (text) writeJsonString(out, *text);
        else out << "null";
    }
    out << "],\"strike\":[";
    for (std::size_t i = 0; i < bid.strike.size(); ++i) out << (i > 0 ? "," : "") << (bid.strike[i] ? "true" : "false");
    out << "]}";
}

using evaluation::EvaluationOutcome;
using evaluation::MessageIcon;
using evaluation::RunEnd;
using evaluation::RunMessage;

Json focusJson(const EvaluationOutcome& run) {
    // The focus holds one of several kinds. A parameter field becomes its name, a cell becomes
    // {row, col}, and anything else becomes JSON null.
    if (const auto* field = std::get_if<evaluation::ParameterField>(&run.focus))
        return std::string(parameterFieldName(*field));
    if (const auto* cell = std::get_if<evaluation::CellPosition>(&run.focus))
        return Json{{"row", cell->row}, {"col", cell->col}};
    return nullptr;
}

std::string_view runEndName(RunEnd end) {
    switch (end) {
    case RunEnd::Completed: return "completed";
    case RunEnd::Ended: return "ended";
    case RunEnd::Error: return "error";
    }
    // This is reached only for a value outside the listed enumerators, and it is reported as
    // "error"; iconName falls back to "none" in the same way.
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

// A method other than the standard one: its id and values, which build takes back.
void writeMethod(std::ostream& out, const evaluation::ProjectMethod& method) {
    // The standard method is left out entirely, so a reader must take a missing "method" key to
    // mean the standard one. This is the only place its leading comma is written.
    if (method.standard()) return;
    Json values = Json::object();
    // A name that appears twice in method.values keeps its last value.
    for (const auto& [name, value] : method.values) values[name] = value;
    out << ",\n  \"method\": " << dumpCompact(Json{{"id", method.id}, {"parameters", values}});
}

void writeTexts(std::ostream& out, const std::array<std::string, 17>& texts) {
    out << "  \"texts\": {";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Key i comes from kProjectTextNames[i], so texts must be in the same order as that name
        // table.
        out << (i == 0 ? "\n    " : ",\n    ") << dumpCompact(std::string(kProjectTextNames[i])) << ": "
            << dumpCompact(texts[i]);
    }
    out << "\n  }";
}

void writeParameters(std::ostream& out, const evaluation::Parameters& parameters) {
    out << "  \"kFactor\": " << dumpCompact(parameters.kFactor) << ",\n";
    out << "  \"award\": " << dumpCompact(std::string(awardRuleName(parameters.awardRule)));
}

void writeRows(std::ostream& out, const grid::Grid& sheet) {
    out << "  \"rows\": [";
    // Row 0 is skipped. The closing bracket goes on its own line only when at least one row was
    // written, so a rowCount of 1 gives "rows": [].
    for (int row = 1; row < sheet.rowCount(); ++row) {
        out << (row == 1 ? "\n    " : ",\n    ");
        writeRowJson(out, readBidRow(sheet, row));
    }
    out << (sheet.rowCount() > 1 ? "\n  ]" : "]");
}

void writeRun(std::ostream& out, const EvaluationOutcome& run, const evaluation::MethodChoice& method) {
    out << "  \"run\": {\n    \"outcome\": " << dumpCompact(std::string(runEndName(run.end))) << ",\n";
    out << "    \"messages\": [";
    // This includes the error report that shownMessages appends when the run failed.
    const std::vector<RunMessage> messages = shownMessages(run);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const RunMessage& m = messages[i];
        const Json message{{"text", m.text}, {"caption", m.caption}, {"icon", std::string(iconName(m.icon))}};
        out << (i == 0 ? "\n      " : ",\n      ") << dumpCompact(message);
    }
    // An empty array closes on the same line ("messages": [],), while a non-empty one closes on
    // its own indented line; the chart array below follows the same rule.
    out << (messages.empty() ? "],\n" : "\n    ],\n");
    out << "    \"focus\": " << dumpCompact(focusJson(run)) << ",\n";
    // Label23 and TxtMIdconst are the keys under which the run's award caption and valid count are
    // written.
    out << "    \"Label23\": " << dumpCompact(run.results.awardCaption) << ",\n";
    out << "    \"TxtMIdconst\": " << dumpCompact(run.results.validCount) << ",\n";
    out << "    \"method\": " << dumpCompact(methodJson(method)) << ",\n";
    out << "    \"chart\": [";
    for (std::size_t i = 0; i < run.chart.size(); ++i) {
        const evaluation::ChartPoint& p = run.chart[i];
        const Json point{{"x", p.x}, {"y", p.y}, {"label", p.label}};
        out << (i == 0 ? "\n      " : ",\n      ") << dumpCompact(point);
    }
    out << (run.chart.empty() ? "]\n" : "\n    ]\n") << "  }";
}

Json candidateJson(const grid::Grid& sheet, std::string_view mark) {
    const std::vector<int> rows = evaluation::rowsMarked(sheet, mark);
    // Only the first row carrying the mark is reported, and a mark on no row gives null. Firm,
    // price and score are the cell texts as they stand, not parsed numbers.
    if (rows.empty()) return nullptr;
    const int row = rows.front();
    return Json{{"row", row},
                {"firm", sheet.text(evaluation::kFirmColumn, row)},
                {"price", sheet.text(evaluation::kPriceColumn, row)},
                {"score", sheet.text(evaluation::kScoreColumn, row)}};
}

}  // namespace

// Valid UTF-8 without a quote, a
// backslash or a control character is written as it is; anything else goes
// through the JSON library, so the bytes are the same either way.
void writeJsonString(std::ostream& out, std::string_view text) {
    // A byte below 0x20, a quote or a backslash needs escaping. The text is written raw only when
    // none of these occurs and it is valid UTF-8.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
    });
    if (plain && evaluation::isValidUtf8(text)) out << '"' << text << '"';
    else out << dumpCompact(std::string(text));
}

std::vector<RunMessage> shownMessages(const EvaluationOutcome& run) {
    // The run's own list is copied, so the report is added to the copy and not to the run.
    std::vector<RunMessage> messages = run.messages;
    if (run.end == RunEnd::Error)
        messages.push_back({run.error, std::string(evaluation::kApplicationTitle), MessageIcon::Stop});
    return messages;
}

void writeEvaluationSummary(std::ostream& out, const evaluation::Parameters& parameters,
                            const evaluation::Results& results, const grid::Grid& sheet,
                            const evaluation::EvaluationOutcome& run, const evaluation::MethodChoice& method) {
    out << "{\n";
    writeRun(out, run, method);
    // The K factor and award rule of the standard run; another method reads neither.
    const bool standard = &method.program == &evaluation::standardMethod();
    // The order of this array sets the key order in the output.
    const std::pair<const char*, Json> figures[] = {
        {"kFactor", standard ? Json(parameters.kFactor) : Json(nullptr)},
        {"award", standard ? Json(std::string(awardRuleName(parameters.awardRule))) : Json(nullptr)},
        {"upperLimit", results.upperLimit},
        {"warningValue", results.warningValue},
        {"basePrice", results.basePrice},
        {"bestScore", results.awardFigure},
        {"awardCaption", run.results.awardCaption},
        {"validCount", run.results.validCount},
        {"first", candidateJson(sheet, evaluation::kMarkFirst)},
        {"second", candidateJson(sheet, evaluation::kMarkSecond)},
    };
    // Every entry starts with a comma because writeRun has already written the object's first
    // member.
    for (const auto& [name, value] : figures) out << ",\n  " << dumpCompact(std::string(name)) << ": " << dumpCompact(value);
    out << ",\n  \"method\": " << dumpCompact(methodJson(method));
    out << ",\n  \"figures\": " << dumpCompact(figuresJson(method.program, run));
    // Row by row, as saving writes: a large sheet's verdicts are never in memory twice.
    out << ",\n  \"verdicts\": [";
    // Each verdict is built and printed in turn, starting at row 1. With no bid rows the array
    // still closes as "[\n  ]".
    for (int row = 1; row < sheet.rowCount(); ++row)
        out << (row == 1 ? "\n    " : ",\n    ") << dumpCompact(verdictJson(sheet, run, row));
    out << "\n  ]\n}\n";
}

void writeProjectJson(std::ostream& out, const std::array<std::string, 17>& texts,
                      const evaluation::Parameters& parameters, const evaluation::ProjectMethod& method,
                      const grid::Grid& sheet, const evaluation::EvaluationOutcome* run,
                      const evaluation::MethodChoice* runMethod) {
    out << "{\n";
    writeTexts(out, texts);
    out << ",\n";
    writeParameters(out, parameters);
    writeMethod(out, method);
    out << ",\n";
    writeRows(out, sheet);
    // The run is written only when both the outcome and its method are given; if either is null,
    // "run" is left out.
    if (run && runMethod) {
        out << ",\n";
        writeRun(out, *run, *runMethod);
    }
    out << "\n}\n";
}

}  // namespace bidsim::cli
