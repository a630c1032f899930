/*
 * Runs a piece of work in a forked child under processor, core-file and address-space limits, and
 * reads its answer back through a pipe against a wall-clock deadline and a cap on answer size. The
 * child tags its answer with 'T' for a result or 'E' for an error reason, writes it and exits. The
 * parent reads until end of file, the deadline or the cap, kills the child on a timeout or an
 * overlong answer, reaps it with wait4 and turns the outcome into a returned string or an
 * ExchangeError. Without fork the work runs in this process, with the same error mapping.
 */
#include "exchange/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <fstream>

#include "exchange/exchange_error.h"
#include "port/concurrency.h"

namespace bidsim::exchange {

namespace {

// The address space the process holds now (the first field of statm, in pages).
// Unused where the child's memory is not capped (under the sanitizers).
[[maybe_unused]] std::size_t addressSpaceBytes() {
    // When statm cannot be read, pages stays 0 and the cap becomes extraMemoryBytes alone.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::string sizeText(std::size_t bytes) {
    // One MiB or more shows as whole megabytes rounded down: 1 << 28 gives "256 MB", and 1,500,000
    // bytes gives "1 MB".
    return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " 字节";
}

std::string memoryReason(const ChildLimits& limits) {
    return "读取所需的内存超过了 " + sizeText(limits.extraMemoryBytes) + " 的限制，已停止读取；文件可能已损坏，或者内容太多。";
}

void limitChild(const ChildLimits& limits) {
    // The hard limit is one second above the soft one, so SIGXCPU comes at cpuSeconds and SIGKILL
    // follows a second later if the signal does not end the child.
    const rlimit cpu{limits.cpuSeconds, limits.cpuSeconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    // A child stopped by a limit leaves no core file behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if constexpr (kChildMemoryCapped) {
        // The child's current address space includes everything inherited through fork, so the cap
        // is headroom above that: with 300 MB mapped and the default 1 GiB extra, the limit is
        // about 1.3 GB.
        const rlim_t space = addressSpaceBytes() + limits.extraMemoryBytes;
        const rlimit memory{space, space};
        ::setrlimit(RLIMIT_AS, &memory);
    }
}

std::string timeReason(std::uint64_t seconds) {
    return "读取超过了 " + std::to_string(seconds) + " 秒的时间限制，已停止读取；文件可能已损坏，或者内容太多。";
}

[[noreturn]] void answerAndExit(int fd, const std::string& answer) {
    // Short writes and EINTR are retried until every byte is out. A failing or zero-length write
    // exits with status 1, which the parent reports as the plain failure. _exit skips the parent's
    // atexit handlers and the stdio buffers inherited through fork.
    for (std::size_t done = 0; done < answer.size();) {
        const ssize_t n = ::write(fd, answer.data() + done, answer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(1);
        done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

}  // namespace

std::string answerOfChild(const std::function<std::string()>& work, const ChildLimits& limits,
                          const std::string& source, const std::string& failure) {
    if constexpr (!port::kChildProcesses) {
        // No fork (WebAssembly): the work runs here, its faults told as a
        // child's would be; a page runs it in a worker it can stop.
        try {
            return work();
        } catch (const ExchangeError& e) {
            throw ExchangeError(source, e.reason());
        } catch (const std::bad_alloc&) {
            throw ExchangeError(source, memoryReason(limits));
        } catch (...) {
            throw ExchangeError(source, failure);
        }
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw ExchangeError(source, failure);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw ExchangeError(source, failure);
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        limitChild(limits);
        std::string answer;
        try {
            // The one-letter tag lets the parent tell a result from an error reason, even an empty
            // one; the parent strips it before use.
            answer = "T" + work();
        } catch (const ExchangeError& e) {
            answer = "E" + e.reason();
        } catch (const std::bad_alloc&) {
            answer = "E" + memoryReason(limits);
        } catch (...) {
            answer = "E" + failure;
        }
        answerAndExit(pipeEnds[1], answer);
    }

    ::close(pipeEnds[1]);
    std::string answer;
    bool failed = false;
    std::string reason = failure;
    // One deadline covers the whole read loop, so each poll waits only for the time that is left.
    const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{pipeEnds[0], POLLIN, 0};
        // Once the time is spent, poll is skipped and the outcome is treated as a timeout.
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            failed = true;  // no answer in time: the child is stopped below
            reason = timeReason(static_cast<std::uint64_t>(limits.wallTime.count()));
            break;
        }
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes means the child has closed its end by exiting. A read error also ends the
        // loop, and the exit status then decides the outcome.
        if (n <= 0) break;
        // The check runs before the append, so the collected answer, tag included, never exceeds
        // maxAnswerBytes.
        if (answer.size() + static_cast<std::size_t>(n) > limits.maxAnswerBytes) {
            failed = true;
            reason = "的内容超过了 " + sizeText(limits.maxAnswerBytes) + "，不是投标报价表，无法导入。";
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    // Only a timeout or an overlong answer kills the child; otherwise it has already closed the
    // pipe and is exiting on its own.
    if (failed) ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // Stopped by its processor time limit (SIGXCPU, then SIGKILL at the hard limit).
    const auto cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec;
    // This check is skipped when the parent has already failed the run, so the reason it set is
    // kept. A child ends up here after SIGXCPU, or after the SIGKILL at the hard limit once its
    // user and system seconds reach cpuSeconds.
    if (!failed && WIFSIGNALED(status) &&
        (WTERMSIG(status) == SIGXCPU || static_cast<std::uint64_t>(cpuSeconds) >= limits.cpuSeconds)) {
        failed = true;
        reason = timeReason(limits.cpuSeconds);
    }
    if (failed) throw ExchangeError(source, reason);
    // A crash by any other signal, a nonzero exit or a child that wrote nothing all give the
    // caller's failure text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) throw ExchangeError(source, failure);
    if (answer[0] == 'E') throw ExchangeError(source, answer.substr(1));
    return answer.substr(1);
}

}  // namespace bidsim::exchange
