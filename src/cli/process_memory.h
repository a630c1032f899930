#pragma once

namespace bidsim::cli {

// Readies the heap of this short-lived process for a large sheet: see the
// definition for the why. Only hints: where the system refuses one, memory
// works as it always does.
void prepareHeapForLargeSheets() noexcept;

}  // namespace bidsim::cli
