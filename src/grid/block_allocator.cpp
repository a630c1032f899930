/*
 * Gives the huge-page hint by rounding the block inward to huge-page boundaries and passing that
 * span to madvise.
 */
#include "grid/block_allocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace bidsim::grid {

void adviseHugePages(void* block, std::size_t bytes) noexcept {
    constexpr std::uintptr_t kHugePage = kHugePageBytes;
    // Only whole huge pages inside the block are advised.
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    // Example: a 5 MiB block at 0x1000 gives first 0x200000 and end 0x400000, which is one huge
    // page.
    if (end <= first) return;
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace bidsim::grid
