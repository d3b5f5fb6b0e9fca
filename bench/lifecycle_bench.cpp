// The library's life cycle through the C interface, each beside its goal:
// start-up at most 10 ms and shut-down under 1 ms with nothing open; a
// simulated DC servo created, opened, closed and removed in under 15 ms; a
// settings text imported into an open simulated DC servo at about 1 us per
// setting, growing linearly with the number of settings.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "simulatedsession.h"
#include "support/testenvironment.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* LifecycleDcServo =
    R"({"PartNumber": "DADAZA", "SerialNumber": 27000077, "ActuatorType": "Q5KA"})";
constexpr const char* LifecycleDcServoSerial = "27000077";
constexpr const char* QuietConsole = R"({"logging.consoleOutput.level": "None"})";

double Milliseconds(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

// Goals: startup_ms at most 10, shutdown_ms under 1 (each the mean of the
// iterations; the iteration time is both together).
void BM_StartupShutdown(benchmark::State& state) {
    const Corvelin::MotionControl::Testing::TemporaryHome home;
    Clock::duration startup{};
    Clock::duration shutdown{};
    for (auto _ : state) {
        const auto started = Clock::now();
        const ZORV_ResultCode up = ZORV_Startup(QuietConsole);
        const auto running = Clock::now();
        const ZORV_ResultCode down = ZORV_Shutdown();
        const auto stopped = Clock::now();
        if (up != ZORV_ResultCode_Success || down != ZORV_ResultCode_Success) {
            state.SkipWithError("start-up or shut-down failed");
            return;
        }
        startup += running - started;
        shutdown += stopped - running;
        state.SetIterationTime(std::chrono::duration<double>(stopped - started).count());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["startup_ms"] = Milliseconds(startup) / iterations;
    state.counters["shutdown_ms"] = Milliseconds(shutdown) / iterations;
}
BENCHMARK(BM_StartupShutdown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Goal: at most 15 ms per iteration (create, open, close, remove).
void BM_CreateOpenCloseRemoveSimulatedDcServo(benchmark::State& state) {
    const ZorvBench::SimulatedSession session;
    if (!session.Ok()) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) {
        std::uint32_t handle = 0;
        if (ZORV_CreateSimulation(LifecycleDcServo) != ZORV_ResultCode_Success ||
            ZORV_Open(LifecycleDcServoSerial, "", ZORV_OperatingMode_Default, &handle) != ZORV_ResultCode_Success ||
            ZORV_Close(handle) != ZORV_ResultCode_Success ||
            ZORV_RemoveSimulation(LifecycleDcServo) != ZORV_ResultCode_Success) {
            state.SkipWithError("a step failed");
            return;
        }
    }
}
BENCHMARK(BM_CreateOpenCloseRemoveSimulatedDcServo)->Unit(benchmark::kMillisecond)->Iterations(50);

// The first `count` lines of the device's own writable settings.
std::string FirstSettings(std::uint32_t handle, std::size_t count, std::size_t& available) {
    std::vector<char> buffer(64 * 1024);
    std::uint32_t length = 0;
    if (ZORV_GetSettingsAsString(handle, buffer.data(), static_cast<std::uint32_t>(buffer.size()), &length,
                                 ZORV_SettingStringFormat_SemiStructured, 0) != ZORV_ResultCode_Success) {
        return {};
    }
    std::istringstream lines(std::string(buffer.data()));
    std::vector<std::string> settings;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            settings.push_back(line);
        }
    }
    available = settings.size();
    std::string text;
    for (std::size_t index = 0; index < count && index < settings.size(); ++index) {
        text += settings[index] + "\n";
    }
    return text;
}

// The settings an open simulated DC servo exports (its current values, so
// each import writes them all and changes nothing), the first 4, 16 or all
// of them as one text. Goal: us_per_setting about 1, the same for every
// count (linear); each import is one batch sent to the simulated controller.
void BM_ImportSettingsIntoSimulatedDcServo(benchmark::State& state) {
    ZorvBench::SimulatedSession session(LifecycleDcServo);
    const std::uint32_t handle = session.Open(LifecycleDcServoSerial);
    if (!session.Ok()) {
        state.SkipWithError("start-up or open failed");
        return;
    }
    std::size_t available = 0;
    const auto wanted = static_cast<std::size_t>(state.range(0));
    const std::string text = FirstSettings(handle, wanted == 0 ? SIZE_MAX : wanted, available);
    const std::size_t settings = wanted == 0 || wanted > available ? available : wanted;
    if (text.empty()) {
        state.SkipWithError("no settings exported");
        return;
    }
    const auto started = Clock::now();
    for (auto _ : state) {
        if (ZORV_SetSettingsFromString(handle, text.c_str()) != ZORV_ResultCode_Success) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    const double elapsedUs = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    state.counters["settings"] = static_cast<double>(settings);
    state.counters["us_per_setting"] = elapsedUs / (static_cast<double>(state.iterations()) * static_cast<double>(settings));
}
// 0: every exported setting.
BENCHMARK(BM_ImportSettingsIntoSimulatedDcServo)->Arg(4)->Arg(16)->Arg(0);

}  // namespace
