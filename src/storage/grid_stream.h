#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "grid/grid.h"
#include "storage/safe_file.h"
#include "storage/storage_error.h"

namespace bidsim::storage {

// Messages of a stream that cannot be read.
inline constexpr std::string_view kInvalidStreamMessage = "读取记录失败. 文件无效";
// "0x%x 记录无效" for a cell record too short to name its cell.
std::string invalidRecordMessage(unsigned recordId);

// Limits of what a stream can hold. Writing refuses grids beyond them and
// reading rejects such dimensions, so a damaged file cannot make the grid
// allocate gigabytes.
inline constexpr int kMaxStreamRows = 65536;   // row numbers are 16-bit
inline constexpr int kMaxStreamCols = 65535;   // the row record stores the column count in 16 bits
inline constexpr long long kMaxStreamCells = 1LL << 20;  // e.g. 65536 rows of 16 columns
inline constexpr int kMaxCellTextUnits = 32763;  // (65535 - 8) / 2 UTF-16 units
inline constexpr int kMaxPictureBytes = 65531;   // 65535 minus the picture header
inline constexpr int kMaxMergedRanges = 8191;    // (65535 - 2) / 8
inline constexpr int kMaxTwips = 65535;
inline constexpr int kMaxRowFormatIndex = 0x0FFF;

// A grid's whole content as a grid document stream, measured before it is
// written, so that a large sheet goes to its file in pieces instead of being
// held whole. Content that the 16-bit fields cannot hold is refused with a
// StorageError when the stream is made, before any byte is produced.
class GridStream {
public:
    explicit GridStream(const grid::Grid& grid, bool includeFixed = true, int pixelsPerInch = 96);
    ~GridStream();
    GridStream(const GridStream&) = delete;
    GridStream& operator=(const GridStream&) = delete;

    std::size_t size() const;  // of the whole stream, in bytes
    // Hands the stream to `out` in pieces; the grid must not change meanwhile.
    void write(const ByteWriter& out);

private:
    class Writer;
    std::unique_ptr<Writer> writer_;
};

// Writes the grid's whole content as a grid document stream. With includeFixed
// the fixed rows and columns are written with their cells too. Content that the
// 16-bit fields cannot hold is refused with a StorageError before any byte is
// produced.
std::string saveGridToBytes(const grid::Grid& grid, bool includeFixed = true, int pixelsPerInch = 96);
// The same stream appended to `out`; on a refusal `out` is left as it was.
void appendGridBytes(std::string& out, const grid::Grid& grid, bool includeFixed = true, int pixelsPerInch = 96);

// Resets the grid, then reads a whole stream and applies it in one update
// batch with automatic row height off. A stream that fails to parse changes
// nothing but the reset.
void loadGridFromBytes(grid::Grid& grid, std::string_view bytes, int pixelsPerInch = 96);

// The same through a file; saving uses the safe write.
void saveGridToFile(const grid::Grid& grid, const std::string& path, bool includeFixed = true);
void loadGridFromFile(grid::Grid& grid, const std::string& path);

}  // namespace bidsim::storage
