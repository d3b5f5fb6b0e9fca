// The gain parameters read with a wait on the simulated compact optical
// tracking controller's main unit, through the C interface: the request, the
// twin's answer on the writing thread and the reply's way back, so the
// library's own work per read stays visible (goal: within 10 microseconds).
// The twin is opened with manual status polling, so with no scan and no
// pushed status only its 150 ms signal steps tick; idle CPU over one second
// is reported beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "zorv_qv_native.h"
#include "support/testenvironment.h"

namespace {

constexpr const char* TrackingTwinDescription = R"({"PartNumber": "NESBIA", "SerialNumber": 57000001})";

double TrackingTwinProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_TrackingTwinGainReadWithWait(benchmark::State& state) {
    const Corvelin::MotionControl::Testing::TemporaryHome home;
    std::uint32_t device = 0;
    if (ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") != ZORV_ResultCode_Success ||
        ZORV_CreateSimulation(TrackingTwinDescription) != ZORV_ResultCode_Success ||
        ZORV_Open("57000001", "", ZORV_OperatingMode_ManualStatusPolling, &device) != ZORV_ResultCode_Success) {
        state.SkipWithError("the simulated tracking controller could not be opened");
        ZORV_Shutdown();
        return;
    }
    for (auto _ : state) {
        ZORV_PZ_OrbisenseGainParams gain{};
        const ZORV_ResultCode result = ZORV_PZ_GetOrbisenseGainParams(device, &gain, 1000);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(gain);
    }
    // Let the reads' queued log lines be written first: the second below
    // then measures the idle twin alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpuStart = TrackingTwinProcessSeconds();
    const auto idleStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - idleStart;
    state.counters["idle_cpu_percent"] = 100.0 * (TrackingTwinProcessSeconds() - cpuStart) / idle.count();
    ZORV_Close(device);
    ZORV_RemoveSimulation(TrackingTwinDescription);
    ZORV_Shutdown();
}
BENCHMARK(BM_TrackingTwinGainReadWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
