/*
 * Little-endian helpers for building and parsing byte strings. The put functions append to a
 * string. The get functions read at a given offset and do no bounds checks of their own. Wider
 * reads are built from narrower ones: getU32 over the bytes 01 02 03 04 gives 0x04030201.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bidsim::storage {

// Little-endian appends to a byte string.
inline void putU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

inline void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    // v >> 8 yields the high byte, and the cast to char keeps only its low 8 bits.
    out.push_back(static_cast<char>(v >> 8));
}

inline void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline void putI32(std::string& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }

inline void putZeros(std::string& out, std::size_t count) { out.append(count, '\0'); }

// Little-endian reads at fixed offsets; callers check the length first.
inline std::uint8_t getU8(std::string_view data, std::size_t at) { return static_cast<std::uint8_t>(data[at]); }

inline std::uint16_t getU16(std::string_view data, std::size_t at) {
    // getU8 goes through uint8_t, so a 0xFF byte is zero-extended and never sign-extends into the
    // high half.
    return static_cast<std::uint16_t>(getU8(data, at) | (getU8(data, at + 1) << 8));
}

inline std::uint32_t getU32(std::string_view data, std::size_t at) {
    return static_cast<std::uint32_t>(getU16(data, at)) | (static_cast<std::uint32_t>(getU16(data, at + 2)) << 16);
}

inline std::uint64_t getU64(std::string_view data, std::size_t at) {
    return static_cast<std::uint64_t>(getU32(data, at)) | (static_cast<std::uint64_t>(getU32(data, at + 4)) << 32);
}

inline std::int32_t getI32(std::string_view data, std::size_t at) {
    // A value above INT32_MAX converts to a negative number, so 0xFFFFFFFF reads as -1.
    return static_cast<std::int32_t>(getU32(data, at));
}

}  // namespace bidsim::storage
