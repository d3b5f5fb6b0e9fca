/*
 * Tests the AV mode flags, which are sent as one 16-bit word, cached by the set itself and
 * announced when they change. Gets are answered by the scripted controller, and replies that are
 * not 10 bytes long are logged and passed over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devices/features/io/avmodesdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::ScriptedModuleBed;

// The feature joins the module before the bed is initialized, so it is bound to the controller
// when a test starts. The recorder is declared last and so destroyed first, which makes
// unregistering it in the destructor necessary.
class AvModesDeviceFeatureTest : public ::testing::Test {
protected:
    AvModesDeviceFeatureTest()
        : feature_(bed_.module.Add(std::make_shared<AvModesDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature_->RegisterNotificationConsumer(&notifications_);
        bed_.Initialize();
    }
    ~AvModesDeviceFeatureTest() override { feature_->UnregisterNotificationConsumer(&notifications_); }

    ScriptedModuleBed bed_;
    std::shared_ptr<AvModesDeviceFeature> feature_;
    Testing::NamedNotificationRecorder notifications_;
};

TEST_F(AvModesDeviceFeatureTest, FlagsAreSentAsTheyAreAndTheSameValueAgainNotifiesNothing) {
    const ZORV_AvMode all =
        ZORV_AvMode_LedMode_Identify | ZORV_AvMode_LedMode_LimitSwitch | ZORV_AvMode_LedMode_Moving;
    // Expected twice, because a repeated set still goes to the device although it notifies
    // nothing. The three flags combine to 0B.
    bed_.controller.Expect("B3 04 04 00 D0 01 01 00 0B 00");
    bed_.controller.Expect("B3 04 04 00 D0 01 01 00 0B 00");
    ASSERT_EQ(feature_->SetAvModes(all), ResultCode::Success);
    // No reply is scripted, so this notification comes from the set itself.
    EXPECT_EQ(notifications_.TakeEvents(), std::vector<std::string>{"#95"});
    ASSERT_EQ(feature_->SetAvModes(all), ResultCode::Success);
    EXPECT_TRUE(notifications_.Events().empty());
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();

    std::vector<std::shared_ptr<ISettingStore>> stores;
    feature_->GetSettingStores(stores);
    // The feature offers no named settings.
    EXPECT_TRUE(stores.empty());
}

TEST_F(AvModesDeviceFeatureTest, RepliesOfAnotherSizeAreLoggedAndTheRightOneIsCached) {
    ZORV_AvMode modes = 0;
    EXPECT_EQ(feature_->GetAvModes(&modes, 0ms), ResultCode::DataNotLoaded);
    // The data parts are 2, 6 and 4 bytes, giving packets of 8, 12 and 10. The 12-byte one carries
    // 2, which would show in the result if it were stored.
    bed_.controller.Expect("B4 04 01 00 50 01")
        .Reply("B5 04 02 00 81 50 01 00")
        .Reply("B5 04 06 00 81 50 01 00 02 00 00 00")
        .Reply("B5 04 04 00 81 50 01 00 08 00");
    // The wrong sizes do not end the wait, so the value returned is the 8 of the last reply.
    ASSERT_EQ(feature_->GetAvModes(&modes, 1000ms), ResultCode::Success);
    EXPECT_EQ(modes, ZORV_AvMode_LedMode_Moving);
    for (const char* size : {"8", "12"}) {
        EXPECT_TRUE(bed_.log->WaitFor(std::string("Received HCMSG_MOT_GET_AVMODES packet with unexpected size (") +
                                          size + " bytes, expected 10). The packet was ignored.",
                                      60s));
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
