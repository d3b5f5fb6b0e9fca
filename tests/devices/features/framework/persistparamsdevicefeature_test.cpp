/*
 * Checks how a request to store parameters becomes one message per parameter group, using a
 * scripted controller for the bytes and a mock command for failures. Group 0 is expanded into the
 * product's listed groups, in list order; with an empty list it is sent unchanged, and any other
 * group is sent alone. Sending ends at the first error, which is returned, and nothing is sent
 * before the feature is bound to a module.
 */
#include "devices/features/framework/persistparamsdevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/mockstandardqelcommand.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Hex;
using Testing::ScriptedModuleBed;
using ::testing::_;
using ::testing::Return;

// The solenoid controller's groups, in its order.
const std::vector<ZORV_ParameterGroupId> SolenoidGroups{0x04B3, 0x0523, 0x0520, 0x04C3, 0x04C0};

// The feature must join the module before the bed is initialised, because an unbound feature
// refuses to send.
std::shared_ptr<PersistParamsDeviceFeature> AddFeature(ScriptedModuleBed& bed,
                                                       std::vector<ZORV_ParameterGroupId> groups) {
    auto feature = bed.module.Add(std::make_shared<PersistParamsDeviceFeature>(
        FirmwareVersion(), std::move(groups), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    return feature;
}

TEST(PersistParamsDeviceFeatureTest, SendsGroup0AsItIsWhenTheProductListsNone) {
    ScriptedModuleBed bed;
    auto feature = AddFeature(bed, {});
    bed.controller.Expect("B9 04 04 00 D0 01 01 00 00 00");
    // The group is the last word, low byte first, so 0x04C3 travels as C3 04.
    bed.controller.Expect("B9 04 04 00 D0 01 01 00 C3 04");

    EXPECT_EQ(feature->PersistParams(0), ResultCode::Success);
    EXPECT_EQ(feature->PersistParams(0x04C3), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(PersistParamsDeviceFeatureTest, LetsGroup0StandForEveryListedGroup) {
    ScriptedModuleBed bed;
    auto feature = AddFeature(bed, SolenoidGroups);
    // The first five requests follow SolenoidGroups; the sixth, 23 05, belongs to the separate
    // call for 0x0523.
    for (const char* request : {"B9 04 04 00 D0 01 01 00 B3 04", "B9 04 04 00 D0 01 01 00 23 05",
                                "B9 04 04 00 D0 01 01 00 20 05", "B9 04 04 00 D0 01 01 00 C3 04",
                                "B9 04 04 00 D0 01 01 00 C0 04", "B9 04 04 00 D0 01 01 00 23 05"}) {
        bed.controller.Expect(request);
    }

    EXPECT_EQ(feature->PersistParams(0), ResultCode::Success);
    // A single group is sent alone.
    EXPECT_EQ(feature->PersistParams(0x0523), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(PersistParamsDeviceFeatureTest, StopsAtTheFirstGroupThatFails) {
    auto command = std::make_shared<Testing::MockStandardQelCommand>();
    PersistParamsDeviceFeature feature(FirmwareVersion(), SolenoidGroups, command);
    // No module binds this feature, so the mock has to report itself initialised to get past that
    // check.
    EXPECT_CALL(*command, IsInitialized()).WillRepeatedly(Return(true));
    // Two single actions allow exactly two calls, so trying the third of the five groups after the
    // failure would fail the test.
    EXPECT_CALL(*command, SendExtendedMessage(0x04B9, _, 2, true))
        .WillOnce(Return(ResultCode::Success))
        .WillOnce(Return(ResultCode::TransportClosed));

    EXPECT_EQ(feature.PersistParams(0), ResultCode::TransportClosed);
}

TEST(PersistParamsDeviceFeatureTest, RefusesUntilTheModuleHasBoundIt) {
    PersistParamsDeviceFeature feature(FirmwareVersion(), {}, std::make_shared<Protocol::Qel::StandardQelCommand>());
    EXPECT_EQ(feature.PersistParams(0), ResultCode::NotInitialized);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
