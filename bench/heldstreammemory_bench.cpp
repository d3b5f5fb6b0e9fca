// What a process whose streams sit at their bound holds in memory over
// minutes, through the C interface: scripted steppers on loopback TCP, in a
// child process, each pushing statuses faster than the application's slow
// packet callback (1 ms a call) takes them, with the notification and
// packets-transceived callbacks registered too, so every stream's delivery
// stays at its bound and leaves calls out. The process's anonymous resident
// memory is sampled each second; the heap in use beside it.
//
// Goal: resident memory levels off: the last third of the run adds next to
// nothing, and the level stays within a small factor of the bound the
// README names for each stream.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controllerchild.h"
#include "zorv_qv_native.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/testenvironment.h"
#include "support/wirelinks.h"

namespace {

using namespace Corvelin::MotionControl;
using HeldMemoryClock = std::chrono::steady_clock;

constexpr std::uint8_t HeldMemoryAddress = 0x50;
constexpr std::uint32_t HeldMemorySerial = 40000951;
// Pushed every 10 ms, per device.
constexpr auto HeldMemoryTick = std::chrono::milliseconds(10);

// The controllers' process: one scripted stepper per device on loopback TCP.
// Writes each device's serial number and endpoint to `out`, then pushes
// `perSecond` statuses a second to each until `in` ends.
[[noreturn]] void RunHeldMemoryControllers(int devices, long perSecond, FILE* in, FILE* out) {
    std::vector<std::unique_ptr<Testing::LoopbackLink>> links;
    std::vector<std::unique_ptr<Testing::ScriptedController>> controllers;
    for (int device = 0; device < devices; ++device) {
        links.push_back(std::make_unique<Testing::LoopbackLink>());
        controllers.push_back(std::make_unique<Testing::ScriptedController>(*links.back(), HeldMemoryAddress));
        Testing::StepperChannelScript script;
        script.serialNumber = HeldMemorySerial + static_cast<std::uint32_t>(device);
        Testing::ScriptStepperChannel(*controllers.back(), script);
        std::fprintf(out, "%u %s\n", script.serialNumber, links.back()->Endpoint().c_str());
    }
    std::fflush(out);
    // Stops the pushing once the parent closes its end.
    std::atomic<bool> stop{false};
    std::thread watch([&] {
        char line[16];
        while (std::fgets(line, sizeof(line), in) != nullptr) {
        }
        stop = true;
    });
    const long perTick = std::max(1L, perSecond * HeldMemoryTick.count() / 1000);
    std::int32_t position = 1000;
    for (auto next = HeldMemoryClock::now(); !stop; next += HeldMemoryTick) {
        Testing::Bytes batch;
        for (long index = 0; index < perTick; ++index) {
            const Testing::Bytes status = Testing::StepperStatusPush(HeldMemoryAddress, position++, 0, 0);
            batch.insert(batch.end(), status.begin(), status.end());
        }
        for (auto& link : links) {
            link->WriteToHost(batch);
        }
        std::this_thread::sleep_until(next);
    }
    watch.join();
    controllers.clear();
    links.clear();
    _exit(0);
}

std::atomic<long> g_heldMemoryDelivered{0};

void SlowHeldMemoryPacket(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    ++g_heldMemoryDelivered;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void IgnoreHeldMemoryNotification(const ZORV_Notification* /*notification*/, unsigned /*userData*/) {}

void IgnoreHeldMemoryTransceived(const unsigned char* /*packet*/, unsigned /*length*/,
                                ZORV_PacketDirection /*direction*/, unsigned /*userData*/) {}

// The process's anonymous resident memory, in MiB (0 when unknown).
double HeldMemoryRssAnonMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::stod(line.substr(8)) / 1024.0;
        }
    }
    return 0;
}

double HeldMemoryHeapInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Args: devices, statuses a second per device, seconds.
void BM_HeldStreamsResidentMemory(benchmark::State& state) {
    const auto devices = static_cast<int>(state.range(0));
    const long perSecond = state.range(1);
    const long seconds = state.range(2);
    ControllerChild child;
    if (!StartControllerChild(
            state, [&](FILE* in, FILE* out) { RunHeldMemoryControllers(devices, perSecond, in, out); }, child)) {
        return;
    }
    FILE* const answer = child.answer;
    std::vector<std::pair<std::string, std::string>> endpoints;
    for (int device = 0; device < devices; ++device) {
        char serial[32] = {};
        char endpoint[128] = {};
        if (std::fscanf(answer, "%31s %127s", serial, endpoint) == 2) {
            endpoints.emplace_back(serial, endpoint);
        }
    }
    {
        Testing::TemporaryHome home;
        std::vector<std::uint32_t> handles;
        bool ok = static_cast<int>(endpoints.size()) == devices &&
                  ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.fileOutput.level": "None"})") ==
                      ZORV_ResultCode_Success;
        for (const auto& [serial, endpoint] : endpoints) {
            std::uint32_t handle = 0;
            ok = ok && ZORV_Open(serial.c_str(), endpoint.c_str(), ZORV_OperatingMode_ManualStatusPolling, &handle) ==
                           ZORV_ResultCode_Success;
            ok = ok && ZORV_RegisterPacketHandler(handle, &SlowHeldMemoryPacket, 0) == ZORV_ResultCode_Success &&
                 ZORV_RegisterNotificationHandler(handle, &IgnoreHeldMemoryNotification, 0) == ZORV_ResultCode_Success &&
                 ZORV_RegisterPacketsTransceivedHandler(handle, &IgnoreHeldMemoryTransceived, 0) ==
                     ZORV_ResultCode_Success;
            if (handle != 0) {
                handles.push_back(handle);
            }
        }
        if (!ok) {
            state.SkipWithError("the controllers could not be opened");
        }
        std::vector<double> rss;
        double heap = 0;
        for (auto _ : state) {
            if (!ok) {
                break;
            }
            g_heldMemoryDelivered = 0;
            const auto start = HeldMemoryClock::now();
            for (long second = 1; second <= seconds; ++second) {
                std::this_thread::sleep_until(start + std::chrono::seconds(second));
                rss.push_back(HeldMemoryRssAnonMiB());
            }
            heap = HeldMemoryHeapInUseMiB();
        }
        if (!rss.empty()) {
            const std::size_t third = rss.size() / 3;
            state.counters["rss_anon_mib_at_third"] = rss[third];
            state.counters["rss_anon_mib_at_two_thirds"] = rss[2 * third];
            state.counters["rss_anon_mib_end"] = rss.back();
            state.counters["rss_anon_mib_most"] = *std::max_element(rss.begin(), rss.end());
            state.counters["last_third_growth_mib"] = rss.back() - rss[2 * third];
            state.counters["heap_in_use_mib_end"] = heap;
            state.counters["delivered"] = static_cast<double>(g_heldMemoryDelivered.load());
        }
        for (const std::uint32_t handle : handles) {
            ZORV_Close(handle);
        }
        ZORV_Shutdown();
    }
    EndControllerChild(child);
}
BENCHMARK(BM_HeldStreamsResidentMemory)->Args({8, 2000, 180})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
