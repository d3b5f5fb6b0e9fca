/*
 * Exercises the settings of two analog monitors: channel, variable, scale and offset. Values enter
 * the cache through device replies or StoreParams, and leave it as get results, named settings and
 * set messages. Batched setting writes are held until CompleteBatchUpdate, which merges them with
 * the cached values and sends one message per changed monitor. Notifications are recorded twice,
 * once with setting names and once with the monitor number as index.
 */
#include "devices/features/io/analogmonitorconfigurationparamsdevicefeature.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/featurebed.h"
#include "support/indexnotificationrecorder.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Integer;

// Appears as the destination byte 11 in requests, and as 91, with the 0x80 bit added, in messages
// that carry data.
constexpr std::uint8_t MainUnit = 0x11;
// Monitor 2: channel 1, variable 2, scale 1000, offset -50.
constexpr char MonitorTwoReply[] = "71 02 0E 00 81 11 02 00 01 00 02 00 E8 03 00 00 CE FF FF FF";

// The index recorder is registered next to the bed's own recorder. It is unregistered in the
// destructor body, before the members are destroyed.
class AnalogMonitorConfigurationParamsDeviceFeatureTest : public ::testing::Test {
protected:
    AnalogMonitorConfigurationParamsDeviceFeatureTest()
        : f_(
              [](auto command) {
                  return std::make_shared<AnalogMonitorConfigurationParamsDeviceFeature>(FirmwareVersion(), 2,
                                                                                         command);
              },
              MainUnit, std::byte{0}) {
        f_.feature->RegisterNotificationConsumer(&indices_);
    }
    ~AnalogMonitorConfigurationParamsDeviceFeatureTest() override {
        f_.feature->UnregisterNotificationConsumer(&indices_);
    }

    Testing::FeatureBed<AnalogMonitorConfigurationParamsDeviceFeature> f_;
    Testing::IndexNotificationRecorder indices_;
};

TEST_F(AnalogMonitorConfigurationParamsDeviceFeatureTest, MonitorsAboveTheCountAreRefusedByTheirWholeNumber) {
    ZORV_AnalogMonitorConfigurationParams params{};
    // Cut to its low byte, 0x0101 would become the valid monitor 1, so its refusal shows that the
    // full number is compared.
    for (const ZORV_AnalogMonitorNumber monitor : {ZORV_AnalogMonitorNumber{3}, ZORV_AnalogMonitorNumber{0x0101}}) {
        EXPECT_EQ(f_.feature->GetAnalogMonitorConfigurationParams(monitor, &params, 1000ms),
                  ResultCode::InvalidArgument);
        EXPECT_EQ(f_.feature->SetAnalogMonitorConfigurationParams(monitor, params), ResultCode::InvalidArgument);
    }
    // Monitor 2 exists, but with nothing cached a zero-timeout get reports InvalidArgument, not
    // DataNotLoaded.
    EXPECT_EQ(f_.feature->GetAnalogMonitorConfigurationParams(2, &params, 0ms), ResultCode::InvalidArgument);
    EXPECT_TRUE(f_.bed.controller.Requests().empty());

    // The 14 data bytes are monitor 1, channel 2, variable 6, then scale 5 and offset 0 as 32-bit
    // values.
    f_.bed.controller.Expect("69 02 0E 00 91 01 01 00 02 00 06 00 05 00 00 00 00 00 00 00");
    const ZORV_AnalogMonitorConfigurationParams sent{2, 6, 5, 0};
    EXPECT_EQ(f_.feature->SetAnalogMonitorConfigurationParams(1, sent), ResultCode::Success);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

TEST_F(AnalogMonitorConfigurationParamsDeviceFeatureTest, AReplyFillsItsMonitorsSettingsAndNamesTheMonitor) {
    // Loading asks for one monitor at a time, naming it in the fourth byte.
    f_.bed.controller.Expect("70 02 00 01 11 01").Reply("71 02 0E 00 81 11 01 00 02 00 01 00 00 00 00 00 00 00 00 00");
    f_.bed.controller.Expect("70 02 00 02 11 01").Reply(MonitorTwoReply);
    ASSERT_EQ(f_.feature->LoadParams(1000ms), ResultCode::Success);
    // Setting names follow their notification in alphabetical order. Monitor 1's scale and offset
    // are announced although they are zero, because nothing was cached before.
    EXPECT_EQ(f_.notifications.TakeEvents(),
              (std::vector<std::string>{"#0", "io1.monitor.channel", "io1.monitor.offset", "io1.monitor.scale",
                                        "io1.monitor.variable", "#0", "io2.monitor.channel", "io2.monitor.offset",
                                        "io2.monitor.scale", "io2.monitor.variable"}));
    EXPECT_EQ(indices_.Indices(), (std::vector<std::pair<ZORV_NotificationId, std::uint16_t>>{{0, 1}, {0, 2}}));
    // E8 03 00 00 is 0x3E8, or 1000. The unary plus hands EXPECT_EQ a temporary value instead of a
    // reference to the field.
    EXPECT_EQ(+f_.Setting("io2.monitor.scale").value.integerValue, 1000);
    EXPECT_EQ(+f_.Setting("io2.monitor.offset").value.integerValue, -50);
    EXPECT_STREQ(f_.Setting("io2.monitor.scale").displayName, "I/O 2|Monitor|Scale");

    // The same reply again is accepted but raises no event.
    EXPECT_TRUE(f_.feature->ProcessQelMessage(0x0271, Testing::Hex(MonitorTwoReply)));
    EXPECT_TRUE(f_.notifications.Events().empty());
    // One byte too few and one too many. The length field inside the packet still says 14, so the
    // actual size is what gets it refused.
    for (const std::size_t size : {19u, 21u}) {
        Testing::Bytes packet = Testing::Hex(MonitorTwoReply);
        packet.resize(size);
        EXPECT_FALSE(f_.feature->ProcessQelMessage(0x0271, packet));
        EXPECT_TRUE(f_.bed.log->WaitFor("Received HCMSG_MOT_GET_ANALOGMONITORCONFIG packet with unexpected size (" +
                                            std::to_string(size) + " bytes, expected 20). The packet was ignored.",
                                        60s));
    }
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

TEST_F(AnalogMonitorConfigurationParamsDeviceFeatureTest, ABatchOverBothMonitorsSendsMonitorOneThenTwo) {
    // StoreParams fills the cache without sending, which the request count at the end confirms.
    ASSERT_EQ(f_.feature->StoreParams(1, ZORV_AnalogMonitorConfigurationParams{1, 1, 0, 0}), ResultCode::Success);
    ASSERT_EQ(f_.feature->StoreParams(2, ZORV_AnalogMonitorConfigurationParams{2, 2, 0, 0}), ResultCode::Success);
    // A negative scale is refused at once, and nothing is sent for it.
    EXPECT_EQ(f_.feature->SetSetting("io1.monitor.scale", Integer(-1), std::nullopt), ResultCode::InvalidArgument);

    constexpr std::int32_t Batch = 3;
    // Monitor 2 is written first on purpose: the order of sending must not follow the order of
    // writing.
    EXPECT_EQ(f_.feature->SetSetting("io2.monitor.variable", Integer(6), Batch), ResultCode::Success);
    // The lowest 32-bit value, sent as 00 00 00 80.
    EXPECT_EQ(f_.feature->SetSetting("io1.monitor.offset", Integer(-2147483648LL), Batch), ResultCode::Success);
    EXPECT_EQ(f_.feature->SetSetting("io1.monitor.channel", Integer(2), Batch), ResultCode::Success);
    // Channel and offset come from the batch, while variable 1 and scale 0 come from the stored
    // values.
    f_.bed.controller.Expect("69 02 0E 00 91 01 01 00 02 00 01 00 00 00 00 00 00 00 00 80");
    // Variable 6 comes from the batch, and channel 2 is kept from the store.
    f_.bed.controller.Expect("69 02 0E 00 91 01 02 00 02 00 06 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(f_.feature->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_EQ(f_.bed.controller.Requests().size(), 2u);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

TEST(AnalogMonitorConfigurationParamsSettingsTest, OnlyTheFirstTwoMonitorsHaveSettings) {
    for (const std::int32_t count : {0, 1, 2, 5}) {
        // No bed is needed, since the setting stores can be listed before the feature is bound to
        // a device.
        AnalogMonitorConfigurationParamsDeviceFeature feature(FirmwareVersion(), count,
                                                              std::make_shared<Protocol::Qel::StandardQelCommand>());
        std::vector<std::shared_ptr<ISettingStore>> stores;
        feature.GetSettingStores(stores);
        // Four settings per monitor, capped at two monitors: counts 0, 1, 2 and 5 give 0, 4, 8 and
        // 8 stores.
        EXPECT_EQ(stores.size(), 4u * static_cast<std::size_t>(std::min(count, 2))) << count;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
