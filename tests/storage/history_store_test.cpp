/*
 * Checks the history store of tender openings kept in an SQLite file. It covers firm names reduced
 * to one key across spellings, tenders recognised as one opening by their content, per-firm
 * figures kept in step with adds, removes and joins, and refusal of files that are not such a
 * history without changing a byte. tenderOf builds a tender whose first bid is the winner, and
 * bytesOf reads a file whole for before-and-after checks. The last two tests fork processes to
 * write at once and to kill a writer mid-add.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "storage/firm_key.h"
#include "storage/history_store.h"
#include "storage/safe_file.h"
#include "storage/sqlite_db.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using testing::TempFolder;

// Only the first bid is marked First and the rest Valid; the upper limit defaults to 1000.
HistoryTender tenderOf(const std::string& date, std::vector<std::pair<std::string, double>> bids, double limit = 1000) {
    HistoryTender t;
    t.name = "工程" + date;
    t.date = date;
    t.region = "杭州";
    t.methodId = "standard";
    t.upperLimit = limit;
    t.source = "test";
    for (std::size_t i = 0; i < bids.size(); ++i) {
        HistoryBid b;
        b.firm = bids[i].first;
        b.price = bids[i].second;
        b.verdict = i == 0 ? BidVerdict::First : BidVerdict::Valid;
        t.bids.push_back(b);
    }
    return t;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FirmKey, SpellingsOfOneFirmShareAKey) {
    const std::string key = firmKey("XX建设(集团)有限公司");
    // Full-width letters and brackets, lower case, ordinary, ideographic and no-break spaces, and
    // other bracket kinds all give the key of the plain spelling. Dropping the bracketed part or
    // changing the name gives another key.
    for (const char* spelling : {"ＸＸ建设（集团）有限公司", "xx建设 (集团) 有限公司", "XX建设【集团】有限公司",
                                 "XX建设〔集团〕有限公司", "XX建设\u3000(集团)\u00a0有限公司", "XX建设[集团]有限公司"})
        EXPECT_EQ(firmKey(spelling), key) << spelling;
    EXPECT_NE(firmKey("XX建设有限公司"), key);
    EXPECT_NE(firmKey("YY建设(集团)有限公司"), key);
}

TEST(TenderContentKey, IsTheOpeningWhateverTheOrderOrSpelling) {
    const HistoryTender a = tenderOf("2024-01-02", {{"甲公司", 900}, {"乙公司", 950.5}});
    // The same opening with the bids swapped, a space inside one firm name, 950.50 for 950.5 and
    // another tender name must give the same key.
    HistoryTender b = tenderOf("2024-01-02", {{"乙 公司", 950.50}, {"甲公司", 900}});
    b.name = "另一个名字";
    EXPECT_EQ(tenderContentKey(a), tenderContentKey(b));
    // Another date, another price, another firm or one bid fewer each give a different key.
    for (const HistoryTender& other : {tenderOf("2024-01-03", {{"甲公司", 900}, {"乙公司", 950.5}}),
                                       tenderOf("2024-01-02", {{"甲公司", 900}, {"乙公司", 950.51}}),
                                       tenderOf("2024-01-02", {{"甲公司", 900}, {"丙公司", 950.5}}),
                                       tenderOf("2024-01-02", {{"甲公司", 900}})})
        EXPECT_NE(tenderContentKey(a), tenderContentKey(other));
}

TEST(HistoryStore, AddsOnceListsByDateAndRemoves) {
    TempFolder folder;
    const std::string path = folder.file("h.sqlite");
    HistoryStore store(path, HistoryStore::Mode::Create);
    const AddResult later = store.add(tenderOf("2024-05-01", {{"甲公司", 900}, {"乙公司", 950}}));
    const AddResult earlier = store.add(tenderOf("2023-01-01", {{"甲公司", 800}}, 900));
    EXPECT_TRUE(later.added);
    EXPECT_TRUE(earlier.added);
    // The same content in another bid order is not added, and the id of the stored copy comes
    // back.
    const AddResult again = store.add(tenderOf("2024-05-01", {{"乙公司", 950}, {"甲公司", 900}}));
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.id, later.id);

    // With true, the list comes oldest date first and carries the bids.
    const std::vector<HistoryTender> list = store.tenders(true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].date, "2023-01-01");
    EXPECT_EQ(list[1].bids.size(), 2u);
    EXPECT_EQ(list[1].bids[1].firm, "乙公司");
    EXPECT_EQ(list[1].bids[1].price, 950.0);
    EXPECT_EQ(list[1].bids[0].verdict, BidVerdict::First);
    EXPECT_EQ(list[1].upperLimit, 1000.0);

    // remove reports whether a tender with that id was there.
    EXPECT_TRUE(store.remove(earlier.id));
    EXPECT_FALSE(store.remove(earlier.id));
    EXPECT_EQ(store.tenders(false).size(), 1u);
}

TEST(HistoryStore, SumsEachFirmOverItsSpellingsAndJoins) {
    TempFolder folder;
    HistoryStore store(folder.file("h.sqlite"), HistoryStore::Mode::Create);
    // Ratios are price over upper limit: 900 / 1000 and 850 / 1000 for the first firm, whose two
    // spellings differ only in bracket width.
    store.add(tenderOf("2024-01-01", {{"甲建设（集团）有限公司", 900}, {"乙公司", 950}}));
    store.add(tenderOf("2024-02-01", {{"乙公司", 800}, {"甲建设(集团)有限公司", 850}}));
    store.add(tenderOf("2024-03-01", {{"乙公司（原丙公司）", 700}}, 700));
    std::vector<FirmSummary> firms = store.firmSummaries();
    ASSERT_EQ(firms.size(), 3u);
    const auto find = [&](const std::string& name) {
        for (const FirmSummary& f : firms)
            if (f.key == store.firmOf(name)) return f;
        ADD_FAILURE() << name;
        return FirmSummary{};
    };
    const FirmSummary a = find("甲建设(集团)有限公司");
    EXPECT_EQ(a.name, "甲建设（集团）有限公司");  // as first recorded
    EXPECT_EQ(a.tenders, 2);
    EXPECT_EQ(a.firsts, 1);
    EXPECT_EQ(a.ratioCount, 2);
    EXPECT_DOUBLE_EQ(a.ratioSum, 0.9 + 0.85);
    EXPECT_DOUBLE_EQ(a.ratioSquares, 0.81 + 0.85 * 0.85);

    // After the join, the third tender's firm counts as the second firm: 3 tenders, firsts in the
    // second and third, and ratios 0.95, 0.8 and 700 / 700 = 1.0. Joining the pair again in other
    // spellings must throw DatabaseError.
    store.joinFirms("乙公司（原丙公司）", "乙公司");
    EXPECT_THROW(store.joinFirms("乙公司(原丙公司)", "乙 公司"), DatabaseError);
    firms = store.firmSummaries();
    ASSERT_EQ(firms.size(), 2u);
    const FirmSummary b = find("乙公司");
    EXPECT_EQ(b.tenders, 3);
    EXPECT_EQ(b.firsts, 2);
    EXPECT_DOUBLE_EQ(b.ratioSum, 0.95 + 0.8 + 1.0);
    // The bids read back under the firm they now count as.
    EXPECT_EQ(store.tenders(true).back().bids[0].firmKey, store.firmOf("乙公司"));
}

// The figures kept with each add and remove are those counted afresh from the bids.
TEST(HistoryStore, KeptFirmFiguresMatchACountOfTheBids) {
    TempFolder folder;
    HistoryStore store(folder.file("h.sqlite"), HistoryStore::Mode::Create);
    std::vector<std::int64_t> ids;
    for (int t = 0; t < 30; ++t) {
        std::vector<std::pair<std::string, double>> bids;
        // Firm number (t * 7 + b * 3) % 9 repeats within a tender; for t = 0 the firms are 0, 3,
        // 6, 0, 3. So a firm can bid twice in one tender and still counts one tender.
        for (int b = 0; b < 5; ++b) bids.emplace_back("单位" + std::to_string((t * 7 + b * 3) % 9), 800.0 + t * 3 + b);
        HistoryTender tender = tenderOf("2024-01-" + std::to_string(10 + t % 20), bids);
        if (t % 4 == 0) tender.upperLimit.reset();  // no ratios from this one
        ids.push_back(store.add(tender).id);
    }
    // This removes ids 0, 3, ..., 27, ten tenders, before two firms are joined.
    for (std::size_t i = 0; i < ids.size(); i += 3) ASSERT_TRUE(store.remove(ids[i]));
    store.joinFirms("单位1", "单位2");
    std::map<std::string, FirmSummary> counted;
    // The recount uses only what tenders(true) returns, and seen counts each firm once per tender.
    for (const HistoryTender& t : store.tenders(true)) {
        std::set<std::string> seen;
        for (const HistoryBid& b : t.bids) {
            FirmSummary& f = counted[b.firmKey];
            if (seen.insert(b.firmKey).second) ++f.tenders;
            if (b.verdict == BidVerdict::First) ++f.firsts;
            // A ratio counts only where both the upper limit and the price are present.
            if (t.upperLimit && b.price) {
                ++f.ratioCount;
                f.ratioSum += *b.price / *t.upperLimit;
            }
        }
    }
    const std::vector<FirmSummary> kept = store.firmSummaries();
    ASSERT_EQ(kept.size(), counted.size());
    for (const FirmSummary& f : kept) {
        const FirmSummary& c = counted[f.key];
        EXPECT_EQ(f.tenders, c.tenders) << f.name;
        EXPECT_EQ(f.firsts, c.firsts) << f.name;
        EXPECT_EQ(f.ratioCount, c.ratioCount) << f.name;
        EXPECT_NEAR(f.ratioSum, c.ratioSum, 1e-9) << f.name;
    }
}

TEST(HistoryStore, AMissingFileIsNotMadeWhenOnlyReading) {
    TempFolder folder;
    const std::string path = folder.file("none.sqlite");
    try {
        // Existing mode on a missing path must throw with the path in the message and must not
        // create the file.
        HistoryStore store(path, HistoryStore::Mode::Existing);
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_FALSE(fileExists(path));
}

// Files that are not our history: refused with a message naming them, and left byte for byte as they were.
TEST(HistoryStore, ForeignDamagedAndNewerFilesAreRefusedUntouched) {
    TempFolder folder;
    // There are four cases: plain text, an SQLite file with a table of its own, a history with
    // user_version 99, and a history with overwritten pages. Each message must contain its
    // fragment.
    std::vector<std::pair<std::string, std::string>> cases;  // path, what the message says
    {
        const std::string text = folder.file("text.sqlite");
        std::ofstream(text) << "投标单位,报价\n甲公司,100\n";
        cases.emplace_back(text, "不是历史开标记录库");
    }
    {
        const std::string foreign = folder.file("foreign.sqlite");
        SqliteDb db(foreign, true);
        db.exec("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
        cases.emplace_back(foreign, "别的程序");
    }
    {
        const std::string newer = folder.file("newer.sqlite");
        { HistoryStore store(newer, HistoryStore::Mode::Create); }
        SqliteDb db(newer, false);
        db.exec("PRAGMA user_version=99");
        cases.emplace_back(newer, "较新版本");
    }
    {
        // A real history whose pages were overwritten in the middle.
        const std::string damaged = folder.file("damaged.sqlite");
        {
            HistoryStore store(damaged, HistoryStore::Mode::Create);
            for (int i = 0; i < 200; ++i)
                store.add(tenderOf("2024-01-01", {{"甲公司" + std::to_string(i), 900.0 + i}, {"乙公司", 950}}));
            SqliteDb db(damaged, false);
            // The checkpoint copies the write-ahead log into the main file and truncates the log,
            // so the damage below reaches the added data.
            db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        std::string bytes = bytesOf(damaged);
        ASSERT_GT(bytes.size(), 16384u);
        // Every seventh byte from offset 8192 up to 4096 bytes before the end becomes 0xA5; the
        // first 8192 bytes stay as written.
        for (std::size_t i = 8192; i < bytes.size() - 4096; i += 7) bytes[i] = static_cast<char>(0xA5);
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
        cases.emplace_back(damaged, "损坏");
    }
    for (const auto& [path, says] : cases) {
        const std::string before = bytesOf(path);
        // Both modes must refuse before the add is reached.
        for (const HistoryStore::Mode mode : {HistoryStore::Mode::Create, HistoryStore::Mode::Existing}) {
            try {
                HistoryStore store(path, mode);
                store.add(tenderOf("2024-09-09", {{"丁公司", 1}}));
                ADD_FAILURE() << path << " was taken";
            } catch (const DatabaseError& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(path), std::string::npos) << what;
                EXPECT_NE(what.find(says), std::string::npos) << what;
            }
        }
        // The file must be byte-for-byte unchanged after both attempts.
        EXPECT_EQ(bytesOf(path), before) << path;
    }
}

// Two processes add at once: each waits for the other's transaction, none is lost.
TEST(HistoryStore, ConcurrentWritersLoseNothing) {
    TempFolder folder;
    const std::string path = folder.file("h.sqlite");
    { HistoryStore store(path, HistoryStore::Mode::Create); }
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                HistoryStore store(path, HistoryStore::Mode::Create);
                // Prices vary with i and the second firm with the process, so all 300 tenders have
                // distinct content and none is taken for a repeat.
                for (int i = 0; i < 150; ++i)
                    store.add(tenderOf("2024-01-01", {{"甲公司", 100.0 + i}, {"进程" + std::to_string(p), 1.0 * i}}));
            } catch (...) {
                status = 1;
            }
            // std::_Exit ends the child with its status and skips exit handlers, so the test
            // runner's cleanup runs only in the parent.
            std::_Exit(status);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // An exit status of 0 means no add in that child threw.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HistoryStore store(path, HistoryStore::Mode::Existing);
    const std::vector<HistoryTender> all = store.tenders(true);
    EXPECT_EQ(all.size(), 300u);
    for (const HistoryTender& t : all) EXPECT_EQ(t.bids.size(), 2u);
}

// A writer killed at any moment: every opening it committed is there whole, and no opening is there in part.
TEST(HistoryStore, AKilledWriterLeavesNoHalfOpening) {
    TempFolder folder;
    const std::string path = folder.file("h.sqlite");
    constexpr int kBids = 40;
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HistoryStore store(path, HistoryStore::Mode::Create);
            // The child adds without end until it is killed. round and i enter the prices, so each
            // tender is new, also across rounds on the same file.
            for (int i = 0;; ++i) {
                std::vector<std::pair<std::string, double>> bids;
                for (int b = 0; b < kBids; ++b) bids.emplace_back("单位" + std::to_string(b), 1000.0 * round + i + b / 100.0);
                store.add(tenderOf("2024-01-01", bids, 2e6));
            }
        }
        // The waits are 150, 220 and 290 milliseconds, so the kill lands at whatever point the add
        // has reached.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Reopening sees all rounds so far. At least one tender must be committed, and every
        // tender must hold all 40 bids.
        HistoryStore store(path, HistoryStore::Mode::Existing);
        const std::vector<HistoryTender> all = store.tenders(true);
        EXPECT_GT(all.size(), 0u);
        for (const HistoryTender& t : all) ASSERT_EQ(t.bids.size(), static_cast<std::size_t>(kBids)) << t.id;
    }
}

}  // namespace
}  // namespace bidsim::storage
