/*
 * Implements the check command. It opens the project, derives the bids, the unread rows and the
 * optional upper limit from its sheet and parameters, and runs the price checks with the
 * thresholds from the request. Warnings for unread rows and a missing limit go to err first, and
 * then the findings are written to out as CSV, plain text or JSON. Summary is also written as
 * JSON. The JSON writer emits each finding as it formats it, so the findings are never held a
 * second time as one JSON tree.
 */
#include "cli/check_command.h"

#include <nlohmann/json.hpp>

#include "cli/project_session.h"
#include "evaluation/text/numbers.h"
#include "evaluation/checks/price_check_input.h"
#include "evaluation/checks/price_checks.h"
#include "exchange/sheet_export.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;
using evaluation::PriceCheckInput;
using evaluation::PriceCheckResult;
using evaluation::PriceFinding;

// Printed on err whenever the input has no upper limit, the only case in which abnormally low
// prices are not checked.
constexpr const char* kNoLimitWarning = "未填写标底价或商务标最高限价下浮率，未检查异常低价";

// Joins row numbers with single spaces, for example rows 3 and 7 give "3 7". No rows give an empty
// text, and since there is no comma the CSV column needs no quoting.
std::string rowsField(std::span<const int> rows) {
    std::string text;
    for (int row : rows) text += (text.empty() ? "" : " ") + std::to_string(row);
    return text;
}

Json thresholdsJson(const evaluation::PriceCheckThresholds& thresholds) {
    Json values = Json::object();
    // ordered_json keeps insertion order, so the keys appear in the order thresholdNames yields
    // them.
    for (std::string_view name : evaluation::thresholdNames()) {
        const std::string text = evaluation::thresholdText(thresholds, name);
        // Numbers as numbers (their texts are plain decimals), the rule as its name.
        values[std::string(name)] = name == "lowRule" ? Json(text) : Json::parse(text);
    }
    return values;
}

// Compact one-line JSON with non-ASCII text left unescaped; invalid UTF-8 is replaced rather than
// making dump throw.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One finding per line, as it is computed: a large sheet's findings are never
// held a second time as a JSON tree.
void writeJson(std::ostream& out, const PriceCheckInput& input, const PriceCheckResult& result) {
    // The object's frame is written by hand around dumped pieces, so its layout is fixed here and
    // not by the library.
    out << "{\n  \"findings\": [";
    for (std::size_t i = 0; i < result.findings.size(); ++i) {
        const PriceFinding& f = result.findings[i];
        const auto rows = result.rowsOf(f);
        const Json finding{{"kind", evaluation::patternName(f.kind)},
                           {"rows", std::vector<int>(rows.begin(), rows.end())},
                           {"figure", evaluation::figureText(result, f)},
                           {"text", evaluation::findingText(result, f)}};
        // The first finding follows "[" on a new indented line, and every later one is preceded by
        // a comma.
        out << (i ? ",\n    " : "\n    ") << dumped(finding);
    }
    // With no findings the array closes on the same line, giving "findings": [].
    out << (result.findings.empty() ? "],\n" : "\n  ],\n");
    out << "  \"thresholds\": " << dumped(thresholdsJson(result.thresholds)) << ",\n";
    // The limit is a formatted money string, or JSON null when no limit could be computed.
    out << "  \"upperLimit\": "
        << (input.upperLimit ? dumped(Json(evaluation::formatMoney(*input.upperLimit))) : "null") << ",\n";
    Json unread = Json::array();
    for (const evaluation::UnreadPrice& u : input.unread)
        unread.push_back({{"row", u.row}, {"reason", evaluation::unreadReasonText(u.reason)}});
    out << "  \"unread\": " << dumped(unread) << "\n}\n";
}

void writeCsv(std::ostream& out, const PriceCheckResult& result) {
    // A UTF-8 byte order mark and CRLF line ends. Only the text column goes through csvField;
    // kind, rows and figure are written as they are.
    out << "\xEF\xBB\xBF" << "kind,rows,figure,text\r\n";
    for (const PriceFinding& f : result.findings) {
        out << evaluation::patternName(f.kind) << ',' << rowsField(result.rowsOf(f)) << ','
            << evaluation::figureText(result, f) << ',' << exchange::csvField(evaluation::findingText(result, f))
            << "\r\n";
    }
}

void writeText(std::ostream& out, const PriceCheckResult& result) {
    // An empty result still prints one line, so the text output is never blank.
    if (result.findings.empty()) out << "未发现报价规律或异常低价。\n";
    for (const PriceFinding& f : result.findings) out << evaluation::findingText(result, f) << "\n";
}

}  // namespace

void checkCommand(const Request& request, std::ostream& out, std::ostream& err) {
    const evaluation::Project project = openProject(request.input);
    const PriceCheckInput input = evaluation::priceCheckInputOf(project.sheet(), project.parameters());
    const PriceCheckResult result = evaluation::checkPrices(input.bids, input.upperLimit, request.thresholds);
    for (const evaluation::UnreadPrice& u : input.unread) {
        err << "bidsim-cli: 第" << u.row << "行" << evaluation::unreadReasonText(u.reason) << "，未参与分析\n";
    }
    if (!input.upperLimit) err << "bidsim-cli: " << kNoLimitWarning << "\n";
    switch (request.format) {
    case OutputFormat::Csv: writeCsv(out, result); break;
    case OutputFormat::Text: writeText(out, result); break;
    case OutputFormat::Json:
    case OutputFormat::Summary: writeJson(out, input, result); break;
    }
}

}  // namespace bidsim::cli
