/*
 * Checks how the occupied state of rack bays is asked for, one request per bay, and cached per
 * bay. The third byte of request and reply is the bay index and the reply's fourth byte is the
 * state. A call with a timeout sends a request and waits, then answers from the cache; a 0ms call
 * reads the cache only, which the request counts confirm.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "devices/features/drive/rackbayoccupiedstatedevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;

// Fixes how many bays LoadParams walks through: three in the fixture, none in the unbound test.
class FixedBays : public IGetNumberOfRackBays {
public:
    explicit FixedBays(std::uint8_t count) : count_(count) {}
    std::uint8_t GetNumberOfRackBays() const override { return count_; }

private:
    std::uint8_t count_;
};

// A main unit with three bays at 0x11, without a channel.
class RackBayOccupiedStateDeviceFeatureTest : public ::testing::Test {
protected:
    RackBayOccupiedStateDeviceFeatureTest()
        : bed_(0x11, std::nullopt),
          feature_(bed_.module.Add(std::make_shared<RackBayOccupiedStateDeviceFeature>(
              FirmwareVersion(), FixedBays(3), std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        bed_.Initialize();
    }

    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<RackBayOccupiedStateDeviceFeature> feature_;
};

TEST_F(RackBayOccupiedStateDeviceFeatureTest, LoadAsksEachBayInTurnAndStopsAtTheFirstFailure) {
    bed_.controller.Expect("60 00 00 00 11 01").Reply("61 00 00 01 01 11");
    // No reply is scripted for bay 1, so the load times out there.
    bed_.controller.Expect("60 00 01 00 11 01");
    EXPECT_EQ(feature_->LoadParams(100ms), ResultCode::Timeout);
    EXPECT_EQ(bed_.controller.Requests().size(), 2u);  // bay 2 never asked
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();

    ZORV_RackBayOccupiedState state = 0;
    // Bay 0 was answered before the failure and stays cached, while bay 1 has no entry and is
    // refused.
    EXPECT_EQ(feature_->GetBayOccupiedState(0, &state, 0ms), ResultCode::Success);
    EXPECT_EQ(+state, ZORV_RackBayOccupiedState_Occupied);
    EXPECT_EQ(feature_->GetBayOccupiedState(1, &state, 0ms), ResultCode::InvalidArgument);
}

TEST_F(RackBayOccupiedStateDeviceFeatureTest, AnyBaysReplyEndsTheWaitAndIsCachedUnderItsBay) {
    // The request is for bay 0 but the reply names bay 1 with state 2. The wait ends without a
    // timeout, yet bay 0 still has no entry, hence InvalidArgument.
    bed_.controller.Expect("60 00 00 00 11 01").Reply("61 00 01 02 01 11");
    ZORV_RackBayOccupiedState state = 0;
    EXPECT_EQ(feature_->GetBayOccupiedState(0, &state, 1000ms), ResultCode::InvalidArgument);
    EXPECT_EQ(feature_->GetBayOccupiedState(1, &state, 0ms), ResultCode::Success);
    EXPECT_EQ(+state, ZORV_RackBayOccupiedState_Empty);
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);

    // Bays never reported, and bays the request cannot carry, give 12.
    EXPECT_EQ(feature_->GetBayOccupiedState(5, &state, 0ms), ResultCode::InvalidArgument);
    // 256 does not fit the single bay byte, so it is refused before sending, even with a timeout
    // that would allow a request.
    EXPECT_EQ(feature_->GetBayOccupiedState(256, nullptr, 1000ms), ResultCode::InvalidArgument);
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
}

TEST_F(RackBayOccupiedStateDeviceFeatureTest, RepliesOfAnotherSizeAreLoggedAndIgnored) {
    bed_.controller.Expect("60 00 02 00 11 01").Reply("61 00 01 00 81 11 02");
    // A null output is accepted here: the request still goes out, and the result is Timeout
    // because the seven-byte reply does not end the wait.
    EXPECT_EQ(feature_->GetBayOccupiedState(2, nullptr, 100ms), ResultCode::Timeout);
    EXPECT_TRUE(bed_.log->WaitFor(
        "Received HCMSG_RACK_GET_BAYUSED packet with unexpected size (7 bytes, expected 6). The packet was ignored.",
        60s));
    ZORV_RackBayOccupiedState state = 0;
    EXPECT_EQ(feature_->GetBayOccupiedState(2, &state, 0ms), ResultCode::InvalidArgument);
}

TEST(RackBayOccupiedStateUnboundTest, BeforeTheDeviceBindsTheCommandEveryCallGives19) {
    // The feature is never added to a module, so its command stays unbound. With zero bays
    // LoadParams has nothing to loop over and succeeds without needing the command.
    RackBayOccupiedStateDeviceFeature feature(FirmwareVersion(), FixedBays(0),
                                              std::make_shared<Protocol::Qel::StandardQelCommand>());
    ZORV_RackBayOccupiedState state = 0;
    EXPECT_EQ(feature.GetBayOccupiedState(0, &state, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(feature.LoadParams(0ms), ResultCode::Success);  // no bays, nothing asked
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
