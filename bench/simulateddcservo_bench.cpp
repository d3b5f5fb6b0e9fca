// A setting and the velocity record read through the C interface against an
// open simulated DC servo controller: with a wait, the velocity request
// (0x0414) goes out and the reply (0x0415) comes back on the calling thread
// through the simulated stream, so the figure is the library's own work per
// round trip (goal: at most 10 us); with wait 0 the cached value is read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/zorv_qv_native.h"

namespace {

constexpr const char* Description =
    R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";

// The library started under a temporary HOME with the simulated controller
// open; everything is undone when the benchmark ends.
class OpenSimulatedDcServo {
public:
    OpenSimulatedDcServo() {
        char folder[] = "/tmp/zorv-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            return;
        }
        home_ = folder;
        setenv("HOME", folder, 1);
        ok_ = ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") == ZORV_ResultCode_Success &&
              ZORV_CreateSimulation(Description) == ZORV_ResultCode_Success &&
              ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device_) == ZORV_ResultCode_Success;
    }
    ~OpenSimulatedDcServo() {
        if (device_ != 0 && ZORV_Close(device_) != ZORV_ResultCode_Success) {
            ok_ = false;
        }
        if (ZORV_Shutdown() != ZORV_ResultCode_Success) {
            ok_ = false;
        }
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    OpenSimulatedDcServo(const OpenSimulatedDcServo&) = delete;
    OpenSimulatedDcServo& operator=(const OpenSimulatedDcServo&) = delete;

    bool Ok() const { return ok_; }
    std::uint32_t Device() const { return device_; }

private:
    std::string home_;
    std::uint32_t device_ = 0;
    bool ok_ = false;
};

void GetSetting(benchmark::State& state, std::int64_t wait) {
    OpenSimulatedDcServo servo;
    if (!servo.Ok()) {
        state.SkipWithError("the simulated controller could not be opened");
        return;
    }
    ZORV_Setting setting;
    for (auto _ : state) {
        if (ZORV_GetSetting(servo.Device(), "move.maxVelocity", &setting, wait) != ZORV_ResultCode_Success) {
            state.SkipWithError("ZORV_GetSetting failed");
            break;
        }
        benchmark::DoNotOptimize(setting);
    }
}

void BM_SimulatedDcServo_GetSettingRoundTrip(benchmark::State& state) { GetSetting(state, 1000); }
void BM_SimulatedDcServo_GetSettingCached(benchmark::State& state) { GetSetting(state, 0); }

BENCHMARK(BM_SimulatedDcServo_GetSettingRoundTrip);
BENCHMARK(BM_SimulatedDcServo_GetSettingCached);

}  // namespace

void GetVelocityParams(benchmark::State& state, std::int64_t wait) {
    OpenSimulatedDcServo servo;
    if (!servo.Ok()) {
        state.SkipWithError("the simulated controller could not be opened");
        return;
    }
    ZORV_VelocityParams params;
    for (auto _ : state) {
        if (ZORV_GetVelocityParams(servo.Device(), &params, wait) != ZORV_ResultCode_Success) {
            state.SkipWithError("ZORV_GetVelocityParams failed");
            break;
        }
        benchmark::DoNotOptimize(params);
    }
}

void BM_SimulatedDcServo_GetVelocityParamsRoundTrip(benchmark::State& state) { GetVelocityParams(state, 1000); }
void BM_SimulatedDcServo_GetVelocityParamsCached(benchmark::State& state) { GetVelocityParams(state, 0); }

BENCHMARK(BM_SimulatedDcServo_GetVelocityParamsRoundTrip);
BENCHMARK(BM_SimulatedDcServo_GetVelocityParamsCached);
