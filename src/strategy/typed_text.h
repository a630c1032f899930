#pragma once

#include <string>
#include <string_view>

namespace bidsim::strategy {

// The text with full-width forms read as the plain characters they stand for,
// as a Chinese input method types them: full-width digits, letters and
// punctuation (U+FF01 to U+FF5E, "０．９５", "，", "；", "：") become their ASCII
// forms and the ideographic space a blank. Everything else stays as it is.
std::string plainWidthText(std::string_view utf8);

}  // namespace bidsim::strategy
