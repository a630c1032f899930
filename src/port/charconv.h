#pragma once

// Floating-point to_chars and from_chars for double, as the standard defines
// them: the shortest text that reads back as the same double, and a reading
// rounded correctly from any number of digits. Where the standard library has
// them (libstdc++) these are its own; where it does not (emscripten's libc++
// 14) Google's double-conversion computes the digits (port/double_chars.h),
// and a native test compares the two over millions of values.

#include <charconv>

#if BIDSIM_PORT_DOUBLE_CHARS
#include "port/double_chars.h"
#endif

namespace bidsim::port {

#if BIDSIM_PORT_DOUBLE_CHARS
using double_chars::from_chars;
using double_chars::to_chars;
#else
inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general) {
    return std::from_chars(first, last, value, format);
}
#endif

}  // namespace bidsim::port
