// Reading an inertial controller's parameter record with a wait from its
// simulated twin: the cost beyond the simulated round trip (goal: within
// 10 us of library work), one row per twin.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/zorv_qv_native.h"

namespace {

struct InertialWaitBenchTwin {
    const char* description;
    const char* serialNumber;
    // The channel the record is read from: 0 for the device itself.
    std::uint8_t channel;
};

// The library started under a temporary HOME with the twin open and its
// status updates stopped; undone by the destructor.
class InertialWaitBenchSession {
public:
    explicit InertialWaitBenchSession(const InertialWaitBenchTwin& twin) {
        if (mkdtemp(folder_) == nullptr) {
            return;
        }
        setenv("HOME", folder_, 1);
        ok_ = ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") == ZORV_ResultCode_Success &&
              ZORV_CreateSimulation(twin.description) == ZORV_ResultCode_Success &&
              ZORV_Open(twin.serialNumber, "", ZORV_OperatingMode_Default, &device_) == ZORV_ResultCode_Success &&
              ZORV_SetStatusMode(device_, 1) == ZORV_ResultCode_Success;
        handle_ = device_;
        if (ok_ && twin.channel != 0) {
            ok_ = ZORV_GetChannel(device_, twin.channel, &handle_) == ZORV_ResultCode_Success;
        }
    }
    ~InertialWaitBenchSession() {
        ZORV_Close(device_);
        ZORV_Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    InertialWaitBenchSession(const InertialWaitBenchSession&) = delete;
    InertialWaitBenchSession& operator=(const InertialWaitBenchSession&) = delete;

    bool Ok() const { return ok_; }
    std::uint32_t Handle() const { return handle_; }

private:
    char folder_[32] = "/tmp/zorv-bench-XXXXXX";
    bool ok_ = false;
    std::uint32_t device_ = 0;
    std::uint32_t handle_ = 0;
};

void BM_GetInertialDriveOperationsWithWait(benchmark::State& state) {
    InertialWaitBenchSession session({R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})", "97000001", 1});
    if (!session.Ok()) {
        state.SkipWithError("the simulated four-channel inertial controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_PZIM_DriveOperationsParams params{};
        if (ZORV_PZIM_GetDriveOperationsParams(session.Handle(), &params, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no drive operations");
            break;
        }
        benchmark::DoNotOptimize(params);
    }
}
BENCHMARK(BM_GetInertialDriveOperationsWithWait)->Unit(benchmark::kMicrosecond);

void BM_GetInertialClosedLoopWithWait(benchmark::State& state) {
    InertialWaitBenchSession session(
        {R"({"PartNumber": "ZUBRA", "SerialNumber": 112000001, "ActuatorType": "FYRA"})", "112000001", 0});
    if (!session.Ok()) {
        state.SkipWithError("the simulated inertial stage controller could not be opened");
        return;
    }
    for (auto _ : state) {
        ZORV_PZIM_ClosedLoopParams params{};
        if (ZORV_PZIM_GetClosedLoopParams(session.Handle(), &params, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("no closed-loop parameters");
            break;
        }
        benchmark::DoNotOptimize(params);
    }
}
BENCHMARK(BM_GetInertialClosedLoopWithWait)->Unit(benchmark::kMicrosecond);

}  // namespace
