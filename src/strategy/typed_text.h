#pragma once

#include <string>
#include <string_view>

namespace bidsim::strategy {

// The text with full-width forms read as the plain characters they stand for,
// as a Chinese input method types them (evaluation::plainNumberText, the one
// fold every typed number goes through): "０．９５", "0。95", "，", "；", "："
// become their ASCII forms and the ideographic space a blank.
std::string plainWidthText(std::string_view utf8);

}  // namespace bidsim::strategy
