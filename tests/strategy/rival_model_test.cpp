/*
 * Tests the calendar-day reader and the rival model that fitRivalModel builds from past tenders.
 * Synthetic histories are drawn from known firm means, spreads and a shared shock. The fit is
 * checked against those values through find, lawOf and the model's pooled figures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "strategy/civil_days.h"
#include "strategy/rival_model.h"
#include "strategy/strategy_types.h"
#include "synthetic_history.h"

namespace bidsim::strategy {
namespace {

using testing::drawHistory;
using testing::trueHistory;

// A half-life far beyond any history, so every tender weighs practically the same.
ModelSettings equalWeights() {
    ModelSettings s;
    s.halfLifeDays = 1e9;
    return s;
}

TEST(CivilDays, ReadsCalendarDatesOnly) {
    EXPECT_EQ(civilDayOf("1970-01-01"), 0);
    EXPECT_EQ(civilDayOf("2000-03-01"), 11017);
    EXPECT_EQ(civilDayOf("2024-02-29"), 19782);
    // Impossible days, month 13, unpadded fields, other separators, empty text and a trailing
    // space are all refused.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "2024/01/01", "2024-01-00", "", "2024-01-01 "})
        EXPECT_FALSE(civilDayOf(bad)) << bad;
}

TEST(RivalModel, RecoversTheTrueMeansSpreadsAndCommonShock) {
    const auto truth = trueHistory(12, 0.02);
    const RivalModel model = fitRivalModel(drawHistory(truth, 800, 8, 7), equalWeights());
    for (const auto& f : truth.firms) {
        const RivalFit* fit = model.find(f.firm);
        ASSERT_NE(fit, nullptr);
        EXPECT_NEAR(fit->mean, f.mean, 0.006) << f.firm;
        EXPECT_NEAR(fit->sd, f.sd, 0.2 * f.sd) << f.firm;
        EXPECT_NEAR(fit->participation, 8.0 / 12, 0.05);
    }
    EXPECT_NEAR(model.commonSd, 0.02, 0.003);
    EXPECT_NEAR(model.meanBidders, 8.0, 1e-9);
    // Without a shared shock none is found.
    const RivalModel apart = fitRivalModel(drawHistory(trueHistory(12, 0.0), 800, 8, 8), equalWeights());
    EXPECT_LT(apart.commonSd, 0.004);
    EXPECT_LT(apart.commonShare, 0.03);
}

TEST(RivalModel, ShrinksAFirmWithFewRecordsTowardThePool) {
    auto history = drawHistory(trueHistory(10, 0.0), 300, 6, 3);
    history[10].bids.push_back({"newcomer", 0.70});
    const RivalModel model = fitRivalModel(history, equalWeights());
    const RivalFit* fit = model.find("newcomer");
    ASSERT_NE(fit, nullptr);
    EXPECT_DOUBLE_EQ(fit->rawMean, 0.70);
    // One record counts as one tender against k of the pooled mean.
    EXPECT_NEAR(fit->mean, (model.shrinkage * model.pooledMean + 0.70) / (model.shrinkage + 1), 0.002);
    // The newcomer is pulled at least a tenth of the way to the pooled mean, yet stays short of
    // it.
    EXPECT_GT(fit->mean, 0.70 + 0.1 * (model.pooledMean - 0.70));
    EXPECT_LT(fit->mean, model.pooledMean);
    // Where every firm bids alike, one odd record says little: nearly the pooled mean.
    testing::TrueHistory alike = trueHistory(10, 0.0);
    for (auto& f : alike.firms) f.mean = 0.9;
    auto same = drawHistory(alike, 300, 6, 4);
    same[10].bids.push_back({"newcomer", 0.70});
    EXPECT_GT(fitRivalModel(same, equalWeights()).find("newcomer")->mean, 0.89);
    // Its law is wider than one of a firm with hundreds of records.
    EXPECT_GT(model.lawOf("newcomer").sd, model.lawOf("firm0").sd);
    // A firm with no record at all takes the pooled law.
    const RivalLaw unknown = model.lawOf("nobody");
    EXPECT_FALSE(unknown.known);
    EXPECT_DOUBLE_EQ(unknown.mean, model.pooledMean);
}

TEST(RivalModel, RecentOpeningsWeighMoreByTheHalfLife) {
    std::vector<PastTender> history;
    for (int t = 0; t < 40; ++t) {
        PastTender tender;
        // changer moves from 0.80 to 0.95 halfway through. With a 90-day half-life, the last old
        // tender is 600 days before the newest and keeps about 2^(-6.7), or 1%, of its weight, so
        // the mean lands near 0.95. With equal weights it is (0.80 + 0.95) / 2 = 0.875.
        tender.day = 18000 + t * 30;  // monthly, over three years
        tender.bids = {{"changer", t < 20 ? 0.80 : 0.95}, {"steady", 0.9}};
        history.push_back(tender);
    }
    ModelSettings settings;
    settings.halfLifeDays = 90;
    EXPECT_NEAR(fitRivalModel(history, settings).find("changer")->rawMean, 0.95, 0.01);
    EXPECT_NEAR(fitRivalModel(history, equalWeights()).find("changer")->rawMean, 0.875, 1e-6);
}

TEST(RivalModel, RefusesAHistoryWithoutUsableRatios) {
    PastTender tender;
    // Neither ratio, 0 or 5, is expected to count as usable, and an unpriced firm adds none, so
    // nothing is left to fit.
    tender.bids = {{"a", 0.0}, {"b", 5.0}};
    tender.unpricedFirms = {"c"};
    EXPECT_THROW(fitRivalModel({tender}, ModelSettings{}), StrategyError);
}

}  // namespace
}  // namespace bidsim::strategy
