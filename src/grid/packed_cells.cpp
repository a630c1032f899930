/*
 * Packs cells for undo into parallel records. push appends each cell's text to one shared string,
 * records where that text ends, and maps its colour, style and font to a 16-bit index into a table
 * of distinct formats. at rebuilds a cell from the previous end, its own end and its format entry.
 * Cells are read back by position in push order.
 */
#include "grid/packed_cells.h"

#include <limits>
#include <stdexcept>

namespace bidsim::grid {

std::uint16_t PackedCells::formatIndex(const Format& format) {
    // Cells near each other mostly share a format; few formats exist at all.
    if (lastFormat_ < formats_.size() && formats_[lastFormat_] == format) return lastFormat_;
    for (std::size_t i = 0; i < formats_.size(); ++i) {
        if (formats_[i] == format) return lastFormat_ = static_cast<std::uint16_t>(i);
    }
    // The new entry's index is the table's old size, so this throws before an index would pass
    // 65535 and no longer fit the 16-bit format_ entries.
    if (formats_.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("too many cell formats to keep for undo");
    formats_.push_back(format);
    return lastFormat_ = static_cast<std::uint16_t>(formats_.size() - 1);
}

void PackedCells::push(const CellView& cell) {
    // Ends are kept as 32-bit offsets, so the whole buffer must stay within 2^32 - 1 bytes.
    if (texts_.size() + cell.text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too much text to keep for undo");
    texts_ += cell.text;
    ends_.push_back(static_cast<std::uint32_t>(texts_.size()));
    format_.push_back(formatIndex(Format{cell.fontColor, cell.style, cell.font}));
}

CellView PackedCells::at(std::size_t index) const {
    // Cell 0 begins at 0, and any other cell begins where the one before it ended. For example,
    // ends {3, 3, 8} give cell 1 an empty text and cell 2 bytes 3 to 8.
    const std::size_t begin = index == 0 ? 0 : ends_.at(index - 1);
    const Format& format = formats_[format_.at(index)];
    // The ids came from cells, so they fit a cell again.
    return CellView{std::string_view(texts_).substr(begin, ends_[index] - begin), format.color,
                    static_cast<std::uint16_t>(format.style), static_cast<std::uint16_t>(format.font)};
}

std::size_t PackedCells::memoryBytes() const {
    return sizeof(*this) + texts_.capacity() + ends_.capacity() * sizeof(std::uint32_t) +
           format_.capacity() * sizeof(std::uint16_t) + formats_.capacity() * sizeof(Format);
}

void PackedCells::shrinkToFit() {
    texts_.shrink_to_fit();
    ends_.shrink_to_fit();
    format_.shrink_to_fit();
    formats_.shrink_to_fit();
}

}  // namespace bidsim::grid
