// Reading an inertial controller's parameter record with a wait from its
// simulated twin: the cost beyond the simulated round trip (goal: within
// 10 us of library work), one row per twin.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "zorv_qv_native.h"
#include "simulatedsession.h"

namespace {

struct InertialWaitBenchTwin {
    const char* description;
    const char* serialNumber;
    // The channel the record is read from: 0 for the device itself.
    std::uint8_t channel;
};

// The twin open with its status updates stopped, and the handle the record
// is read from (0 on failure).
std::uint32_t OpenInertialWaitBenchTwin(ZorvBench::SimulatedSession& session, const InertialWaitBenchTwin& twin) {
    const std::uint32_t device = session.OpenQuiet(twin.serialNumber);
    if (device == 0 || twin.channel == 0) {
        return device;
    }
    std::uint32_t channel = 0;
    return ZORV_GetChannel(device, twin.channel, &channel) == ZORV_ResultCode_Success ? channel : 0;
}

void BM_GetInertialDriveOperationsWithWait(benchmark::State& state) {
    const InertialWaitBenchTwin twin{R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})", "97000001", 1};
    ZorvBench::SimulatedSession session(twin.description);
    const std::uint32_t handle = OpenInertialWaitBenchTwin(session, twin);
    if (handle == 0) {
        state.SkipWithError("the simulated four-channel inertial controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_PZIM_DriveOperationsParams params{};
        if (ZORV_PZIM_GetDriveOperationsParams(handle, &params, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no drive operations");
            break;
        }
        benchmark::DoNotOptimize(params);
    }
}
BENCHMARK(BM_GetInertialDriveOperationsWithWait)->Unit(benchmark::kMicrosecond);

void BM_GetInertialClosedLoopWithWait(benchmark::State& state) {
    const InertialWaitBenchTwin twin{R"({"PartNumber": "ZUBRA", "SerialNumber": 112000001, "ActuatorType": "FYRA"})",
                                     "112000001", 0};
    ZorvBench::SimulatedSession session(twin.description);
    const std::uint32_t handle = OpenInertialWaitBenchTwin(session, twin);
    if (handle == 0) {
        state.SkipWithError("the simulated inertial stage controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_PZIM_ClosedLoopParams params{};
        if (ZORV_PZIM_GetClosedLoopParams(handle, &params, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no closed-loop parameters");
            break;
        }
        benchmark::DoNotOptimize(params);
    }
}
BENCHMARK(BM_GetInertialClosedLoopWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
