#include "exchange/child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "exchange/exchange_error.h"
#include "port/concurrency.h"

namespace bidsim::exchange {
namespace {

constexpr const char* kFailure = "读取失败。";

// Where there is no fork (WebAssembly) the work runs in the caller: nothing
// can stop it or cap its memory from inside, so the limits are not tested there.
constexpr const char* kNoChild = "no child processes on this platform: the work runs in the caller";

std::string reasonOf(const std::function<std::string()>& work, const ChildLimits& limits = {}) {
    try {
        return "answered " + answerOfChild(work, limits, "a.xls", kFailure);
    } catch (const ExchangeError& e) {
        EXPECT_EQ(e.file(), "a.xls");
        return e.reason();
    }
}

TEST(ChildProcess, ReturnsTheAnswerOrTheErrorOfTheChild) {
    EXPECT_EQ(reasonOf([] { return std::string("table\0bytes", 11); }), std::string("answered table\0bytes", 20));
    EXPECT_EQ(reasonOf([] { return std::string(); }), "answered ");
    EXPECT_EQ(reasonOf([]() -> std::string { throw ExchangeError("a.xls", "已损坏。"); }), "已损坏。");
}

TEST(ChildProcess, TurnsAChildThatFailsIntoTheFailureAndOneThatGoesTooFarIntoItsLimit) {
    if (!port::kChildProcesses) GTEST_SKIP() << kNoChild;
    ChildLimits small;
    small.maxAnswerBytes = 1000;
    small.wallTime = std::chrono::seconds(2);
    EXPECT_EQ(reasonOf([]() -> std::string { std::abort(); }), kFailure);
    EXPECT_EQ(reasonOf([]() -> std::string { throw std::runtime_error("x"); }), kFailure);
    EXPECT_EQ(reasonOf([] { return std::string(5000, 'x'); }, small), "的内容超过了 1000 字节，不是投标报价表，无法导入。");
    // A child that never answers is stopped when its time is up, and the message says so (once: damaged).
    EXPECT_EQ(reasonOf([]() -> std::string { for (;;) ::pause(); }, small),
              "读取超过了 2 秒的时间限制，已停止读取；文件可能已损坏，或者内容太多。");
    // So is one that spends its processor time.
    ChildLimits busy;
    busy.cpuSeconds = 1;
    busy.wallTime = std::chrono::seconds(30);
    EXPECT_EQ(reasonOf([]() -> std::string {
                  volatile unsigned long n = 0;
                  for (;;) n = n + 1;
              }, busy),
              "读取超过了 1 秒的时间限制，已停止读取；文件可能已损坏，或者内容太多。");
}

TEST(ChildProcess, StopsAChildThatAllocatesBeyondItsMemory) {
    if (!port::kChildProcesses) GTEST_SKIP() << kNoChild;
    if (!kChildMemoryCapped) GTEST_SKIP() << "sanitizer builds leave the child's memory uncapped";
    ChildLimits limits;
    limits.extraMemoryBytes = std::size_t{64} << 20;
    EXPECT_EQ(reasonOf([] {
                  std::vector<std::string> blocks;
                  for (int i = 0; i < 64; ++i) blocks.emplace_back(std::size_t{16} << 20, 'x');
                  return std::to_string(blocks.size());
              }, limits),
              "读取所需的内存超过了 64 MB 的限制，已停止读取；文件可能已损坏，或者内容太多。");
}

}  // namespace
}  // namespace bidsim::exchange
