// Processes sharing one log folder, most writing every line as it is logged
// (`logging.interval` 0): what a line costs its process in CPU, how many
// lines the processes together get into the folder each second, and how
// long the slowest process's logging took to shut down (its last writes and
// archives). Each run forks the processes anew
// over an empty folder, or one at its bound from the start; each logs its
// lines through the library's logging stack and exits.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loggingstack.h"
#include "support/testenvironment.h"

namespace {

using namespace Corvelin::MotionControl;

constexpr int SharedFolderLinesPerProcess = 20000;

const std::string SharedFolderMessage =
    "[27000123] ZORV_GetPositionCounter(hDevice=0x00000001, pPositionCounter=0x00007FFC5A3B1E40, "
    "maxWaitInMilliseconds=0)";

double SharedFolderChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Archives of 16 KiB found in a folder at its bound: 46 MiB for 2,944.
constexpr std::uint64_t SharedFolderArchiveKib = 16;

// Args: the processes sharing the folder, the archives of 16 KiB the
// folder holds at the start, and `logging.interval` (at 2000, the default,
// the lines wait in the queue and the shutdown writes and archives them).
// Archives 0: an empty folder and the default settings (file size, folder
// bound), so the day file is archived now and then; else the folder is at
// its bound from the start (sparse files: their size is what the bound
// counts) and the files are archived at 16 KiB.
void BM_SharedFolderLogging(benchmark::State& state) {
    const int processes = static_cast<int>(state.range(0));
    const auto archives = static_cast<std::uint64_t>(state.range(1));
    const Testing::TemporaryHome home;
    const std::filesystem::path folder = home.Path() / "shared";
    std::string settings = "logging.consoleOutput.level=None\nlogging.interval=" + std::to_string(state.range(2)) +
                           "\nlogging.fileOutput.directory=" + folder.string();
    if (archives > 0) {
        settings += "\nlogging.fileOutput.maxFileSize=" + std::to_string(SharedFolderArchiveKib) +
                    "\nlogging.fileOutput.maxFolderSize=" + std::to_string(archives * SharedFolderArchiveKib / 1024);
    }
    // Each child's shutdown, in microseconds, where the parent reads it.
    void* const shared = ::mmap(nullptr, sizeof(std::atomic<std::int64_t>) * static_cast<std::size_t>(processes),
                                PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        state.SkipWithError("no shared memory for the shutdown times");
        return;
    }
    auto* const shutdownMicroseconds = static_cast<std::atomic<std::int64_t>*>(shared);
    double shutdownWorst = 0;
    double shutdownSum = 0;
    double cpu = 0;
    double wall = 0;
    std::uint64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (std::uint64_t archive = 1; archive <= archives; ++archive) {
            const std::filesystem::path path = folder / ("2020-01-01_" + std::to_string(archive) + ".json");
            std::ofstream(path, std::ios::binary).put('\n');
            std::filesystem::resize_file(path, SharedFolderArchiveKib << 10);
        }
        state.ResumeTiming();
        const double cpuBefore = SharedFolderChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> children;
        for (int process = 0; process < processes; ++process) {
            const pid_t child = fork();
            if (child == 0) {
                std::chrono::steady_clock::time_point stopping;
                {
                    ZorvBench::LoggingStack stack(settings);
                    const auto logger = stack.Logger();
                    for (int line = 0; line < SharedFolderLinesPerProcess; ++line) {
                        logger->LogLine(Logging::LogLevel::Information, Logging::LogCategory::NativeApi,
                                        SharedFolderMessage);
                    }
                    stopping = std::chrono::steady_clock::now();
                }
                shutdownMicroseconds[process].store(
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - stopping)
                        .count());
                _exit(0);
            }
            if (child > 0) {
                children.push_back(child);
            }
        }
        bool failed = static_cast<int>(children.size()) != processes;
        for (const pid_t child : children) {
            int status = 0;
            failed = waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || failed;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += SharedFolderChildrenCpuSeconds() - cpuBefore;
        lines += static_cast<std::uint64_t>(processes) * SharedFolderLinesPerProcess;
        for (int process = 0; process < processes; ++process) {
            const double seconds = static_cast<double>(shutdownMicroseconds[process].load()) * 1e-6;
            shutdownWorst = std::max(shutdownWorst, seconds);
            shutdownSum += seconds;
        }
        if (failed) {
            state.SkipWithError("a logging process failed");
            break;
        }
    }
    ::munmap(shared, sizeof(std::atomic<std::int64_t>) * static_cast<std::size_t>(processes));
    state.counters["cpu_us_per_line"] = lines == 0 ? 0.0 : cpu * 1e6 / static_cast<double>(lines);
    state.counters["lines_per_s"] = wall == 0 ? 0.0 : static_cast<double>(lines) / wall;
    // Goal: at most 1 s for any process, beside 20,000 archives too.
    state.counters["shutdown_s_worst"] = shutdownWorst;
    state.counters["shutdown_s_mean"] =
        state.iterations() == 0 ? 0.0 : shutdownSum / static_cast<double>(state.iterations() * processes);
}
BENCHMARK(BM_SharedFolderLogging)
    ->Args({1, 0, 0})
    ->Args({4, 0, 0})
    ->Args({1, 2944, 0})
    ->Args({4, 2944, 0})
    ->Args({1, 20000, 0})
    ->Args({4, 20000, 0})
    ->Args({4, 20000, 2000})
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
