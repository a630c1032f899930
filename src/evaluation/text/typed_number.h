#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bidsim::evaluation {

// How a Chinese input method and spreadsheets write the characters of a
// number, folded to the plain forms: full-width digits, letters and
// punctuation (U+FF01 to U+FF5E: "０．９５", "，", "－") become ASCII, the
// ideographic full stop "。" (what the input method types for ".") a point,
// the minus sign "−" a hyphen, and every kind of blank (ideographic, no-break)
// a space. One code point stays one code point, so positions in UTF-16 text
// keep their meaning. Anything else stays as it is; a text that is not valid
// UTF-8 stays whole.
char32_t plainNumberForm(char32_t c);
std::string plainNumberText(std::string_view utf8);

// A number as typed or pasted into a parameter field, read exactly: blanks
// around it, an optional sign, digits with an optional point ("0.95", ".95",
// "1.", "1000。5", "０．９５") and thousands separators only in groups of three
// ("12,000,000"). Gives the plain text ("0.95", "1000.5", "12000000"); nothing
// for anything else ("1,5", "12万", "0.9.5", "e5"), which the field refuses
// instead of reading another number.
std::optional<std::string> readTypedDecimal(std::string_view typed);

}  // namespace bidsim::evaluation
