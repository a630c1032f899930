#include "strategy/typed_text.h"

namespace bidsim::strategy {

std::string plainWidthText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
        if (i + 2 < utf8.size() && byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
            out.push_back(' ');  // U+3000 ideographic space
            i += 3;
            continue;
        }
        // U+FF01 .. U+FF5E are EF BC 81 .. EF BC BF and EF BD 80 .. EF BD 9E.
        if (i + 2 < utf8.size() && byte(0) == 0xEF && (byte(1) == 0xBC || byte(1) == 0xBD)) {
            const unsigned code = 0xFF00u + ((byte(1) & 0x03u) << 6) + (byte(2) & 0x3Fu);
            if (code >= 0xFF01 && code <= 0xFF5E && (byte(2) & 0xC0u) == 0x80) {
                out.push_back(static_cast<char>(code - 0xFF01 + 0x21));
                i += 3;
                continue;
            }
        }
        out.push_back(utf8[i]);
        ++i;
    }
    return out;
}

}  // namespace bidsim::strategy
