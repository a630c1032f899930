#pragma once

// Threads and child processes where the platform has them. A WebAssembly
// module without pthreads (a page opened from a file has no cross-origin
// isolation, so no shared memory) has neither: there a thread does its work
// at once on the calling thread, and work shared out through a common queue
// ends exactly as it would on many threads.

#if !BIDSIM_PORT_NO_THREADS
#include <algorithm>
#include <thread>
#endif
#include <utility>

namespace bidsim::port {

#if BIDSIM_PORT_NO_THREADS
// Runs `work` to its end before the constructor returns.
class JoiningThread {
public:
    template <class Work>
    explicit JoiningThread(Work&& work) {
        std::forward<Work>(work)();
    }
};

// How many threads a computation that may use them all should start.
inline int hardwareThreads() { return 1; }

inline constexpr bool kThreads = false;
#else
using JoiningThread = std::jthread;

inline int hardwareThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

inline constexpr bool kThreads = true;
#endif

// Whether work can be put into a child process of its own (fork).
#if defined(__EMSCRIPTEN__)
inline constexpr bool kChildProcesses = false;
#else
inline constexpr bool kChildProcesses = true;
#endif

}  // namespace bidsim::port
