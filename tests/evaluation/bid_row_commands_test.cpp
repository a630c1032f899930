/*
 * Tests the bid-row commands targetRows, invalidate, restore, delete and sort on sheets whose row
 * 0 is the header. Small helpers build sheets, read one column over the bid rows and select a
 * block of rows the way a user would. Several tests first call runEvaluation, so marks, colours,
 * styles and scores exist to be moved or cleared. Sorting is checked against
 * neighbourExchangeOrder, a reference that follows the stated exchange rule step by step, on
 * seeded random sheets whose row heights tag each row so its final place can be read back.
 */
#include "evaluation/bid_row_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/evaluation_apply.h"
#include "run_fixtures.h"

using namespace bidsim;
using namespace bidsim::evaluation;
using namespace bidsim::evaluation::testing;

namespace {

// Identity byte key: price texts are compared as their own bytes.
std::string sameBytes(std::string_view text) { return std::string(text); }

// Texts of column col on every row below header row 0, top to bottom.
std::vector<std::string> column(const grid::Grid& sheet, int col) {
    std::vector<std::string> out;
    for (int row = 1; row < sheet.rowCount(); ++row) out.emplace_back(sheet.text(col, row));
    return out;
}

using Texts = std::vector<std::string>;

// The current cell goes on top, and the selection spans the firm to price columns from top to
// bottom, which targetRows reads as a block of rows.
void selectRows(grid::Grid& sheet, int top, int bottom) {
    sheet.setCurrentCell(kFirmColumn, top);
    sheet.setSelection(grid::CellRange{kFirmColumn, top, kPriceColumn, bottom});
}

// empty marks a row with no firm text, as the random test writes "F" only on non-empty rows; id is
// the row's original place.
struct ReferenceRow {
    bool empty;
    std::string price;
    int id;
};

// The row order exactly as defined: pass after pass from the last row upwards,
// a row changes places with the row above when it is not empty and that one
// is, or both are not empty and its price is strictly smaller (greater when
// descending). Returns the row ids in their final order.
std::vector<int> neighbourExchangeOrder(std::vector<ReferenceRow> rows, SortOrder order,
                                        const std::function<std::string(std::string_view)>& bytes) {
    // Empty rows never rise, and any non-empty row rises over an empty one. Otherwise the byte
    // comparison is strict, so equal prices never swap and keep their order.
    const auto risesAbove = [&](const ReferenceRow& row, const ReferenceRow& above) {
        if (row.empty) return false;
        if (above.empty) return true;
        const std::string a = bytes(row.price);
        const std::string b = bytes(above.price);
        return order == SortOrder::Ascending ? a < b : a > b;
    };
    const std::size_t n = rows.size();
    // After pass p, position p holds its final row, so the inner loop stops at pass. The condition
    // pass + 1 < n also keeps n - 1 from wrapping when n is 0.
    for (std::size_t pass = 0; pass + 1 < n; ++pass) {
        for (std::size_t i = n - 1; i > pass; --i) {
            if (risesAbove(rows[i], rows[i - 1])) std::swap(rows[i], rows[i - 1]);
        }
    }
    std::vector<int> ids;
    for (const ReferenceRow& row : rows) ids.push_back(row.id);
    return ids;
}

}  // namespace

TEST(TargetRows, SelectionOrCurrentRowCutToTheBidRows) {
    grid::Grid sheet = sheetWithPrices({"1", "2", "3", "4", "5"});
    // With only the current cell set, that row is the one target: TargetRows{3, 1} is first row 3,
    // count 1.
    sheet.setCurrentCell(kPriceColumn, 3);
    EXPECT_EQ(targetRows(sheet), (TargetRows{3, 1}));
    sheet.setSelection(grid::CellRange{kFirmColumn, 3, kRemarkColumn, 3});  // several cells of one row
    EXPECT_EQ(targetRows(sheet), (TargetRows{3, 1}));
    selectRows(sheet, 2, 4);
    EXPECT_EQ(targetRows(sheet), (TargetRows{2, 3}));
    // A selection over rows 0 to 9 on five bid rows is cut to rows 1 to 5, leaving out the header
    // and the rows beyond the last.
    sheet.setSelection(grid::CellRange{kFirmColumn, 0, kFirmColumn, 9});  // header and beyond the last row
    EXPECT_EQ(targetRows(sheet), (TargetRows{1, 5}));

    grid::Grid headerOnly = sheetWithPrices({});
    EXPECT_EQ(targetRows(headerOnly).count, 0);
}

TEST(BidRowCommands, InvalidateMarksEverySelectedRowAndNothingElse) {
    // Each entry is firm, price and validity for rows 1 to 4.
    grid::Grid sheet = sheetWith({{"A", "96", "1"}, {"B", "90", "Yes"}, {"C", "88", "0"}, {"D", "85", "Yes2"}});
    sheet.setText(kScoreColumn, 2, "95.51");
    sheet.setText(kRemarkColumn, 2, "remark stays");
    grid::Font bold = sheet.font();
    bold.style = grid::kFontBold;
    // Bold on row 3 shows that invalidating replaces the style with strike-out alone rather than
    // adding to it.
    sheet.setCellFont(kFirmColumn, 3, bold);
    selectRows(sheet, 2, 4);
    invalidateBidRows(sheet);

    // Rows 2 to 4 become "No" whatever mark they had, and row 1 keeps "1".
    EXPECT_EQ(column(sheet, kValidityColumn), (Texts{"1", "No", "No", "No"}));
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(statusOf(sheet, row), "设为废标");
        EXPECT_EQ(scoreOf(sheet, row), "");
        for (int col : {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn}) EXPECT_EQ(sheet.cellFontColor(col, row), kGreen);
        EXPECT_EQ(sheet.cellFont(kFirmColumn, row).style, grid::kFontStrikeOut);  // strike-out and nothing else
        EXPECT_EQ(sheet.cellFont(kPriceColumn, row).style, grid::kFontStrikeOut);
        EXPECT_FALSE(sheet.cellFont(kStatusColumn, row).strikeOut());
    }
    EXPECT_EQ(sheet.text(kRemarkColumn, 2), "remark stays");
    EXPECT_EQ(statusOf(sheet, 1), "");
    EXPECT_EQ(sheet.cellFontColor(kFirmColumn, 1), grid::kColorWindowText);

    // With one cell selected only the current row is marked.
    grid::Grid single = sheetWithPrices({"1", "2", "3", "4"});
    // The current cell may be in any column; only row 3 is marked.
    single.setCurrentCell(kScoreColumn, 3);
    invalidateBidRows(single);
    EXPECT_EQ(column(single, kValidityColumn), (Texts{"", "", "No", ""}));
}

TEST(BidRowCommands, RestoreFirstCandidateKeepsItsScore) {
    // Under the example parameters row 3 (88) comes first with score 97.75.
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Results results;
    RecordingHost host;
    runEvaluation(sheet, exampleParameters(), results, host);
    ASSERT_EQ(markOf(sheet, 3), "Yes");
    sheet.setCurrentCell(kFirmColumn, 3);
    // Restoring clears the mark and status, keeps the score and the award figure, and sets the
    // text colour to black.
    restoreBidRows(sheet);
    EXPECT_EQ(markOf(sheet, 3), "");
    EXPECT_EQ(statusOf(sheet, 3), "");
    EXPECT_EQ(scoreOf(sheet, 3), "97.75");
    for (int col : {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn}) EXPECT_EQ(sheet.cellFontColor(col, 3), kBlack);
    EXPECT_EQ(results.awardFigure, "97.75");

    // An invalidated row loses its score and gets none back by restoring.
    invalidateBidRows(sheet);
    restoreBidRows(sheet);
    EXPECT_EQ(scoreOf(sheet, 3), "");
    EXPECT_EQ(sheet.cellFont(kFirmColumn, 3).style, 0);
    EXPECT_EQ(sheet.cellFont(kPriceColumn, 3).style, 0);
}

TEST(BidRowCommands, InvalidatedRowIsLeftAloneByRunsUntilRestored) {
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Results results;
    RecordingHost host;
    runEvaluation(sheet, exampleParameters(), results, host);
    // Row 1 (96) is marked invalid by the first run.
    ASSERT_EQ(markOf(sheet, 1), "0");
    sheet.setCurrentCell(kFirmColumn, 1);
    invalidateBidRows(sheet);
    // The invalidated row keeps "No", its status and its strike-out through a further run.
    runEvaluation(sheet, exampleParameters(), results, host);
    EXPECT_EQ(markOf(sheet, 1), "No");
    EXPECT_EQ(statusOf(sheet, 1), "设为废标");
    EXPECT_EQ(sheet.cellFont(kPriceColumn, 1).style, grid::kFontStrikeOut);

    restoreBidRows(sheet);
    // Once restored, the next run evaluates the row again and marks it above the limit.
    runEvaluation(sheet, exampleParameters(), results, host);
    EXPECT_EQ(markOf(sheet, 1), "0");
    EXPECT_EQ(statusOf(sheet, 1), "大于限定价，无效标");
}

TEST(BidRowCommands, CommandsOnASheetWithoutBidRowsChangeNothing) {
    // The header texts show that none of the commands touch row 0 when there are no bid rows.
    grid::Grid sheet = sheetWithPrices({});
    invalidateBidRows(sheet);
    restoreBidRows(sheet);
    deleteBidRows(sheet);
    sortBidRows(sheet, SortOrder::Ascending, sameBytes);
    EXPECT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(sheet.text(kValidityColumn, 0), "有效");
    EXPECT_EQ(sheet.text(kStatusColumn, 0), "状态");
}

TEST(BidRowCommands, DeleteRemovesTheSelectedRowsCutAtTheLastRow) {
    grid::Grid sheet = sheetWithPrices({"1", "2", "3", "4", "5", "6"});
    selectRows(sheet, 2, 4);
    // Rows 2 to 4 (B, C, D) go, and the rows below move up.
    deleteBidRows(sheet);
    EXPECT_EQ(column(sheet, kFirmColumn), (Texts{"A", "E", "F"}));

    // The selection from rows 2 to 8 on three rows is cut to rows 2 and 3, leaving only A.
    sheet.setSelection(grid::CellRange{kFirmColumn, 2, kFirmColumn, 8});
    deleteBidRows(sheet);
    EXPECT_EQ(column(sheet, kFirmColumn), (Texts{"A"}));
}

TEST(BidRowSort, PriceTextsCompareByteByByte) {
    // Byte order: "102" < "98" < "995", since '1' < '9' and then '8' < '9'.
    grid::Grid sheet = sheetWithPrices({"98", "102", "995"});
    sortBidRows(sheet, SortOrder::Ascending, sameBytes);
    EXPECT_EQ(column(sheet, kPriceColumn), (Texts{"102", "98", "995"}));
    sortBidRows(sheet, SortOrder::Descending, sameBytes);
    EXPECT_EQ(column(sheet, kPriceColumn), (Texts{"995", "98", "102"}));
}

TEST(BidRowSort, EmptyPricesAndEmptyRows) {
    // Row ids in the remark column, so "empty price" rows are not empty rows.
    grid::Grid sheet = sheetWith({{"", ""}, {"A", "5"}, {"B", ""}, {"", ""}, {"C", "3"}, {"D", ""}, {"E", "5"}});
    sheet.setRowHeight(1, 40);
    for (int row = 1; row < sheet.rowCount(); ++row) sheet.setText(kRemarkColumn, row, sheet.text(kFirmColumn, row));
    sheet.setText(kRemarkColumn, 1, "");
    sheet.setText(kRemarkColumn, 4, "");
    grid::Grid descending = sheet;

    sortBidRows(sheet, SortOrder::Ascending, sameBytes);
    EXPECT_EQ(column(sheet, kFirmColumn), (Texts{"B", "D", "C", "A", "E", "", ""}));
    // Row 1's height of 40 ends on row 6, the first of the two empty rows at the bottom, so empty
    // rows keep their order among themselves.
    EXPECT_EQ(sheet.rowHeight(6), 40);  // the first empty row moved whole, keeping its order

    sortBidRows(descending, SortOrder::Descending, sameBytes);
    EXPECT_EQ(column(descending, kFirmColumn), (Texts{"A", "E", "C", "B", "D", "", ""}));
}

TEST(BidRowSort, RowsMoveWholeWithMarksColoursAndStyles) {
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Results results;
    RecordingHost host;
    runEvaluation(sheet, exampleParameters(), results, host);
    // Row 5 holds price 70, so after sorting its height should be found on row 1.
    sheet.setRowHeight(5, 33);
    sortBidRows(sheet, SortOrder::Ascending, sameBytes);
    // Each row's mark, strike-out, colour and score travel with it, and the award figure is
    // unchanged by sorting.
    EXPECT_EQ(column(sheet, kPriceColumn), (Texts{"70", "85", "88", "90", "91", "96"}));
    EXPECT_EQ(column(sheet, kValidityColumn), (Texts{"0", "1", "Yes", "Yes2", "1", "0"}));
    EXPECT_EQ(statusOf(sheet, 1), "低于成本警戒值，无效标");
    EXPECT_EQ(sheet.rowHeight(1), 33);
    EXPECT_TRUE(sheet.cellFont(kFirmColumn, 1).strikeOut());
    EXPECT_EQ(sheet.cellFontColor(kScoreColumn, 3), kRed);
    EXPECT_EQ(scoreOf(sheet, 4), "95.51");
    EXPECT_EQ(results.awardFigure, "97.75");
}

TEST(BidRowSort, EqualsTheNeighbourExchangeOrderOnRandomSheets) {
    using ByteKey = std::function<std::string(std::string_view)>;
    // Bytes mapped in reverse, so the order must follow the byte key given.
    const ByteKey reversedBytes = [](std::string_view text) {
        std::string out(text);
        // Maps each byte b to 255 - b, reversing byte order, so a result that matches shows the
        // sort orders by the key it is given and not by the raw texts.
        for (char& c : out) c = static_cast<char>(255 - static_cast<unsigned char>(c));
        return out;
    };
    // The pool holds an empty text, a duplicate "10" and non-numeric texts, since only the bytes
    // decide the order.
    const std::vector<std::string> prices{"", "1", "10", "100", "9", "95.5", "1e3", "一百", "-5", "10"};
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // 0 to 25 rows, about one in six of them empty.
        const int count = std::uniform_int_distribution<int>(0, 25)(random);
        std::vector<ReferenceRow> reference;
        grid::Grid sheet = sheetWithPrices({});
        for (int id = 0; id < count; ++id) {
            const bool emptyRow = std::uniform_int_distribution<int>(0, 5)(random) == 0;
            const std::string price = emptyRow ? "" : prices[std::uniform_int_distribution<std::size_t>(0, prices.size() - 1)(random)];
            reference.push_back({emptyRow, price, id});
            const int row = sheet.appendRow();
            if (!emptyRow) sheet.setText(kFirmColumn, row, "F");
            sheet.setText(kPriceColumn, row, price);
            // Height 100 + id tags each row and is read back below as height - 100.
            sheet.setRowHeight(row, 100 + id);  // tells rows apart, moves with them
        }
        for (SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
            for (const ByteKey& bytes : {ByteKey(sameBytes), reversedBytes}) {
                grid::Grid sorted = sheet;
                int calls = 0;
                sortBidRows(sorted, order, [&](std::string_view t) {
                    ++calls;
                    return bytes(t);
                });
                // At most count key calls in all for a sheet of count rows.
                EXPECT_LE(calls, count);
                std::vector<int> actual;
                for (int row = 1; row < sorted.rowCount(); ++row) actual.push_back(sorted.rowHeight(row) - 100);
                ASSERT_EQ(actual, neighbourExchangeOrder(reference, order, bytes)) << "trial " << trial;
            }
        }
    }
}
