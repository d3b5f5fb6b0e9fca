// The simulated compact piezo controller with strain-gauge reader read: its
// I/O settings with a wait should cost little beyond the simulated round
// trip (goal: within 10 us of library work).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "zorv_qv_native.h"
#include "simulatedsession.h"

namespace {

constexpr const char* StrainPiezoBenchTwin = R"({"PartNumber": "PREWEA", "SerialNumber": 113000001})";

void BM_GetPrewenIoSettingsWithWait(benchmark::State& state) {
    ZorvBench::SimulatedSession session(StrainPiezoBenchTwin);
    const std::uint32_t strainPiezo = session.OpenQuiet("113000001");
    if (!session.Ok()) {
        state.SkipWithError("the simulated strain-gauge piezo controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_PZ_PrewenIoSettingsParams settings{};
        if (ZORV_PZ_GetPrewenIoSettingsParams(strainPiezo, &settings, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no I/O settings");
            break;
        }
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_GetPrewenIoSettingsWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
