/*
 * Tests for trimmed, which removes one chosen kind of blank from both ends of a text and never
 * from the middle. Ascii removes ASCII white space only; AllSpaces also removes the ideographic
 * and no-break spaces; Controls also removes control characters.
 */
#include "evaluation/text/blank_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace bidsim::evaluation;

namespace {

struct TrimCase {
    std::string text;
    Blanks blanks;
    std::string expected;
};

const std::string kIdeographicSpace = "\xE3\x80\x80";
const std::string kNoBreakSpace = "\xC2\xA0";

}  // namespace

TEST(BlankText, EachKindTrimsItsOwnBlanksAndNothingInside) {
    // This text mixes wider spaces with ASCII ones, so the same input shows where Ascii stops and
    // AllSpaces goes on.
    const std::string tableCell = kIdeographicSpace + " 甲 公司\t" + kNoBreakSpace + "\r\n";
    const TrimCase cases[] = {
        {" \t甲 公司\r\n", Blanks::Ascii, "甲 公司"},
        {tableCell, Blanks::Ascii, kIdeographicSpace + " 甲 公司\t" + kNoBreakSpace},
        {tableCell, Blanks::AllSpaces, "甲 公司"},
        {"\x01 12.5\x7F", Blanks::Controls, "12.5"},
        {"\x01 12.5\x7F", Blanks::Ascii, "\x01 12.5\x7F"},
        {" \t\r\n", Blanks::Ascii, ""},
        {"", Blanks::AllSpaces, ""},
        // A character ending in the byte 0xA0 is no blank: 蠠 is E8 A0 A0.
        {"\xE8\xA0\xA0", Blanks::AllSpaces, "\xE8\xA0\xA0"},
    };
    for (const TrimCase& c : cases) {
        // SCOPED_TRACE attaches the input text to any failure in this iteration.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimmed(c.text, c.blanks), c.expected);
    }
}
