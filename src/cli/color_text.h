#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "grid/color.h"

namespace bidsim::cli {

// Font colours as the command line shows them: "#RRGGBB" for a colour given by
// its parts, "system:N" for system colour number N (other than window text),
// "none" for the grid's "no colour". A cell in window text, that is with no
// colour of its own, has no text at all (JSON null).
std::optional<std::string> colorText(grid::Color color);

// The inverse of colorText; std::nullopt for a text that is none of those forms.
std::optional<grid::Color> parseColorText(std::string_view text);

}  // namespace bidsim::cli
