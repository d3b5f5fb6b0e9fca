/*
 * Checks the feature that switches end-of-move messages on or off with one header-only message per
 * call. A call before the module is initialized gives NotInitialized, and an unknown mode gives
 * InvalidArgument with nothing sent.
 */
#include "devices/features/motion/endofmovemessagesdevicefeature.h"

#include <gtest/gtest.h>

#include <memory>

#include "protocol/standardqelcommand.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

TEST(EndOfMoveMessagesDeviceFeatureTest, ResumesOrSuspendsOnEveryCallAndRefusesOtherModes) {
    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<EndOfMoveMessagesDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    EXPECT_EQ(feature->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Enabled), ResultCode::NotInitialized);

    bed.Initialize();
    EXPECT_EQ(feature->SetEndOfMoveMessagesMode(0), ResultCode::InvalidArgument);
    EXPECT_EQ(feature->SetEndOfMoveMessagesMode(3), ResultCode::InvalidArgument);
    EXPECT_TRUE(bed.controller.Requests().empty());

    // The same resume message is expected twice, because the feature does not skip a mode that was
    // already set. Enabled sends id 0x046C and Disabled id 0x046B; skipping repeats would leave
    // the second expectation unmet.
    bed.controller.Expect("6C 04 01 00 50 01");
    bed.controller.Expect("6C 04 01 00 50 01");
    bed.controller.Expect("6B 04 01 00 50 01");
    EXPECT_EQ(feature->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Enabled), ResultCode::Success);
    EXPECT_EQ(feature->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Enabled), ResultCode::Success);
    EXPECT_EQ(feature->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Disabled), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
