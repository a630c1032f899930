// A project file laid out byte by byte, as another program would have written
// it: the grid block of an evaluation sheet and the 17 texts in GBK.
#include <gtest/gtest.h>

#include "cli_test_support.h"

using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

// Writes a project byte by byte with handWrittenProjectFile from a few cells and these 17 GBK
// texts, then runs show and evaluate on it. show must map the texts to named fields and the cells
// to rows, with colors and strike-out taken from the cell formats. A file cut short must fail with
// status 1, name the path and print nothing. A sheet too narrow for evaluation must end the run
// with an error report and status 3.
const std::vector<std::string> kTexts = {
    "\xB9\xA4\xB3\xCC",                  // 工程
    "\xB1\xB1\xBE\xA9\xBD\xA8\xB9\xA4",  // 北京建工
    "1200", "\xD7\xA1\xD5\xAC",          // 住宅
    "2007/4/20", "100", "5", "0", "5", "3", "2", "4", "2", "95", "83.28", "89", "97.75",
};

// Row 0 holds the headers and is not listed by show; rows 1 to 3 are bids in columns 1 and 2.
// 甲公司's cells use the strike format, so show reports them green with strike true. The 设为废标 cell in
// column 4 is green without strike, and column 3 stays null.
std::string handWrittenProject() {
    const std::vector<HandCell> cells = {
        {1, 0, u"投标单位名称"}, {2, 0, u"报价(元)"},
        {1, 1, u"甲公司", kGreenStrikeFormat}, {2, 1, u"96", kGreenStrikeFormat},
        {4, 1, u"设为废标", kGreenFormat}, {6, 1, u"No"},
        {1, 2, u"乙公司"}, {2, 2, u"90"}, {5, 2, u"备注"},
        {1, 3, u"丙公司"}, {2, 3, u"88"}, {6, 3, u"1"},
    };
    // lastRow 3 gives four rows, and lastCol keeps its default of 6.
    return handWrittenProjectFile(3, cells, kTexts);
}

}  // namespace

TEST(HandWrittenFile, ShowReadsSheetAndTexts) {
    TempDir dir;
    const std::string path = dir.path("hand.qtd");
    writeFile(path, handWrittenProject());
    const CliResult result = runCommand({"show", path});
    ASSERT_EQ(result.status, 0) << result.err;
    const json p = result.json();
    EXPECT_EQ(p["texts"], json::parse(R"({
        "TxtGcName": "工程", "TxtBuildUnit": "北京建工", "TxtArea": "1200", "CBoxType": "住宅",
        "DateTimePicker1": "2007/4/20", "TxtBdj": "100", "TxtXjXf": "5", "CBoxCost": "0", "TxtCbXf": "5",
        "CBoxNorm": "3", "TxtUp": "2", "TxtDown": "4", "SpinDecimal": "2", "TxtHightCost": "95",
        "TxtMidCost": "83.28", "TxtStandCost": "89", "Txtmark": "97.75" })"));
    EXPECT_EQ(p["rows"], json::parse(R"([
        {"cells": ["甲公司", "96", "", "设为废标", "", "No"], "colors": ["#008000", "#008000", null, "#008000"],
         "strike": [true, true]},
        {"cells": ["乙公司", "90", "", "", "备注", ""], "colors": [null, null, null, null], "strike": [false, false]},
        {"cells": ["丙公司", "88", "", "", "", "1"], "colors": [null, null, null, null], "strike": [false, false]}
    ])"));
}

TEST(HandWrittenFile, FileCutShortIsReportedAsUnreadable) {
    TempDir dir;
    const std::string whole = handWrittenProject();
    // Inside the grid block, and inside the texts.
    for (std::size_t keep : {std::size_t{100}, whole.size() - 3}) {
        // The same path is rewritten on each pass, so each cut is read on its own.
        const std::string path = dir.path("cut.qtd");
        writeFile(path, whole.substr(0, keep));
        const CliResult result = runCommand({"show", path});
        EXPECT_EQ(result.status, 1) << keep;
        EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(HandWrittenFile, SheetWithoutTheEvaluationColumnsEndsTheRunInTheErrorReport) {
    TempDir dir;
    const std::string path = dir.path("narrow.qtd");
    std::vector<HandCell> cells;
    // Only column 2 is filled, on rows 1 to 4, and lastCol 2 makes a three-column sheet, so the
    // evaluation columns are missing. The run stops with status 3 and a single stop message. The
    // printed rows still carry six cells each, the missing ones empty.
    for (int row = 1; row <= 4; ++row) cells.push_back({2, row, u"90"});
    writeFile(path, handWrittenProjectFile(4, cells, kTexts, 2));
    const CliResult result = runCommand({"evaluate", path});
    ASSERT_EQ(result.status, 3) << result.err;
    const json run = result.json()["run"];
    EXPECT_EQ(run["outcome"], "error");
    ASSERT_EQ(run["messages"].size(), 1u);
    EXPECT_EQ(run["messages"][0]["caption"], "汀朔模拟评标系统");
    EXPECT_EQ(run["messages"][0]["icon"], "stop");
    EXPECT_EQ(result.json()["rows"][0]["cells"], json::parse(R"(["", "90", "", "", "", ""])"));
}
