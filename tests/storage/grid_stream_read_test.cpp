/*
 * Checks that loading a stream into a grid first resets the grid, then applies dimensions, rows,
 * columns, cells, fonts, formats and merged ranges, and that a damaged stream is refused with
 * StorageError, leaving only that reset behind. Streams are built from record helpers such as
 * streamWith, dimensions and textCell, loaded with loadGridFromBytes or loadGridFromFile, and read
 * back through the grid's getters. As the expectations show, Grid takes columns before rows,
 * textCell and blankCell take row, column and format index, and dimensions takes fixed rows, last
 * row, fixed columns and last column.
 */
#include <gtest/gtest.h>

#include "storage/grid_stream.h"
#include "storage/safe_file.h"
#include "stream_bytes.h"
#include "temp_folder.h"

namespace bidsim::storage {
namespace {

using namespace testing;

// A grid with content of its own, so that tests can see the reset.
grid::Grid filledGrid() {
    // Columns come first, so this grid has 4 columns and 6 rows, the counts that expectResetOnly
    // checks are kept.
    grid::Grid g(4, 6, 1, 1);
    g.setText(2, 3, "old");
    g.setCellFontColor(1, 1, grid::rgb(255, 0, 0));
    g.setColWidth(2, 200);
    g.addMergedRange({1, 1, 2, 2});
    return g;
}

// The reset keeps filledGrid's row and column counts but returns its text, cell colour, column
// width and merged range to defaults, with updating off and automatic row heights on.
void expectResetOnly(const grid::Grid& g) {
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.text(2, 3), "");
    EXPECT_EQ(g.cellFontColor(1, 1), grid::kColorWindowText);
    EXPECT_EQ(g.colWidth(2), grid::Grid::kDefaultColWidth);
    EXPECT_TRUE(g.mergedRanges().empty());
    EXPECT_FALSE(g.updating());
    EXPECT_TRUE(g.autoRowHeight());
}

// Returns the StorageError message, or "no error" when the load succeeds, so one EXPECT_EQ
// compares both outcomes and prints the message when they differ.
std::string loadError(grid::Grid& g, const std::string& bytes) {
    try {
        loadGridFromBytes(g, bytes);
    } catch (const StorageError& e) {
        return e.what();
    }
    return "no error";
}

// This is the stream saved for a 5-by-5 grid with one fixed row and column and column 0 at 40
// pixels. Loading it over filledGrid replaces the 4-by-6 counts and leaves every cell plain.
TEST(GridStreamRead, The216ByteStreamGivesAnEmptyFiveByFiveGrid) {
    grid::Grid g = filledGrid();
    loadGridFromBytes(g, emptyGridStream());
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.colCount(), 5);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.colWidth(0), 40);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(g.cell(c, r).isPlain());
    }
    EXPECT_FALSE(g.updating());
    EXPECT_TRUE(g.autoRowHeight());
}

TEST(GridStreamRead, AppliesRowsCellsAndMergedRanges) {
    FormatFields centred;
    centred.horz = 2;
    centred.setMask = 0x04;
    centred.background = 0x00FFFFFF;
    centred.lineKinds[3] = 0x81;  // bit 7 is carried
    centred.options = 0xFFFFFF04;  // only the lowest byte counts
    centred.value60 = 0x12345678;
    // Row 2 is 450 twips, which is 30 pixels, with flag 0x0080 set so its format 1 applies. Row 3
    // is 300 twips, 20 pixels, without that flag. The merged range is written as first row, last
    // row, first column, last column, and is read back as column 0 row 1 to column 1 row 2.
    const std::string stream = streamWith(dimensions(1, 3, 0, 2) + rowRecord(2, 0, 3, 450, 0x0180, 1) +
                                              rowRecord(3, 0, 3, 300, 0x0100, 1) + textCell(1, 1, 1, u"居中") +
                                              blankCell(2, 2, 1) + merged({{1, 2, 0, 1}}),
                                          format(centred));
    grid::Grid g(3, 4, 0, 0);
    // The blank cell record at row 2, column 2 must clear this text, while its format 1 still
    // centres the cell.
    g.setText(2, 2, "cleared by the blank cell");
    loadGridFromBytes(g, stream);

    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.rowHeight(2), 30);
    EXPECT_EQ(g.rowStyle(2).horzAlign, grid::HorzAlign::Center);
    EXPECT_EQ(g.rowHeight(3), 20);
    EXPECT_TRUE(g.rowStyle(3).isDefault());  // flag 0x0080 clear: no format
    EXPECT_EQ(g.text(1, 1), "居中");
    const grid::CellStyle& s = g.cellStyle(1, 1);
    EXPECT_EQ(s.horzAlign, grid::HorzAlign::Center);
    EXPECT_EQ(s.background, 0x00FFFFFFu);
    EXPECT_EQ(s.lineKinds[3], 0x81);
    EXPECT_EQ(s.options, 0x04u);
    EXPECT_EQ(s.styleValue60, 0x12345678u);
    EXPECT_EQ(s.setMask, 0x04);
    EXPECT_EQ(g.text(2, 2), "");
    EXPECT_EQ(g.cellStyle(2, 2).horzAlign, grid::HorzAlign::Center);
    EXPECT_EQ(g.mergedRanges(), (std::vector<grid::CellRange>{{0, 1, 1, 2}}));
}

TEST(GridStreamRead, FontIndexZeroIsNeverAppliedAndOnlyTheColourOfAMissingFont) {
    FormatFields redFont0;
    redFont0.fontColor = 0x000000FF;
    FormatFields blueMissingFont;
    blueMissingFont.font = 7;
    blueMissingFont.fontColor = 0x00FF0000;
    FormatFields boldFont;
    boldFont.font = 1;
    // Format indices 1, 2 and 3 name redFont0, blueMissingFont and boldFont. Font index 1 is the
    // Arial record, index 7 names no font, and format 9 lies past the list.
    const std::string stream = streamWith(
        dimensions(0, 0, 0, 3) + textCell(0, 0, 1, u"a") + textCell(0, 1, 2, u"b") + textCell(0, 2, 3, u"c") +
            textCell(0, 3, 9, u"d") + merged(),
        font(-16, 2, 0x01, 0, "Arial") + format(redFont0) + format(blueMissingFont) + format(boldFont));
    grid::Grid g(1, 1, 0, 0);
    loadGridFromBytes(g, stream);

    // With font 0 in its format, the cell's font index stays 0 but the format's colour still
    // applies. A format naming the missing font 7 behaves the same way.
    EXPECT_EQ(g.cell(0, 0).font, 0u);
    EXPECT_EQ(g.cellFontColor(0, 0), 0x000000FFu);
    EXPECT_EQ(g.cell(1, 0).font, 0u);
    EXPECT_EQ(g.cellFontColor(1, 0), 0x00FF0000u);
    // Pitch value 2 in the font record reads back as FontPitch::Fixed.
    EXPECT_EQ(g.cellFont(2, 0), (grid::Font{-16, grid::FontPitch::Fixed, 0x01, 0, "Arial"}));
    // A format index beyond the list applies nothing, the text still counts.
    EXPECT_EQ(g.text(3, 0), "d");
    EXPECT_TRUE(g.cellStyle(3, 0).isDefault());
    EXPECT_EQ(g.cellFontColor(3, 0), grid::kColorWindowText);
}

TEST(GridStreamRead, ColumnRecordsSpreadOverTheirColumnsAndLaterOnesWin) {
    FormatFields right;
    right.horz = 3;
    right.setMask = 0x04;
    right.fontColor = 0x00008000;
    right.font = 1;
    // Columns 0 to 3 get 1500 twips, which is 100 pixels. Column 2 is then overwritten with width
    // 0, which hides it, and with format 1. The record from 4 to 1 has its last column before its
    // first. The record from 5 to 60000 sets 50 pixels on column 5, the only one of those columns
    // in the six-column grid.
    const std::string stream = streamWith(dimensions(0, 0, 0, 5) + columnFormat(0, 3, 1500, 0) +
                                              columnFormat(2, 2, 0, 1) + columnFormat(4, 1, 3000, 0) +
                                              columnFormat(5, 60000, 750, 1) + merged(),
                                          font(-12, 0, 0x08, 134, kSongTiGbk) + format(right));
    grid::Grid g(1, 1, 0, 0);
    loadGridFromBytes(g, stream);
    EXPECT_EQ(g.colWidth(0), 100);
    EXPECT_EQ(g.colWidth(3), 100);
    EXPECT_TRUE(g.colHidden(2));
    EXPECT_EQ(g.colStyle(2).horzAlign, grid::HorzAlign::Right);
    EXPECT_EQ(g.colFontColor(2), 0x00008000u);
    // Style bit 0x08 in the font record reads back as strikeOut.
    EXPECT_TRUE(g.colFont(2).strikeOut());
    EXPECT_EQ(g.colWidth(4), grid::Grid::kDefaultColWidth);  // last before first: nothing
    EXPECT_EQ(g.colWidth(5), 50);  // the part beyond the grid is ignored
}

TEST(GridStreamRead, UnknownAndMisplacedRecordsAreSkipped) {
    // The misplaced dimensions 9, 9, 9, 9 in the first section would give a 10-by-10 grid. The
    // 2-by-2 result shows that only the sheet's own dimensions record counted.
    const std::string stream = bof(0x0005) + songTi() + format() + record(0x1234, "junk") + dimensions(9, 9, 9, 9) +
                               eof() + bof(0x0020) + bof(0x0010) + dimensions(0, 1, 0, 1) + record(0x7777, "") +
                               font(-20, 0, 0, 0, "X") + textCell(1, 1, 1, u"t") + merged() + eof() + endRecord();
    grid::Grid g(3, 3, 1, 1);
    loadGridFromBytes(g, stream);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.colCount(), 2);
    EXPECT_EQ(g.fixedRows(), 0);
    EXPECT_EQ(g.text(1, 1), "t");
    EXPECT_EQ(g.cell(1, 1).font, 0u);  // the font in the sheet section was dropped: index 1 names nothing
}

TEST(GridStreamRead, OnlyTheFirstOfTwoSheetsIsApplied) {
    // The second sheet's dimensions would give ten rows, and its cell would fill (1, 1). The
    // result keeps two rows and leaves that cell empty.
    const std::string stream = bof(0x0005) + songTi() + format() + eof() + bof(0x0010) + dimensions(0, 1, 0, 1) +
                               textCell(0, 0, 0, u"first") + merged() + eof() + bof(0x0010) +
                               dimensions(0, 9, 0, 9) + textCell(1, 1, 0, u"second") + eof() + endRecord();
    grid::Grid g(3, 3, 1, 1);
    loadGridFromBytes(g, stream);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.text(0, 0), "first");
    EXPECT_EQ(g.text(1, 1), "");
}

TEST(GridStreamRead, WithoutDimensionsTheCountsStayAndOutsideCellsAreIgnored) {
    // With no dimensions record, filledGrid's 4 columns, 6 rows and fixed row stay. The cells at
    // row 7 and column 9, and the row record for row 40, fall outside the grid. Of the merged
    // ranges only the first fits: the second reaches row 9, and the third starts on row 1 but ends
    // on row 0.
    const std::string stream = streamWith(textCell(1, 1, 0, u"in") + textCell(7, 1, 0, u"row outside") +
                                          textCell(1, 9, 0, u"column outside") + rowRecord(40, 0, 4, 600, 0x180, 0) +
                                          merged({{0, 1, 0, 1}, {5, 9, 0, 0}, {1, 0, 0, 0}}));
    grid::Grid g = filledGrid();
    loadGridFromBytes(g, stream);
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.text(1, 1), "in");
    EXPECT_EQ(g.mergedRanges(), (std::vector<grid::CellRange>{{0, 0, 1, 1}}));
}

TEST(GridStreamRead, AGridWithoutRowsRoundTrips) {
    // Two columns and no rows must survive a save and a load over a 3-by-3 grid.
    grid::Grid g(2, 0, 0, 0);
    const std::string bytes = saveGridToBytes(g);
    grid::Grid read(3, 3, 1, 1);
    loadGridFromBytes(read, bytes);
    EXPECT_EQ(read.rowCount(), 0);
    EXPECT_EQ(read.colCount(), 2);
}

TEST(GridStreamRead, DimensionsAtTheLimitsLoad) {
    grid::Grid g(1, 1, 0, 0);
    // This is the largest shape accepted: 65536 rows by 16 columns, 1048576 cells, with every row
    // fixed and text in the last cell at row 65535, column 15.
    loadGridFromBytes(g, streamWith(dimensions(65536, 65535, 1, 15) + textCell(65535, 15, 0, u"last") + merged()));
    EXPECT_EQ(g.rowCount(), 65536);
    EXPECT_EQ(g.colCount(), 16);
    EXPECT_EQ(g.fixedRows(), 65536);
    EXPECT_EQ(g.text(15, 65535), "last");
}

// Every damaged stream is rejected whole: the grid keeps only the reset.
TEST(GridStreamRead, DamagedStreamsAreRejectedAndChangeNothingButTheReset) {
    // Most damage gives this one shared message. Only text and blank cell records under 4 bytes
    // get a message naming their record id.
    const std::string invalid(kInvalidStreamMessage);
    const std::string body = dimensions(0, 5, 0, 3) + textCell(1, 1, 0, u"x");
    const std::string full = streamWith(body + merged());
    // Builds a record whose data is that many zero bytes, one short of the fixed size: 40 for a
    // font, 76 for a cell format, 14 for dimensions and 12 for a column format.
    const auto shortRecord = [](std::uint16_t id, std::size_t size) { return record(id, std::string(size, '\0')); };
    struct Case {
        const char* name;
        std::string stream;
        std::string error;
    };
    // The cases work as follows. The 30-byte prefix ends inside a record whose header claims more
    // data than is left. The merged-range case declares 2 ranges of 8 bytes but carries only 8.
    // The text cell declares 3 UTF-16 units but carries 2 bytes. The cell limits are 65537 rows,
    // 65536 columns and 65536 × 17 cells, just over those in DimensionsAtTheLimitsLoad.
    const Case cases[] = {
        {"empty", "", invalid},
        {"header cut", full.substr(0, 2), invalid},
        {"no end record", full.substr(0, full.size() - 4), invalid},
        {"end record cut", full.substr(0, full.size() - 1), invalid},
        {"data past the stream", full.substr(0, 30), invalid},
        {"section without EOF", bof(0x0005) + songTi() + endRecord(), invalid},
        {"EOF at top level", full.substr(0, full.size() - 4) + eof() + endRecord(), invalid},
        {"unknown section kind", bof(0x0005) + eof() + bof(0x0011) + eof() + endRecord(), invalid},
        {"short BOF", record(0x0809, le16(0x0600) + le16(0x0005)) + eof() + endRecord(), invalid},
        {"short font", bof(0x0005) + shortRecord(0x0031, 39) + eof() + endRecord(), invalid},
        {"short cell format", bof(0x0005) + shortRecord(0x00E0, 75) + eof() + endRecord(), invalid},
        {"short picture", bof(0x0005) + shortRecord(0x2000, 3) + eof() + endRecord(), invalid},
        {"short dimensions", streamWith(shortRecord(0x0200, 13)), invalid},
        {"short column format", streamWith(shortRecord(0x007D, 11)), invalid},
        {"short row", streamWith(shortRecord(0x0208, 15)), invalid},
        {"text cell without n", streamWith(body + record(0x0204, le16(1) + le16(1) + le16(0))), invalid},
        {"text cell n past its data", streamWith(body + record(0x0204, le16(1) + le16(1) + le16(0) + le16(3) + "ab")),
         invalid},
        {"blank cell without format", streamWith(body + record(0x0201, le16(1) + le16(1))), invalid},
        {"merged ranges without m", streamWith(body + record(0x00E5, "\x01")), invalid},
        {"merged ranges m past its data", streamWith(body + record(0x00E5, le16(2) + zeros(8))), invalid},
        {"text cell under 4 bytes", streamWith(body + record(0x0204, "abc")), "0x204 记录无效"},
        {"blank cell under 4 bytes", streamWith(body + record(0x0201, "")), "0x201 记录无效"},
        {"too many rows", streamWith(dimensions(0, 65536, 0, 0)), invalid},
        {"too many columns", streamWith(dimensions(0, 0, 0, 65535)), invalid},
        {"too many cells", streamWith(dimensions(0, 65535, 0, 16)), invalid},
        {"too many fixed rows", streamWith(dimensions(0x7FFFFFFF, 4, 0, 4)), invalid},
        {"record after the end cut", streamWith(body + merged()).substr(0, full.size() - 3), invalid},
    };
    // A fresh filledGrid for each case means expectResetOnly sees the reset made by that one load.
    for (const Case& c : cases) {
        grid::Grid g = filledGrid();
        EXPECT_EQ(loadError(g, c.stream), c.error) << c.name;
        expectResetOnly(g);
    }
}

TEST(GridStreamRead, FileOperationsUseTheSafeWriteAndReportMissingFiles) {
    TempFolder folder;
    grid::Grid g = filledGrid();
    // Saving to a file and loading it back must keep the text at (2, 3) and the red cell colour.
    saveGridToFile(g, folder.file("BidUnit.but"));
    grid::Grid read(1, 1, 0, 0);
    loadGridFromFile(read, folder.file("BidUnit.but"));
    EXPECT_EQ(read.text(2, 3), "old");
    EXPECT_EQ(read.cellFontColor(1, 1), grid::rgb(255, 0, 0));

    grid::Grid other = filledGrid();
    try {
        loadGridFromFile(other, folder.file("missing.but"));
        FAIL() << "no error";
    } catch (const StorageError& e) {
        // The message quotes the full path and then gives the system's text for the missing file.
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + folder.file("missing.but") + "\". No such file or directory");
    }
    expectResetOnly(other);  // the grid is reset before the file is opened
}

}  // namespace
}  // namespace bidsim::storage
