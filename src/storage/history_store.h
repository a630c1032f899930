#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/history_records.h"

namespace bidsim::storage {

class SqliteDb;
class SqliteStatement;

// What `history firms` reports of one firm, summed by the database.
struct FirmSummary {
    std::string key;   // the firm's key (joined spellings share it)
    std::string name;  // its spelling as first recorded
    std::int64_t tenders = 0;
    std::int64_t firsts = 0;
    // Price over the tender's upper limit price, over the bids with both.
    std::int64_t ratioCount = 0;
    double ratioSum = 0.0;
    double ratioSquares = 0.0;
};

struct AddResult {
    std::int64_t id = 0;
    bool added = false;  // false: the same opening was there already (id is that one's)
};

// The history of opening records in one SQLite file. The schema is ours,
// marked by the file's application id and versioned by its user version; an
// older version is migrated on opening, a newer one, a foreign database or a
// damaged file is refused with a DatabaseError naming the file and never
// written to. WAL journal and a busy timeout let the desktop and the command
// line use one file at once. One store per thread.
class HistoryStore {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr std::int32_t kApplicationId = 0x42444853;  // "BDHS"

    enum class Mode {
        Create,    // a missing or empty file becomes a new history
        Existing,  // a missing file is refused
    };
    HistoryStore(const std::string& path, Mode mode);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const std::string& path() const;

    // Adds the tender and its bids in one transaction, unless an opening with
    // the same content key is there already.
    AddResult add(const HistoryTender& tender);
    // Removes a tender and its bids; false when there is none of that id.
    bool remove(std::int64_t id);
    // Every tender in date order (then in the order added), with its bids when asked.
    std::vector<HistoryTender> tenders(bool withBids) const;
    // Counts every spelling whose key is firmKey(spelling) as the firm `into`
    // is counted as. Throws DatabaseError when both are one firm already.
    void joinFirms(std::string_view spelling, std::string_view into);
    // The firm a name is counted as: its key after joins.
    std::string firmOf(std::string_view name) const;
    // The recorded spelling of a firm's key; the key itself when none.
    std::string firmName(const std::string& key) const;
    std::vector<FirmSummary> firmSummaries() const;

private:
    enum class Cached { Existing, Tender, Bid, Figures, NewFirm, FirmId, Count };
    SqliteStatement& statement(Cached which, const char* sql);
    void beforeWriting();
    AddResult addOnce(const HistoryTender& tender);
    // The firm's id, recorded with `name` when new.
    std::int64_t firmId(const std::string& key, const std::string& name);

    std::unique_ptr<SqliteDb> db_;
    std::unique_ptr<SqliteStatement> statements_[static_cast<std::size_t>(Cached::Count)];
    bool checked_ = false;
    std::unordered_map<std::string, std::int64_t> firmIds_;
};

}  // namespace bidsim::storage
