// The simulated benchtop piezo controllers at rest and read: an open
// three-bay rack whose channels run no action and whose status updates are
// stopped should wake no thread (idle CPU and context switches over two
// seconds), and reading the single-channel unit's output voltage with a
// wait should cost little beyond the simulated round trip (goal: within
// 10 us of library work).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "zorv_qv_native.h"
#include "idlefigures.h"
#include "simulatedsession.h"

namespace {

constexpr const char* PiezoBenchRack =
    R"({"PartNumber": "YARRIC", "SerialNumber": 71000001, "Channels": [)"
    R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2},)"
    R"({"SerialNumber": 91000003, "BayNumber": 3}]})";
constexpr const char* PiezoBenchSingle = R"({"PartNumber": "YARRIA", "SerialNumber": 41000001})";

void BM_IdleBenchtopPiezoRack(benchmark::State& state) {
    for (auto _ : state) {
        // The rack's main unit has no status updates; its channels' are stopped.
        ZorvBench::SimulatedSession session(PiezoBenchRack);
        session.Open("71000001");
        for (const char* channel : {"91000001", "91000002", "91000003"}) {
            session.OpenQuiet(channel);
        }
        if (!session.Ok()) {
            state.SkipWithError("the simulated benchtop piezo rack could not be opened");
            break;
        }
        const ZorvBench::IdleFigures idle = ZorvBench::IdleFigures::Measure(std::chrono::seconds(2));
        state.counters["idle_cpu_percent"] = idle.cpuPercent;
        state.counters["context_switches"] = static_cast<double>(idle.contextSwitches);
    }
}
BENCHMARK(BM_IdleBenchtopPiezoRack)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GetPiezoOutputVoltageWithWait(benchmark::State& state) {
    ZorvBench::SimulatedSession session(PiezoBenchSingle);
    const std::uint32_t channel = session.OpenQuiet("41000001");
    if (!session.Ok()) {
        state.SkipWithError("the simulated single-channel benchtop piezo controller could not be opened");
        return;
    }
    for (auto _ : state) {
        std::int16_t voltage = 0;
        if (ZORV_PZ_GetOutputVoltage(channel, &voltage, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no output voltage");
            break;
        }
        benchmark::DoNotOptimize(voltage);
    }
}
BENCHMARK(BM_GetPiezoOutputVoltageWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
