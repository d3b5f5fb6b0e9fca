/*
 * Drives the feature that switches pushed status messages on and off, with a scripted controller
 * in place of hardware. Table rows pair a start command and a mode with the request that must go
 * out and the result the caller gets. The start command is fixed when the feature is built and
 * picks the start request, while the stop row sends a request of its own. The second case calls
 * the feature with no module around it.
 */
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"

#include <gtest/gtest.h>

#include <memory>

#include "protocol/standardqelcommand.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

struct AutomaticUpdatesCase {
    StartUpdateMessagesCommand startCommand;
    AutomaticStatusUpdateMode mode;
    const char* request;  // null: nothing is sent
    ResultCode result;
};

TEST(AutomaticStatusUpdatesDeviceFeatureTest, StartsAndStopsPushedStatusOnItsChannel) {
    // Requests carry the message id low byte first, so 11 00 is 0x0011. The cast start command 7
    // falls back to the request of StartUpdateMessages, whereas the cast mode 2 is turned down
    // before a request is written.
    const AutomaticUpdatesCase cases[] = {
        {StartUpdateMessagesCommand::StartUpdateMessages, AutomaticStatusUpdateMode::Start, "11 00 01 00 50 01",
         ResultCode::Success},
        {StartUpdateMessagesCommand::StartWybornUpdateMessages, AutomaticStatusUpdateMode::Start,
         "13 00 01 00 50 01", ResultCode::Success},
        {static_cast<StartUpdateMessagesCommand>(7), AutomaticStatusUpdateMode::Start, "11 00 01 00 50 01",
         ResultCode::Success},
        {StartUpdateMessagesCommand::StartWybornUpdateMessages, AutomaticStatusUpdateMode::Stop, "12 00 01 00 50 01",
         ResultCode::Success},
        {StartUpdateMessagesCommand::StartUpdateMessages, static_cast<AutomaticStatusUpdateMode>(2), nullptr,
         ResultCode::InvalidArgument},
    };
    for (const AutomaticUpdatesCase& c : cases) {
        // A new bed per row keeps earlier requests out of the count checked below.
        Testing::ScriptedModuleBed bed;
        auto feature = bed.module.Add(std::make_shared<AutomaticStatusUpdatesDeviceFeature>(
            FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), c.startCommand));
        bed.Initialize();
        if (c.request != nullptr) {
            bed.controller.Expect(c.request);
        }
        EXPECT_EQ(feature->SetAutomaticStatusUpdateMode(c.mode), c.result) << c.request;
        EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
        EXPECT_EQ(bed.controller.Requests().size(), c.request != nullptr ? 1u : 0u);
    }
}

TEST(AutomaticStatusUpdatesDeviceFeatureTest, RefusesUntilTheModuleHasBoundIt) {
    AutomaticStatusUpdatesDeviceFeature feature(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(),
                                                StartUpdateMessagesCommand::StartUpdateMessages);
    EXPECT_EQ(feature.SetAutomaticStatusUpdateMode(AutomaticStatusUpdateMode::Start), ResultCode::NotInitialized);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
