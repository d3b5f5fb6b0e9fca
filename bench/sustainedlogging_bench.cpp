// Logging under a sustained load: one thread logs call lines as fast as it
// can, a callback takes every line. Reported: the lines per second that
// reach the files and the callback (over the whole run, the final write
// included), the lines left out for want of room, and the peak growth of
// the process's resident memory while the load lasted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "loggingstack.h"

namespace {

using namespace Corvelin::MotionControl;

const std::string SustainedMessage =
    "[27000123] ZORV_GetPositionCounter(hDevice=0x00000001, pPositionCounter=0x00007FFC5A3B1E40, "
    "maxWaitInMilliseconds=0)";

std::atomic<std::uint64_t> sustainedCallbackLines{0};
void CountSustainedLine(const char*, unsigned, unsigned) { ++sustainedCallbackLines; }

std::uint64_t SustainedResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Arg: the logging interval in milliseconds (2000, the default; 0, every
// line written as it is logged). The console prints nothing.
void BM_SustainedLogging(benchmark::State& state) {
    const std::int64_t interval = state.range(0);
    ZorvBench::LoggingStack stack("logging.consoleOutput.level=None\nlogging.interval=" + std::to_string(interval));
    sustainedCallbackLines = 0;
    if (stack.Manager().RegisterLoggingHandler(&CountSustainedLine, ZORV_LogLevel_Information,
                                               ZORV_LogCategoryFilter_NativeApi, 0) != ResultCode::Success) {
        state.SkipWithError("no callback");
        return;
    }
    const auto logger = stack.Logger();
    const std::uint64_t before = SustainedResidentBytes();
    std::atomic<std::uint64_t> peak{before};
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
        while (sampling) {
            peak = std::max<std::uint64_t>(peak, SustainedResidentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t logged = 0;
    for (auto _ : state) {
        logger->LogLine(Logging::LogLevel::Information, Logging::LogCategory::NativeApi, SustainedMessage);
        ++logged;
    }
    stack.Stop();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sampling = false;
    sampler.join();
    const std::uint64_t inFiles = stack.CountInFiles("ZORV_GetPositionCounter");
    const std::uint64_t leftOut = stack.LeftOutLines();
    state.counters["file_lines_per_s"] = static_cast<double>(inFiles) / seconds;
    state.counters["callback_lines_per_s"] = static_cast<double>(sustainedCallbackLines.load()) / seconds;
    state.counters["left_out_share"] = logged == 0 ? 0.0 : static_cast<double>(leftOut) / static_cast<double>(logged);
    state.counters["peak_growth_mib"] = static_cast<double>(peak - before) / (1024.0 * 1024.0);
    if (stack.Manager().UnregisterLoggingHandler(&CountSustainedLine) != ResultCode::Success) {
        state.SkipWithError("the callback stayed");
    }
}
BENCHMARK(BM_SustainedLogging)->Arg(2000)->Arg(0)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kNanosecond);

}  // namespace
