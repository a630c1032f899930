/*
 * Tests the CLI's text forms: colour texts, the JSON string writer, CSV fields and sheets, and the
 * project-document reader. Colour texts are tested both ways, so printing and then parsing gives
 * back the same colour, and malformed texts parse to nullopt. The JSON string writer must match
 * nlohmann's compact dump byte for byte over fixed texts and 20000 seeded random ones. The project
 * reader must put each field where it belongs, and every malformed document must raise a FileError
 * whose message starts with the file name and names the offending path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <sstream>

#include "cli/cli_error.h"
#include "cli/color_text.h"
#include "cli/csv_writer.h"
#include "cli/json_writer.h"
#include "cli/project_json.h"
#include "grid/grid.h"

using namespace bidsim::cli;
using namespace bidsim::grid;

TEST(ColorText, ColoursSystemColoursAndNoColourHaveTexts) {
    // An rgb colour prints as '#' and two upper-case hex digits per channel, in red, green, blue
    // order, so rgb(0x12, 0xAB, 0xEF) gives "#12ABEF".
    EXPECT_EQ(colorText(rgb(0, 128, 0)), "#008000");
    EXPECT_EQ(colorText(rgb(255, 0, 0)), "#FF0000");
    EXPECT_EQ(colorText(rgb(0x12, 0xAB, 0xEF)), "#12ABEF");
    // kColorWindowText has no text form at all, so it must stay out of the round-trip loop below,
    // which dereferences colorText's result.
    EXPECT_EQ(colorText(kColorWindowText), std::nullopt);
    EXPECT_EQ(colorText(kColorWindow), "system:5");
    EXPECT_EQ(colorText(kColorNone), "none");
}

TEST(ColorText, ParsingInvertsPrinting) {
    // Every colour listed has a text form, so the dereference is valid; Color{0xFF0000FF} is a raw
    // value not built by rgb and must round-trip too.
    for (Color c : {rgb(0, 0, 255), rgb(0xFE, 0x01, 0x80), kColorWindow, kColorNone, Color{0xFF0000FF}})
        EXPECT_EQ(parseColorText(*colorText(c)), c);
    // Lower-case hex digits are accepted on input even though printing writes upper case.
    EXPECT_EQ(parseColorText("#00ff80"), rgb(0, 255, 0x80));
    // Refused: five or seven digits, non-hex digits, no '#', a system prefix with no number, a
    // non-numeric number, "system:256" (while "system:5" is accepted) and a colour name.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "008000", "system:", "system:256",
                            "system:x", "red"})
        EXPECT_EQ(parseColorText(bad), std::nullopt) << bad;
}

// The rows' strings are written without the JSON library; the bytes must be
// the library's own for every text, valid or not.
TEST(JsonString, WritesTheBytesTheJsonLibraryWrites) {
    // The reference dumps compactly (indent -1) with ensure_ascii false, so non-ASCII stays as raw
    // bytes, and with the replace handler, so invalid byte sequences are replaced instead of
    // throwing.
    const auto library = [](const std::string& text) {
        return nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    const auto ours = [](const std::string& text) {
        std::ostringstream out;
        bidsim::cli::writeJsonString(out, text);
        return out.str();
    };
    // The fixed texts cover quote and backslash escapes, tab, CR and LF, an embedded NUL (the
    // length-6 constructor keeps it), DEL, multi-byte text and several invalid or truncated byte
    // sequences.
    std::vector<std::string> texts = {"", "中建三局", "12345678.90", "a\"b", "a\\b", "tab\there", "line\r\n",
                                      std::string("nul\0in", 6), "\x7f", "\xC0\xAE", "\xE4\xB8", "😀", "\xED\xA0\x80",
                                      "\xF4\x90\x80\x80", "#008000"};
    // A fixed seed makes the random texts the same on every run, so any failure reproduces.
    std::mt19937 random(7);
    // The alphabet mixes quote, backslash, control bytes, DEL and bytes at or above 0x80, so short
    // random strings hit many valid and invalid sequences.
    const std::string alphabet = "a\"\\\x01\x1f\x7f\x80\xBF\xC2\xE4\xB8\xAD\xF0\x9F";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // random() % 8 gives lengths of 0 to 7, so the empty text recurs as well.
        for (int n = static_cast<int>(random() % 8); n > 0; --n) text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    // PrintToString shows the failing text with escapes, so unprintable bytes are visible in the
    // message.
    for (const std::string& text : texts) EXPECT_EQ(ours(text), library(text)) << ::testing::PrintToString(text);
}

TEST(Csv, FieldsAreQuotedOnlyWhenNeeded) {
    EXPECT_EQ(csvField("甲公司"), "甲公司");
    EXPECT_EQ(csvField(""), "");
    // A comma or quote forces quoting, and each inner quote is doubled.
    EXPECT_EQ(csvField("A,B \"C\""), "\"A,B \"\"C\"\"\"");
    // A newline or a lone carriage return also forces quoting.
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(csvField("cr\r"), "\"cr\r\"");
}

TEST(Csv, SheetHasMarkHeaderAndOneLinePerBidRow) {
    // Seven columns and three rows: header row 0 and two bid rows; setText takes the column first,
    // then the row.
    Grid sheet(7, 3);
    sheet.setText(1, 0, "投标单位名称");  // the header row is not a bid row
    sheet.setText(1, 1, "甲公司, \"总部\"");
    sheet.setText(2, 1, "90");
    sheet.setText(6, 1, "Yes");
    sheet.setText(5, 2, "备注");
    std::ostringstream out;
    writeSheetCsv(out, sheet);
    // The output starts with a UTF-8 byte order mark and ends lines with CRLF. Sheet columns 1 to
    // 6 map to the six named fields in order, and the header cell at row 0 is not written.
    EXPECT_EQ(out.str(),
              "\xEF\xBB\xBF"
              "firm,price,score,status,remark,mark\r\n"
              "\"甲公司, \"\"总部\"\"\",90,,,,Yes\r\n"
              ",,,,备注,\r\n");
}

TEST(ProjectJson, ReadsTextsRowsAndIgnoresRun) {
    // Row 0 gives two cells, one null colour and one strike flag; row 1 is an empty object; the
    // run object is accepted and dropped.
    const ProjectDocument doc = parseProjectJson(R"({
        "texts": {"TxtBdj": "100", "Txtmark": ""},
        "rows": [ {"cells": ["甲", "90"], "colors": [null, "#0000FF"], "strike": [true]}, {} ],
        "run": {"outcome": "completed"} })",
                                                 "p.json");
    // texts is indexed by position: TxtBdj lands at 5 and Txtmark at 16. A name that is not given
    // stays nullopt, while an empty string stays a present, empty value.
    EXPECT_EQ(doc.texts[5], "100");
    EXPECT_EQ(doc.texts[16], "");
    EXPECT_FALSE(doc.texts[0].has_value());
    ASSERT_EQ(doc.rows.size(), 2u);
    EXPECT_EQ(doc.rows[0].cells[0], "甲");
    EXPECT_EQ(doc.rows[0].cells[1], "90");
    // Cells that are not given read as empty; each row holds six, and cells[5] is the last.
    EXPECT_EQ(doc.rows[0].cells[5], "");
    // A null colour reads as kColorWindowText, the colour that has no text form.
    EXPECT_EQ(doc.rows[0].colors[0], kColorWindowText);
    EXPECT_EQ(doc.rows[0].colors[1], rgb(0, 0, 255));
    EXPECT_TRUE(doc.rows[0].strike[0]);
    // Strike flags that are not given read as false.
    EXPECT_FALSE(doc.rows[0].strike[1]);
    EXPECT_EQ(doc.rows[1].cells[0], "");
}

TEST(ProjectJson, MalformedDocumentsNameTheProblem) {
    // Each expected text is a fragment that must appear in the message. Keys are joined by dots
    // and array items written as [n]; a syntax error gives its line and column instead.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "p.json: 第 1 行第 2 列: 不是有效的 JSON 文本"},
        {"[]", "p.json: （文档）: 应为 JSON 对象"},
        {R"({"text": {}})", "p.json: text: 不是工程文档的键"},
        {R"({"texts": {"TxtBdj": 100}})", "texts.TxtBdj"},
        {R"({"texts": {"TxtKvalue": "1"}})", "p.json: texts.TxtKvalue: 不是工程文字的名称"},
        {R"({"rows": {}})", "rows"},
        {R"({"rows": [{"cells": ["1","2","3","4","5","6","7"]}]})", "rows[0].cells: 最多 6 项"},
        {R"({"rows": [{"cells": [1]}]})", "rows[0].cells[0]"},
        {R"({"rows": [{}, {"colors": ["green"]}]})", "rows[1].colors[0]"},
        {R"({"rows": [{"strike": [true, false, true]}]})", "rows[0].strike: 最多 2 项"},
        {R"({"rows": [{"strike": ["yes"]}]})", "rows[0].strike[0]"},
        {R"({"rows": [{"mark": "1"}]})", "rows[0].mark: 不是行的键"},
    };
    for (const auto& [json, expected] : cases) {
        try {
            parseProjectJson(json, "p.json");
            // Reaching this line means nothing was thrown; an exception of another type escapes
            // the try and fails the test.
            ADD_FAILURE() << "accepted " << json;
        } catch (const FileError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.starts_with("p.json: ")) << what;
            EXPECT_NE(what.find(expected), std::string::npos) << what;
        }
    }
}
