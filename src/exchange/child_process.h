#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace bidsim::exchange {

// How far a child process may go before it is stopped.
struct ChildLimits {
    std::size_t extraMemoryBytes = std::size_t{1} << 30;  // address space beyond what the child starts with
    unsigned cpuSeconds = 20;
    std::chrono::seconds wallTime{60};
    std::size_t maxAnswerBytes = std::size_t{1} << 28;
};

// Runs `work` in a child process (fork) under `limits` and returns the bytes
// it answered, so that a reader of hostile files can at worst end the child.
// An ExchangeError thrown in the child is thrown again here with its reason;
// a child that fails otherwise, hits a limit or answers too much throws
// ExchangeError(source, failure).
std::string answerOfChild(const std::function<std::string()>& work, const ChildLimits& limits,
                          const std::string& source, const std::string& failure);

}  // namespace bidsim::exchange
