/*
 * Rebuilds a stored tender as input for a new strategy run. The JSON kept with it supplies the
 * page parameters and, when present, a method resolved against the catalog. Each stored bid
 * becomes a sheet row, its price written the way the sheet writes it. A refusal returns no result
 * and, if asked, gives the reason.
 */
#include "strategy/history_projects.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "evaluation/text/numbers.h"
#include "evaluation/project_method.h"

namespace bidsim::strategy {

namespace {

using Json = nlohmann::json;

// A missing or non-string entry reads as empty text.
std::string textAt(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing or non-integer entry reads as -1, and that includes a float such as 2.0.
int numberAt(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_number_integer() ? found->get<int>() : -1;
}

}  // namespace

std::string priceText(double price) {
    char text[64];
    // Keeps two decimals, then cuts trailing zeros and a bare point: 1234.50 gives "1234.5" and
    // 1234.00 gives "1234".
    std::snprintf(text, sizeof text, "%.2f", price);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::optional<ReplayedTender> replayTender(const storage::HistoryTender& tender, const evaluation::MethodCatalog& catalog,
                                           std::string* why) {
    const auto refuse = [why](std::string reason) -> std::optional<ReplayedTender> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Parses without exceptions, so malformed JSON comes back discarded and is refused below
    // rather than thrown.
    const Json json = Json::parse(tender.methodJson, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("parameters") || !json["parameters"].is_object())
        return refuse("没有评标办法和参数（来自开标记录表格）");
    const Json& p = json["parameters"];
    ReplayedTender replay;
    evaluation::Parameters& parameters = replay.bids.parameters;
    parameters.referencePrice = textAt(p, "referencePrice");
    parameters.limitReduction = textAt(p, "limitReduction");
    parameters.warningRule = numberAt(p, "warningRule");
    parameters.warningReduction = textAt(p, "warningReduction");
    parameters.basePriceRule = numberAt(p, "basePriceRule");
    parameters.kFactor = textAt(p, "kFactor");
    parameters.belowDeduction = textAt(p, "belowDeduction");
    parameters.aboveDeduction = textAt(p, "aboveDeduction");
    parameters.scoreDecimals = textAt(p, "scoreDecimals");
    // Only the exact text "lowest" picks the lowest-price rule; a missing or any other value means
    // highest score.
    parameters.awardRule = textAt(p, "awardRule") == "lowest" ? evaluation::AwardRule::LowestPrice
                                                               : evaluation::AwardRule::HighestScore;
    replay.awardRule = parameters.awardRule;
    // Without a method id, methods stays empty and the replay runs as the standard run.
    if (json.contains("method") && json["method"].is_object() && !textAt(json["method"], "id").empty()) {
        const Json& m = json["method"];
        evaluation::ProjectMethod method;
        method.id = textAt(m, "id");
        method.document = textAt(m, "document");
        // Value pairs that are not two strings are skipped, not refused.
        if (m.contains("values") && m["values"].is_array())
            for (const Json& pair : m["values"])
                if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                    method.values.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        // Any exception from resolving the method becomes a refusal carrying its message.
        try {
            evaluation::ResolvedMethod resolved = evaluation::resolveProjectMethod(method, catalog);
            replay.methods.push_back(MethodCandidates{resolved.program, resolved.values, {}});
        } catch (const std::exception& e) {
            return refuse(std::string("评标办法不能使用：") + e.what());
        }
    }
    replay.bids.sheetRowCount = static_cast<int>(tender.bids.size()) + 1;
    for (const storage::HistoryBid& b : tender.bids) {
        BidRow row;
        row.firm = b.firm;
        // A missing price becomes empty text, is read from that text and is flagged blank. A
        // stored price goes through priceText, so the row holds what the sheet would show.
        row.priceText = b.price ? priceText(*b.price) : std::string();
        row.price = evaluation::readNumber(row.priceText);
        row.blankPrice = !b.price;
        // Only an Invalid verdict marks the row; every other verdict leaves it to be judged.
        row.userInvalid = b.verdict == storage::BidVerdict::Invalid;
        replay.bids.rows.push_back(std::move(row));
    }
    return replay;
}

}  // namespace bidsim::strategy
