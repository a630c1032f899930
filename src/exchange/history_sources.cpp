/*
 * Turns one file of tender openings into a HistorySource, a tender record plus notes for the user.
 * A project file (.qtd) is opened, evaluated by its own method, and its rows become bids with
 * verdicts and scores; the valid bids are then ranked and our firm's bid is marked. Any other file
 * is read as a table through the import's column choice and plan, which yields firms and prices
 * only, along with the import's notes and warnings. historySourceOf picks the path by extension,
 * and historyFilesOf lists the candidate files of a folder.
 */
#include "exchange/history_sources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "evaluation/evaluation_outcome.h"
#include "evaluation/text/numbers.h"
#include "evaluation/project.h"
#include "evaluation/sheet.h"
#include "exchange/exchange_error.h"
#include "exchange/import_plan.h"
#include "exchange/table_file.h"
#include "storage/firm_key.h"
#include "storage/project_opening.h"

namespace bidsim::exchange {

namespace {

namespace fs = std::filesystem;
using storage::BidVerdict;

// The extension includes its dot and is lowercased: "A.QTD" gives ".qtd", and a name without an
// extension gives "".
std::string lowerEnding(const std::string& path) {
    std::string ending = fs::path(path).extension().string();
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending;
}

BidVerdict verdictOf(evaluation::RowVerdict verdict) {
    using evaluation::RowVerdict;
    switch (verdict) {
    case RowVerdict::First: return BidVerdict::First;
    case RowVerdict::Second: return BidVerdict::Second;
    case RowVerdict::Valid: return BidVerdict::Valid;
    case RowVerdict::AboveLimit: return BidVerdict::AboveLimit;
    case RowVerdict::BelowWarning: return BidVerdict::BelowWarning;
    case RowVerdict::BelowFloor: return BidVerdict::BelowFloor;
    // Untouched and Cleared rows both count as invalid bids.
    case RowVerdict::Untouched:
    case RowVerdict::Cleared: return BidVerdict::Invalid;
    }
    // Reached only for a value outside the listed enumerators.
    return BidVerdict::Unknown;
}

std::optional<double> figureOf(const std::string& text) {
    if (evaluation::isBlankText(text)) return std::nullopt;
    // Text that does not parse yields -1, so it returns nullopt just like zero or a negative
    // value; the negated comparison also turns NaN into nullopt.
    const double value = evaluation::readNumber(text, -1.0);
    if (!(value > 0)) return std::nullopt;
    return value;
}

std::string dateText(const evaluation::CivilDate& date) {
    char text[16];
    // Fields are zero-padded, for example 2024, 3, 7 gives "2024-03-07"; the 16-byte buffer holds
    // that and its terminator.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// Everything a later run of the same method needs: the page's parameters and the method.
std::string methodJsonOf(const evaluation::Project& project) {
    const evaluation::Parameters& p = project.parameters();
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    // Method values are stored as [name, value] pairs in an array, which keeps their order.
    for (const auto& [name, value] : project.method().values) values.push_back({name, value});
    const nlohmann::ordered_json json{
        {"parameters",
         {{"referencePrice", p.referencePrice}, {"limitReduction", p.limitReduction}, {"warningRule", p.warningRule},
          {"warningReduction", p.warningReduction}, {"basePriceRule", p.basePriceRule}, {"kFactor", p.kFactor},
          {"belowDeduction", p.belowDeduction}, {"aboveDeduction", p.aboveDeduction}, {"scoreDecimals", p.scoreDecimals},
          {"awardRule", p.awardRule == evaluation::AwardRule::LowestPrice ? "lowest" : "highest"}}},
        {"method", {{"id", project.method().id}, {"values", values}, {"document", project.method().document}}}};
    // The output is compact and non-ASCII text is written as is; invalid UTF-8 is replaced instead
    // of making dump throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void markOwnBid(storage::HistoryTender& tender, const std::string& ownFirm) {
    if (ownFirm.empty()) return;
    const std::string key = storage::firmKey(ownFirm);
    // Names are compared by firmKey. If several bids match, the last one becomes ourBid, and an
    // empty ownFirm leaves ourBid as it was.
    for (std::size_t i = 0; i < tender.bids.size(); ++i)
        if (storage::firmKey(tender.bids[i].firm) == key) tender.ourBid = static_cast<std::int64_t>(i);
}

// Ranks the valid bids: the named first and second, then by score (highest
// first), or by price (lowest first) where no score was written.
void rankValidBids(storage::HistoryTender& tender) {
    // Only bids with a valid verdict receive a rank; all others keep theirs unchanged.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < tender.bids.size(); ++i)
        if (storage::isValidVerdict(tender.bids[i].verdict)) order.push_back(i);
    const auto place = [&](std::size_t i) {
        const storage::HistoryBid& b = tender.bids[i];
        return b.verdict == BidVerdict::First ? 0 : b.verdict == BidVerdict::Second ? 1 : 2;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (place(a) != place(b)) return place(a) < place(b);
        const storage::HistoryBid& x = tender.bids[a];
        const storage::HistoryBid& y = tender.bids[b];
        // Scores decide only when both bids have one and they differ. Otherwise price decides, and
        // a missing price counts as 0 and sorts first; stable_sort keeps sheet order for full
        // ties.
        if (x.score && y.score && *x.score != *y.score) return *x.score > *y.score;
        return x.price.value_or(0) < y.price.value_or(0);
    });
    // Ranks start at 1: with valid bids First, then 92 and 88 points, the ranks are 1, 2 and 3.
    for (std::size_t r = 0; r < order.size(); ++r) tender.bids[order[r]].rank = static_cast<std::int64_t>(r + 1);
}

}  // namespace

HistorySource historyFromProject(const std::string& path, const HistorySourceOptions& options) {
    evaluation::Project project;
    storage::openProjectFile(path, project, evaluation::SheetSettings{});
    // The run evaluate makes, on this copy alone.
    const evaluation::EvaluationOutcome run = evaluation::computeEvaluation(
        project.sheet(), project.parameters(), project.results(), project.methodChoice());
    HistorySource source;
    storage::HistoryTender& t = source.tender;
    // An unnamed project takes the file name without its extension.
    t.name = project.info().name.empty() ? fs::path(path).stem().string() : project.info().name;
    t.date = options.date.empty() ? dateText(project.info().bidDate) : options.date;
    t.region = options.region;
    t.methodId = project.method().standard() ? "standard" : project.method().id;
    t.methodJson = methodJsonOf(project);
    t.referencePrice = figureOf(project.parameters().referencePrice);
    t.upperLimit = figureOf(run.results.upperLimit);
    t.basePrice = figureOf(run.results.basePrice);
    t.source = path;
    // Without a completed run no verdict or score is set, so every bid keeps its default verdict.
    const bool completed = run.end == evaluation::RunEnd::Completed;
    if (!completed) {
        std::string why = run.error;
        // The run's error and the text of each message are joined with a full-width semicolon.
        for (const evaluation::RunMessage& m : run.messages) why += (why.empty() ? "" : "；") + m.text;
        source.notes.push_back("分析没有得出结果，各投标单位的评审结果记为未知" + (why.empty() ? "" : "：" + why));
    }
    const grid::Grid& sheet = project.sheet();
    // Row 0 is not read as a bid.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const std::string firm(sheet.text(evaluation::kFirmColumn, row));
        const std::string price(sheet.text(evaluation::kPriceColumn, row));
        // Only rows with both firm and price blank are skipped; a firm without a price becomes a
        // bid without a price.
        if (evaluation::isBlankText(firm) && evaluation::isBlankText(price)) continue;
        storage::HistoryBid bid;
        bid.firm = firm;
        if (!evaluation::isBlankText(price)) {
            const double value = evaluation::readNumber(price, -1.0);
            if (value > 0) bid.price = value;
            else source.notes.push_back("第" + std::to_string(row) + "行的报价“" + price + "”不是正数，不计入报价比例");
        }
        // run.rows is indexed by sheet row, and a row past its end gets no verdict.
        if (completed && static_cast<std::size_t>(row) < run.rows.size()) {
            const evaluation::RowOutcome& outcome = run.rows[static_cast<std::size_t>(row)];
            bid.verdict = verdictOf(outcome.verdict);
            // A score of 0 is a score too.
            if (!evaluation::isBlankText(outcome.score)) bid.score = evaluation::readNumber(outcome.score);
        }
        t.bids.push_back(std::move(bid));
    }
    if (!t.upperLimit) source.notes.push_back("没有算出最高投标限价，报价不计入对手报价比例");
    rankValidBids(t);
    markOwnBid(t, options.ownFirm);
    return source;
}

HistorySource historyFromTable(const std::string& path, const HistorySourceOptions& options) {
    // The date is checked before the file is read, so a missing date fails without any parsing.
    if (options.date.empty()) throw ExchangeError(path, "是开标记录表格，没有开标日期：请用 --date YYYY-MM-DD 给出");
    const Table table = readTableFile(path);
    ImportChoices choices;
    // The upper limit wins over the reference price when both are given; either one becomes the
    // project price the import checks the prices' magnitudes against.
    if (options.upperLimit) {
        choices.projectPrice = *options.upperLimit;
        choices.projectPriceName = "最高投标限价";
    } else if (options.referencePrice) {
        choices.projectPrice = *options.referencePrice;
        choices.projectPriceName = "标底价";
    }
    const ImportColumns columns = chooseImportColumns(table, "", "", path, choices);
    const ImportPlan plan = planImport(table, columns, path, choices);
    HistorySource source;
    storage::HistoryTender& t = source.tender;
    t.name = fs::path(path).stem().string();
    t.date = options.date;
    t.region = options.region;
    t.upperLimit = options.upperLimit;
    t.referencePrice = options.referencePrice;
    t.source = path;
    for (const ImportedBid& imported : plan.bids) {
        storage::HistoryBid bid;
        bid.firm = imported.firm;
        // Only a non-empty imported price is parsed; an empty one leaves the bid without a price.
        if (!imported.price.empty()) bid.price = evaluation::readNumber(imported.price);
        t.bids.push_back(std::move(bid));
    }
    for (const std::string& note : importNotes(plan)) source.notes.push_back(note);
    for (const ImportWarning& w : plan.warnings)
        source.notes.push_back(w.fileRow ? "第" + std::to_string(w.fileRow) + "行：" + w.text : w.text);
    if (!t.upperLimit) source.notes.push_back("没有给出最高投标限价（--limit），报价不计入对手报价比例");
    markOwnBid(t, options.ownFirm);
    return source;
}

HistorySource historySourceOf(const std::string& path, const HistorySourceOptions& options) {
    // Any other extension, or none, is read as a table.
    if (lowerEnding(path) == ".qtd") return historyFromProject(path, options);
    return historyFromTable(path, options);
}

std::vector<std::string> historyFilesOf(const std::string& path) {
    std::error_code error;
    // A path that is not a directory, or whose kind cannot be checked, is returned alone.
    if (!fs::is_directory(path, error)) return {path};
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string ending = lowerEnding(entry.path().string());
        if (ending == ".qtd" || ending == ".csv" || ending == ".xlsx" || ending == ".xls" || ending == ".ods")
            files.push_back(entry.path().string());
    }
    // The folder's error is reported only after the loop, so a failure there discards the files
    // gathered so far.
    if (error) throw ExchangeError(path, "不能读取文件夹：" + error.message());
    // Full paths are sorted by plain byte comparison.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace bidsim::exchange
