#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace bidsim::exchange {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BIDSIM_SANITIZED_ADDRESSES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BIDSIM_SANITIZED_ADDRESSES 1
#endif
#endif

// Sanitizers reserve terabytes of shadow memory: a cap on the address space
// would stop them, not the reader, so their builds leave memory uncapped.
#ifdef BIDSIM_SANITIZED_ADDRESSES
inline constexpr bool kChildMemoryCapped = false;
#else
inline constexpr bool kChildMemoryCapped = true;
#endif

// How far a child process may go before it is stopped.
struct ChildLimits {
    // Address space beyond what the child starts with (see kChildMemoryCapped).
    std::size_t extraMemoryBytes = std::size_t{1} << 30;
    unsigned cpuSeconds = 20;
    std::chrono::seconds wallTime{60};
    std::size_t maxAnswerBytes = std::size_t{1} << 28;
};

// Runs `work` in a child process (fork) under `limits` and returns the bytes
// it answered, so that a reader of hostile files can at worst end the child.
// An ExchangeError thrown in the child is thrown again here with its reason;
// a child stopped by its time or memory limit, or one that answers too much,
// throws an ExchangeError that says so; one that fails otherwise throws
// ExchangeError(source, failure).
std::string answerOfChild(const std::function<std::string()>& work, const ChildLimits& limits,
                          const std::string& source, const std::string& failure);

}  // namespace bidsim::exchange
