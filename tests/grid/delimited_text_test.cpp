/*
 * Checks the grid's delimited-text reader against table-driven cases, then the delimiter guess, a
 * round trip through the tab writer and the HTML table writer. The cases cover line ends, quoting
 * and empty cells.
 */
#include "grid/delimited_text.h"

#include <gtest/gtest.h>

using namespace bidsim::grid;

TEST(DelimitedText, ReadsCellsAsSpreadsheetsWriteThem) {
    struct Case {
        const char* name;
        std::string_view text;
        char delimiter;
        TextTable expected;
    };
    // An empty line still gives a row holding one empty cell, while empty text gives no rows at
    // all; a '\0' delimiter never splits a line, so each line is one cell with only its quotes
    // removed.
    const Case cases[] = {
        {"tabs and CRLF, final line end", "a\tb\r\nc\td\r\n", '\t', {{"a", "b"}, {"c", "d"}}},
        {"LF and lone CR", "a\nb\rc", '\t', {{"a"}, {"b"}, {"c"}}},
        {"quoted newline and tab", "\"x\ny\tz\"\tw\r\n", '\t', {{"x\ny\tz", "w"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",2\n", ',', {{"say \"hi\"", "2"}}},
        {"quote inside an unquoted cell", "5\" pipe\tx", '\t', {{"5\" pipe", "x"}}},
        {"unclosed quote stays text", "\"abc\tdef", '\t', {{"\"abc", "def"}}},
        {"text after the closing quote", "\"ab\"cd,e", ',', {{"abcd", "e"}}},
        {"empty cells and empty line", "a,,\n\nb", ',', {{"a", "", ""}, {""}, {"b"}}},
        {"whole lines", "1,234\r\n\"q,\"\n", '\0', {{"1,234"}, {"q,"}}},
        {"empty text", "", '\t', {}},
    };
    for (const Case& c : cases) EXPECT_EQ(readDelimitedText(c.text, c.delimiter), c.expected) << c.name;
}

TEST(DelimitedText, PicksTabOnlyOutsideQuotes) {
    EXPECT_EQ(likelyDelimiter("a\tb"), '\t');
    // The only tab here lies inside quotes, so the comma found outside them wins.
    EXPECT_EQ(likelyDelimiter("\"a\tb\",c"), ',');
    EXPECT_EQ(likelyDelimiter("a,b"), ',');
}

TEST(DelimitedText, TabTextReadsBackToTheSameCells) {
    const TextTable table = {{"plain", "with\ttab", "two\nlines"}, {"\"quoted\"", "", "end"}};
    const std::string text = writeTabText(table);
    EXPECT_EQ(text.substr(0, 6), "plain\t");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // The written text must read back to the same cells even though they hold tabs, line breaks
    // and quotes, with the delimiter guessed from that text alone.
    EXPECT_EQ(readDelimitedText(text, likelyDelimiter(text)), table);
}

TEST(DelimitedText, HtmlTableEscapesAndKeepsLineBreaksInTheCell) {
    const std::string html = writeHtmlTable({{"a<b & \"c\"", "x\r\ny"}});
    EXPECT_NE(html.find("<td>a&lt;b &amp; &quot;c&quot;</td>"), std::string::npos) << html;
    // The CRLF inside the cell becomes a single br element carrying this style, so both lines stay
    // in one cell.
    EXPECT_NE(html.find("<td>x<br style=\"mso-data-placement:same-cell;\">y</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("charset=\"utf-8\""), std::string::npos);
}
