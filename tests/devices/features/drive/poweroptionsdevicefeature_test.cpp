/*
 * Checks a one-byte power mode against a scripted controller: the tests script the exact bytes the
 * feature must send and, for reads, the bytes that come back. The direct calls and the
 * "power.mode" setting share one cached byte, so a value written through either can be read back
 * without another request. An expectation has to be scripted before the call that sends it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/drive/poweroptionsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Integer;

// No product builds the feature: a unit at 0x50, channel 1.
class PowerOptionsDeviceFeatureTest : public ::testing::Test {
protected:
    PowerOptionsDeviceFeatureTest()
        : feature_(bed_.module.Add(std::make_shared<PowerOptionsDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature_->RegisterNotificationConsumer(&notifications_);
        bed_.Initialize();
    }
    // Members are destroyed in reverse order, so notifications_ goes before feature_ and bed_.
    // Unregistering here takes the raw pointer out while the recorder still exists.
    ~PowerOptionsDeviceFeatureTest() override { feature_->UnregisterNotificationConsumer(&notifications_); }

    std::int64_t Mode() {
        ZORV_Setting setting{};
        EXPECT_EQ(feature_->GetSetting("power.mode", setting, 0ms), ResultCode::Success);
        return setting.value.integerValue;
    }

    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<PowerOptionsDeviceFeature> feature_;
    Testing::NamedNotificationRecorder notifications_;
};

TEST_F(PowerOptionsDeviceFeatureTest, TheValueTravelsInTheFirstParameterByteOfSetAndReply) {
    bed_.controller.Expect("DD CD 80 00 50 01");
    ASSERT_EQ(feature_->SetPowerOptions(ZORV_PowerOptions_Standby), ResultCode::Success);
    EXPECT_EQ(notifications_.TakeEvents(), (std::vector<std::string>{"#96", "power.mode"}));
    // Standby is 0x80. The mode reads 128 with no reply scripted, because a successful set fills
    // the cache itself.
    EXPECT_EQ(Mode(), 128);

    // The request carries the channel; the reply's second byte and channel
    // are not read.
    bed_.controller.Expect("DE CD 01 00 50 01").Reply("DF CD C0 07 01 50");
    ZORV_PowerOptions options = 0;
    ASSERT_EQ(feature_->GetPowerOptions(&options, 1000ms), ResultCode::Success);
    EXPECT_EQ(+options, ZORV_PowerOptions_On);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(PowerOptionsDeviceFeatureTest, TheSettingSendsWhatItsByteHoldsAndRefusesMore) {
    bed_.controller.Expect("DE CD 01 00 50 01").Reply("DF CD 80 00 01 50");
    ASSERT_EQ(feature_->LoadParams(1000ms), ResultCode::Success);
    bed_.controller.Expect("DD CD 64 00 50 01");
    EXPECT_EQ(feature_->SetSetting("power.mode", Integer(100), std::nullopt), ResultCode::Success);
    // The byte would keep only the low eight bits of 320.
    EXPECT_EQ(feature_->SetSetting("power.mode", Integer(320), std::nullopt), ResultCode::InvalidArgument);
    // 320 is 0x140 and would have shrunk to 0x40, or 64. Still reading 100 (0x64) shows that the
    // refused write left the cache alone.
    EXPECT_EQ(Mode(), 100);
    EXPECT_EQ(feature_->UpdateParams(1, Integer(128), std::nullopt), ResultCode::InvalidArgument);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();

    bed_.controller.Expect("DE CD 01 00 50 01").Reply("DF CD 01 00 81 50 C0");
    EXPECT_EQ(feature_->LoadParams(0ms), ResultCode::Success);
    // LoadParams(0ms) reports Success without waiting for the reply, so this log line is what
    // shows that the seven-byte packet was handled. Checking the mode earlier would prove nothing.
    EXPECT_TRUE(bed_.log->WaitFor("Received HCMSG_HW_GET_POWEROPTIONS packet with unexpected size (7 bytes, "
                                  "expected 6). The packet was ignored.",
                                  60s));
    EXPECT_EQ(Mode(), 100);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
