#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bidsim::evaluation {

// Whether a character typed into a numeric parameter field reaches the field:
// backspace, the full stop and the digits 0 to 9 do, everything else is dropped.
bool acceptNumericKey(char32_t key);

// Reads a decimal number ("." as decimal point, optional sign and exponent,
// blanks and control characters around it ignored), independent of the locale.
// Anything else, and a value beyond the range of a double, yields `fallback`.
// Never yields NaN, an infinity or a negative zero.
double readNumber(std::string_view text, double fallback = 0.0);

// True when nothing is left of the text once blanks and control characters are
// removed from both ends.
bool isBlankText(std::string_view text);

// All writing forms round what the user sees: the double is first turned into
// its shortest round-trip decimal text (1.005 is "1.005", not 1.00499999...),
// and that decimal is rounded half away from zero. So 2.125 gives "2.13" and
// 1.005 gives "1.01". Negative values carry a leading minus; "-0" never appears.

// Pattern "0.##": at most two decimals, no trailing zeros, no lone point.
std::string formatMoney(double value);

// Exactly `decimals` decimals (0 writes no decimal point).
std::string formatScore(double value, int decimals);

// The general form: the shortest text with at most 15 significant digits; very
// large (16 or more integer digits) and very small (below 0.00001) values are
// written with an exponent, as in 1E20 or 1.5E-7.
std::string formatGeneral(double value);

// The shortest text that reads back as exactly this double, as a machine reads
// it back ("13", "0.97", "1e-07"): for stored values and machine-read output.
std::string shortestText(double value);
// The same never with an exponent ("0.0000001"): for a value a user reads and
// may type back.
std::string shortestDecimalText(double value);

// The score format pattern for a score-decimals text: "0" for 0, "0.0" … "0.000000"
// for 1 to 6. A text that is not a whole number counts as 0; a whole number
// outside 0 to 6 gives no pattern.
std::optional<std::string> scoreFormatFromDecimals(std::string_view decimalsText);

// The score-decimals text as the page's spin field holds it, and as a project
// opens with it: a whole number from 0 to 6 (one outside is taken to the
// nearer end; a text that is no whole number reads as 0).
std::string scoreDecimalsInRange(std::string_view text);

// Writes a score in a pattern made by scoreFormatFromDecimals; an empty (or
// unknown) pattern writes the general form.
std::string formatScoreIn(std::string_view pattern, double value);

}  // namespace bidsim::evaluation
