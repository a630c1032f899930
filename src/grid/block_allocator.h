#pragma once

#include <cstddef>
#include <memory>

namespace bidsim::grid {

// Asks the system to back the whole huge pages inside a block with huge
// pages, so that filling it costs a few page faults instead of one per 4 KiB
// page (a 60,000-row sheet fills several megabytes at once). Only a hint:
// where the system has no huge pages nothing changes.
void adviseHugePages(void* block, std::size_t bytes) noexcept;

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// The room to ask for a block of `bytes` that is filled at once: a large
// block gets a huge page more, so that the whole huge pages inside it cover
// all of its bytes. Untouched room costs no memory.
constexpr std::size_t roomForHugePages(std::size_t bytes) {
    return bytes >= kHugePageBytes ? bytes + kHugePageBytes : bytes;
}

// Allocates as std::allocator does and gives large blocks the hint above.
template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        T* block = std::allocator<T>().allocate(count);
        adviseHugePages(block, count * sizeof(T));
        return block;
    }
    void deallocate(T* block, std::size_t count) noexcept { std::allocator<T>().deallocate(block, count); }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

}  // namespace bidsim::grid
