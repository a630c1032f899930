/*
 * Tests the project file layout: a little-endian 32-bit length with the grid block, then 17
 * length-prefixed texts stored as code page 936 bytes. split reads this layout by hand so that the
 * saver can be checked independently. The tests also cover parsing of rule numbers and short
 * dates, partial loads from damaged files, and saves that fail partway or are refused. A failed
 * load keeps every text applied before the failing one. A failed save must leave the previous file
 * and no temporary file.
 */
#include <gtest/gtest.h>

#include "file_size_limit.h"
#include "sheet_fixture.h"
#include "storage/grid_stream.h"
#include "storage/project_file.h"
#include "storage/safe_file.h"
#include "stream_bytes.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using namespace testing;

// A project file split into its parts: the raw grid block and each of the texts in file order.
struct StoredProject {
    std::string gridBlock;
    std::vector<std::string> texts;  // raw code page 936 bytes
};

// Splits a project file by its layout, independently of the loader.
StoredProject split(const std::string& bytes) {
    StoredProject p;
    std::size_t pos = 0;
    const auto length = [&] {
        std::uint32_t v = 0;
        // i runs from 3 down to 0, so the last byte ends up highest: the bytes 04 00 00 00 give 4.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(pos + static_cast<std::size_t>(i)));
        pos += 4;
        return static_cast<std::size_t>(v);
    };
    const std::size_t g = length();
    p.gridBlock = bytes.substr(pos, g);
    pos += g;
    while (pos < bytes.size()) {
        const std::size_t l = length();
        p.texts.push_back(bytes.substr(pos, l));
        pos += l;
    }
    // Lengths that exactly consume the file leave pos equal to its size; the loop has no other
    // stop condition.
    EXPECT_EQ(pos, bytes.size());
    return p;
}

std::string lengthPrefixed(const std::string& bytes) { return le32(static_cast<std::uint32_t>(bytes.size())) + bytes; }

std::string loadError(const std::string& bytes, grid::Grid& sheet, ProjectFields& fields) {
    try {
        loadProjectFromBytes(bytes, sheet, fields);
    } catch (const StorageError& e) {
        return e.what();
    }
    return "no error";
}

// Only four texts are non-empty by default: index 4 holds the date "2007/4/20", indexes 7 and 9
// hold "-1", and index 12 holds "2". All others are stored as empty strings.
TEST(ProjectFile, FreshProjectStoresExactlyFourNonEmptyTexts) {
    const grid::Grid sheet = makeEvaluationSheet(0);
    const StoredProject stored = split(saveProjectToBytes(sheet, ProjectFields{}));
    // The grid block must be exactly what saveGridToBytes gives for the same sheet with true.
    EXPECT_EQ(stored.gridBlock, saveGridToBytes(sheet, true));
    std::vector<std::string> expected(17);
    expected[4] = "2007/4/20";
    expected[7] = "-1";
    expected[9] = "-1";
    expected[12] = "2";
    EXPECT_EQ(stored.texts, expected);
}

TEST(ProjectFile, TextLengthsCountCodePage936Bytes) {
    ProjectFields fields;
    fields.info.name = "工程";
    fields.parameters.warningRule = 3;
    // The length counts bytes after conversion: the two-character name becomes four code page 936
    // bytes, so its prefix is le32(4), not le32(2).
    const std::string bytes = saveProjectToBytes(grid::Grid(7, 1, 1, 1), fields);
    const StoredProject stored = split(bytes);
    EXPECT_EQ(stored.texts[0], "\xB9\xA4\xB3\xCC");
    // The first text starts right after the 4-byte grid length and the grid block.
    EXPECT_EQ(bytes.substr(4 + stored.gridBlock.size(), 8), le32(4) + "\xB9\xA4\xB3\xCC");
    EXPECT_EQ(stored.texts[7], "3");
    // basePriceRule was left at its default and is stored as "-1".
    EXPECT_EQ(stored.texts[9], "-1");
}

TEST(ProjectFile, RoundTripGivesBackSheetTextsKFactorAndAwardRule) {
    grid::Grid sheet = makeEvaluationSheet(4);
    const char* firms[] = {"甲建筑公司", "乙工程局", "丙建设集团", "丁公司"};
    for (int r = 1; r <= 4; ++r) {
        sheet.setText(1, r, firms[r - 1]);
        sheet.setText(2, r, std::to_string(1000000 + r * 12345) + ".5");
        sheet.setText(6, r, "1");
    }
    // Row 3 is marked invalid so that the strike-out comparison below has a row that differs.
    invalidateRow(sheet, 3);
    for (int c = 1; c <= 4; ++c) sheet.setCellFontColor(c, 1, grid::rgb(255, 0, 0));
    sheet.setText(4, 1, "第一中标候选人");
    sheet.setText(6, 1, "Yes");

    ProjectFields saved;
    saved.info = {"办公楼工程", "某建设单位", "12000", "房建", {2024, 2, 29}};
    saved.parameters.referencePrice = "1200000";
    saved.parameters.limitReduction = "5";
    saved.parameters.warningRule = 2;
    saved.parameters.warningReduction = "10";
    saved.parameters.basePriceRule = 5;
    saved.parameters.belowDeduction = "0.5";
    saved.parameters.aboveDeduction = "1";
    saved.parameters.scoreDecimals = "3";
    saved.parameters.kFactor = "0.95";
    saved.parameters.awardRule = evaluation::AwardRule::LowestPrice;
    saved.results = {"1140000", "1026000", "1100000", "1026500", std::string(evaluation::kLowestPriceCaption), "3", "0.000", {}};

    TempFolder folder;
    const std::string path = folder.file("工程.qtd");
    saveProjectFile(path, sheet, saved);

    grid::Grid loaded = makeEvaluationSheet(0);
    ProjectFields fields;
    loadProjectFile(path, loaded, fields);

    EXPECT_EQ(projectTexts(fields), projectTexts(saved));
    EXPECT_EQ(fields.info.bidDate, (CivilDate{2024, 2, 29}));
    EXPECT_EQ(fields.parameters.kFactor, "0.95");
    EXPECT_EQ(fields.parameters.awardRule, evaluation::AwardRule::LowestPrice);
    EXPECT_EQ(fields.results.awardCaption, evaluation::kLowestPriceCaption);
    // The valid count is not part of the file, so it loads empty even though saved had "3".
    EXPECT_EQ(fields.results.validCount, "");  // never stored

    EXPECT_EQ(loaded.rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(loaded.text(c, r), sheet.text(c, r)) << c << "," << r;
            EXPECT_EQ(loaded.cellFontColor(c, r), sheet.cellFontColor(c, r)) << c << "," << r;
            EXPECT_EQ(loaded.cellFont(c, r).strikeOut(), sheet.cellFont(c, r).strikeOut()) << c << "," << r;
        }
    }
    for (int c = 0; c < 6; ++c) EXPECT_EQ(loaded.colWidth(c), sheet.colWidth(c));
    // Column 6 is compared only for its hidden flag, not its width.
    EXPECT_TRUE(loaded.colHidden(6));
    EXPECT_EQ(loaded.effectiveHorzAlign(2, 1), grid::HorzAlign::Right);
}

TEST(ProjectFile, AFileWrittenFromTheLayoutLoads) {
    // Built by hand: the grid block followed by 17 texts. The date uses "-", and text 9 is "0", so
    // the base-price rule 0 must be kept.
    std::string file = lengthPrefixed(emptyGridStream());
    const std::string texts[17] = {"\xB9\xA4\xB3\xCC", "", "", "", "2007-4-20", "800000", "", "5", "",
                                   "0", "", "", "2", "", "", "", "99.5"};
    for (const std::string& t : texts) file += lengthPrefixed(t);

    grid::Grid sheet(7, 3, 1, 1);
    ProjectFields fields;
    loadProjectFromBytes(file, sheet, fields);
    // These values come from emptyGridStream, which the sheet takes over completely, so the former
    // 7 columns become 5.
    EXPECT_EQ(sheet.colCount(), 5);
    EXPECT_EQ(sheet.colWidth(0), 40);
    EXPECT_EQ(fields.info.name, "工程");
    EXPECT_EQ(fields.info.bidDate, (CivilDate{2007, 4, 20}));
    EXPECT_EQ(fields.parameters.referencePrice, "800000");
    EXPECT_EQ(fields.parameters.warningRule, 5);
    EXPECT_EQ(fields.parameters.basePriceRule, 0);
    EXPECT_EQ(fields.results.awardFigure, "99.5");
}

TEST(ProjectFile, RuleTextsOutsideTheSixRulesLeaveNothingChosen) {
    struct Case {
        std::string text;
        int chosen;
    };
    // Index 7 is the warning rule. Only 0 to 5 are kept; "6", "-7" and 2147483647 parse but leave
    // -1 (nothing chosen). A leading '+' is accepted.
    for (const Case& c : {Case{"-1", -1}, Case{"0", 0}, Case{"3", 3}, Case{"5", 5}, Case{"6", -1},
                          Case{"+2", 2}, Case{"-7", -1}, Case{"2147483647", -1}}) {
        ProjectFields fields;
        fields.parameters.warningRule = 1;
        applyProjectText(fields, 7, c.text);
        EXPECT_EQ(fields.parameters.warningRule, c.chosen) << c.text;
    }
    // Index 9 is the base-price rule. These texts do not parse as int: empty, letters, a decimal,
    // a leading space, one past INT_MAX, a double sign, and trailing text. Each must throw and
    // leave the rule at its default of -1.
    for (const std::string bad : {"", "abc", "1.0", " 1", "2147483648", "--1", "3x"}) {
        ProjectFields fields;
        try {
            applyProjectText(fields, 9, bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const StorageError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + bad + "' is not a valid integer value");
        }
        EXPECT_EQ(fields.parameters.basePriceRule, -1);
    }
}

TEST(ProjectFile, ShortDatesAreCheckedAgainstTheCalendar) {
    struct Case {
        std::string text;
        CivilDate date;
    };
    for (const Case& c : {Case{"2007/4/20", {2007, 4, 20}}, Case{"2007-4-20", {2007, 4, 20}},
                          Case{"2008/2/29", {2008, 2, 29}}, Case{"2000-02-29", {2000, 2, 29}},
                          Case{"9999/12/31", {9999, 12, 31}}}) {
        EXPECT_EQ(parseShortDate(c.text), c.date) << c.text;
        // Formatting uses '/' without zero padding, and its output must parse back to the same
        // date.
        EXPECT_EQ(parseShortDate(formatShortDate(c.date)), c.date);
    }
    EXPECT_EQ(formatShortDate({2007, 4, 20}), "2007/4/20");
    // Refused: impossible days and months, year 0, mixed separators, a trailing space, a
    // five-digit year, a negative day, and too few parts.
    for (const std::string bad : {"2007/2/30", "1900/2/29", "2007/13/1", "2007/0/1", "2007/4/0", "0/1/1", "2007.4.20",
                                  "2007/4", "2007-4/20", "2007/4/20 ", "", "20070/1/1", "2007/4/-1"}) {
        try {
            parseShortDate(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const StorageError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + bad + "' is not a valid date");
        }
    }
}

// Loading stops at the failing part; what came before keeps its loaded value.
TEST(ProjectFile, DamagedFilesFailAtTheirDamagedPart) {
    const std::string grid = emptyGridStream();
    std::string texts;
    // The good file has "t0" to "t16" as texts, except that index 4 is a valid date and indexes 7
    // and 9 are "1", so that those texts parse.
    for (int i = 0; i < 17; ++i) texts += lengthPrefixed(i == 4 ? "2007/4/20" : i == 7 || i == 9 ? "1" : "t" + std::to_string(i));
    const std::string good = lengthPrefixed(grid) + texts;
    // textStart is the offset of the first text's length: 4 bytes for the grid length plus the
    // grid block.
    const std::size_t textStart = 4 + grid.size();
    const std::string invalidGrid(kInvalidStreamMessage);
    const auto cutShort = [](const std::string& part) { return "文件不完整，" + part + "超出了文件末尾"; };
    const auto lengthCut = [](const std::string& part) { return "文件不完整，" + part + "的长度不全"; };

    // Replaces text number `index` (0-based) of the good file.
    const auto withText = [&](int index, const std::string& raw) {
        std::string out = lengthPrefixed(grid);
        for (int i = 0; i < 17; ++i) {
            out += i == index ? raw : lengthPrefixed(i == 4 ? "2007/4/20" : i == 7 || i == 9 ? "1" : "t" + std::to_string(i));
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
        bool sheetLoaded;
        int textsApplied;
    };
    // Length 0 and 0xFFFFFFFF are both reported as an invalid grid stream. good.size() as the grid
    // length cannot fit in the remaining bytes. The garbled block keeps its length but overwrites
    // all but the first 100 bytes with 0x7F.
    const Case cases[] = {
        {"empty file", "", lengthCut("评标表格数据"), false, 0},
        {"grid length cut", "\x10\x00", lengthCut("评标表格数据"), false, 0},
        {"grid length 0", le32(0) + grid + texts, invalidGrid, false, 0},
        {"grid length negative", le32(0xFFFFFFFF) + grid + texts, invalidGrid, false, 0},
        {"grid block beyond the file", le32(static_cast<std::uint32_t>(good.size())) + grid + texts, cutShort("评标表格数据"), false, 0},
        {"garbled grid block", lengthPrefixed(grid.substr(0, 100) + std::string(grid.size() - 100, '\x7F')) + texts,
         invalidGrid, false, 0},
        {"file ends after the grid", good.substr(0, textStart), lengthCut("第 1 项工程文字"), true, 0},
        {"file ends before the 17th text", good.substr(0, good.size() - 7), lengthCut("第 17 项工程文字"), true, 16},
        {"text length cut", good.substr(0, textStart + 2), lengthCut("第 1 项工程文字"), true, 0},
        {"negative text length", withText(2, le32(0xFFFFFFF0) + "abc"), "文件已损坏，第 3 项工程文字的长度为负数", true, 2},
        {"text beyond the file", withText(16, le32(100) + "abc"), cutShort("第 17 项工程文字"), true, 16},
        {"bad date", withText(4, lengthPrefixed("2007/2/30")), "'2007/2/30' is not a valid date", true, 4},
        {"bad rule", withText(9, lengthPrefixed("x")), "'x' is not a valid integer value", true, 9},
    };
    // Each case starts with a 7-column sheet and "fresh" in the field behind index 2, so untouched
    // state can be recognised.
    for (const Case& c : cases) {
        grid::Grid sheet(7, 3, 1, 1);
        sheet.setText(1, 1, "fresh");
        ProjectFields fields;
        fields.info.floorArea = "fresh";
        EXPECT_EQ(loadError(c.bytes, sheet, fields), c.error) << c.name;
        // If the grid part loaded, the sheet takes the 5 columns of emptyGridStream; otherwise it
        // keeps its original 7.
        if (c.sheetLoaded) {
            EXPECT_EQ(sheet.colCount(), 5) << c.name;
        } else {
            EXPECT_EQ(sheet.colCount(), 7) << c.name;
        }
        const auto applied = projectTexts(fields);
        // Index 0 shows "t0" only if at least one text was applied. Index 2 keeps "fresh" unless
        // three texts were applied. Index 16 is never applied by any case.
        EXPECT_EQ(applied[0], c.textsApplied > 0 ? "t0" : "") << c.name;
        EXPECT_EQ(applied[2], c.textsApplied > 2 ? "t2" : "fresh") << c.name;
        EXPECT_EQ(applied[16], "") << c.name;
        EXPECT_EQ(applied[15], c.textsApplied > 15 ? "t15" : "") << c.name;
    }
}

// Cutting the block to 150 bytes makes it unreadable: the sheet loses its text but keeps its 7
// columns.
TEST(ProjectFile, GarbledGridBlockLeavesTheSheetReset) {
    grid::Grid sheet(7, 3, 1, 1);
    sheet.setText(1, 1, "fresh");
    ProjectFields fields;
    const std::string block = emptyGridStream().substr(0, 150);
    EXPECT_THROW(loadProjectFromBytes(lengthPrefixed(block), sheet, fields), StorageError);
    EXPECT_EQ(sheet.text(1, 1), "");
    EXPECT_EQ(sheet.colCount(), 7);
}

// Checks that failed and refused saves leave the previous file as it was.
TEST(ProjectFile, AFailedSaveLeavesThePreviousFileIntact) {
    TempFolder folder;
    const std::string path = folder.file("项目.qtd");
    grid::Grid sheet = makeEvaluationSheet(200);
    ProjectFields fields;
    fields.info.name = "第一版";
    saveProjectFile(path, sheet, fields);
    const std::string first = readWholeFile(path);

    fields.info.name = "第二版";
    {
        FileSizeLimit limit(first.size() / 2);  // the disk refuses the rest of the file
        // With the size limit set to half the earlier file, the write fails partway and must
        // throw.
        EXPECT_THROW(saveProjectFile(path, sheet, fields), StorageError);
    }
    fields.info.builder = "\xC0";  // no valid UTF-8: refused before writing
    EXPECT_THROW(saveProjectFile(path, sheet, fields), StorageError);

    // After both failures, the file must still hold the first version byte for byte.
    EXPECT_EQ(readWholeFile(path), first);
    EXPECT_EQ(folder.entryCount(), 1u);  // no temporary file left behind
}

TEST(ProjectFile, MissingFileReportsPathAndReason) {
    grid::Grid sheet;
    ProjectFields fields;
    try {
        // The message names the quoted path and the reason that the file does not exist.
        loadProjectFile("/nonexistent-folder/a.qtd", sheet, fields);
        FAIL() << "no error";
    } catch (const StorageError& e) {
        EXPECT_EQ(std::string(e.what()), "无法打开工程文件\"/nonexistent-folder/a.qtd\"：文件不存在");
    }
}

}  // namespace
}  // namespace bidsim::storage
