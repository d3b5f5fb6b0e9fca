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
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "api/zorv_qv_native.h"

namespace {

double IdleBenchProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
    char folder[] = "/tmp/zorv-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("HOME", folder, 1);
    for (auto _ : state) {
        if (ZORV_Startup(R"({"logging.consoleOutput.level": "None"})") != ZORV_ResultCode_Success) {
            state.SkipWithError("start-up failed");
            break;
        }
        const int threadsBefore = IdleBenchThreadCount();
        const std::size_t heapBefore = mallinfo2().uordblks;
        std::vector<std::uint32_t> handles;
        const auto openStart = std::chrono::steady_clock::now();
        for (std::uint32_t i = 0; i < devices; ++i) {
            const std::string serial = std::to_string(product.firstSerial + i);
            const std::string description = std::string(R"({"PartNumber": ")") + product.partNumber +
                                            R"(", "SerialNumber": )" + serial + product.rest + "}";
            std::uint32_t handle = 0;
            if (ZORV_CreateSimulation(description.c_str()) != ZORV_ResultCode_Success ||
                ZORV_Open(serial.c_str(), "", ZORV_OperatingMode_Default, &handle) != ZORV_ResultCode_Success) {
                state.SkipWithError("a simulated controller could not be opened");
                break;
            }
            handles.push_back(handle);
        }
        const std::chrono::duration<double, std::milli> openTime = std::chrono::steady_clock::now() - openStart;
        const std::size_t heapAfter = mallinfo2().uordblks;
        // Settles the opening's own work, then measures idleness.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double cpuStart = IdleBenchProcessSeconds();
        const auto idleStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - idleStart;
        const double cpu = IdleBenchProcessSeconds() - cpuStart;

        state.counters["idle_cpu_percent"] = 100.0 * cpu / idle.count();
        state.counters["threads"] = IdleBenchThreadCount();
        state.counters["threads_added"] = IdleBenchThreadCount() - threadsBefore;
        if (devices != 0) {
            state.counters["open_ms_per_device"] = openTime.count() / devices;
            state.counters["heap_kib_per_device"] =
                (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / 1024.0 / devices;
        }
        for (const std::uint32_t handle : handles) {
            ZORV_Close(handle);
        }
        ZORV_Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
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
