#pragma once

// std::to_chars and std::from_chars for double built on Google's
// double-conversion, for standard libraries that lack them. Same results as
// libstdc++'s, character for character and bit for bit (double_chars_test):
// to_chars gives the shortest digits that read back as the value, in the
// form the format asks for (without one, the shorter of fixed and
// scientific, fixed on a tie); the fixed form of a whole number writes its
// exact digits. from_chars reads [-]digits[.digits][e[+|-]digits], inf,
// infinity and nan[(chars)] in any case, rounds to nearest (ties to even),
// and leaves the value alone with result_out_of_range when the text is too
// large or too small (not zero) for a double. Hexadecimal is not offered.

#include <charconv>

namespace bidsim::port::double_chars {

std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format);
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format format = std::chars_format::general);

}  // namespace bidsim::port::double_chars
