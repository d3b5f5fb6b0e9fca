/*
 * Checks two features that each send one short command to the device. A feature is added to a
 * scripted module, refuses with NotInitialized until the bed is initialized, and then has its
 * bytes compared with the message the controller expects. No reply is scripted, so Success here
 * means that the command was sent, not that the device answered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/yesflashprogrammingdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::ScriptedModuleBed;

std::shared_ptr<Protocol::Qel::StandardQelCommand> Command() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

TEST(YesFlashProgrammingDeviceFeatureTest, SendsBothParameterBytesZeroEvenOnAChannelDevice) {
    // The feature is added before the bed is initialized, which lets the first call show the
    // refusal.
    ScriptedModuleBed bed;  // channel 1
    auto feature = bed.module.Add(std::make_shared<YesFlashProgrammingDeviceFeature>(FirmwareVersion(), Command()));
    EXPECT_EQ(feature->SendYesFlashProgramming(), ResultCode::NotInitialized);
    bed.Initialize();
    // Bytes three and four are the parameters. Both stay 00 here, while the restore command below
    // puts the channel, 01, in the third byte.
    bed.controller.Expect("17 00 00 00 50 01");
    EXPECT_EQ(feature->SendYesFlashProgramming(), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(RestoreFactoryDefaultsDeviceFeatureTest, EachVariantSendsItsMessageForTheChannel) {
    struct Case {
        int variant;
        std::optional<std::string> sent;
        ResultCode result;
    };
    // Variants 1 and 2 differ in the message id alone. Variant 0 selects no message, so it must
    // fail without sending anything.
    for (const Case& c : {Case{1, "F3 04 01 00 50 01", ResultCode::Success},
                          Case{2, "86 06 01 00 50 01", ResultCode::Success},
                          Case{0, std::nullopt, ResultCode::InternalError}}) {
        ScriptedModuleBed bed;
        auto feature = bed.module.Add(std::make_shared<RestoreFactoryDefaultsDeviceFeature>(
            FirmwareVersion(), static_cast<RestoreFactoryDefaultsVariant>(c.variant), Command()));
        if (c.sent) {
            EXPECT_EQ(feature->RestoreFactoryDefaults(), ResultCode::NotInitialized) << c.variant;
        }
        bed.Initialize();
        if (c.sent) {
            bed.controller.Expect(*c.sent);
        }
        EXPECT_EQ(feature->RestoreFactoryDefaults(), c.result) << c.variant;
        // Counting requests also proves that the refused call before initialization sent nothing:
        // one request for variants 1 and 2, none for variant 0.
        EXPECT_EQ(bed.controller.Requests().size(), c.sent ? 1u : 0u) << c.variant;
        EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
