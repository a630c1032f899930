/*
 * Checks the bytes saveGridToBytes writes: the exact 216-byte stream for an empty 5-by-5 grid, how
 * equal fonts, formats, columns and pictures share records, how pixels become twips and back,
 * which rows and cells the includeFixed switch writes, and which oversized content is refused with
 * StorageError before any file is touched. recordsOf and dataOf cut a stream into 4-byte headers
 * and data, so single records can be compared with the stream_bytes.h helpers. Several tests load
 * the bytes back with loadGridFromBytes to show that nothing is lost.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "sheet_fixture.h"
#include "storage/grid_stream.h"
#include "storage/safe_file.h"
#include "stream_bytes.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using namespace testing;

// Splits a stream into its records (id, data) for checks on single records.
std::vector<std::pair<std::uint16_t, std::string>> recordsOf(const std::string& s) {
    // Each record is a little-endian 16-bit id and a 16-bit length, followed by that many bytes. A
    // length running past the end leaves pos beyond s.size(), which the EXPECT below reports.
    std::vector<std::pair<std::uint16_t, std::string>> out;
    std::size_t pos = 0;
    while (pos + 4 <= s.size()) {
        const auto id = static_cast<std::uint16_t>(static_cast<unsigned char>(s[pos]) | static_cast<unsigned char>(s[pos + 1]) << 8);
        const std::size_t len = static_cast<unsigned char>(s[pos + 2]) | static_cast<unsigned char>(s[pos + 3]) << 8;
        out.emplace_back(id, s.substr(pos + 4, len));
        pos += 4 + len;
    }
    EXPECT_EQ(pos, s.size());
    return out;
}

// Returns the data of every record with this id, in stream order and without headers.
std::vector<std::string> dataOf(const std::string& stream, std::uint16_t id) {
    std::vector<std::string> out;
    for (auto& [rid, data] : recordsOf(stream)) {
        if (rid == id) out.push_back(data);
    }
    return out;
}

TEST(GridStreamWrite, EmptyFiveByFiveGridIsThe216ByteStream) {
    grid::Grid g(5, 5, 1, 1);
    g.setColWidth(0, 40);

    std::string expected;
    // The first section opens with a 16-byte BOF record carrying 0x0600 and section kind 0x0005,
    // the kind that holds the fonts and formats in these tests.
    expected += le16(0x0809) + le16(16) + le16(0x0600) + le16(0x0005) + zeros(12);
    // The font record is 40 bytes: height -12 as 32 bits; then pitch 0, style 0, the value 134 and
    // name length 4; a 31-byte face field holding the 4 name bytes and 27 zeros; and one closing
    // zero.
    expected += le16(0x0031) + le16(40) + le32(static_cast<std::uint32_t>(-12)) + std::string("\0\0\x86\x04", 4) +
                "\xCB\xCE\xCC\xE5" + zeros(27) + zeros(1);
    // The 76 bytes of the cell format record add up as 4 + 40 + 10 + 2 + 16 + 3 + 1.
    expected += le16(0x00E0) + le16(76) + le16(0) + le16(0);
    for (int i = 0; i < 10; ++i) expected += le32(0x1FFFFFFF);
    expected += zeros(10) + std::string("\0\x01", 2) + le32(0) + le32(0) + le32(0xFF000005) + le32(0xFF000008) +
                zeros(3) + zeros(1);
    expected += le16(0x000A) + le16(0);
    // The second section, kind 0x0010, holds the sheet.
    expected += le16(0x0809) + le16(16) + le16(0x0600) + le16(0x0010) + zeros(12);
    // The dimensions record is 14 bytes: 1 fixed row, last row 4, 1 fixed column, last column 4,
    // and a closing zero.
    expected += le16(0x0200) + le16(14) + le32(1) + le32(4) + le16(1) + le16(4) + le16(0);
    // Column 0 alone gets a column record: 40 pixels at 15 twips per pixel give 600 twips. The
    // other four columns keep the default width and get no record.
    expected += le16(0x007D) + le16(12) + le16(0) + le16(0) + le16(600) + le16(0) + le16(0) + le16(0);
    expected += le16(0x00E5) + le16(2) + le16(0);
    expected += le16(0x000A) + le16(0);
    expected += le16(0x0000) + le16(0);
    // The sizes add up as 20 + 44 + 80 + 4 for the first section, 20 + 18 + 16 + 6 + 4 for the
    // sheet, and 4 for the closing record.
    ASSERT_EQ(expected.size(), 216u);

    EXPECT_EQ(saveGridToBytes(g), expected);
    EXPECT_EQ(emptyGridStream(), expected);  // the test helpers agree with the table
}

TEST(GridStreamWrite, GridWithNothingOfItsOwnIsThe200ByteStream) {
    grid::Grid g(5, 5, 1, 1);
    const std::string bytes = saveGridToBytes(g);
    // Without column 0's own width, the 16-byte column record is gone, leaving 216 - 16 = 200
    // bytes.
    EXPECT_EQ(bytes.size(), 200u);
    EXPECT_EQ(bytes, streamWith(dimensions(1, 4, 1, 4) + merged()));
}

TEST(GridStreamWrite, EvaluationSheetHasSevenColumnRecordsAndItsHeaderRow) {
    grid::Grid sheet = makeEvaluationSheet(2);
    sheet.setText(1, 1, "甲建筑公司");
    sheet.setText(2, 1, "1200000.50");
    const std::string bytes = saveGridToBytes(sheet);

    // The dimensions are 1 fixed row, last row 2, 1 fixed column and last column 6: a header row
    // and two bid rows over seven columns.
    EXPECT_EQ(dataOf(bytes, 0x0200), std::vector<std::string>{le32(1) + le32(2) + le16(1) + le16(6) + le16(0)});
    // Formats: 0 default, 1 left (column 1), 2 right (columns 2 and 3).
    const std::vector<std::string> expectedColumns = {
        columnFormat(0, 0, 600, 0), columnFormat(1, 1, 3750, 1), columnFormat(2, 2, 1500, 2),
        columnFormat(3, 3, 1200, 2), columnFormat(4, 4, 2250, 0), columnFormat(5, 5, 2250, 1),
        columnFormat(6, 6, 0, 0)};
    // Twips are 15 per pixel: 600 is 40, 3750 is 250, 1500 is 100, 1200 is 80, 2250 is 150, and 0
    // hides column 6. Columns 4 and 5 share a width but not a format, so they stay two records.
    std::vector<std::string> columns;
    for (const auto& d : dataOf(bytes, 0x007D)) columns.push_back(record(0x007D, d));
    EXPECT_EQ(columns, expectedColumns);

    FormatFields left;
    left.horz = 1;
    left.setMask = 0x04;
    FormatFields right = left;
    right.horz = 3;
    // The formats are written in first-use order: the default, then left for column 1, then right
    // for columns 2 and 3.
    EXPECT_EQ(dataOf(bytes, 0x00E0), (std::vector<std::string>{formatData({}), formatData(left), formatData(right)}));

    // The header row (fixed) is written with texts; the empty sequence cells of bid rows are not.
    const auto cells = dataOf(bytes, 0x0204);
    // Seven header texts in row 0 come before the two bid-row texts set above, so indices 7 and 8
    // are the body cells.
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(record(0x0204, cells[0]), textCell(0, 0, 0, u"序号"));
    EXPECT_EQ(record(0x0204, cells[7]), textCell(1, 1, 0, u"甲建筑公司"));
    EXPECT_EQ(record(0x0204, cells[8]), textCell(1, 2, 0, u"1200000.50"));
    // No row has a height or format of its own, so no row record is written.
    EXPECT_TRUE(dataOf(bytes, 0x0208).empty());
}

TEST(GridStreamWrite, InvalidatedRowIsGreenWithStrikeOutFontAndSurvivesARoundTrip) {
    grid::Grid sheet = makeEvaluationSheet(3);
    for (int r = 1; r <= 3; ++r) {
        sheet.setText(1, r, "单位" + std::to_string(r));
        sheet.setText(2, r, std::to_string(1000 * r));
    }
    invalidateRow(sheet, 2);
    const std::string bytes = saveGridToBytes(sheet);

    // Font 0 is the sheet font. Font 1 differs only by style 0x08, the strike-out that the
    // invalidated row uses.
    EXPECT_EQ(dataOf(bytes, 0x0031), (std::vector<std::string>{fontData(-12, 0, 0, 134, kSongTiGbk),
                                                                 fontData(-12, 0, 0x08, 134, kSongTiGbk)}));
    FormatFields greenStruck;
    greenStruck.font = 1;
    greenStruck.fontColor = 0x00008000;
    // Format 1 pairs font 1 with colour 0x00008000, the green that row 2's cells read back as.
    EXPECT_EQ(dataOf(bytes, 0x00E0).at(1), formatData(greenStruck));

    grid::Grid loaded(2, 2, 0, 0);
    loadGridFromBytes(loaded, bytes);
    // Every cell from column 1 to 4 of row 2 must read back green.
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(loaded.cellFontColor(c, 2), grid::rgb(0, 128, 0)) << c;
    EXPECT_TRUE(loaded.cellFont(1, 2).strikeOut());
    EXPECT_TRUE(loaded.cellFont(2, 2).strikeOut());
    EXPECT_FALSE(loaded.cellFont(3, 2).strikeOut());
    EXPECT_EQ(loaded.cell(3, 2).font, 0u);  // cells at font 0 keep the sheet's font
    EXPECT_EQ(loaded.cellFontColor(1, 1), grid::kColorWindowText);
    EXPECT_EQ(loaded.text(6, 2), "No");
    EXPECT_TRUE(loaded.colHidden(6));
    EXPECT_EQ(loaded.colWidth(1), 250);
    EXPECT_EQ(saveGridToBytes(loaded), bytes);  // nothing lost or added
}

TEST(GridStreamWrite, EqualFontsAndFormatsShareOneRecord) {
    // Three cells share text, a bold font and red; one empty cell gets blue.
    grid::Grid g(4, 4, 0, 0);
    grid::Font bold;
    bold.style = grid::kFontBold;
    for (int c = 0; c < 3; ++c) {
        g.setText(c, 1, "x");
        g.setCellFont(c, 1, bold);
        g.setCellFontColor(c, 1, grid::rgb(255, 0, 0));
    }
    g.setCellFontColor(3, 3, grid::rgb(0, 0, 255));
    const std::string bytes = saveGridToBytes(g);
    // Only the default font and the one bold font are written, because the three cells share a
    // font record.
    EXPECT_EQ(dataOf(bytes, 0x0031).size(), 2u);
    EXPECT_EQ(dataOf(bytes, 0x00E0).size(), 3u);  // default, red bold, blue
    const auto cells = dataOf(bytes, 0x0204);
    ASSERT_EQ(cells.size(), 4u);
    // Data bytes 4 and 5 of a text cell hold its format index, after row and column. All three
    // cells point at format 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[static_cast<std::size_t>(i)].substr(4, 2), le16(1));
    // An empty cell with a colour of its own is written with n = 0.
    EXPECT_EQ(record(0x0204, cells[3]), textCell(3, 3, 2, u""));
}

TEST(GridStreamWrite, AdjacentAlikeColumnsShareARecordUnlessSeparated) {
    // Columns 0 and 1 match and are adjacent, so one record covers both. Column 2 keeps the
    // default width and gets no record, so column 5 cannot join column 3 although they match.
    // Column 4's 50 pixels differ from both.
    grid::Grid g(6, 2, 0, 0);
    g.setColWidth(0, 100);
    g.setColWidth(1, 100);
    g.setColWidth(3, 100);
    g.setColWidth(4, 50);
    g.setColWidth(5, 100);
    const std::string bytes = saveGridToBytes(g);
    std::vector<std::string> columns;
    for (const auto& d : dataOf(bytes, 0x007D)) columns.push_back(record(0x007D, d));
    EXPECT_EQ(columns, (std::vector<std::string>{columnFormat(0, 1, 1500, 0), columnFormat(3, 3, 1500, 0),
                                                 columnFormat(4, 4, 750, 0), columnFormat(5, 5, 1500, 0)}));
}

TEST(GridStreamWrite, IncludeFixedSwitchDecidesWhereRowsAndCellsStart) {
    // Row 0 and column 0 are fixed; the corner text and row 0's height lie in them.
    grid::Grid g(3, 3, 1, 1);
    g.setText(0, 0, "corner");
    g.setText(1, 1, "body");
    g.setRowHeight(0, 30);
    g.setRowHeight(2, 40);

    const std::string with = saveGridToBytes(g, true);
    EXPECT_EQ(dataOf(with, 0x0204).size(), 2u);
    // With fixed parts included, both texts are written, plus row records for rows 0 and 2, each
    // starting at column 0. 30 pixels give 450 twips and 40 give 600.
    EXPECT_EQ(dataOf(with, 0x0208), (std::vector<std::string>{
                                        rowRecord(0, 0, 3, 450, 0x0180, 0).substr(4),
                                        rowRecord(2, 0, 3, 600, 0x0180, 0).substr(4)}));

    // Without fixed parts, the corner text and row 0 drop out, and row 2's record starts at column
    // 1, the first non-fixed column.
    const std::string without = saveGridToBytes(g, false);
    EXPECT_EQ(dataOf(without, 0x0204), std::vector<std::string>{textCell(1, 1, 0, u"body").substr(4)});
    EXPECT_EQ(dataOf(without, 0x0208), std::vector<std::string>{rowRecord(2, 1, 3, 600, 0x0180, 0).substr(4)});
}

TEST(GridStreamWrite, PixelsAndTwipsRoundHalvesAwayFromZero) {
    grid::Grid g(3, 1, 0, 0);
    g.setColWidth(0, 1);  // 1.5 twips at 960 pixels per inch
    g.setColWidth(1, 3);  // 4.5 twips
    g.setColWidth(2, 2);  // 3 twips
    // At 960 pixels per inch a pixel is 1440 / 960 = 1.5 twips. So 1.5 rounds to 2, 4.5 to 5
    // rather than to the even 4, and 3 stays 3. The width sits at data bytes 4 and 5.
    const auto columns = dataOf(saveGridToBytes(g, true, 960), 0x007D);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].substr(4, 2), le16(2));
    EXPECT_EQ(columns[1].substr(4, 2), le16(5));
    EXPECT_EQ(columns[2].substr(4, 2), le16(3));

    // Reading at 720 pixels per inch halves each twip count.
    grid::Grid read(1, 1, 0, 0);
    loadGridFromBytes(read, streamWith(dimensions(0, 0, 0, 2) + columnFormat(0, 0, 1, 0) + columnFormat(1, 1, 3, 0) +
                                       columnFormat(2, 2, 2, 0) + merged()),
                      720);
    EXPECT_EQ(read.colWidth(0), 1);  // 0.5 pixels
    EXPECT_EQ(read.colWidth(1), 2);  // 1.5 pixels
    EXPECT_EQ(read.colWidth(2), 1);
}

TEST(GridStreamWrite, RowHeightsOf32768TwipsOrMoreLoseBit15) {
    grid::Grid g(1, 2, 0, 0);
    g.setRowHeight(1, 2185);  // 32775 twips
    // Masking with 0x7FFF keeps 32775 - 32768 = 7 twips in the written record.
    EXPECT_EQ(dataOf(saveGridToBytes(g), 0x0208),
              std::vector<std::string>{rowRecord(1, 0, 1, 32775 & 0x7FFF, 0x0180, 0).substr(4)});

    grid::Grid read(1, 2, 0, 0);
    // On reading, bit 15 of 0x8000 | 600 is dropped, leaving 600 twips, which is 40 pixels.
    loadGridFromBytes(read, streamWith(rowRecord(1, 0, 1, 0x8000 | 600, 0x0180, 0) + merged()));
    EXPECT_EQ(read.rowHeight(1), 40);
}

TEST(GridStreamWrite, FaceNamesAreCutTo31BytesAtACharacterBoundary) {
    struct Case {
        std::string face;
        std::string stored;
    };
    const std::string ascii40(40, 'A');
    std::string chinese, chinese30;
    for (int i = 0; i < 8; ++i) chinese += "宋体";
    // Each character of the stored face takes two bytes, so 31 bytes would split the sixteenth
    // character; only 15 characters, 30 bytes, are kept. The ASCII name is cut at exactly 31.
    for (int i = 0; i < 15; ++i) chinese30 += (i % 2 == 0) ? "\xCB\xCE" : "\xCC\xE5";
    for (const Case& c : {Case{ascii40, std::string(31, 'A')}, Case{chinese, chinese30}}) {
        grid::Grid g(1, 1, 0, 0);
        grid::Font f;
        f.face = c.face;
        g.setFont(f);
        EXPECT_EQ(dataOf(saveGridToBytes(g), 0x0031), std::vector<std::string>{fontData(-12, 0, 0, 134, c.stored)});
    }
    // A name length beyond the 31-byte field reads only the field.
    std::string record = fontData(-12, 0, 0, 0, std::string(31, 'B'));
    // Byte 7 of the font data is the name length, here set to 255. Byte 39, just after the 31-byte
    // face field, gets a 'Z' that must not show up in the face.
    record[7] = static_cast<char>(255);
    record[39] = 'Z';
    FormatFields usesFont1;
    usesFont1.font = 1;
    grid::Grid read(1, 1, 0, 0);
    // The cell uses format 1, whose font 1 is this altered record.
    loadGridFromBytes(read, streamWith(textCell(0, 0, 1, u"x") + merged(), testing::record(0x0031, record) + format(usesFont1)));
    EXPECT_EQ(read.cellFont(0, 0).face, std::string(31, 'B'));
}

TEST(GridStreamWrite, PicturesAreCarriedAsTheirBytesAndShared) {
    grid::Grid g(2, 2, 0, 0);
    const grid::Picture bitmap{grid::Picture::Bitmap, {'B', 'M', 1, 2}};
    // Four pictures are added, and the third repeats the first.
    g.addPicture(bitmap);
    g.addPicture(grid::Picture{});
    g.addPicture(bitmap);
    g.addPicture(grid::Picture{grid::Picture::Jpeg, {0xFF, 0xD8}});
    const std::string bytes = saveGridToBytes(g);
    // Four pictures give three records: the repeated bitmap shares one, and the empty picture is a
    // record with no data. The data is the kind as 16 bits, 1 for Bitmap and 2 for Jpeg, then a
    // 16-bit zero, then the bytes.
    EXPECT_EQ(dataOf(bytes, 0x2000),
              (std::vector<std::string>{le16(1) + le16(0) + "BM\x01\x02", "", le16(2) + le16(0) + "\xFF\xD8"}));

    grid::Grid read(2, 2, 0, 0);
    loadGridFromBytes(read, bytes);
    // Reading gives back the three distinct pictures in order of first use.
    EXPECT_EQ(read.pictures(), (std::vector<grid::Picture>{bitmap, grid::Picture{}, g.pictures()[3]}));
}

// Content beyond the 16-bit fields is refused before anything is written.
TEST(GridStreamWrite, ContentThatDoesNotFitIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::function<void(grid::Grid&)> make;
    };
    // The sizes that fail work out as follows. 32764 'x', or 16382 two-unit emoji, make a text
    // cell of 8 + 2 × 32764 = 65536 bytes. 17 × 62000 cells exceed 65536 × 16. 4370 pixels are
    // 65550 twips. A 65532-byte picture plus its 4-byte header makes 65536 bytes. 8192 ranges of 8
    // bytes plus the count make 65538.
    const Case cases[] = {
        {"long text", [](grid::Grid& g) { g.setText(1, 1, std::string(32764, 'x')); }},
        {"long text in UTF-16 units", [](grid::Grid& g) {
             std::string s;
             for (int i = 0; i < 16382; ++i) s += "😀";  // 32764 units
             g.setText(1, 1, s);
         }},
        {"too many rows", [](grid::Grid& g) { g.setRowCount(65537); }},
        {"too many columns", [](grid::Grid& g) { g.setColCount(65536); }},
        {"too many cells", [](grid::Grid& g) {
             g.setColCount(17);
             g.setRowCount(62000);
         }},
        {"no columns", [](grid::Grid& g) { g.setColCount(0); }},
        {"wide column", [](grid::Grid& g) { g.setColWidth(1, 4370); }},  // 65550 twips
        {"high row", [](grid::Grid& g) { g.setRowHeight(1, 4370); }},
        {"large picture", [](grid::Grid& g) { g.addPicture({grid::Picture::Jpeg, std::vector<std::uint8_t>(65532)}); }},
        {"many merged ranges", [](grid::Grid& g) {
             for (int i = 0; i < 8192; ++i) g.addMergedRange({0, 0, 1, 1});
         }},
        {"invalid UTF-8", [](grid::Grid& g) { g.setText(1, 1, "\xFF"); }},
        {"row format index beyond 4095", [](grid::Grid& g) {
             g.setRowCount(4100);
             // Every row gets its own style, so the row format indices run past 4095.
             for (int r = 0; r < 4100; ++r) {
                 grid::CellStyle s;
                 s.background = static_cast<grid::Color>(r);
                 g.setRowStyle(r, s);
             }
         }},
    };
    TempFolder folder;
    const std::string path = folder.file("BidUnit.but");
    // This existing file must come through every refused save unchanged.
    writeFileAtomically(path, "old");
    for (const Case& c : cases) {
        grid::Grid g(3, 3, 1, 1);
        c.make(g);
        EXPECT_THROW(saveGridToBytes(g), StorageError) << c.name;
        EXPECT_THROW(saveGridToFile(g, path), StorageError) << c.name;
        EXPECT_EQ(readWholeFile(path), "old") << c.name;
    }
    // Only the original file is left in the folder after all the refused saves.
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(GridStreamWrite, ContentAtTheLimitsIsWrittenAndReadBack) {
    grid::Grid g(3, 3, 1, 1);
    // These sit just inside the limits: 8 + 2 × 32763 = 65534 bytes of text cell, 4369 pixels =
    // 65535 twips, 4 + 65531 = 65535 bytes of picture and 2 + 8 × 8191 = 65530 bytes of ranges.
    g.setText(1, 1, std::string(32763, 'x'));
    g.setColWidth(2, 4369);  // 65535 twips
    g.addPicture({grid::Picture::Bitmap, std::vector<std::uint8_t>(65531, 7)});
    for (int i = 0; i < 8191; ++i) g.addMergedRange({0, 1, 1, 2});
    grid::Grid read(1, 1, 0, 0);
    loadGridFromBytes(read, saveGridToBytes(g));
    EXPECT_EQ(read.text(1, 1).size(), 32763u);
    EXPECT_EQ(read.colWidth(2), 4369);
    EXPECT_EQ(read.pictures().at(0).bytes.size(), 65531u);
    EXPECT_EQ(read.mergedRanges().size(), 8191u);
}

}  // namespace
TEST(GridStreamWrite, TooManyBidRowsAreRefusedInWordsTheUserReads) {
    // 70001 rows, counting the header row, exceed the 65536 a stream can hold, and the message
    // states both numbers.
    grid::Grid g(7, 70001, 1, 1);
    try {
        saveGridToBytes(g);
        FAIL() << "a sheet of 70,001 rows was written";
    } catch (const StorageError& e) {
        EXPECT_EQ(std::string(e.what()), "表格无法保存：表格有70001行（含表头），文件最多只能保存65536行");
    }
}

}  // namespace bidsim::storage
