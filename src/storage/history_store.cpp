#include "storage/history_store.h"

#include <sys/stat.h>

#include <map>

#include "storage/firm_key.h"
#include "storage/sqlite_db.h"

namespace bidsim::storage {

namespace {

// Each step takes the schema from the version before it to its own.
constexpr const char* kMigrations[] = {
    // Version 1.
    "CREATE TABLE tenders("
    " id INTEGER PRIMARY KEY,"
    " content_key TEXT NOT NULL UNIQUE,"
    " name TEXT NOT NULL, date TEXT NOT NULL, region TEXT NOT NULL,"
    " method_id TEXT NOT NULL, method_json TEXT NOT NULL,"
    " reference_price REAL, upper_limit REAL, base_price REAL, our_bid INTEGER,"
    " source TEXT NOT NULL,"
    " added_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')));"
    "CREATE INDEX tenders_by_date ON tenders(date, id);"
    "CREATE TABLE bids("
    " tender_id INTEGER NOT NULL REFERENCES tenders(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"
    " firm TEXT NOT NULL, firm_key TEXT NOT NULL,"
    " price REAL, verdict TEXT NOT NULL, score REAL, rank INTEGER,"
    " PRIMARY KEY(tender_id, position)) WITHOUT ROWID;"
    // Each firm by key, with the spelling it was first recorded with; rows
    // are never removed, so a firm's id stays.
    "CREATE TABLE firms(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, name TEXT NOT NULL);"
    // Each firm's figures summed over its bids, kept with every add and
    // remove so that listing the firms reads them alone; small rows, so that
    // a commit rewrites few pages.
    "CREATE TABLE figures(firm INTEGER PRIMARY KEY REFERENCES firms(id), tenders INTEGER NOT NULL,"
    " firsts INTEGER NOT NULL, ratios INTEGER NOT NULL, ratio_sum REAL NOT NULL, ratio_squares REAL NOT NULL);"
    // Spellings the user joined to another firm: key → that firm's key.
    "CREATE TABLE firm_joins(key TEXT PRIMARY KEY, firm TEXT NOT NULL) WITHOUT ROWID;",
};
// kMigrations[v] moves the schema from version v to v + 1, so there must be exactly one step per
// version.
static_assert(std::size(kMigrations) == HistoryStore::kSchemaVersion);

// A write transaction taken at once (so that two writers queue on the busy
// timeout instead of failing halfway), rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(SqliteDb& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
    // Runs when commit was never reached, as when an exception leaves the scope.
    ~WriteTransaction() {
        if (!done_) {
            try {
                db_.exec("ROLLBACK");
            } catch (...) {
                // SQLite has rolled back by itself after the failure that brought us here.
            }
        }
    }
    // done_ is set only after COMMIT succeeds, so a failed COMMIT still gets the rollback attempt.
    void commit() {
        db_.exec("COMMIT");
        done_ = true;
    }

private:
    SqliteDb& db_;
    bool done_ = false;
};

std::int64_t pragmaNumber(SqliteDb& db, const char* pragma) {
    SqliteStatement statement = db.prepare(std::string("PRAGMA ") + pragma);
    return statement.step() ? statement.integer(0) : 0;
}

[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
    throw DatabaseError("历史开标记录库“" + path + "”" + reason + "，没有改动它", 0);
}

// quick_check(1) reports at most one problem; any answer other than "ok" refuses the file.
void checkIntegrity(SqliteDb& db) {
    SqliteStatement check = db.prepare("PRAGMA quick_check(1)");
    if (check.step() && check.text(0) != "ok") refuse(db.path(), "已损坏（" + check.text(0) + "）");
}

// Brings the file to the current schema, or refuses it.
void prepareSchema(SqliteDb& db) {
    // Reading the header is the first read: a file that is no database fails here, untouched.
    const std::int64_t application = pragmaNumber(db, "application_id");
    const std::int64_t version = pragmaNumber(db, "user_version");
    // Both ids at zero means a new file or another program's database; a file with pages and any
    // schema entries is refused, and one without is migrated as empty.
    if (application == 0 && version == 0) {
        if (pragmaNumber(db, "page_count") > 0) {
            SqliteStatement tables = db.prepare("SELECT count(*) FROM sqlite_master");
            if (tables.step() && tables.integer(0) > 0) refuse(db.path(), "是别的程序的 SQLite 数据库，不是历史开标记录库");
        }
    } else if (application != HistoryStore::kApplicationId) {
        refuse(db.path(), "是别的程序的 SQLite 数据库，不是历史开标记录库");
    } else if (version > HistoryStore::kSchemaVersion) {
        refuse(db.path(), "由较新版本的程序写入（格式 " + std::to_string(version) + "），本程序只读得了格式 " +
                              std::to_string(HistoryStore::kSchemaVersion) + " 及以前的");
    }
    // Only a file known to be ours (or empty) is changed from here on.
    db.exec("PRAGMA journal_mode=WAL");
    // An up-to-date file needs no write transaction.
    if (version == HistoryStore::kSchemaVersion) return;
    WriteTransaction transaction(db);
    // Another process may have migrated it meanwhile.
    const std::int64_t now = pragmaNumber(db, "user_version");
    // Runs from the version read inside the transaction: with now = 0 and a current version of 1,
    // only kMigrations[0] runs.
    for (std::int64_t v = now; v < HistoryStore::kSchemaVersion; ++v) db.exec(kMigrations[v]);
    // The ids are set in the same transaction as the steps, so a failed migration leaves the file
    // as it was.
    db.exec("PRAGMA application_id=" + std::to_string(HistoryStore::kApplicationId));
    db.exec("PRAGMA user_version=" + std::to_string(HistoryStore::kSchemaVersion));
    transaction.commit();
}

// A failed stat counts as missing; a zero-length regular file counts as empty.
bool fileMissingOrEmpty(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || (S_ISREG(info.st_mode) && info.st_size == 0);
}

// What one opening adds to each of its firms' figures.
struct FirmFigures {
    std::string name;
    std::int64_t firsts = 0, ratios = 0;
    double sum = 0.0, squares = 0.0;
};

// Merges bids by firm key, so a firm bidding twice in one opening yields one entry. The name is
// the first spelling met. A ratio is counted only when both the price and a positive upper limit
// exist: a price of 900000 under a limit of 1000000 adds 1 to ratios, 0.9 to sum and 0.81 to
// squares.
std::map<std::string, FirmFigures> figuresOf(const std::vector<std::pair<std::string, HistoryBid>>& bids,
                                            std::optional<double> upperLimit) {
    std::map<std::string, FirmFigures> figures;
    for (const auto& [key, bid] : bids) {
        FirmFigures& f = figures[key];
        if (f.name.empty()) f.name = bid.firm;
        if (bid.verdict == BidVerdict::First) ++f.firsts;
        if (bid.price && upperLimit && *upperLimit > 0) {
            const double r = *bid.price / *upperLimit;
            ++f.ratios;
            f.sum += r;
            f.squares += r * r;
        }
    }
    return figures;
}

// A bid's firm after joins, as SQL over bids b.
constexpr const char* kJoinedFirm = "COALESCE((SELECT firm FROM firm_joins WHERE key = b.firm_key), b.firm_key)";

}  // namespace

// Mode::Existing refuses a missing or empty file before SQLite could create one. The busy timeout
// is set before prepareSchema so that a migration waits for other writers.
HistoryStore::HistoryStore(const std::string& path, Mode mode) {
    if (mode == Mode::Existing && fileMissingOrEmpty(path))
        throw DatabaseError("没有历史开标记录库“" + path + "”：请先用 history add 加入开标记录", 0);
    db_ = std::make_unique<SqliteDb>(path, mode == Mode::Create);
    db_->exec("PRAGMA busy_timeout=10000");
    prepareSchema(*db_);
    db_->exec("PRAGMA foreign_keys=ON");
    // In WAL mode a commit survives the process being killed without a sync of its own.
    db_->exec("PRAGMA synchronous=NORMAL");
    // Fewer checkpoints: a page changed by many small commits is copied back once.
    db_->exec("PRAGMA wal_autocheckpoint=4000");
}

// Each Cached slot is prepared once, on first use, from the SQL of that call; later calls reuse it
// whatever SQL they pass.
SqliteStatement& HistoryStore::statement(Cached which, const char* sql) {
    std::unique_ptr<SqliteStatement>& slot = statements_[static_cast<std::size_t>(which)];
    if (!slot) slot = std::make_unique<SqliteStatement>(db_->prepare(sql));
    return *slot;
}

// INSERT OR IGNORE keeps the first recorded name; the SELECT then finds the id whether the row is
// new or old.
std::int64_t HistoryStore::firmId(const std::string& key, const std::string& name) {
    // Ids never change once given (firms are never removed), so they are kept across transactions.
    const auto known = firmIds_.find(key);
    if (known != firmIds_.end()) return known->second;
    statement(Cached::NewFirm, "INSERT OR IGNORE INTO firms(key, name) VALUES(?,?)").bind(1, key).bind(2, name).run();
    SqliteStatement& find = statement(Cached::FirmId, "SELECT id FROM firms WHERE key = ?");
    find.bind(1, key).step();
    const std::int64_t id = find.integer(0);
    // Reset so the cached statement can be bound again on the next call.
    find.reset();
    firmIds_.emplace(key, id);
    return id;
}

// The check runs once per store, before its first change.
void HistoryStore::beforeWriting() {
    // A damaged file is refused before the first change (reading finds damage where it reads).
    if (checked_) return;
    checkIntegrity(*db_);
    checked_ = true;
}

HistoryStore::~HistoryStore() {
    // The statements go before the connection they belong to.
    for (auto& s : statements_) s.reset();
}

const std::string& HistoryStore::path() const { return db_->path(); }

// Ids cached during a rolled-back transaction may be given again to other firms, so the whole
// cache is dropped.
AddResult HistoryStore::add(const HistoryTender& tender) {
    try {
        return addOnce(tender);
    } catch (...) {
        // Firms recorded in the transaction that failed are gone with it.
        firmIds_.clear();
        throw;
    }
}

// A tender whose content key is already stored returns that id with false. The transaction then
// rolls back on leaving scope, writing nothing.
AddResult HistoryStore::addOnce(const HistoryTender& tender) {
    beforeWriting();
    const std::string key = tenderContentKey(tender);
    WriteTransaction transaction(*db_);
    SqliteStatement& existing = statement(Cached::Existing, "SELECT id FROM tenders WHERE content_key = ?");
    if (existing.bind(1, key).step()) {
        const AddResult found{existing.integer(0), false};
        existing.reset();
        return found;
    }
    existing.reset();
    statement(Cached::Tender, "INSERT INTO tenders(content_key, name, date, region, method_id, method_json, reference_price,"
                              " upper_limit, base_price, our_bid, source) VALUES(?,?,?,?,?,?,?,?,?,?,?)")
        .bind(1, key).bind(2, tender.name).bind(3, tender.date).bind(4, tender.region).bind(5, tender.methodId)
        .bind(6, tender.methodJson).bind(7, tender.referencePrice).bind(8, tender.upperLimit)
        .bind(9, tender.basePrice).bind(10, tender.ourBid).bind(11, tender.source)
        .run();
    // The new tender's id ties its bids to it.
    const std::int64_t id = db_->lastInsertId();
    SqliteStatement& bid = statement(
        Cached::Bid, "INSERT INTO bids(tender_id, position, firm, firm_key, price, verdict, score, rank) VALUES(?,?,?,?,?,?,?,?)");
    SqliteStatement& figures = statement(
        Cached::Figures,
        "INSERT INTO figures(firm, tenders, firsts, ratios, ratio_sum, ratio_squares) VALUES(?,1,?,?,?,?)"
        " ON CONFLICT(firm) DO UPDATE SET tenders = tenders + 1, firsts = firsts + excluded.firsts,"
        " ratios = ratios + excluded.ratios, ratio_sum = ratio_sum + excluded.ratio_sum,"
        " ratio_squares = ratio_squares + excluded.ratio_squares");
    std::vector<std::pair<std::string, HistoryBid>> keyed;
    // The position keeps the read order; tenders() reads bids back ordered by it.
    for (std::size_t i = 0; i < tender.bids.size(); ++i) {
        const HistoryBid& b = tender.bids[i];
        const std::string k = firmKey(b.firm);
        bid.bind(1, id).bind(2, static_cast<std::int64_t>(i)).bind(3, b.firm).bind(4, k).bind(5, b.price)
            .bind(6, verdictWord(b.verdict)).bind(7, b.score).bind(8, b.rank).run();
        keyed.emplace_back(k, b);
    }
    // A new figures row starts at tenders = 1 and an existing one gains 1; figuresOf gives each
    // firm one entry per opening, so each counts once.
    for (const auto& [key, f] : figuresOf(keyed, tender.upperLimit))
        figures.bind(1, firmId(key, f.name)).bind(2, f.firsts).bind(3, f.ratios).bind(4, f.sum).bind(5, f.squares).run();
    transaction.commit();
    return {id, true};
}

// Recomputes, from the stored bids and upper limit, the same figures add added, and subtracts
// them. An unknown id finds no bids, changes nothing and returns false.
bool HistoryStore::remove(std::int64_t id) {
    beforeWriting();
    WriteTransaction transaction(*db_);
    // The opening's share of its firms' figures goes with it.
    std::optional<double> limit;
    {
        SqliteStatement tender = db_->prepare("SELECT upper_limit FROM tenders WHERE id = ?");
        if (tender.bind(1, id).step()) limit = tender.optionalReal(0);
    }
    std::vector<std::pair<std::string, HistoryBid>> keyed;
    SqliteStatement bids = db_->prepare("SELECT firm_key, firm, price, verdict FROM bids WHERE tender_id = ?");
    bids.bind(1, id);
    while (bids.step()) {
        HistoryBid b;
        b.firm = bids.text(1);
        b.price = bids.optionalReal(2);
        b.verdict = verdictOfWord(bids.text(3));
        keyed.emplace_back(bids.text(0), b);
    }
    bids.reset();
    // SET expressions see the old row, so ratios = ? matches when this opening held all the firm's
    // ratios. The sums are then set to exactly 0 instead of a floating remainder: 0.9 - 0.9 from
    // one ratio becomes 0.
    SqliteStatement less = db_->prepare(
        "UPDATE figures SET tenders = tenders - 1, firsts = firsts - ?, ratios = ratios - ?,"
        " ratio_sum = CASE WHEN ratios = ? THEN 0 ELSE ratio_sum - ? END,"
        " ratio_squares = CASE WHEN ratios = ? THEN 0 ELSE ratio_squares - ? END"
        " WHERE firm = (SELECT id FROM firms WHERE key = ?)");
    for (const auto& [key, f] : figuresOf(keyed, limit))
        less.bind(1, f.firsts).bind(2, f.ratios).bind(3, f.ratios).bind(4, f.sum).bind(5, f.ratios).bind(6, f.squares)
            .bind(7, key).run();
    db_->prepare("DELETE FROM bids WHERE tender_id = ?").bind(1, id).run();
    // RETURNING makes step() true only when a row was deleted.
    SqliteStatement erase = db_->prepare("DELETE FROM tenders WHERE id = ? RETURNING id");
    const bool found = erase.bind(1, id).step();
    erase.reset();
    transaction.commit();
    return found;
}

// Tenders come ordered by date, then id; indexOf maps an id to its place so that bids attach in a
// single pass.
std::vector<HistoryTender> HistoryStore::tenders(bool withBids) const {
    std::vector<HistoryTender> list;
    std::map<std::int64_t, std::size_t> indexOf;
    SqliteStatement rows = db_->prepare(
        "SELECT id, name, date, region, method_id, method_json, reference_price, upper_limit, base_price, our_bid,"
        " source FROM tenders ORDER BY date, id");
    while (rows.step()) {
        HistoryTender t;
        t.id = rows.integer(0);
        t.name = rows.text(1);
        t.date = rows.text(2);
        t.region = rows.text(3);
        t.methodId = rows.text(4);
        t.methodJson = rows.text(5);
        t.referencePrice = rows.optionalReal(6);
        t.upperLimit = rows.optionalReal(7);
        t.basePrice = rows.optionalReal(8);
        if (!rows.isNull(9)) t.ourBid = rows.integer(9);
        t.source = rows.text(10);
        indexOf[t.id] = list.size();
        list.push_back(std::move(t));
    }
    if (!withBids) return list;
    SqliteStatement bids = db_->prepare(std::string("SELECT b.tender_id, b.firm, ") + kJoinedFirm +
                                        ", b.price, b.verdict, b.score, b.rank FROM bids b ORDER BY b.tender_id, b.position");
    while (bids.step()) {
        const auto found = indexOf.find(bids.integer(0));
        // Bids of a tender missing from the first query are skipped.
        if (found == indexOf.end()) continue;
        HistoryBid b;
        b.firm = bids.text(1);
        b.firmKey = bids.text(2);
        b.price = bids.optionalReal(3);
        b.verdict = verdictOfWord(bids.text(4));
        b.score = bids.optionalReal(5);
        if (!bids.isNull(6)) b.rank = bids.integer(6);
        list[found->second].bids.push_back(std::move(b));
    }
    return list;
}

// A single lookup suffices because joinFirms keeps every join pointing straight at its final firm.
std::string HistoryStore::firmOf(std::string_view name) const {
    const std::string key = firmKey(name);
    SqliteStatement joined = db_->prepare("SELECT firm FROM firm_joins WHERE key = ?");
    return joined.bind(1, key).step() ? joined.text(0) : key;
}

// Falls back to the key when no firm row has it.
std::string HistoryStore::firmName(const std::string& key) const {
    SqliteStatement name = db_->prepare("SELECT name FROM firms WHERE key = ?");
    return name.bind(1, key).step() ? name.text(0) : key;
}

// The target goes through firmOf, so joining into a joined spelling reaches that spelling's firm.
// Empty names and spellings already counted as the target are refused.
void HistoryStore::joinFirms(std::string_view spelling, std::string_view into) {
    const std::string from = firmKey(spelling);
    beforeWriting();
    WriteTransaction transaction(*db_);
    const std::string target = firmOf(into);
    if (from.empty() || target.empty()) throw DatabaseError("单位名称不能为空", 0);
    if (firmOf(spelling) == target)
        throw DatabaseError("“" + std::string(spelling) + "”和“" + std::string(into) + "”已经算作同一家单位", 0);
    // Spellings joined to the one joined now follow it to its new firm.
    db_->prepare("UPDATE firm_joins SET firm = ? WHERE firm = ?").bind(1, target).bind(2, from).run();
    db_->prepare("INSERT OR REPLACE INTO firm_joins(key, firm) VALUES(?, ?)").bind(1, from).bind(2, target).run();
    // The target gets a firm row, spelt as given, unless it already has one.
    db_->prepare("INSERT OR IGNORE INTO firms(key, name) VALUES(?,?)").bind(1, target).bind(2, into).run();
    transaction.commit();
}

// Sums figures per firm after joins, names each by its firm row or else its key, and drops firms
// left with no tenders after removals. Most tenders come first, with ties broken by key.
std::vector<FirmSummary> HistoryStore::firmSummaries() const {
    SqliteStatement rows = db_->prepare(
        "SELECT s.k, COALESCE(f.name, s.k), s.tenders, s.firsts, s.n, s.total, s.squares FROM ("
        " SELECT COALESCE(j.firm, g.key) AS k, SUM(x.tenders) AS tenders, SUM(x.firsts) AS firsts, SUM(x.ratios) AS n,"
        " TOTAL(x.ratio_sum) AS total, TOTAL(x.ratio_squares) AS squares"
        " FROM figures x JOIN firms g ON g.id = x.firm LEFT JOIN firm_joins j ON j.key = g.key GROUP BY k) s"
        " LEFT JOIN firms f ON f.key = s.k WHERE s.tenders > 0 ORDER BY s.tenders DESC, s.k");
    std::vector<FirmSummary> list;
    while (rows.step()) {
        FirmSummary s;
        s.key = rows.text(0);
        s.name = rows.text(1);
        s.tenders = rows.integer(2);
        s.firsts = rows.integer(3);
        s.ratioCount = rows.integer(4);
        s.ratioSum = rows.real(5);
        s.ratioSquares = rows.real(6);
        list.push_back(std::move(s));
    }
    return list;
}

}  // namespace bidsim::storage
