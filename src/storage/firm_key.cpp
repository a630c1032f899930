/*
 * Builds the comparison key for firm names. plainNumberText folds the text first. A byte-wise pass
 * then drops ASCII blanks, maps the listed brackets to parentheses and lowers ASCII letters,
 * copying every other byte unchanged.
 */
#include "storage/firm_key.h"

#include "evaluation/text/typed_number.h"

namespace bidsim::storage {

std::string firmKey(std::string_view name) {
    // Full-width forms and blanks of every kind are folded by the number reader's own folding.
    const std::string plain = evaluation::plainNumberText(name);
    std::string key;
    key.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        // Only ASCII blanks are dropped here; other blanks depend on the folding done before.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
        if (c == '[' || c == '{') key.push_back('(');
        else if (c == ']' || c == '}') key.push_back(')');
        else if (c >= 'A' && c <= 'Z') key.push_back(static_cast<char>(c - 'A' + 'a'));
        // 【 】 〔 〕 are E3 80 90/91/94/95 in UTF-8.
        else if (c == '\xE3' && i + 2 < plain.size() && plain[i + 1] == '\x80' &&
                 (plain[i + 2] == '\x90' || plain[i + 2] == '\x94')) {
            key.push_back('(');
            i += 2;
        } else if (c == '\xE3' && i + 2 < plain.size() && plain[i + 1] == '\x80' &&
                   (plain[i + 2] == '\x91' || plain[i + 2] == '\x95')) {
            key.push_back(')');
            i += 2;
        } else {
            key.push_back(c);
        }
    }
    return key;
}

}  // namespace bidsim::storage
