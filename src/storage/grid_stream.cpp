#include "storage/grid_stream.h"

#include "storage/grid_workbook.h"
#include "storage/safe_file.h"

namespace bidsim::storage {

namespace {

// Switches automatic row height off for its lifetime and restores it, also
// when an error passes.
class AutoRowHeightOff {
public:
    explicit AutoRowHeightOff(grid::Grid& grid) : grid_(grid), saved_(grid.autoRowHeight()) {
        grid_.setAutoRowHeight(false);
    }
    ~AutoRowHeightOff() { grid_.setAutoRowHeight(saved_); }
    AutoRowHeightOff(const AutoRowHeightOff&) = delete;
    AutoRowHeightOff& operator=(const AutoRowHeightOff&) = delete;

private:
    grid::Grid& grid_;
    bool saved_;
};

void resetGrid(grid::Grid& grid) {
    grid::UpdateBatch batch(grid);
    grid.reset();
}

// Parses the whole stream first, so that a damaged one changes nothing, then
// applies it; the grid is drawn once at the end.
void readInto(grid::Grid& grid, std::string_view bytes, int pixelsPerInch) {
    if (pixelsPerInch <= 0) throw StorageError("The screen resolution must be positive");
    grid::UpdateBatch batch(grid);
    AutoRowHeightOff autoHeightOff(grid);
    const StreamWorkbook workbook = parseGridStream(bytes);
    applyWorkbook(grid, workbook, pixelsPerInch);
}

}  // namespace

void loadGridFromBytes(grid::Grid& grid, std::string_view bytes, int pixelsPerInch) {
    resetGrid(grid);
    readInto(grid, bytes, pixelsPerInch);
}

void saveGridToFile(const grid::Grid& grid, const std::string& path, bool includeFixed) {
    GridStream stream(grid, includeFixed);
    writeFileAtomically(path, stream.size(), [&stream](const ByteWriter& out) { stream.write(out); });
}

void loadGridFromFile(grid::Grid& grid, const std::string& path) {
    resetGrid(grid);
    readInto(grid, readWholeFile(path), 96);
}

}  // namespace bidsim::storage
