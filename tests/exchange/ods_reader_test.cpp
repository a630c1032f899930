/*
 * Checks the ODS reader on archives built in memory by test::zipArchive. odsSheets lists the
 * sheets with their hidden state and the sheet the file was saved on. readOds reads one sheet, by
 * default that saved-on sheet, into a Table of texts plus its hidden rows and its formula cells
 * without a value. Plain and currency numbers give their stored value and a percentage its shown
 * text, repeats expand, and files declaring entities or lacking content are refused.
 */
#include "exchange/ods_reader.h"

#include <gtest/gtest.h>

#include "exchange/exchange_error.h"
#include "zip_builder.h"

namespace bidsim::exchange {
namespace {

// Style ta1 shows a table and ta2 hides it; each table below picks one of them by style name.
const std::string kContentStart =
    "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\" xmlns:style=\"s\">"
    "<office:automatic-styles>"
    "<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties table:display=\"true\"/></style:style>"
    "<style:style style:name=\"ta2\" style:family=\"table\"><style:table-properties table:display=\"false\"/></style:style>"
    "</office:automatic-styles><office:body><office:spreadsheet>";
const std::string kContentEnd = "</office:spreadsheet></office:body></office:document-content>";
// Settings naming 报价 as the active table, the one the file was saved on.
const std::string kSettings =
    "<office:document-settings xmlns:office=\"o\" xmlns:config=\"c\"><office:settings>"
    "<config:config-item-set config:name=\"ooo:view-settings\">"
    "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">报价</config:config-item>"
    "</config:config-item-set></office:settings></office:document-settings>";

// A hidden sheet, a sheet of notes and the record, saved on the record.
std::string workbook(const std::string& recordRows) {
    return test::zipArchive({
        {"content.xml", kContentStart +
                            "<table:table table:name=\"旧\" table:style-name=\"ta2\"><table:table-row><table:table-cell "
                            "office:value-type=\"string\"><text:p>旧</text:p></table:table-cell></table:table-row></table:table>"
                            "<table:table table:name=\"说明\" table:style-name=\"ta1\"/>"
                            "<table:table table:name=\"报价\" table:style-name=\"ta1\">" +
                            recordRows + "</table:table>" + kContentEnd},
        {"settings.xml", kSettings},
    });
}

TEST(OdsReader, ListsSheetsWithHiddenStateAndTheSheetSavedOn) {
    const std::string file = workbook("");
    // Sheets come in document order with their hidden flag, and index 2 is the saved-on sheet.
    // readOds opens that sheet when none is named, and an unknown name is refused.
    EXPECT_EQ(odsSheets(file, "t.ods"), (SheetList{{{"旧", true}, {"说明", false}, {"报价", false}}, 2}));
    EXPECT_EQ(readOds(file, "t.ods").sheetName, "报价");
    EXPECT_EQ(readOds(file, "t.ods", "旧").cell(0, 0), "旧");
    EXPECT_THROW(readOds(file, "t.ods", "无"), ExchangeError);
}

TEST(OdsReader, ReadsStoredAmountsShownTextsRepeatsAndHiddenRows) {
    // Row 0 has a text with a two-space run and a note, a float shown rounded, and a percentage.
    // Then come two repeated empty rows and a hidden row with a currency cell repeated twice, a
    // covered cell and a formula without a value. Last comes a tail of over a million repeated
    // empty rows of 1024 cells each.
    const std::string rows =
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>甲<text:s text:c=\"2\"/>公司"
        "<office:annotation><text:p>批注</text:p></office:annotation></text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"12345678.9\"><text:p>12,345,679</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"percentage\" office:value=\"0.0355\"><text:p>3.55%</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"3\"/></table:table-row>"
        "<table:table-row table:visibility=\"collapse\"><table:table-cell table:number-columns-repeated=\"2\" "
        "office:value-type=\"currency\" office:value=\"5\"><text:p>¥5.00</text:p></table:table-cell>"
        "<table:covered-table-cell/><table:table-cell table:formula=\"of:=[.A1]\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell table:number-columns-repeated=\"1024\"/>"
        "</table:table-row>";
    const Table table = readOds(workbook(rows), "t.ods");
    // The note is dropped and text:s gives its count of spaces. The float keeps 12345678.9 rather
    // than its shown 12,345,679. The empty rows stay as empty rows, while trailing empty cells and
    // the long empty tail add nothing.
    const std::vector<std::vector<std::string>> expected = {{"甲  公司", "12345678.9", "3.55%"}, {}, {}, {"5", "5"}};
    EXPECT_EQ(table.rows, expected);
    // The hidden row is table row 3. The formula sits at row 3, column 3, after the two currency
    // cells and the covered one.
    EXPECT_EQ(table.hiddenRows, (std::vector<std::size_t>{3}));
    EXPECT_EQ(table.formulasWithoutValue, (std::vector<CellPlace>{{3, 3}}));
}

TEST(OdsReader, RefusesEntitiesAndDamagedFiles) {
    // A DOCTYPE that declares an entity is refused, and so is an archive with no content.xml.
    const std::string bomb = test::zipArchive(
        {{"content.xml", "<!DOCTYPE d [<!ENTITY a \"aaaa\">]>" + kContentStart + kContentEnd}});
    EXPECT_THROW(readOds(bomb, "t.ods"), ExchangeError);
    EXPECT_THROW(readOds(test::zipArchive({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}), "t.ods"),
                 ExchangeError);
}

}  // namespace
}  // namespace bidsim::exchange
