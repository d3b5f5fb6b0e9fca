// The simulated compact solenoid controller at rest and read: an open twin
// whose state is Off, whose mode does not change and whose status updates
// are stopped should wake no thread (idle CPU and context switches over two
// seconds), and reading its solenoid state with a wait should cost little
// beyond the simulated round trip (goal: within 10 us of library work).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "api/zorv_qv_native.h"

namespace {

constexpr const char* SolenoidBenchTwin = R"({"PartNumber": "MIRREA", "SerialNumber": 68000001})";

double SolenoidBenchProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long SolenoidBenchContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The library started under a temporary HOME with the twin open and its
// status updates stopped; undone by the destructor.
class SolenoidBenchSession {
public:
    SolenoidBenchSession() {
        if (mkdtemp(folder_) == nullptr) {
            return;
        }
        setenv("HOME", folder_, 1);
        ok_ = ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") == ZORV_ResultCode_Success &&
              ZORV_CreateSimulation(SolenoidBenchTwin) == ZORV_ResultCode_Success &&
              ZORV_Open("68000001", "", ZORV_OperatingMode_Default, &handle_) == ZORV_ResultCode_Success &&
              ZORV_SetStatusMode(handle_, 1) == ZORV_ResultCode_Success;
    }
    ~SolenoidBenchSession() {
        ZORV_Close(handle_);
        ZORV_Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SolenoidBenchSession(const SolenoidBenchSession&) = delete;
    SolenoidBenchSession& operator=(const SolenoidBenchSession&) = delete;

    bool Ok() const { return ok_; }
    std::uint32_t Handle() const { return handle_; }

private:
    char folder_[32] = "/tmp/zorv-bench-XXXXXX";
    bool ok_ = false;
    std::uint32_t handle_ = 0;
};

void BM_IdleSolenoidTwin(benchmark::State& state) {
    for (auto _ : state) {
        SolenoidBenchSession session;
        if (!session.Ok()) {
            state.SkipWithError("the simulated solenoid controller could not be opened");
            break;
        }
        // Settles the opening's own work (the engine's first tick among it).
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double cpuStart = SolenoidBenchProcessSeconds();
        const long switchesStart = SolenoidBenchContextSwitches();
        const auto idleStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - idleStart;
        state.counters["idle_cpu_percent"] = 100.0 * (SolenoidBenchProcessSeconds() - cpuStart) / idle.count();
        // The sleeping benchmark thread itself accounts for one or two.
        state.counters["context_switches"] = static_cast<double>(SolenoidBenchContextSwitches() - switchesStart);
    }
}
BENCHMARK(BM_IdleSolenoidTwin)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GetSolenoidStateWithWait(benchmark::State& state) {
    SolenoidBenchSession session;
    if (!session.Ok()) {
        state.SkipWithError("the simulated solenoid controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_SolenoidState solenoid = 0;
        if (ZORV_GetSolenoidState(session.Handle(), &solenoid, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no state");
            break;
        }
        benchmark::DoNotOptimize(solenoid);
    }
}
BENCHMARK(BM_GetSolenoidStateWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
