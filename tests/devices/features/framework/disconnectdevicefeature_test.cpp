/*
 * Checks that Disconnect is refused until the module binds the feature, and that it then sends one
 * request and succeeds without an answer.
 */
#include "devices/features/framework/disconnectdevicefeature.h"

#include <gtest/gtest.h>

#include <memory>

#include "protocol/standardqelcommand.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

TEST(DisconnectDeviceFeatureTest, TellsTheControllerTheHostDisconnects) {
    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<DisconnectDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
    // One request is scripted for two calls, because the refused call writes nothing.
    bed.controller.Expect("02 00 00 00 50 01");
    EXPECT_EQ(feature->Disconnect(), ResultCode::NotInitialized);

    bed.Initialize();
    EXPECT_EQ(feature->Disconnect(), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
