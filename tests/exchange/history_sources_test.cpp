/*
 * Checks how saved project files become history records. A fixture makes a temporary folder per
 * process, and saveProject writes unanalysed .qtd projects into it. historyFromProject must
 * produce a HistoryTender with verdicts, ranks and the method parameters without changing the
 * file. When the analysis cannot run, it keeps the bids with Unknown verdicts and adds a note.
 * historyFilesOf must list a folder's project and table files in name order.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "evaluation/project.h"
#include "evaluation/sheet.h"
#include "exchange/exchange_error.h"
#include "exchange/history_sources.h"
#include "storage/project_file.h"
#include "storage/project_opening.h"

namespace bidsim::exchange {
namespace {

namespace fs = std::filesystem;

class HistorySources : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side apart; the
    // destructor removes the whole folder.
    HistorySources() : folder_(fs::temp_directory_path() / ("bidsim-history-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
    }
    ~HistorySources() override { fs::remove_all(folder_); }

    // A project as the desktop saves it, never analysed.
    std::string saveProject(const std::string& name, const std::string& reference,
                            const std::vector<std::pair<std::string, std::string>>& bids) {
        // startNewProject fills the defaults before the info, parameters and rows below overwrite
        // them.
        evaluation::Project project;
        storage::startNewProject(project, evaluation::SheetSettings{});
        evaluation::ProjectInfo info = project.info();
        info.name = "测试工程";
        info.bidDate = {2024, 3, 15};
        project.setInfo(info);
        // With a reference of 100 and a limit reduction of 5, the upper limit comes to 95, as the
        // first test expects.
        evaluation::Parameters p = project.parameters();
        p.referencePrice = reference;
        p.limitReduction = "5";
        p.warningRule = 0;
        p.warningReduction = "15";
        p.basePriceRule = 0;
        p.belowDeduction = "2";
        p.aboveDeduction = "4";
        project.setParameters(p);
        grid::Grid& sheet = project.sheet();
        for (const auto& [firm, price] : bids) {
            // Each bid gets a new row, with the firm and the price set in their own columns.
            const int row = sheet.appendRow();
            sheet.setText(evaluation::kFirmColumn, row, firm);
            sheet.setText(evaluation::kPriceColumn, row, price);
        }
        const std::string path = (folder_ / (name + ".qtd")).string();
        storage::saveProjectFile(path, project);
        return path;
    }

    fs::path folder_;
};

TEST_F(HistorySources, AProjectIsAnalysedOnACopyForItsVerdicts) {
    const std::string path =
        saveProject("a", "100", {{"甲公司", "96"}, {"乙公司", "90"}, {"丙公司", "88"}, {"丁公司", "85"}, {"戊公司", "70"}});
    // Serialises the project as loaded before the analysis, so the bytes can be compared after it.
    const std::string before = storage::saveProjectToBytes([&] {
        evaluation::Project p;
        storage::loadProjectFile(path, p);
        return p;
    }());
    HistorySourceOptions options;
    options.region = "杭州";
    // The blank inside "丙 公司" still matches 丙公司, the third bid at index 2, which is why ourBid
    // must be 2.
    options.ownFirm = "丙 公司";
    const HistorySource source = historyFromProject(path, options);
    const storage::HistoryTender& t = source.tender;
    EXPECT_EQ(t.name, "测试工程");
    EXPECT_EQ(t.date, "2024-03-15");
    EXPECT_EQ(t.region, "杭州");
    EXPECT_EQ(t.methodId, "standard");
    EXPECT_EQ(t.upperLimit, 95.0);
    EXPECT_EQ(t.referencePrice, 100.0);
    EXPECT_TRUE(t.basePrice);
    ASSERT_EQ(t.bids.size(), 5u);
    // 96 exceeds the upper limit of 95.
    EXPECT_EQ(t.bids[0].verdict, storage::BidVerdict::AboveLimit);  // 96 over the limit of 95
    int firsts = 0;
    for (const storage::HistoryBid& b : t.bids) {
        if (b.verdict == storage::BidVerdict::First) {
            ++firsts;
            EXPECT_EQ(b.rank, 1);
        }
        // A valid verdict must carry both a score and a rank; every other verdict carries no rank.
        if (storage::isValidVerdict(b.verdict)) EXPECT_TRUE(b.score && b.rank) << b.firm;
        else EXPECT_FALSE(b.rank) << b.firm;
    }
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(t.ourBid, 2);
    EXPECT_NE(t.methodJson.find("\"referencePrice\":\"100\""), std::string::npos) << t.methodJson;
    // The file itself is not changed by the analysis.
    evaluation::Project after;
    storage::loadProjectFile(path, after);
    EXPECT_EQ(storage::saveProjectToBytes(after), before);
}

TEST_F(HistorySources, AProjectThatCannotBeAnalysedKeepsItsBidsWithUnknownVerdicts) {
    // An empty reference price leaves nothing to analyse: both bids stay Unknown, no upper limit
    // is set, and the first note mentions 未知.
    const HistorySource source = historyFromProject(saveProject("b", "", {{"甲公司", "96"}, {"乙公司", "90"}}), {});
    ASSERT_EQ(source.tender.bids.size(), 2u);
    for (const storage::HistoryBid& b : source.tender.bids) EXPECT_EQ(b.verdict, storage::BidVerdict::Unknown);
    EXPECT_FALSE(source.tender.upperLimit);
    ASSERT_FALSE(source.notes.empty());
    EXPECT_NE(source.notes.front().find("未知"), std::string::npos) << source.notes.front();
}

// Two .qtd projects and a CSV with an uppercase suffix are listed. The .txt file and the
// sub-folder are not. Sorting by name puts a.qtd before b.qtd, and a single file path lists only
// itself.
TEST_F(HistorySources, AFolderGivesItsOpeningFilesInNameOrder) {
    saveProject("b", "100", {{"甲公司", "90"}});
    saveProject("a", "100", {{"甲公司", "90"}});
    std::ofstream((folder_ / "c.CSV").string()) << "投标单位,报价\n甲公司,90\n";
    std::ofstream((folder_ / "notes.txt").string()) << "x";
    fs::create_directories(folder_ / "sub");
    const std::vector<std::string> files = historyFilesOf(folder_.string());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::path(files[0]).filename(), "a.qtd");
    EXPECT_EQ(fs::path(files[2]).filename(), "c.CSV");
    EXPECT_EQ(historyFilesOf(files[0]), std::vector<std::string>{files[0]});
}

}  // namespace
}  // namespace bidsim::exchange
