// The history of opening records in SQLite: adding 10,000 openings of 30 bids
// (one transaction each, as history add does; the issue asks under 5 s), and
// `history firms` over them (under 200 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "storage/history_store.h"

using namespace bidsim::storage;

namespace {

constexpr int kTenders = 10'000;
constexpr int kBids = 30;

std::vector<HistoryTender> sampleHistory() {
    std::mt19937 random(7);
    // Fixed seeds make every run build the same history. Drawing 400 possible firm numbers across
    // 300,000 bids is what lets BM_HistoryFirms expect exactly 400 firms.
    std::uniform_int_distribution<int> firm(1, 400);
    std::uniform_real_distribution<double> ratio(0.82, 0.99);
    std::vector<HistoryTender> list;
    for (int t = 0; t < kTenders; ++t) {
        HistoryTender tender;
        tender.name = "开标" + std::to_string(t);
        tender.date = "20" + std::to_string(10 + t / 1000) + "-0" + std::to_string(1 + t % 9) + "-1" + std::to_string(t % 10);
        tender.region = "杭州";
        tender.methodId = "standard";
        tender.upperLimit = 1e7 + t;
        for (int b = 0; b < kBids; ++b) {
            HistoryBid bid;
            bid.firm = "某某建设工程有限公司" + std::to_string(firm(random));
            // Each price is the limit times a ratio in [0.82, 0.99), rounded: for tender 0, a
            // limit of 10,000,000 and a ratio of 0.9 give 9,000,000.
            bid.price = std::round(*tender.upperLimit * ratio(random));
            // The first bid of each opening is First and the rest are Valid, ranked 1 to 30 in
            // order.
            bid.verdict = b == 0 ? BidVerdict::First : BidVerdict::Valid;
            bid.score = 90.5;
            bid.rank = b + 1;
            tender.bids.push_back(std::move(bid));
        }
        list.push_back(std::move(tender));
    }
    return list;
}

std::string freshPath(const char* name) {
    // The process id keeps concurrent runs from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() / (std::string("bidsim-bench-") + name + "-" +
                                                                          std::to_string(::getpid()) + ".sqlite")).string();
    // SQLite can leave -wal and -shm files beside the database; removing all three makes each
    // store start empty.
    for (const char* ending : {"", "-wal", "-shm"}) std::filesystem::remove(path + ending);
    return path;
}

void BM_AddTenThousandOpenings(benchmark::State& state) {
    const std::vector<HistoryTender> history = sampleHistory();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = freshPath("add");
        state.ResumeTiming();
        {
            // The store closes at the end of the enclosing block, inside the timed part, so its
            // final writes are counted.
            HistoryStore store(path, HistoryStore::Mode::Create);
            for (const HistoryTender& t : history) store.add(t);
        }
        state.PauseTiming();
        for (const char* ending : {"", "-wal", "-shm"}) std::filesystem::remove(path + ending);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTenders);
}
// One iteration measured in wall-clock time, since the adds wait on disk writes that CPU time
// would not show.
BENCHMARK(BM_AddTenThousandOpenings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_HistoryFirms(benchmark::State& state) {
    const std::string path = freshPath("firms");
    {
        HistoryStore store(path, HistoryStore::Mode::Create);
        for (const HistoryTender& t : sampleHistory()) store.add(t);
    }
    std::size_t firms = 0;
    for (auto _ : state) {
        // Each round opens the file again, so the time covers opening as well as the query.
        const HistoryStore store(path, HistoryStore::Mode::Existing);
        firms = store.firmSummaries().size();
    }
    if (firms != 400) state.SkipWithError("expected 400 firms");
    for (const char* ending : {"", "-wal", "-shm"}) std::filesystem::remove(path + ending);
}
BENCHMARK(BM_HistoryFirms)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
