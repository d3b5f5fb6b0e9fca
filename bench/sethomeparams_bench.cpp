// A request through the whole C interface: ZORV_SetHomeParams on an open
// simulated DC servo (its status updates stopped), from one thread and from
// eight at once on the same device, with the log file's output off (its
// writes would swamp the request path). Each call writes one set request,
// which the simulated controller takes on the calling thread. process_cpu_us
// is the process's CPU per call, every thread's together: what each request
// costs the host, so a change on the request path (the call frame, the
// command, the device's gate, the stream) shows here.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "processcpu.h"
#include "simulatedsession.h"
#include "zorv_qv_native.h"

namespace {

constexpr const char* HomeDcServo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000091, "ActuatorType": "Q5KA"})";
constexpr const char* HomeDcServoSerial = "27000091";

// Made by the first thread before the loop (whose start every thread waits
// for) and removed by it after the loop (whose end they wait for too).
std::unique_ptr<ZorvBench::SimulatedSession> g_session;
std::atomic<std::uint32_t> g_device{0};

void BM_ExportSetHomeParams(benchmark::State& state) {
    std::unique_ptr<ProcessCpuMeter> meter;
    if (state.thread_index() == 0) {
        g_session = std::make_unique<ZorvBench::SimulatedSession>(HomeDcServo);
        // The request path, not the log file's writing of a line per call.
        if (ZORV_UpdateSystemSettings(R"({"logging.fileOutput.level": "None"})") != ZORV_ResultCode_Success) {
            state.SkipWithError("the file output could not be silenced");
        }
        g_device = g_session->OpenQuiet(HomeDcServoSerial);
        meter = std::make_unique<ProcessCpuMeter>();
    }
    ZORV_HomeParams params{};
    params.direction = 2;
    params.limitSwitch = 1;
    params.velocity = 1000;
    params.offsetDistance = 0;
    for (auto _ : state) {
        if (ZORV_SetHomeParams(g_device.load(std::memory_order_relaxed), &params) != ZORV_ResultCode_Success) {
            state.SkipWithError("ZORV_SetHomeParams failed");
            break;
        }
    }
    if (state.thread_index() == 0) {
        // Per call of every thread (each ran as many as this one): the
        // loop's end waited for all of them.
        meter->Report(state);
        if (state.counters.count("process_cpu_us") != 0) {
            state.counters["process_cpu_us"] = state.counters["process_cpu_us"] / state.threads();
        }
        g_session.reset();
        g_device = 0;
    }
}
BENCHMARK(BM_ExportSetHomeParams)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
