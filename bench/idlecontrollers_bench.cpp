// What open, idle simulated controllers cost a process, over N of them:
// idle CPU (percent of one core over two idle seconds), threads, open time
// and heap per device. N = 0 is the library started with nothing open.
//
// Goals: one open idle DC servo at most 0.3% of a core, 64 at most 5%; at
// most one thread per open device plus a constant; open time per device
// flat in N. The compact inertial controllers, likewise, wake no ticker
// while idle.
#include <dirent.h>
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zorv_qv_native.h"
#include "idlefigures.h"
#include "simulatedsession.h"

namespace {

int IdleBenchThreadCount() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        closedir(tasks);
    }
    return count;
}

// The simulated controllers measured, one row each: the part number, the
// first serial number and the rest of the description.
struct IdleBenchProduct {
    const char* partNumber;
    std::uint32_t firstSerial;
    const char* rest;
};

constexpr IdleBenchProduct IdleBenchDcServo{"DADAZA", 27000001, R"(, "ActuatorType": "Q5KA")"};
// The inertial controllers: no move and updates off, so none of their
// engines' or update tickers (five on the four-channel one) wakes.
constexpr IdleBenchProduct IdleBenchInertialProducts[] = {
    {"OTTREA", 74000001, ""},
    {"OTTREB", 97000001, ""},
    {"ZUBRA", 112000001, R"(, "ActuatorType": "FYRA")"},
    // Three engines and one update ticker, none awake while idle.
    {"ZUBRB", 129000001,
     R"(, "Channels": [{"ActuatorType": "FYRA"}, {"ActuatorType": "FYRD"}, {"ActuatorType": "PZIMOpenLoop"}])"},
};

void RunIdleSimulatedControllers(benchmark::State& state, const IdleBenchProduct& product,
                                 std::uint32_t devices) {
    for (auto _ : state) {
        ZorvBench::SimulatedSession session;
        if (!session.Ok()) {
            state.SkipWithError("start-up failed");
            break;
        }
        const int threadsBefore = IdleBenchThreadCount();
        const std::size_t heapBefore = mallinfo2().uordblks;
        const auto openStart = std::chrono::steady_clock::now();
        for (std::uint32_t i = 0; i < devices; ++i) {
            const std::string serial = std::to_string(product.firstSerial + i);
            const std::string description = std::string(R"({"PartNumber": ")") + product.partNumber +
                                            R"(", "SerialNumber": )" + serial + product.rest + "}";
            if (!session.Create(description.c_str()) || session.Open(serial.c_str()) == 0) {
                state.SkipWithError("a simulated controller could not be opened");
                break;
            }
        }
        const std::chrono::duration<double, std::milli> openTime = std::chrono::steady_clock::now() - openStart;
        const std::size_t heapAfter = mallinfo2().uordblks;
        const ZorvBench::IdleFigures idle = ZorvBench::IdleFigures::Measure(std::chrono::seconds(2));

        state.counters["idle_cpu_percent"] = idle.cpuPercent;
        state.counters["threads"] = IdleBenchThreadCount();
        state.counters["threads_added"] = IdleBenchThreadCount() - threadsBefore;
        if (devices != 0) {
            state.counters["open_ms_per_device"] = openTime.count() / devices;
            state.counters["heap_kib_per_device"] =
                (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / 1024.0 / devices;
        }
    }
}

void BM_OpenIdleSimulatedControllers(benchmark::State& state) {
    RunIdleSimulatedControllers(state, IdleBenchDcServo, static_cast<std::uint32_t>(state.range(0)));
}
BENCHMARK(BM_OpenIdleSimulatedControllers)->Arg(0)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Iterations(1)->Unit(
    benchmark::kMillisecond);

// Row (index into IdleBenchInertialProducts), controllers.
void BM_OpenIdleSimulatedInertialControllers(benchmark::State& state) {
    const IdleBenchProduct& product = IdleBenchInertialProducts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(product.partNumber);
    RunIdleSimulatedControllers(state, product, static_cast<std::uint32_t>(state.range(1)));
}
BENCHMARK(BM_OpenIdleSimulatedInertialControllers)
    ->Args({0, 1})
    ->Args({0, 16})
    ->Args({1, 1})
    ->Args({1, 16})
    ->Args({2, 1})
    ->Args({2, 16})
    ->Args({3, 1})
    ->Args({3, 16})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
