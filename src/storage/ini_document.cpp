/*
 * Keeps an initialisation file as a vector of its lines and edits it in place. The constructor
 * splits the bytes at LF and drops one trailing CR per line. findSection and findKey locate a
 * section's span and a key's line by linear scan, and value, setValue and removeKey work through
 * them, so only the line they touch changes. bytes joins the lines with CRLF after every line, the
 * last included.
 */
#include "storage/ini_document.h"

#include "evaluation/text/blank_text.h"

namespace bidsim::storage {

namespace {

std::string_view blankTrimmed(std::string_view s) { return evaluation::trimmed(s, evaluation::Blanks::Ascii); }

// ASCII-only case folding: bytes outside A to Z, such as those of multibyte names, must match
// exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = blankTrimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // The name runs to the first ']' on the line and any text after it is ignored, so "[A] x" is
    // section A.
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return blankTrimmed(line.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    line = blankTrimmed(line);
    return !line.empty() && line.front() == ';';
}

}  // namespace

IniDocument::IniDocument(std::string_view bytes) {
    std::size_t start = 0;
    // Splitting stops at the end of the bytes, so "a\n" gives the one line "a" and empty input
    // gives no lines; bytes() then writes "a\r\n" and nothing.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        start = end + 1;
    }
}

std::optional<IniDocument::Range> IniDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !sameName(*name, section)) continue;
        // The section runs until the next line that reads as a header, or to the end of the file;
        // the first matching header wins.
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end])) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const std::string_view line = lines_[i];
        // Lines starting with ';' are skipped even when they hold '=', and lines without '=' are
        // never keys.
        if (isComment(line)) continue;
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && sameName(blankTrimmed(line.substr(0, eq)), key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range) return std::nullopt;
    const auto at = findKey(*range, key);
    if (!at) return std::nullopt;
    const std::string_view line = lines_[*at];
    // findKey only returns lines holding '=', so this find cannot miss; the value is everything
    // after the first '='.
    std::string_view v = blankTrimmed(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    auto range = findSection(section);
    if (!range) {
        // The new section follows whatever the file ends with, with no blank line added before it.
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(line));
        return;
    }
    if (const auto at = findKey(*range, key)) {
        lines_[*at] = std::move(line);
        return;
    }
    // After the section's last non-blank line, so blank separators stay below it.
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && blankTrimmed(lines_[insertAt - 1]).empty()) --insertAt;
    // For [S], a=1, blank, blank, [T] the range ends at index 4; backing over the two blanks gives
    // 2, so the new key lands right after a=1.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

void IniDocument::removeKey(std::string_view section, std::string_view key) {
    const auto range = findSection(section);
    if (!range) return;
    if (const auto at = findKey(*range, key)) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
}

std::string IniDocument::bytes() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace bidsim::storage
