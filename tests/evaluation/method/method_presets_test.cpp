// Each preset method against an example worked out by hand: the upper limit is
// 1000 unless said, the score the default straight line (100, 1 point per per
// cent above, 0.5 below, two decimals) and the award the highest score.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "method_fixtures.h"

namespace bidsim::evaluation {
namespace {

using testing::runMethod;
using testing::preset;
using V = RowVerdict;

struct PresetExample {
    const char* id;
    std::vector<double> prices;
    std::map<std::string, std::string> settings;
    double basePrice;
    std::vector<double> scores;  // per bid; -1: not scored
    std::vector<V> verdicts;
    std::vector<int> averaged;   // per bid; empty: the method averages no bids
};

class Presets : public ::testing::TestWithParam<PresetExample> {};

TEST_P(Presets, GiveTheHandWorkedExample) {
    const PresetExample& e = GetParam();
    const testing::MethodRun run = runMethod(preset(e.id), e.prices, e.settings);
    const Judgement& j = run.judgement;
    ASSERT_EQ(j.end, JudgementEnd::Completed);
    EXPECT_NEAR(j.basePrice, e.basePrice, 1e-9);
    for (std::size_t i = 0; i < e.prices.size(); ++i) {
        SCOPED_TRACE("bid " + std::to_string(i + 1));
        EXPECT_EQ(j.verdicts[i], e.verdicts[i]);
        if (e.scores[i] < 0) {
            EXPECT_FALSE(j.scored[i]);
        } else {
            EXPECT_DOUBLE_EQ(j.scores[i], e.scores[i]);
        }
        if (!e.averaged.empty()) {
            EXPECT_EQ(j.averaged[i] != 0, e.averaged[i] != 0);
        }
    }
    EXPECT_EQ(j.averages, !e.averaged.empty());
}

const PresetExample kPresetExamples[] = {
        // 1010 lies above the limit; 4 valid bids drop the highest and the lowest: A = (950 + 980) / 2.
        PresetExample{"trimmed-mean", {900, 950, 980, 1000, 1010}, {}, 965,
                      {96.63, 99.22, 98.45, 96.37, -1}, {V::Valid, V::First, V::Second, V::Valid, V::AboveLimit},
                      {0, 1, 1, 0, 0}},
        // 10 bids, c = 2 at each end: A = 5310 / 6 = 885, D = 885 × 0.95.
        PresetExample{"percent-trim", {800, 850, 860, 870, 880, 890, 900, 910, 920, 990}, {{"K", "0.95"}}, 840.75,
                      {97.58, 98.90, 97.71, 96.52, 95.33, 94.14, 92.95, 91.76, 90.57, 82.25},
                      {V::Valid, V::First, V::Second, V::Valid, V::Valid, V::Valid, V::Valid, V::Valid, V::Valid,
                       V::Valid},
                      {0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        // D = 885 × 70 % + 1000 × 0.93 × 30 % = 619.5 + 279.
        PresetExample{"weighted-limit", {800, 850, 860, 870, 880, 890, 900, 910, 920, 990}, {}, 898.5,
                      {94.52, 97.30, 97.86, 98.41, 98.97, 99.53, 99.83, 98.72, 97.61, 89.82},
                      {V::Valid, V::Valid, V::Valid, V::Valid, V::Valid, V::Second, V::First, V::Valid, V::Valid,
                       V::Valid},
                      {0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        // A1 = (900 + 950 + 980) / 3; the window [0.9 A1, 1.2 A1] holds all but 700: A2 = 3830 / 4.
        PresetExample{"second-average", {700, 900, 950, 1000, 980}, {}, 957.5, {86.55, 97.00, 99.61, 95.56, 97.65},
                      {V::Valid, V::Valid, V::First, V::Valid, V::Second}, {0, 1, 1, 1, 1}},
        // The bids under A1 = 943.33: A2 = (700 + 900) / 2.
        PresetExample{"below-first-average", {700, 900, 950, 1000, 980}, {}, 800, {93.75, 87.5, 81.25, 75, 77.5},
                      {V::First, V::Second, V::Valid, V::Valid, V::Valid}, {1, 1, 0, 0, 0}},
        // The worked example of the group median.
        PresetExample{"group-median", {960, 880, 860, 850, 845, 840, 830, 800, 700},
                      {{"C", "0.99"}, {"fullScore", "80"}}, 831.6,
                      {64.56, 74.18, 76.58, 77.79, 78.39, 78.99, 79.90, 78.10, 72.09},
                      {V::Valid, V::Valid, V::Valid, V::Valid, V::Valid, V::Second, V::First, V::Valid, V::Valid},
                      {0, 0, 1, 1, 1, 1, 1, 1, 1}},
        // D = 1000 × (1 − 5 %); 1001 lies above the limit.
        PresetExample{"limit-draw", {900, 940, 950, 1000, 1001}, {}, 950, {97.37, 99.47, 100, 94.74, -1},
                      {V::Valid, V::Second, V::First, V::Valid, V::AboveLimit}, {}},
        // The band [850, 900] of the reference price, both edges in: B = 880; D = 1000 × 0.88 × 0.5 + 880 × 0.5.
        PresetExample{"weighted-band", {840, 860, 880, 900, 950}, {}, 880, {97.73, 98.86, 100, 97.73, 92.05},
                      {V::Valid, V::Second, V::First, V::Valid, V::Valid}, {0, 1, 1, 1, 0}},
        PresetExample{"lowest", {920, 900, 950, 1000}, {}, 900, {97.78, 100, 94.44, 88.89},
                      {V::Second, V::First, V::Valid, V::Valid}, {}},
        // One entry per bid: 880, 900, 950, 980 gives 900.
        PresetExample{"second-lowest", {950, 900, 880, 980}, {}, 900, {94.44, 100, 98.89, 91.11},
                      {V::Valid, V::First, V::Second, V::Valid}, {}},
};

// The example's method in the test's name and in gtest's listing (which CTest
// reads), not the bytes of the example.
void PrintTo(const PresetExample& e, std::ostream* os) { *os << e.id; }

INSTANTIATE_TEST_SUITE_P(
    Methods, Presets, ::testing::ValuesIn(kPresetExamples),
    [](const ::testing::TestParamInfo<PresetExample>& info) {
        std::string name = info.param.id;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

TEST(Presets, TheCatalogHoldsTheStandardMethodThenEveryShippedFileInNameOrder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(BIDSIM_METHODS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    const MethodCatalog& catalog = testing::presets();
    EXPECT_TRUE(catalog.refused.empty()) << catalog.refused.front();
    ASSERT_EQ(catalog.methods.size(), files.size() + 1);
    EXPECT_EQ(catalog.methods[0].program->id, "standard");
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(catalog.methods[i + 1].program->id, readMethodFile(files[i].string()).id) << files[i];
}

TEST(Presets, EveryShippedMethodHasAHandWorkedExample) {
    std::set<std::string> worked;
    for (const PresetExample& e : kPresetExamples) worked.insert(e.id);
    for (std::size_t i = 1; i < testing::presets().methods.size(); ++i)
        EXPECT_TRUE(worked.contains(testing::presets().methods[i].program->id))
            << testing::presets().methods[i].program->id << " has no example in kPresetExamples";
}

TEST(Presets, GroupMedianFiguresOfTheWorkedExample) {
    const testing::MethodRun run = runMethod(preset("group-median"), {960, 880, 860, 850, 845, 840, 830, 800, 700},
                                             {{"C", "0.99"}, {"fullScore", "80"}});
    EXPECT_NEAR(run.figure("M"), 840, 1e-9);
    EXPECT_NEAR(run.figure("L"), 1000, 1e-9);
}

TEST(Presets, GroupMedianWithoutSeriesBTakesTheReducedLimit) {
    // Every bid within 13 % of the limit: D = 1000 × 0.87 × 1.
    const testing::MethodRun run = runMethod(preset("group-median"), {900, 950, 990, 880});
    ASSERT_EQ(run.judgement.end, JudgementEnd::Completed);
    EXPECT_NEAR(run.judgement.basePrice, 870, 1e-9);
}

}  // namespace
}  // namespace bidsim::evaluation
