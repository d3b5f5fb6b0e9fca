/*
 * Checks a feature that caches a single trigger state, written by sets and by replies alike. One
 * test scripts the controller and follows a set and a load through to the cache, the notifications
 * and the log. The other calls ProcessQelMessage from one thread while two more threads read the
 * cache with a timeout of 0ms.
 */
#include "devices/features/io/iopositiontriggerenablestatedevicefeature.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "support/featurebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;

// The bed is returned as a temporary and so is built directly in the caller's variable, without a
// move.
Testing::FeatureBed<IoPositionTriggerEnableStateDeviceFeature> MakeEnableStateBed() {
    return Testing::FeatureBed<IoPositionTriggerEnableStateDeviceFeature>([](auto command) {
        return std::make_shared<IoPositionTriggerEnableStateDeviceFeature>(FirmwareVersion(), command);
    });
}

TEST(IoPositionTriggerEnableStateDeviceFeatureTest, ASetIsSentAndCachedAtOnceAndEveryStoreIsAnnounced) {
    auto f = MakeEnableStateBed();
    ZORV_IoPositionTriggerEnableState state = 0;
    EXPECT_EQ(f.feature->GetIoPositionTriggerEnableState(&state, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(f.bed.controller.Requests().empty());

    // Nothing answers, so a read-back would have failed.
    f.bed.controller.Expect("72 02 01 01 50 01");
    ASSERT_EQ(f.feature->SetIoPositionTriggerEnableState(ZORV_IoPositionTriggerEnableState_Armed, 5000ms),
              ResultCode::Success);
    ASSERT_EQ(f.feature->GetIoPositionTriggerEnableState(&state, 0ms), ResultCode::Success);
    EXPECT_EQ(+state, 1);

    // Equal replies are announced each time; an 8-byte one is logged.
    f.bed.controller.Expect("73 02 01 00 50 01")
        .Reply("74 02 01 02 01 50")
        .Reply("74 02 01 02 01 50")
        .Reply("74 02 02 00 81 50 00 00");
    ASSERT_EQ(f.feature->LoadParams(1000ms), ResultCode::Success);
    // One announcement comes from the set and two from the equal replies. The wait covers a second
    // reply that is handled after LoadParams has returned.
    EXPECT_TRUE(f.notifications.WaitFor(13, 60s, 3));
    EXPECT_EQ(f.notifications.Count(13), 3u);
    // The state travels in the header's fourth byte, so a good reply is the 6 header bytes alone;
    // here a length of 2 makes it 8.
    EXPECT_TRUE(f.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_POSTRIGENSTATE packet with unexpected size (8 bytes, expected 6). "
        "The packet was ignored.",
        60s));
    ASSERT_EQ(f.feature->GetIoPositionTriggerEnableState(&state, 0ms), ResultCode::Success);
    EXPECT_EQ(+state, 2);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// The reader thread stores while application threads read: run under the
// sanitizers to catch an unguarded cache.
TEST(IoPositionTriggerEnableStateDeviceFeatureTest, AStorerAndReadersShareTheCacheSafely) {
    auto f = MakeEnableStateBed();
    const std::vector<std::byte> armed = Testing::Hex("74 02 01 01 01 50");
    const std::vector<std::byte> canceled = Testing::Hex("74 02 01 02 01 50");
    std::atomic<bool> done{false};
    std::thread storer([&] {
        for (int i = 0; i < 2000; ++i) {
            f.feature->ProcessQelMessage(0x0274, i % 2 == 0 ? armed : canceled);
        }
        // Set after the last store. The readers loop until they see it, so without it their joins
        // would not return.
        done = true;
    });
    std::vector<std::thread> readers;
    std::atomic<int> unexpected{0};
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                ZORV_IoPositionTriggerEnableState state = 0;
                // A read before the first store does not return Success and is not counted; after
                // that, the two stored messages allow just 1 and 2.
                if (f.feature->GetIoPositionTriggerEnableState(&state, 0ms) == ResultCode::Success && state != 1 &&
                    state != 2) {
                    ++unexpected;
                }
            }
        });
    }
    storer.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(unexpected, 0);
    // Checked without a wait, so each of the 2000 calls must have delivered its announcement
    // before it returned.
    EXPECT_EQ(f.notifications.Count(13), 2000u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
