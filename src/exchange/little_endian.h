#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bidsim::exchange {

// Little-endian numbers in a byte buffer, at an offset the caller has
// checked to leave room for them.
inline std::uint16_t le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline std::uint32_t le32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(le16(bytes, at)) | static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

inline std::uint64_t le64(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint64_t>(le32(bytes, at)) | static_cast<std::uint64_t>(le32(bytes, at + 4)) << 32;
}

}  // namespace bidsim::exchange
