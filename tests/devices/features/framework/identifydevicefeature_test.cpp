/*
 * Sends the identify request along one of two routes, chosen by the flag given at construction. A
 * single unit is addressed directly, while a rack bay is reached through the motherboard at 0x11,
 * with the bay's channel in the third byte. Scripted controllers at both addresses on one stream
 * show who was asked. The remaining cases cover a bay without a channel, an unbound feature, a
 * missing address and a write that the stream refuses.
 */
#include "devices/features/framework/identifydevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/scriptedcontroller.h"
#include "support/scriptedmodulebed.h"
#include "support/stubdatastream.h"
#include "support/testmodule.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Hex;
using Testing::ScriptedController;
using Testing::ScriptedModuleBed;
using ::testing::ElementsAre;

TEST(IdentifyDeviceFeatureTest, IdentifiesASingleUnitControllerAtItsOwnAddress) {
    ScriptedModuleBed bed(0x50);
    auto feature = bed.module.Add(std::make_shared<IdentifyDeviceFeature>(FirmwareVersion(), false));
    bed.Initialize();
    bed.controller.Expect("23 02 00 00 50 01");

    EXPECT_EQ(feature->Identify(), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(IdentifyDeviceFeatureTest, IdentifiesARackBayThroughTheMotherboard) {
    ScriptedModuleBed bed(0x22);
    // Shares the bed's stream but answers for 0x11, so requests to the motherboard and to the bay
    // are recorded apart.
    ScriptedController motherboard(bed.stream, 0x11);
    auto feature = bed.module.Add(std::make_shared<IdentifyDeviceFeature>(FirmwareVersion(), true));
    bed.Initialize();
    // The channel follows from the bay's own address, 0x22 giving 02. RackIdentify instead sends
    // the value it is passed, here 05.
    motherboard.Expect("23 02 02 00 11 01");
    motherboard.Expect("23 02 05 00 11 01");

    EXPECT_EQ(feature->Identify(), ResultCode::Success);
    EXPECT_EQ(feature->RackIdentify(std::byte{5}), ResultCode::Success);
    EXPECT_TRUE(motherboard.AllExpectationsMet()) << motherboard.Describe();
    EXPECT_TRUE(bed.controller.Requests().empty());
}

TEST(IdentifyDeviceFeatureTest, SendsNothingForARackBayWithoutALogicalChannel) {
    ScriptedModuleBed bed(0x24);
    ScriptedController motherboard(bed.stream, 0x11);
    auto feature = bed.module.Add(std::make_shared<IdentifyDeviceFeature>(FirmwareVersion(), true));
    bed.Initialize();

    // Address 0x24 maps to no channel, so the call fails before writing rather than name a wrong
    // bay.
    EXPECT_EQ(feature->Identify(), ResultCode::InternalError);
    EXPECT_TRUE(motherboard.Requests().empty());
    EXPECT_TRUE(bed.controller.Requests().empty());
}

TEST(IdentifyDeviceFeatureTest, RefusesUntilTheModuleHasBoundIt) {
    IdentifyDeviceFeature feature(FirmwareVersion(), false);
    EXPECT_FALSE(feature.IsQelMessageProcessorInitialized());
    EXPECT_EQ(feature.Identify(), ResultCode::NotInitialized);
    // Unbound, the two calls fail with different codes. The feature also lists no keys and rejects
    // its own message id, since it expects no answer.
    EXPECT_EQ(feature.RackIdentify(std::byte{0}), ResultCode::InternalError);
    EXPECT_TRUE(feature.GetCommandKeysForProcessMessage().empty());
    EXPECT_FALSE(feature.ProcessQelMessage(0x0223, Hex("23 02 00 00 01 50")));
}

TEST(IdentifyDeviceFeatureTest, ReportsAMissingAddressAndARefusedWrite) {
    auto log = std::make_shared<Testing::LogCapture>();
    auto stream = std::make_shared<Testing::StubDataStream>();

    Testing::TestModule withoutAddress;
    auto unaddressed = withoutAddress.Add(std::make_shared<IdentifyDeviceFeature>(FirmwareVersion(), false));
    // The module binds the feature but has no address to give it, which yields Fail and not
    // NotInitialized.
    withoutAddress.InitializeModule(std::nullopt, log, stream, stream);
    EXPECT_EQ(unaddressed->Identify(), ResultCode::Fail);

    Testing::TestModule refused;
    auto feature = refused.Add(std::make_shared<IdentifyDeviceFeature>(FirmwareVersion(), false));
    refused.Initialize(std::byte{0x50}, log, stream);
    // Set after initialisation, so the refusal applies to the identify request.
    stream->SetWriteResult(ResultCode::TransportError);
    EXPECT_EQ(feature->Identify(), ResultCode::TransportError);
    // Neither call got a write through: the first had no address and the second was refused by the
    // stream.
    EXPECT_EQ(stream->GetWriteCount(), 0u);
    stream->Stop();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
