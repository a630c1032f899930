/*
 * Trims blank characters from both ends of a view without copying; the Blanks choice decides which
 * bytes or UTF-8 sequences are blank.
 */
#include "evaluation/text/blank_text.h"

namespace bidsim::evaluation {

namespace {

// UTF-8 encodings of U+3000 and U+00A0, matched whole so a multibyte character is never cut.
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool isAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The space itself (0x20) is included, so Controls also trims ordinary spaces.
    return byte <= 0x20 || byte == 0x7F;
}

// The length of the blank at the start (or at the end) of `text`, 0 if none.
std::size_t blankAtFront(std::string_view text, Blanks blanks) {
    if (text.empty()) return 0;
    // Controls tests single bytes only and never the multibyte spaces.
    if (blanks == Blanks::Controls) return isControl(text.front()) ? 1 : 0;
    if (isAsciiBlank(text.front())) return 1;
    if (blanks == Blanks::AllSpaces) {
        if (text.starts_with(kIdeographicSpace)) return kIdeographicSpace.size();
        if (text.starts_with(kNoBreakSpace)) return kNoBreakSpace.size();
    }
    return 0;
}

std::size_t blankAtBack(std::string_view text, Blanks blanks) {
    if (text.empty()) return 0;
    if (blanks == Blanks::Controls) return isControl(text.back()) ? 1 : 0;
    if (isAsciiBlank(text.back())) return 1;
    if (blanks == Blanks::AllSpaces) {
        if (text.ends_with(kIdeographicSpace)) return kIdeographicSpace.size();
        if (text.ends_with(kNoBreakSpace)) return kNoBreakSpace.size();
    }
    return 0;
}

}  // namespace

// Each end is trimmed until nothing blank is left there. The result views the caller's text and
// must not outlive it.
std::string_view trimmed(std::string_view text, Blanks blanks) {
    while (const std::size_t n = blankAtFront(text, blanks)) text.remove_prefix(n);
    while (const std::size_t n = blankAtBack(text, blanks)) text.remove_suffix(n);
    return text;
}

}  // namespace bidsim::evaluation
