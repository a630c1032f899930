/*
 * Carries out the history subcommands on the SQLite history store. historyCommand parses the
 * arguments, then hands the action to a helper that opens the store at historyPathOf's path (in
 * Create mode only for add) and writes text or JSON to out. Database errors from any helper become
 * FileError. add goes on past files it cannot read, reporting each on err, and returns
 * kExitFileError when any failed; remove returns kExitUsage for an unknown id. fixedText formats
 * numbers for these printers and for the backtest's text output.
 */
#include "cli/history_command.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/cli_error.h"
#include "cli/history_arguments.h"
#include "cli/history_backtest.h"
#include "cli/history_model.h"
#include "exchange/exchange_error.h"
#include "exchange/history_sources.h"
#include "storage/history_store.h"
#include "storage/method_folders.h"
#include "storage/sqlite_db.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;
using storage::HistoryStore;

// Two-space indent, invalid UTF-8 replaced rather than thrown on, and a closing newline.
std::string dump(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"; }

Json optionalNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

// "-" when absent, otherwise two decimals: 12000000 prints as "12000000.00".
std::string amountText(const std::optional<double>& value) {
    if (!value) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", *value);
    return text;
}

// Each given argument is first expanded into files; an argument that cannot be expanded counts as
// one failure and is skipped. The handlers are tried in order, so the std::exception handler only
// sees what the two before it do not match.
int addFiles(const HistoryRequest& r, std::ostream& out, std::ostream& err) {
    HistoryStore store(historyPathOf(r.db), HistoryStore::Mode::Create);
    exchange::HistorySourceOptions options{r.date, r.region, r.ownFirm, r.upperLimit, r.referencePrice};
    int failures = 0, added = 0, present = 0;
    for (const std::string& given : r.files) {
        std::vector<std::string> files;
        try {
            files = exchange::historyFilesOf(given);
        } catch (const storage::FileAccessError& e) {
            err << "bidsim-cli: " << storage::fileAccessMessage(e) << "\n";
            ++failures;
            continue;
        } catch (const std::exception& e) {
            err << "bidsim-cli: " << e.what() << "\n";
            ++failures;
            continue;
        }
        // An empty folder only gets a message on err; it is not counted as a failure.
        if (files.empty()) err << "bidsim-cli: 文件夹“" << given << "”中没有工程文件或开标记录表格\n";
        for (const std::string& file : files) {
            exchange::HistorySource source;
            try {
                source = exchange::historySourceOf(file, options);
            } catch (const storage::FileAccessError& e) {
                err << "bidsim-cli: " << storage::fileAccessMessage(e) << "\n";
                ++failures;
                continue;
            } catch (const exchange::ExchangeError& e) {
                err << "bidsim-cli: " << e.what() << "\n";
                ++failures;
                continue;
            } catch (const std::exception& e) {
                err << "bidsim-cli: " << file << ": " << e.what() << "\n";
                ++failures;
                continue;
            }
            // A tender with no bids counts as a failure and is not stored.
            if (source.tender.bids.empty()) {
                err << "bidsim-cli: " << file << ": 没有投标单位，未加入\n";
                ++failures;
                continue;
            }
            // A failure of the database itself ends the command: the next file would meet it too.
            const storage::AddResult result = store.add(source.tender);
            // When the store already holds the same tender, add reports its existing id and leaves
            // it unchanged.
            if (result.added) {
                ++added;
                out << "已加入 #" << result.id << " " << source.tender.date << " " << source.tender.name << "（"
                    << source.tender.bids.size() << "家投标）：" << file << "\n";
            } else {
                ++present;
                out << "已有相同的开标记录 #" << result.id << "，未改动：" << file << "\n";
            }
            for (const std::string& note : source.notes) out << "  注意：" << note << "\n";
        }
    }
    out << "共加入 " << added << " 次开标，" << present << " 次已有";
    if (failures) out << "，" << failures << " 个文件未能加入";
    out << "\n";
    // Files that were already present do not make the exit status a failure; only files that
    // failed do.
    return failures ? kExitFileError : kExitDone;
}

void listTenders(const HistoryRequest& r, std::ostream& out) {
    const HistoryStore store(historyPathOf(r.db), HistoryStore::Mode::Existing);
    const std::vector<storage::HistoryTender> tenders = store.tenders(true);
    if (r.json) {
        Json list = Json::array();
        for (const storage::HistoryTender& t : tenders) {
            list.push_back(Json{{"id", t.id}, {"name", t.name}, {"date", t.date}, {"region", t.region},
                                {"method", t.methodId}, {"referencePrice", optionalNumber(t.referencePrice)},
                                {"upperLimit", optionalNumber(t.upperLimit)}, {"basePrice", optionalNumber(t.basePrice)},
                                {"bids", t.bids.size()},
                                {"ourFirm", t.ourBid && *t.ourBid >= 0 && static_cast<std::size_t>(*t.ourBid) < t.bids.size()
                                                ? Json(t.bids[static_cast<std::size_t>(*t.ourBid)].firm)
                                                : Json(nullptr)},
                                {"source", t.source}});
        }
        out << dump(Json{{"tenders", std::move(list)}});
        return;
    }
    out << "编号\t开标日期\t地区\t投标数\t最高投标限价\t名称\n";
    for (const storage::HistoryTender& t : tenders)
        out << t.id << "\t" << t.date << "\t" << (t.region.empty() ? "-" : t.region) << "\t" << t.bids.size() << "\t"
            << amountText(t.upperLimit) << "\t" << t.name << "\n";
    out << "共 " << tenders.size() << " 次开标\n";
}

int removeTender(const HistoryRequest& r, std::ostream& out, std::ostream& err) {
    HistoryStore store(historyPathOf(r.db), HistoryStore::Mode::Existing);
    // An id the store does not hold is reported as a usage error, not a file error.
    if (!store.remove(r.id)) {
        err << "bidsim-cli: 没有编号为 " << r.id << " 的开标记录\n";
        return kExitUsage;
    }
    out << "已删除开标记录 #" << r.id << "\n";
    return kExitDone;
}

// Firms in fewer than --min-tenders tenders are left out. The spread is the sample standard
// deviation from the stored sums: for ratios 0.9 and 1.1 the sum is 2.0, the squares 2.02 and the
// mean 1.0, so (2.02 − 2.0)/1 = 0.02 and sd ≈ 0.1414. max(0, …) keeps rounding from giving a
// negative variance.
void listFirms(const HistoryRequest& r, std::ostream& out) {
    const HistoryStore store(historyPathOf(r.db), HistoryStore::Mode::Existing);
    Json firms = Json::array();
    // The header is printed only for text; JSON is collected and printed once after the loop.
    if (!r.json) out << "单位\t开标次数\t第一名\t报价/最高限价 平均\t标准差\t个数\n";
    for (const storage::FirmSummary& s : store.firmSummaries()) {
        if (s.tenders < r.minTenders) continue;
        const double n = static_cast<double>(s.ratioCount);
        const double mean = s.ratioCount > 0 ? s.ratioSum / n : 0.0;
        const double sd = s.ratioCount > 1 ? std::sqrt(std::max(0.0, (s.ratioSquares - s.ratioSum * mean) / (n - 1))) : 0.0;
        if (r.json) {
            firms.push_back(Json{{"name", s.name}, {"tenders", s.tenders}, {"firsts", s.firsts},
                                 {"ratio", {{"mean", s.ratioCount > 0 ? Json(mean) : Json(nullptr)},
                                            {"sd", s.ratioCount > 1 ? Json(sd) : Json(nullptr)}, {"n", s.ratioCount}}}});
            continue;
        }
        char figures[96];
        std::snprintf(figures, sizeof figures, "%.4f\t%.4f\t%lld", mean, sd, static_cast<long long>(s.ratioCount));
        // A firm with no ratios prints "-\t-\t0" in place of a mean and sd that were never
        // computed.
        out << s.name << "\t" << s.tenders << "\t" << s.firsts << "\t" << (s.ratioCount ? figures : "-\t-\t0") << "\n";
    }
    if (r.json) out << dump(Json{{"firms", std::move(firms)}});
}

void joinFirms(const HistoryRequest& r, std::ostream& out) {
    HistoryStore store(historyPathOf(r.db), HistoryStore::Mode::Existing);
    store.joinFirms(r.spelling, r.into);
    // The name printed is the one the store gives back for FIRM, which may differ from the typed
    // text.
    out << "“" << r.spelling << "”此后算作“" << store.firmName(store.firmOf(r.into)) << "”\n";
}

}  // namespace

// A --db path is used as given, without creating any folder; only the default path gets its data
// folder created. create_directories with an error_code reports failure instead of throwing, and a
// folder that already exists is no error.
std::string historyPathOf(const std::string& db) {
    if (!db.empty()) return db;
    const std::string folder = storage::userDataFolder();
    if (folder.empty()) throw FileError("没有程序数据文件夹（BIDSIM_DATA_DIR、XDG_DATA_HOME、HOME 都未设置）：请用 --db 指定历史开标记录库");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw FileError("不能创建程序数据文件夹“" + folder + "”：" + error.message());
    return folder + "/history.sqlite";
}

int historyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Parsing happens outside the try, so a UsageError passes through unchanged.
    const HistoryRequest r = parseHistoryArguments(args);
    try {
        switch (r.action) {
        case HistoryAction::Help: out << historyHelpText(); return kExitDone;
        case HistoryAction::Add: return addFiles(r, out, err);
        case HistoryAction::List: listTenders(r, out); return kExitDone;
        case HistoryAction::Remove: return removeTender(r, out, err);
        case HistoryAction::Firms: listFirms(r, out); return kExitDone;
        case HistoryAction::Join: joinFirms(r, out); return kExitDone;
        case HistoryAction::Model: printHistoryModel(r, out); return kExitDone;
        case HistoryAction::Backtest: printBacktest(r, out); return kExitDone;
        }
    } catch (const storage::DatabaseError& e) {
        throw FileError(e.what());
    }
    // Reached only for an action value outside those listed in the switch.
    return kExitDone;
}

// Prints the value with exactly `decimals` decimals, rounded by printf: fixedText(0.1875, 2) gives
// "0.19".
std::string fixedText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace bidsim::cli
