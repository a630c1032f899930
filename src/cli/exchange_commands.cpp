/*
 * Runs the import and export commands. importCommand opens the --into project or a fresh one and
 * fills ImportChoices from the request and from the project's own price. It then reads the table,
 * picks the firm and price columns and plans the import; unless it is a dry run, it writes the
 * bids into the sheet and clears the last run's results. Any ExchangeError on that path becomes a
 * FileError. importJson builds the printed report: a dry run adds the planned bids and saves
 * nothing, while a real import saves first and then reports the sheet's bid row count.
 */
#include "cli/exchange_commands.h"

#include <nlohmann/json.hpp>

#include "cli/cli_error.h"
#include "cli/project_session.h"
#include "evaluation/evaluation_apply.h"
#include "evaluation/text/numbers.h"
#include "evaluation/text/price_text.h"
#include "exchange/exchange_error.h"
#include "exchange/import_apply.h"
#include "exchange/import_plan.h"
#include "exchange/report_fields.h"
#include "exchange/sheet_export.h"
#include "exchange/table_file.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;
using evaluation::Project;

// Gives the column's letters and, when a header row was found, that row's text in the column;
// otherwise the header is JSON null.
Json columnJson(const exchange::Table& table, const exchange::ImportColumns& columns, std::size_t column) {
    Json json{{"column", exchange::columnLetters(column)}};
    json["header"] = columns.headerRow ? Json(table.cell(*columns.headerRow, column)) : Json(nullptr);
    return json;
}

// bidRows is null for a dry run, where the sheet is left as it was. A warning whose fileRow is 0
// or less is tied to no row and prints a null row.
Json importJson(const Request& request, const exchange::Table& table, const exchange::ImportPlan& plan, std::optional<int> bidRows) {
    Json skipped = Json::array();
    for (const auto& line : plan.skipped)
        skipped.push_back({{"row", line.fileRow}, {"reason", std::string(exchange::skipReasonText(line.reason))}, {"text", line.text}});
    Json warnings = Json::array();
    for (const auto& warning : plan.warnings)
        warnings.push_back({{"row", warning.fileRow > 0 ? Json(warning.fileRow) : Json(nullptr)}, {"text", warning.text}});
    const exchange::ImportColumns& c = plan.columns;
    return Json{
        {"file", request.input},
        {"sheet", table.sheetName.empty() ? Json(nullptr) : Json(table.sheetName)},
        {"rows", plan.bids.size()},
        {"bidRows", bidRows ? Json(*bidRows) : Json(nullptr)},
        {"priceUnit", std::string(exchange::unitName(plan.unit))},
        {"priceUnitReason", plan.unitReason},
        {"hiddenRows", plan.hiddenBids},
        {"notes", exchange::importNotes(plan)},
        {"warnings", std::move(warnings)},
        {"skipped", std::move(skipped)},
        {"columns",
         {{"headerRow", c.headerRow ? Json(*c.headerRow + 1) : Json(nullptr)},
          {"firm", columnJson(table, c, c.firmColumn)},
          {"price", columnJson(table, c, c.priceColumn)}}},
    };
}

// The project's price to check the imported magnitudes against: its 标底价,
// else the upper limit its last run reached; 0 when it has neither.
void projectPriceOf(const Project& project, exchange::ImportChoices& choices) {
    // A text that does not normalize, or normalizes to nothing, reads as 0, which the checks below
    // treat as no price.
    const auto read = [](const std::string& text) {
        const auto price = evaluation::normalizePriceText(text);
        return price && !price->empty() ? evaluation::readNumber(*price) : 0.0;
    };
    // The 标底价 wins whenever it reads above 0, even if a run has reached an upper limit; only when
    // it is 0 or less is the limit tried.
    if (const double reference = read(project.parameters().referencePrice); reference > 0) {
        choices.projectPrice = reference;
        choices.projectPriceName = "标底价";
    } else if (const double limit = read(project.results().upperLimit); limit > 0) {
        choices.projectPrice = limit;
        choices.projectPriceName = "商务标最高限价";
    }
}

}  // namespace

void importCommand(const Request& request, std::ostream& out) {
    Project project = request.intoPath ? openProject(*request.intoPath) : freshProject();
    exchange::ImportChoices choices;
    if (request.headerRow) choices.headerRow = *request.headerRow;
    choices.unit = request.unit;
    // --table counts tables from 1, while the import choices count them from 0.
    choices.table = request.table - 1;
    projectPriceOf(project, choices);
    exchange::Table table;
    exchange::ImportPlan plan;
    try {
        table = exchange::readTableFile(request.input, request.sheetName);
        const exchange::ImportColumns columns =
            exchange::chooseImportColumns(table, request.firmColumn, request.priceColumn, request.input, choices);
        plan = exchange::planImport(table, columns, request.input, choices);
        // A dry run stops after planning, so the table and plan still fill the report while the
        // project stays untouched.
        if (!request.dryRun) {
            exchange::applyImport(project.sheet(), plan.bids,
                                  request.append ? exchange::ImportMode::Append : exchange::ImportMode::Replace, request.input);
            // The bid rows have just changed, so results from the earlier run no longer match them
            // and are cleared.
            evaluation::clearRunResults(project);
        }
    } catch (const exchange::ExchangeError& e) {
        throw FileError(e.what());
    }
    if (request.dryRun) {
        Json report = importJson(request, table, plan, std::nullopt);
        Json bids = Json::array();
        for (const auto& bid : plan.bids) bids.push_back({{"row", bid.fileRow}, {"firm", bid.firm}, {"price", bid.price}});
        report["bids"] = std::move(bids);
        // error_handler_t::replace puts replacement characters in place of invalid UTF-8 from
        // table cells, instead of letting dump throw.
        out << report.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return;
    }
    // Saving comes before printing, so a failed save leaves no report on out.
    saveProject(request.outputPath, project);
    // Row 0 of the sheet is not a bid row (the CSV writer also starts at row 1), hence the minus
    // one.
    out << importJson(request, table, plan, project.sheet().rowCount() - 1).dump(2, ' ', false, Json::error_handler_t::replace)
        << "\n";
}

void exportCommand(const Request& request) {
    const Project project = openProject(request.input);
    try {
        // The output path's format decides the writer; only the .xlsx writer also takes the report
        // fields of the project.
        if (exportFormatOf(request.outputPath) == ExportFormat::Xlsx)
            exchange::writeSheetXlsx(request.outputPath, project.sheet(), exchange::reportFieldsOf(project));
        else
            exchange::writeSheetCsvFile(request.outputPath, project.sheet());
    } catch (const exchange::ExchangeError& e) {
        throw FileError(e.what());
    }
}

}  // namespace bidsim::cli
