// Feeds arbitrary bytes to the grid document stream reader. Whatever it
// accepts must save again (or be refused with a StorageError), and what was
// saved must load and save to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/grid_stream.h"

using namespace bidsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    grid::Grid loaded;
    try {
        storage::loadGridFromBytes(loaded, bytes);
    } catch (const storage::StorageError&) {
        return 0;
    }
    if (loaded.updating() || !loaded.autoRowHeight()) std::abort();

    std::string saved;
    try {
        saved = storage::saveGridToBytes(loaded);
    } catch (const storage::StorageError&) {
        return 0;  // content beyond what a stream can hold, refused cleanly
    }
    grid::Grid again;
    storage::loadGridFromBytes(again, saved);  // must not throw
    if (storage::saveGridToBytes(again) != saved) std::abort();
    return 0;
}
