// One log line from the call to the file: the caller's share (making the
// item and queueing it) and the logging worker's (formatting and writing),
// counted together as process CPU, beside a simple queue and worker.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "loggingstack.h"
#include "processcpu.h"

namespace {

using namespace Corvelin::MotionControl;

// A call line of the usual length.
const std::string LogLineBenchMessage =
    "[27000123] ZORV_GetHomeParams(hDevice=0x00000001, pParams=0x00007FFC5A3B1E40, maxWaitInMilliseconds=0)";

// Goal: at most 2 us of process CPU per line (process_cpu_us) with the
// default logging stack writing every line to its file; the file is written
// out (the stack stopped) inside the measure. The caller logs a backlog's
// worth of lines, which wakes the worker, then waits (its wait not timed,
// though the worker's CPU is counted) until the file has them: the queue
// never overflows, so every line is written (left_out: 0, and every line
// read back from the files: missing: 0). A fixed number of lines (about
// 40 MiB of file), in a folder bound above them, keeps the run to seconds.
constexpr std::int64_t LogLineToFileLines = 32 * Logging::LoggingManager::BacklogLines;

void LogLinesToFile(benchmark::State& state, const std::string& moreSettings) {
    ZorvBench::LoggingStack stack("logging.fileOutput.maxFolderSize=128" + moreSettings);
    const auto logger = stack.Logger();
    const ProcessCpuMeter cpu;
    std::uint64_t logged = 0;
    for (auto _ : state) {
        logger->LogLine(Logging::LogLevel::Information, Logging::LogCategory::NativeApi, LogLineBenchMessage);
        if (++logged % Logging::LoggingManager::BacklogLines == 0) {
            state.PauseTiming();
            const bool written = stack.WaitForFileLines(logged);
            state.ResumeTiming();
            if (!written) {
                state.SkipWithError("the file did not get the lines");
                break;
            }
        }
    }
    stack.Stop();
    cpu.Report(state);
    // Read back once, after the measure.
    state.counters["left_out"] = static_cast<double>(stack.LeftOutLines());
    const std::uint64_t inFiles = stack.CountInFiles("ZORV_GetHomeParams(hDevice=0x00000001");
    state.counters["missing"] = static_cast<double>(logged > inFiles ? logged - inFiles : 0);
}

void BM_LogLineToFile(benchmark::State& state) { LogLinesToFile(state, ""); }
BENCHMARK(BM_LogLineToFile)->Iterations(LogLineToFileLines);

// The same at logging interval 0: each line is written (its file opened,
// appended and closed) by the caller as it is logged.
void BM_LogLineToFileAtIntervalZero(benchmark::State& state) { LogLinesToFile(state, "\nlogging.interval=0"); }
BENCHMARK(BM_LogLineToFileAtIntervalZero)->Iterations(LogLineToFileLines);

// Baseline: a queue of texts under a mutex, and a worker that stamps each
// with strftime and writes it to a file when stopped.
void BM_SimpleQueueLogLineToFile(benchmark::State& state) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::pair<timespec, std::string>> queue;
    bool stop = false;
    std::thread worker([&] {
        std::vector<std::pair<timespec, std::string>> taken;
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stop || queue.size() > 4096; });
            taken.swap(queue);
            const bool last = stop;
            lock.unlock();
            for (const auto& [when, text] : taken) {
                std::tm local{};
                localtime_r(&when.tv_sec, &local);
                char stamp[32];
                const std::size_t length = std::strftime(stamp, sizeof stamp, "%F %T", &local);
                std::fprintf(file, "%.*s.%03ld [Information] [Native API   ] %s\n", static_cast<int>(length), stamp,
                             when.tv_nsec / 1000000, text.c_str());
            }
            taken.clear();
            lock.lock();
            if (last) {
                return;
            }
        }
    });
    const ProcessCpuMeter cpu;
    for (auto _ : state) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::lock_guard lock(mutex);
        queue.emplace_back(now, LogLineBenchMessage);
        if (queue.size() > 4096) {
            wake.notify_one();
        }
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    wake.notify_one();
    worker.join();
    std::fflush(file);
    cpu.Report(state);
    std::fclose(file);
}
BENCHMARK(BM_SimpleQueueLogLineToFile);

}  // namespace
