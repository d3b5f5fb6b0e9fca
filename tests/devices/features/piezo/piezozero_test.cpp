// Zeroing a piezo channel: the command, and the wait on the channel's
// status with its first check 400 ms after the command (real sleeps).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/features/piezo/piezostatusdevicefeature.h"
#include "devices/features/piezo/piezostatusstore.h"
#include "devices/features/piezo/zerodevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {
namespace {

using namespace std::chrono_literals;
using PzClock = std::chrono::steady_clock;

// A status update of channel 1 with these bits.
std::string PzZeroStatus(std::uint32_t bits) {
    std::string packet = "61 06 0A 00 81 50 01 00 00 00 00 00";
    for (int shift = 0; shift < 32; shift += 8) {
        packet += " " + Testing::ToHex(Testing::Bytes{static_cast<std::byte>((bits >> shift) & 0xFFU)});
    }
    return packet;
}

struct PzZeroCase {
    const char* name;
    std::chrono::milliseconds wait;
    // Reported before the command, and later (after the delay).
    std::optional<std::uint32_t> bitsBefore;
    std::optional<std::uint32_t> bitsLater;
    std::chrono::milliseconds later;
    bool closedLater;
    bool bound;
    ResultCode result;
    // Bounds of the call's duration (a later event is timed from just
    // before the call).
    std::chrono::milliseconds atLeast;
    std::chrono::milliseconds atMost;
};

struct PzZeroOutcome {
    ResultCode result = ResultCode::Fail;
    std::chrono::milliseconds took{};
    std::vector<Testing::Bytes> written;
};

PzZeroOutcome PzRunZero(const PzZeroCase& c) {
    Testing::ScriptedModuleBed bed;
    PiezoStatusStore store(nullptr, {});
    bed.module.Add(std::make_shared<PiezoStatusDeviceFeature>(FirmwareVersion(), &store, false,
                                                              std::make_shared<Protocol::Qel::StandardQelCommand>()));
    auto zero = std::make_shared<ZeroDeviceFeature>(FirmwareVersion(), &store,
                                                    std::make_shared<Protocol::Qel::StandardQelCommand>());
    if (c.bound) {
        bed.module.Add(zero);
    }
    bed.Initialize();
    bed.controller.Allow("62 06 01 00 50 01");
    if (c.bitsBefore) {
        EXPECT_EQ(store.SetPiezoStatus({0, 0, *c.bitsBefore}), ResultCode::Success);
    }
    if (c.bitsLater) {
        bed.controller.Push(PzZeroStatus(*c.bitsLater), c.later);
    }
    std::thread closer;
    if (c.closedLater) {
        closer = std::thread([&bed, later = c.later] {
            std::this_thread::sleep_for(later);
            // What a failed stream tells the module.
            bed.module.ConsumeNotification(ZORV_NotificationId_DataStreamError, 0, 0);
        });
    }
    PzZeroOutcome outcome;
    const PzClock::time_point start = PzClock::now();
    outcome.result = zero->SetZero(c.wait);
    outcome.took = std::chrono::duration_cast<std::chrono::milliseconds>(PzClock::now() - start);
    if (closer.joinable()) {
        closer.join();
    }
    for (const Testing::Bytes& request : bed.controller.Requests()) {
        if (Testing::ToHex(request) != "62 06 01 00 50 01") {
            outcome.written.push_back(request);
        }
    }
    return outcome;
}

TEST(PiezoZeroTest, TheWaitEndsWithTheStatusTheDeadlineOrTheDevice) {
    const PzZeroCase cases[] = {
        {"no wait", 0ms, std::nullopt, std::nullopt, 0ms, false, true, ResultCode::Success, 0ms, 300ms},
        {"unbound", 1000ms, std::nullopt, std::nullopt, 0ms, false, false, ResultCode::NotInitialized, 0ms, 300ms},
        {"never zeroed, short wait", 100ms, std::nullopt, std::nullopt, 0ms, false, true, ResultCode::Timeout, 400ms,
         2000ms},
        {"zeroed and zeroing", 100ms, 0x30u, std::nullopt, 0ms, false, true, ResultCode::Timeout, 400ms, 2000ms},
        {"zeroed at the first check", 100ms, 0x10u, std::nullopt, 0ms, false, true, ResultCode::Success, 400ms,
         2000ms},
        {"zeroed later, no limit", -1ms, 0x20u, 0x10u, 700ms, false, true, ResultCode::Success, 400ms, 3000ms},
        {"zeroed later, within the wait", 3000ms, std::nullopt, 0x10u, 600ms, false, true, ResultCode::Success, 400ms,
         2900ms},
        {"never zeroed, longer wait", 600ms, 0x20u, 0x30u, 500ms, false, true, ResultCode::Timeout, 600ms, 2500ms},
        {"device closed, no limit", -1ms, std::nullopt, std::nullopt, 600ms, true, true, ResultCode::TransportClosed,
         400ms, 3000ms},
    };
    // Each case waits in real time, so they run side by side. The lower
    // bounds are the first check's 400 ms; what ends a later wait shows in
    // its code (the status or the close arrives on a timer of its own).
    std::vector<std::future<PzZeroOutcome>> outcomes;
    for (const PzZeroCase& c : cases) {
        outcomes.push_back(std::async(std::launch::async, [&c] { return PzRunZero(c); }));
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const PzZeroCase& c = cases[i];
        const PzZeroOutcome outcome = outcomes[i].get();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_GE(outcome.took, c.atLeast);
        EXPECT_LE(outcome.took, c.atMost);
        ASSERT_EQ(outcome.written.size(), c.bound ? 1u : 0u);
        if (c.bound) {
            EXPECT_EQ(Testing::ToHex(outcome.written[0]), "58 06 01 00 50 01");
        }
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
