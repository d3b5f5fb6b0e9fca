// A long run of the pushed-packet case, by hand: two steppers behind
// loopback TCP fake controllers push status packets every 1 to 5 ms, each
// drops its connection in turn once a minute (the library reconnects), and
// every line goes to the log file at Information. The process's resident
// anonymous memory and the heap in use are printed each minute; after the
// first two minutes they stay flat. Disabled by default (it runs for
// ZORV_PUSHED_MINUTES minutes, 10 unless set):
//   zorv_tests --gtest_also_run_disabled_tests --gtest_filter='*PushedPacketsMemory*'
#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/scriptedcontroller.h"
#include "support/scriptedstepper.h"
#include "support/testenvironment.h"
#include "support/wirelinks.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
namespace pushedpacketsmemory {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t StepperAddress = 0x50;

// "RssAnon:" of /proc/self/status, in KiB.
std::uint64_t ResidentAnonymousKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::strtoull(line.c_str() + 8, nullptr, 10);
        }
    }
    return 0;
}

std::uint64_t HeapInUseBytes() { return mallinfo2().uordblks; }

// Packets the library handed over, by device: the load goes on after
// each drop.
std::atomic<std::uint64_t> g_packets[2];
void CountPacket(const unsigned char*, unsigned, unsigned userData) { ++g_packets[userData % 2]; }

// A stepper behind a loopback TCP listener, scripted to answer its
// connect and status requests.
class LoopbackStepper {
public:
    explicit LoopbackStepper(std::uint32_t serialNumber) : serial_(std::to_string(serialNumber)) {
        Testing::StepperChannelScript script;
        script.serialNumber = serialNumber;
        controller_ = std::make_unique<Testing::ScriptedController>(link_, StepperAddress);
        Testing::ScriptStepperChannel(*controller_, script);
    }
    ~LoopbackStepper() { controller_.reset(); }

    std::uint32_t Open() {
        std::uint32_t handle = 0;
        EXPECT_EQ(ZORV_Open(serial_.c_str(), link_.Endpoint().c_str(), ZORV_OperatingMode_Default, &handle),
                  ZORV_ResultCode_Success);
        return handle;
    }
    void Push(std::int32_t position) { link_.WriteToHost(Testing::StepperStatusPush(StepperAddress, position, 0, 0)); }
    void Drop() { link_.Controller().CloseConnections(); }
    // What the fake controller recorded, which would grow for the whole run.
    void Forget() {
        controller_->ForgetRecorded();
        link_.Controller().ClearReceived();
    }

private:
    const std::string serial_;
    Testing::LoopbackLink link_;
    std::unique_ptr<Testing::ScriptedController> controller_;
};

TEST(PushedPacketsMemoryTest, DISABLED_StaysFlatAfterTheFirstMinutes) {
    const char* minutesText = std::getenv("ZORV_PUSHED_MINUTES");
    const int minutes = minutesText != nullptr ? std::max(3, std::atoi(minutesText)) : 10;
    Testing::TemporaryHome home;
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "None", "logging.fileOutput.level": "Information",
                               "logging.interval": 2000, "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    std::vector<std::unique_ptr<LoopbackStepper>> steppers;
    steppers.push_back(std::make_unique<LoopbackStepper>(40000301));
    steppers.push_back(std::make_unique<LoopbackStepper>(40000302));
    std::vector<std::uint32_t> handles;
    for (auto& stepper : steppers) {
        handles.push_back(stepper->Open());
        ASSERT_NE(handles.back(), 0u);
        g_packets[handles.size() - 1] = 0;
        ASSERT_EQ(ZORV_RegisterPacketHandler(handles.back(), &CountPacket,
                                             static_cast<unsigned>(handles.size() - 1)),
                  ZORV_ResultCode_Success);
    }

    std::atomic<bool> stop{false};
    std::vector<std::thread> pushers;
    for (std::size_t index = 0; index < steppers.size(); ++index) {
        pushers.emplace_back([&, index] {
            std::minstd_rand random(static_cast<unsigned>(index + 1));
            std::uniform_int_distribution<int> pause(1, 5);
            for (std::int32_t position = 0; !stop; ++position) {
                steppers[index]->Push(position);
                std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            }
        });
    }

    std::vector<std::uint64_t> anonymous;
    std::vector<std::uint64_t> heap;
    std::printf("minute  RssAnon KiB  heap in use bytes  packets (each device)\n");
    std::uint64_t counted[2] = {0, 0};
    const auto begun = Clock::now();
    for (int minute = 1; minute <= minutes; ++minute) {
        std::this_thread::sleep_until(begun + std::chrono::minutes(minute));
        steppers[static_cast<std::size_t>(minute) % steppers.size()]->Drop();
        for (auto& stepper : steppers) {
            stepper->Forget();
        }
        anonymous.push_back(ResidentAnonymousKiB());
        heap.push_back(HeapInUseBytes());
        const std::uint64_t packets[2] = {g_packets[0] - counted[0], g_packets[1] - counted[1]};
        counted[0] += packets[0];
        counted[1] += packets[1];
        std::printf("%6d  %11llu  %17llu  %llu %llu\n", minute, static_cast<unsigned long long>(anonymous.back()),
                    static_cast<unsigned long long>(heap.back()), static_cast<unsigned long long>(packets[0]),
                    static_cast<unsigned long long>(packets[1]));
        // Each device's packets came all minute long, its drop included.
        EXPECT_GT(packets[0], 0u);
        EXPECT_GT(packets[1], 0u);
        std::fflush(stdout);
    }
    stop = true;
    for (auto& pusher : pushers) {
        pusher.join();
    }
    for (const std::uint32_t handle : handles) {
        EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);

    // From the second minute on: the heap within 256 KiB of where it was,
    // as the queue's slots and buffers come and go with the load.
    for (std::size_t minute = 2; minute < heap.size(); ++minute) {
        EXPECT_LE(heap[minute], heap[1] + (256u << 10)) << "minute " << minute + 1;
    }
}

}  // namespace pushedpacketsmemory
}  // namespace
}  // namespace Corvelin::MotionControl
