// Processes sharing one log folder, each writing every line as it is logged
// (`logging.interval` 0): what a line costs its process in CPU, and how many
// lines the processes together get into the folder each second. Each run
// forks the processes anew over an empty folder; each logs its lines through
// the library's logging stack and exits.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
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

// Arg: the processes sharing the folder. Default settings otherwise (file
// size, folder bound), so the day file is archived now and then.
void BM_SharedFolderLogging(benchmark::State& state) {
    const int processes = static_cast<int>(state.range(0));
    const Testing::TemporaryHome home;
    const std::filesystem::path folder = home.Path() / "shared";
    const std::string settings = "logging.consoleOutput.level=None\nlogging.interval=0\n"
                                 "logging.fileOutput.directory=" +
                                 folder.string();
    double cpu = 0;
    double wall = 0;
    std::uint64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        const double cpuBefore = SharedFolderChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> children;
        for (int process = 0; process < processes; ++process) {
            const pid_t child = fork();
            if (child == 0) {
                {
                    ZorvBench::LoggingStack stack(settings);
                    const auto logger = stack.Logger();
                    for (int line = 0; line < SharedFolderLinesPerProcess; ++line) {
                        logger->LogLine(Logging::LogLevel::Information, Logging::LogCategory::NativeApi,
                                        SharedFolderMessage);
                    }
                }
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
        if (failed) {
            state.SkipWithError("a logging process failed");
            return;
        }
    }
    state.counters["cpu_us_per_line"] = lines == 0 ? 0.0 : cpu * 1e6 / static_cast<double>(lines);
    state.counters["lines_per_s"] = wall == 0 ? 0.0 : static_cast<double>(lines) / wall;
}
BENCHMARK(BM_SharedFolderLogging)->Arg(1)->Arg(4)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
