#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::storage {

// A Windows initialisation file kept as its lines of raw bytes, so that
// editing a few keys leaves everything else exactly as it was. Section and key
// names compare case-insensitively (ASCII). Reads LF and CRLF; writes CRLF.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view bytes);

    // The value of the first such key in the first such section, with the
    // blanks around it and one pair of enclosing double quotes removed.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Replaces the first such key's line, or adds the key at the end of the
    // section; the section is added at the end of the file when missing.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // Removes the first such key's line; nothing happens when there is none.
    void removeKey(std::string_view section, std::string_view key);

    std::string bytes() const;

private:
    struct Range {
        std::size_t header;  // index of the section line
        std::size_t end;     // one past its last line
    };
    std::optional<Range> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;

    std::vector<std::string> lines_;
};

}  // namespace bidsim::storage
