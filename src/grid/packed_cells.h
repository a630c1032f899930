#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/grid.h"

namespace bidsim::grid {

// Cells kept for undo at little cost: all texts in one buffer, each distinct
// format (colour, style, font) once. Thousands of cells sharing a format and
// short texts take a few bytes each instead of a string apiece.
class PackedCells {
public:
    void push(const CellView& cell);
    // The cell's text is a view of this object's buffer, valid until the next push.
    CellView at(std::size_t index) const;
    std::size_t size() const { return ends_.size(); }
    std::size_t memoryBytes() const;
    void shrinkToFit();

private:
    struct Format {
        Color color = kColorWindowText;
        StyleId style = 0;
        FontId font = 0;
        bool operator==(const Format&) const = default;
    };
    std::uint16_t formatIndex(const Format& format);

    std::string texts_;
    std::vector<std::uint32_t> ends_;    // end of each cell's text in texts_
    std::vector<std::uint16_t> format_;  // index into formats_
    std::vector<Format> formats_;
    std::uint16_t lastFormat_ = 0;
};

}  // namespace bidsim::grid
