// What a status a controller pushes costs the library, from the connection
// to the application's packet callback, through the C interface: scripted
// steppers on loopback TCP or behind pseudo-terminals opened as serial
// ports, run in a child process so that the process CPU measured is the
// library's (its stream readers, its callback deliveries, the callback
// itself, which only counts), per status delivered. 1 and 8 devices on TCP,
// 1 and 4 on serial ports, each pushed 1,000 statuses a second, and a flood
// (as fast as the connections take them); 8 on TCP pushed 5,000 a second,
// each status still written on its own; and one device pushed 1,000 a
// second with a logging callback taking every line, written at once
// ("logging.interval" 0): an RX line a status, from the stream's reader.
//
// Goal: a pushed status costs no more CPU than it did before callbacks ran
// on a stream's own delivery thread (within 1.2 times), at 1,000 a second
// and in a flood, with the logging callback too.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "processcpu.h"
#include "controllerchild.h"
#include "zorv_qv_native.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/testenvironment.h"
#include "support/wirelinks.h"

namespace {

using namespace Corvelin::MotionControl;
using PushedStatusClock = std::chrono::steady_clock;

constexpr std::uint8_t PushedStatusAddress = 0x50;
// Pushed statuses are numbered (their position) from here; the controller's
// own answers carry 0.
constexpr std::int32_t PushedStatusFirst = 1000;
constexpr std::uint32_t PushedStatusSerial = 40000901;
// Statuses per write in a flood.
constexpr int PushedStatusBatch = 50;

enum class PushedStatusWire { Tcp, Serial };

// A device's link, and what the library opens it on: a loopback endpoint or
// a serial port's path; the path is "-" when no pseudo-terminal could be
// made.
std::pair<std::unique_ptr<Testing::FramingScriptedLink>, std::string> MakePushedStatusLink(PushedStatusWire wire) {
    if (wire == PushedStatusWire::Serial) {
        auto terminal = std::make_unique<Testing::PseudoTerminalLink>();
        std::string port = terminal->IsAvailable() ? terminal->GetPortPath() : "-";
        return {std::move(terminal), std::move(port)};
    }
    auto loopback = std::make_unique<Testing::LoopbackLink>();
    std::string endpoint = loopback->Endpoint();
    return {std::move(loopback), std::move(endpoint)};
}

// The controllers' process: one scripted stepper per device behind its own
// link. Writes each device's serial number and endpoint to `out`, one a
// line, then pushes what each line of `in` asks ("<per second> <count>", per
// second 0 for a flood), to every device, answering "done" when all is
// written; ends at the end of `in`.
[[noreturn]] void RunPushingControllers(PushedStatusWire wire, int devices, FILE* in, FILE* out) {
    std::vector<std::unique_ptr<Testing::FramingScriptedLink>> links;
    std::vector<std::unique_ptr<Testing::ScriptedController>> controllers;
    for (int device = 0; device < devices; ++device) {
        auto [link, endpoint] = MakePushedStatusLink(wire);
        links.push_back(std::move(link));
        controllers.push_back(std::make_unique<Testing::ScriptedController>(*links.back(), PushedStatusAddress));
        Testing::StepperChannelScript script;
        script.serialNumber = PushedStatusSerial + static_cast<std::uint32_t>(device);
        Testing::ScriptStepperChannel(*controllers.back(), script);
        std::fprintf(out, "%u %s\n", script.serialNumber, endpoint.c_str());
    }
    std::fflush(out);
    long perSecond = 0;
    long count = 0;
    while (std::fscanf(in, "%ld %ld", &perSecond, &count) == 2) {
        if (perSecond == 0) {
            for (long first = 0; first < count; first += PushedStatusBatch) {
                Testing::Bytes batch;
                for (long index = first; index < first + PushedStatusBatch && index < count; ++index) {
                    const Testing::Bytes status = Testing::StepperStatusPush(
                        PushedStatusAddress, PushedStatusFirst + static_cast<std::int32_t>(index), 0, 0);
                    batch.insert(batch.end(), status.begin(), status.end());
                }
                for (auto& link : links) {
                    link->WriteToHost(batch);
                }
            }
        } else {
            const auto period = std::chrono::nanoseconds(1'000'000'000 / perSecond);
            auto next = PushedStatusClock::now();
            for (long index = 0; index < count; ++index) {
                const Testing::Bytes status = Testing::StepperStatusPush(
                    PushedStatusAddress, PushedStatusFirst + static_cast<std::int32_t>(index), 0, 0);
                for (auto& link : links) {
                    link->WriteToHost(status);
                }
                next += period;
                std::this_thread::sleep_until(next);
            }
        }
        std::fprintf(out, "done\n");
        std::fflush(out);
    }
    controllers.clear();
    links.clear();
    _exit(0);
}

std::atomic<long> g_pushedStatusesDelivered{0};
// Set when the count reaches g_pushedStatusesExpected: the measuring thread
// sleeps until then.
std::atomic<long> g_pushedStatusesExpected{0};
std::mutex g_pushedStatusesMutex;
std::condition_variable g_pushedStatusesAll;

void CountPushedStatus(const unsigned char* packet, unsigned length, unsigned /*userData*/) {
    // A stepper status (0x0481): the position at bytes 8-11.
    if (length >= 12 && packet[0] == 0x81 && packet[1] == 0x04) {
        const auto position = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(packet[8]) | static_cast<std::uint32_t>(packet[9]) << 8 |
            static_cast<std::uint32_t>(packet[10]) << 16 | static_cast<std::uint32_t>(packet[11]) << 24);
        if (position >= PushedStatusFirst &&
            g_pushedStatusesDelivered.fetch_add(1) + 1 == g_pushedStatusesExpected.load()) {
            std::lock_guard lock(g_pushedStatusesMutex);
            g_pushedStatusesAll.notify_all();
        }
    }
}

// The process's context switches so far, of every thread, voluntary or not.
long ContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

std::atomic<long> g_pushedStatusLines{0};

void CountPushedStatusLine(const char* /*text*/, unsigned /*length*/, unsigned /*userData*/) { ++g_pushedStatusLines; }

// Args: devices, statuses a second per device (0: a flood), statuses per
// device, and 1 for a logging callback at Information with lines written
// at once.
void RunPushedStatusBenchmark(benchmark::State& state, PushedStatusWire wire) {
    const auto devices = static_cast<int>(state.range(0));
    const long perSecond = state.range(1);
    const long count = state.range(2);
    const bool logging = state.range(3) == 1;
    ControllerChild child;
    if (!StartControllerChild(
            state, [&](FILE* in, FILE* out) { RunPushingControllers(wire, devices, in, out); }, child)) {
        return;
    }
    FILE* const command = child.command;
    FILE* const answer = child.answer;
    std::vector<std::pair<std::string, std::string>> endpoints;
    for (int device = 0; device < devices; ++device) {
        char serial[32] = {};
        char endpoint[128] = {};
        if (std::fscanf(answer, "%31s %127s", serial, endpoint) == 2 && std::string(endpoint) != "-") {
            endpoints.emplace_back(serial, endpoint);
        }
    }
    {
        Testing::TemporaryHome home;
        std::vector<std::uint32_t> handles;
        bool ok = static_cast<int>(endpoints.size()) == devices &&
                  ZORV_Startup(logging ? R"({"logging.consoleOutput.level": "None", "logging.interval": 0})"
                                       : R"({"logging.consoleOutput.level": "None"})") == ZORV_ResultCode_Success;
        ok = ok && (!logging || ZORV_RegisterLoggingHandler(&CountPushedStatusLine, ZORV_LogLevel_Information,
                                                            ZORV_LogCategoryFilter_All, 0) == ZORV_ResultCode_Success);
        g_pushedStatusLines = 0;
        for (const auto& [serial, endpoint] : endpoints) {
            std::uint32_t handle = 0;
            // No status request of the library's own: only the pushes.
            ok = ok && ZORV_Open(serial.c_str(), endpoint.c_str(), ZORV_OperatingMode_ManualStatusPolling, &handle) ==
                           ZORV_ResultCode_Success;
            ok = ok && ZORV_RegisterPacketHandler(handle, &CountPushedStatus, 0) == ZORV_ResultCode_Success;
            if (handle != 0) {
                handles.push_back(handle);
            }
        }
        if (static_cast<int>(endpoints.size()) != devices) {
            state.SkipWithError(wire == PushedStatusWire::Serial ? "no pseudo-terminal reachable as a serial port"
                                                                 : "the controllers did not start");
        } else if (!ok) {
            state.SkipWithError("the controllers could not be opened");
        }
        std::optional<ProcessCpuMeter> cpu;
        long delivered = 0;
        double seconds = 0;
        long switchesBefore = 0;
        long switches = 0;
        for (auto _ : state) {
            if (!ok) {
                break;
            }
            g_pushedStatusesDelivered = 0;
            const long expected = count * devices;
            g_pushedStatusesExpected = expected;
            cpu.emplace();
            switchesBefore = ContextSwitches();
            const auto start = PushedStatusClock::now();
            std::fprintf(command, "%ld %ld\n", perSecond, count);
            std::fflush(command);
            {
                std::unique_lock lock(g_pushedStatusesMutex);
                g_pushedStatusesAll.wait_for(lock, std::chrono::minutes(2),
                                             [expected] { return g_pushedStatusesDelivered.load() >= expected; });
            }
            seconds = std::chrono::duration<double>(PushedStatusClock::now() - start).count();
            switches = ContextSwitches() - switchesBefore;
            delivered = g_pushedStatusesDelivered.load();
            if (delivered != expected) {
                state.SkipWithError("not every status reached the callback");
            }
            char done[16] = {};
            if (std::fscanf(answer, "%15s", done) != 1) {
                state.SkipWithError("the controllers stopped");
            }
        }
        if (cpu && delivered != 0) {
            // Per iteration (one run of `count` per device), then per status.
            cpu->Report(state, "process_cpu_us");
            state.counters["cpu_us_per_status"] = state.counters["process_cpu_us"] / static_cast<double>(delivered);
            state.counters["statuses_per_s"] = static_cast<double>(delivered) / seconds;
            state.counters["switches_per_status"] = static_cast<double>(switches) / static_cast<double>(delivered);
            if (logging) {
                state.counters["lines"] = static_cast<double>(g_pushedStatusLines.load());
            }
        }
        for (const std::uint32_t handle : handles) {
            ZORV_Close(handle);
        }
        if (logging) {
            ZORV_UnregisterLoggingHandler(&CountPushedStatusLine);
        }
        ZORV_Shutdown();
    }
    EndControllerChild(child);
}

void BM_PushedStatusToPacketCallback(benchmark::State& state) { RunPushedStatusBenchmark(state, PushedStatusWire::Tcp); }
BENCHMARK(BM_PushedStatusToPacketCallback)
    ->Args({1, 1000, 3000, 0})
    ->Args({8, 1000, 3000, 0})
    ->Args({8, 5000, 15000, 0})
    ->Args({1, 0, 200000, 0})
    ->Args({8, 0, 50000, 0})
    ->Args({1, 1000, 3000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PushedStatusToPacketCallbackSerial(benchmark::State& state) {
    RunPushedStatusBenchmark(state, PushedStatusWire::Serial);
}
BENCHMARK(BM_PushedStatusToPacketCallbackSerial)
    ->Args({1, 1000, 3000, 0})
    ->Args({4, 1000, 3000, 0})
    ->Args({1, 0, 100000, 0})
    ->Args({4, 0, 25000, 0})
    ->Args({1, 1000, 3000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
