#include "cli/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "grid/block_allocator.h"

namespace bidsim::cli {

// A command on a 60,000-bid project fills some 20 MB in a few steps (the
// file read, the sheet, the analysis's lists, the output) and then ends.
// Filled 4 KiB at a time, that memory costs thousands of page faults, which
// on a virtual machine take more time than the work itself. So:
// - large blocks come from the heap, and memory one stage frees (the file
//   read, the analysis's working lists) stays there for the next stage;
// - the heap grows in one step large enough for such a project, and that
//   step is backed by huge pages, so it fills in 2 MiB faults.
// Untouched heap costs no memory.
void prepareHeapForLargeSheets() noexcept {
    constexpr std::size_t kHeapStep = std::size_t{64} << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
    // A block larger than what is left at the top makes the heap grow now,
    // by the step; freed, it stays part of the heap.
    void* const before = ::sbrk(0);
    void* volatile block = std::malloc(std::size_t{1} << 20);  // volatile: the pair must not be optimised away
    std::free(block);
    void* const after = ::sbrk(0);
    if (before == reinterpret_cast<void*>(-1) || after == reinterpret_cast<void*>(-1)) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(before);
    const auto end = reinterpret_cast<std::uintptr_t>(after);
    if (end > begin) grid::adviseHugePages(before, end - begin);
}

}  // namespace bidsim::cli
