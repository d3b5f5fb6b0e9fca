// The simulated compact solenoid controller at rest and read: an open twin
// whose state is Off, whose mode does not change and whose status updates
// are stopped should wake no thread (idle CPU and context switches over two
// seconds), and reading its solenoid state with a wait should cost little
// beyond the simulated round trip (goal: within 10 us of library work).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "zorv_qv_native.h"
#include "idlefigures.h"
#include "simulatedsession.h"

namespace {

constexpr const char* SolenoidBenchTwin = R"({"PartNumber": "MIRREA", "SerialNumber": 68000001})";
constexpr const char* SolenoidBenchSerial = "68000001";

void BM_IdleSolenoidTwin(benchmark::State& state) {
    for (auto _ : state) {
        ZorvBench::SimulatedSession session(SolenoidBenchTwin);
        session.OpenQuiet(SolenoidBenchSerial);
        if (!session.Ok()) {
            state.SkipWithError("the simulated solenoid controller could not be opened");
            break;
        }
        // The settling covers the engine's first tick among the opening's work.
        const ZorvBench::IdleFigures idle = ZorvBench::IdleFigures::Measure(std::chrono::seconds(2));
        state.counters["idle_cpu_percent"] = idle.cpuPercent;
        state.counters["context_switches"] = static_cast<double>(idle.contextSwitches);
    }
}
BENCHMARK(BM_IdleSolenoidTwin)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GetSolenoidStateWithWait(benchmark::State& state) {
    ZorvBench::SimulatedSession session(SolenoidBenchTwin);
    const std::uint32_t solenoidController = session.OpenQuiet(SolenoidBenchSerial);
    if (!session.Ok()) {
        state.SkipWithError("the simulated solenoid controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_SolenoidState solenoid = 0;
        if (ZORV_GetSolenoidState(solenoidController, &solenoid, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no state");
            break;
        }
        benchmark::DoNotOptimize(solenoid);
    }
}
BENCHMARK(BM_GetSolenoidStateWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
