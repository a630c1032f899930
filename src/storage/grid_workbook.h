#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "grid/grid.h"
#include "storage/grid_records.h"

namespace bidsim::storage {

// One parsed sheet section.
struct StreamSheet {
    std::optional<records::DimensionsRecord> dimensions;
    std::vector<records::ColumnFormatRecord> columnRecords;  // stream order; later ones win per column
    std::vector<records::RowRecord> rows;
    // The section's records as they lie in the stream, checked: its cells are
    // read from there when applied, so a large sheet is never held twice.
    std::string_view records;
    std::vector<records::MergedRange> merged;
};

// A whole parsed stream: the globals' lists (a record's position is its index)
// and the sheets.
struct StreamWorkbook {
    std::vector<records::FontRecord> fonts;
    std::vector<records::CellFormatRecord> formats;
    std::vector<records::PictureRecord> pictures;
    std::vector<StreamSheet> sheets;
};

// Parses a whole stream; throws StorageError with the stream's error texts.
StreamWorkbook parseGridStream(std::string_view bytes);

// Calls `apply` with each cell record of a parsed sheet, in stream order.
void forEachCell(const StreamSheet& sheet, const std::function<void(const records::CellRecord&)>& apply);

// Applies a parsed stream to a grid that was reset before.
void applyWorkbook(grid::Grid& grid, const StreamWorkbook& workbook, int pixelsPerInch);

}  // namespace bidsim::storage
