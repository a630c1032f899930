#pragma once

#include <string_view>

namespace bidsim::evaluation {

// Which characters count as blank at the ends of a text.
enum class Blanks {
    Ascii,      // space, tab, CR and LF: lines of a settings file, cells of a pasted block, a method's texts
    AllSpaces,  // those and the ideographic space U+3000 and the no-break space U+00A0: cells of outside tables
    Controls,   // every byte up to 0x20 and DEL: around a number as typed, where no control can mean anything
};

// The text without the blanks at either end.
std::string_view trimmed(std::string_view text, Blanks blanks);

}  // namespace bidsim::evaluation
