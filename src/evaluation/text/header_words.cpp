/*
 * Matches a header name against a list of header words, either exactly or by a score.
 */
#include "evaluation/text/header_words.h"

#include <algorithm>

namespace bidsim::evaluation {

bool isHeaderWord(std::string_view name, std::span<const HeaderWord> words) {
    return std::any_of(words.begin(), words.end(), [name](const HeaderWord& word) { return word.text == name; });
}

// An exact match at index i scores 2n − i, and a word found inside scores n − i, so any exact
// match beats any inside one. With the 12 price words, "报价" scores 23, and "投标报价金额" scores 12
// through "投标报价".
int headerWordScore(std::string_view name, std::span<const HeaderWord> words) {
    const int n = static_cast<int>(words.size());
    for (int i = 0; i < n; ++i)
        if (name == words[static_cast<std::size_t>(i)].text) return 2 * n - i;
    for (int i = 0; i < n; ++i) {
        const HeaderWord& word = words[static_cast<std::size_t>(i)];
        if (!word.wholeOnly && name.find(word.text) != std::string_view::npos) return n - i;
    }
    return 0;
}

}  // namespace bidsim::evaluation
