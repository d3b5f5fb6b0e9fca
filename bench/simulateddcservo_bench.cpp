// A setting read through the C interface against an open simulated
// controller, one row per simulated product: with a wait, the velocity
// request (0x0414) goes out and the reply (0x0415) comes back on the calling
// thread through the simulated stream, so the figure is the library's own
// work per round trip (goal: at most 10 us); with wait 0 the cached value is
// read. And an idle simulated controller (created, not opened: no move, no
// status updates) over one second: the process CPU time it costs (goal: 0).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "zorv_qv_native.h"
#include "simulatedsession.h"

namespace {

// A simulated product: its description and the device it lists.
struct SimulatedRow {
    const char* description;
    const char* serialNumber;
};

constexpr SimulatedRow DcServo{R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})",
                               "27000001"};
constexpr SimulatedRow Brushless{
    R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})", "28000001"};
constexpr SimulatedRow Stepper{R"({"PartNumber": "GANTRB", "SerialNumber": 26000001, "ActuatorType": "DUNVA"})",
                               "26000001"};
// The universal motor controller with two brushless channels; the first
// channel is the device opened.
constexpr SimulatedRow UniversalBrushless{
    R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
    R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 126000002, "BayNumber": 2, "ActuatorType": "GORVAA X AXIS"}]})",
    "126000001"};

// The library started under a temporary HOME with the simulated controller
// created and, unless asked not to, open; everything is undone when the
// benchmark ends.
class OpenSimulatedDcServo {
public:
    explicit OpenSimulatedDcServo(const SimulatedRow& row, bool open = true) : session_(row.description) {
        if (open) {
            device_ = session_.Open(row.serialNumber);
        }
    }

    bool Ok() const { return session_.Ok(); }
    std::uint32_t Device() const { return device_; }

private:
    ZorvBench::SimulatedSession session_;
    std::uint32_t device_ = 0;
};

void GetSetting(benchmark::State& state, const SimulatedRow& row, std::int64_t wait) {
    OpenSimulatedDcServo servo(row);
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

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU seconds the whole process spends while the controller idles for a
// second, as the counter "cpuSeconds".
void Idle(benchmark::State& state, const SimulatedRow& row) {
    OpenSimulatedDcServo idle(row, false);
    if (!idle.Ok()) {
        state.SkipWithError("the simulated controller could not be created");
        return;
    }
    double spent = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        spent = ProcessCpuSeconds() - before;
    }
    state.counters["cpuSeconds"] = spent;
}

void BM_SimulatedDcServo_GetSettingRoundTrip(benchmark::State& state) { GetSetting(state, DcServo, 1000); }
void BM_SimulatedDcServo_GetSettingCached(benchmark::State& state) { GetSetting(state, DcServo, 0); }
void BM_SimulatedBrushless_GetSettingRoundTrip(benchmark::State& state) { GetSetting(state, Brushless, 1000); }
void BM_SimulatedDcServo_Idle(benchmark::State& state) { Idle(state, DcServo); }
void BM_SimulatedBrushless_Idle(benchmark::State& state) { Idle(state, Brushless); }
void BM_SimulatedStepper_GetSettingRoundTrip(benchmark::State& state) { GetSetting(state, Stepper, 1000); }
void BM_SimulatedStepper_Idle(benchmark::State& state) { Idle(state, Stepper); }

BENCHMARK(BM_SimulatedDcServo_GetSettingRoundTrip);
BENCHMARK(BM_SimulatedDcServo_GetSettingCached);
BENCHMARK(BM_SimulatedBrushless_GetSettingRoundTrip);
BENCHMARK(BM_SimulatedDcServo_Idle)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SimulatedBrushless_Idle)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SimulatedStepper_GetSettingRoundTrip);
BENCHMARK(BM_SimulatedStepper_Idle)->Iterations(1)->Unit(benchmark::kSecond);

// The six integrated linear stages, idle, one row each.
constexpr SimulatedRow IntegratedStages[] = {
    {R"({"PartNumber": "AMBREA", "SerialNumber": 45000001})", "45000001"},
    {R"({"PartNumber": "AMBREC", "SerialNumber": 45000002})", "45000002"},
    {R"({"PartNumber": "AMBRELB", "SerialNumber": 45000003})", "45000003"},
    {R"({"PartNumber": "AMBRELD", "SerialNumber": 45000004})", "45000004"},
    {R"({"PartNumber": "AMBRELE", "SerialNumber": 45000005})", "45000005"},
    {R"({"PartNumber": "AMBRELF", "SerialNumber": 45000006})", "45000006"},
};
const bool integratedStagesRegistered = [] {
    for (const SimulatedRow& row : IntegratedStages) {
        // The part number: the text between the description's first quotes
        // after "PartNumber": ".
        const std::string description(row.description);
        const std::string partNumber = description.substr(16, description.find('"', 16) - 16);
        benchmark::RegisterBenchmark(("BM_SimulatedIntegratedStage_Idle/" + partNumber).c_str(),
                                     [&row](benchmark::State& state) { Idle(state, row); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

// The channel status read with a wait (0x0493 out, 0x0494 back) on a
// universal controller's simulated brushless channel (goal: at most 10 us).
void BM_SimulatedUniversalBrushless_GetWybornStatusRoundTrip(benchmark::State& state) {
    OpenSimulatedDcServo channel(UniversalBrushless);
    if (!channel.Ok()) {
        state.SkipWithError("the simulated channel could not be opened");
        return;
    }
    ZORV_WybornStatus status;
    for (auto _ : state) {
        if (ZORV_GetWybornStatus(channel.Device(), &status, 1000) != ZORV_ResultCode_Success) {
            state.SkipWithError("ZORV_GetWybornStatus failed");
            break;
        }
        benchmark::DoNotOptimize(status);
    }
}
void BM_SimulatedUniversalBrushless_Idle(benchmark::State& state) { Idle(state, UniversalBrushless); }

BENCHMARK(BM_SimulatedUniversalBrushless_GetWybornStatusRoundTrip);
BENCHMARK(BM_SimulatedUniversalBrushless_Idle)->Iterations(1)->Unit(benchmark::kSecond);

// The velocity record read with a wait (0x0414 out, 0x0415 back) and from
// the cache, on the simulated DC servo.
void GetVelocityParams(benchmark::State& state, std::int64_t wait) {
    OpenSimulatedDcServo servo(DcServo);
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

// The universal motor controller with a brushless and a stepper channel
// carrying VELMOH; the stepper channel is the device opened.
constexpr SimulatedRow UniversalStepper{
    R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
    R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 127000001, "BayNumber": 2, "ActuatorType": "VELMOH"}]})",
    "127000001"};
void BM_SimulatedUniversalStepper_Idle(benchmark::State& state) { Idle(state, UniversalStepper); }

BENCHMARK(BM_SimulatedUniversalStepper_Idle)->Iterations(1)->Unit(benchmark::kSecond);

// The benchtop brushless rack in its three-bay housing, idle: the rack and
// three bays, each with its engine.
constexpr SimulatedRow BrushlessRack{
    R"({"PartNumber": "WENDRC", "SerialNumber": 103000001, "Channels": [)"
    R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 104000002, "BayNumber": 2, "ActuatorType": "BREVIA"},)"
    R"({"SerialNumber": 104000003, "BayNumber": 3, "ActuatorType": "GORVAA X AXIS"}]})",
    "104000001"};
void BM_SimulatedBrushlessRack_Idle(benchmark::State& state) { Idle(state, BrushlessRack); }

BENCHMARK(BM_SimulatedBrushlessRack_Idle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
