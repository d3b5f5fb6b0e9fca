/*
 * Checks the per-port I/O configuration feature against a scripted controller, or by handing
 * messages straight to ProcessQelMessage. Three of the four tests share a fixture, whose LoadAll
 * fills the feature's cache with one record per port; that cache then decides what a write sends
 * and which changes are announced. A read with a timeout of 0ms is answered from the cache and so
 * shows what an earlier write left there. The last test needs no controller and compares the
 * settings that different counts and flags give.
 */
#include "devices/features/io/ioconfigurationparamsdevicefeature.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fakedevicecounts.h"
#include "support/featurebed.h"
#include "support/indexnotificationrecorder.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using IoConfigurationParams::ProvideAnalogOutputMode;
using IoConfigurationParams::ProvideTriggerOutSource;
using Testing::FakeDeviceCounts;
using Testing::Integer;

constexpr std::uint8_t IoMainUnit = 0x11;

// The reply for `port` with `mode` and `source`.
std::string IoReply(std::uint8_t port, std::uint8_t mode, std::uint8_t source) {
    // Six header bytes come first, and their 06 00 is the length of what follows: three
    // little-endian 16-bit words for port, mode and source, 12 bytes in all.
    const auto hex = [](std::uint8_t value) { return Testing::ToHex(Testing::Bytes{std::byte{value}}); };
    return "65 02 06 00 81 11 " + hex(port) + " 00 " + hex(mode) + " 00 " + hex(source) + " 00";
}

std::vector<std::int64_t> Offered(const ISettingStore& store) {
    DiscreteValues values;
    store.GetDiscreteValues(values);
    std::vector<std::int64_t> offered;
    for (const auto& [value, text] : values) {
        offered.push_back(value);
    }
    return offered;
}

// A benchtop brushless main unit: three ports, two channels, analog output
// and trigger-out sources.
class IoConfigurationParamsDeviceFeatureTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so counts_ must stay declared before f_, whose
    // factory lambda reads it through this. Registration waits for the body, when f_.feature
    // exists.
    IoConfigurationParamsDeviceFeatureTest()
        : counts_(Counts(3, 2)),
          f_(
              [this](auto command) {
                  return std::make_shared<IoConfigurationParamsDeviceFeature>(
                      FirmwareVersion(), counts_, counts_, ProvideAnalogOutputMode::Yes, ProvideTriggerOutSource::Yes,
                      command);
              },
              IoMainUnit, std::byte{0}) {
        f_.feature->RegisterNotificationConsumer(&indices_);
    }
    // Unregisters while indices_ is still alive: it is declared last, so it is destroyed before
    // the feature that reports to it.
    ~IoConfigurationParamsDeviceFeatureTest() override { f_.feature->UnregisterNotificationConsumer(&indices_); }

    static FakeDeviceCounts Counts(std::uint8_t ports, std::uint8_t channels) {
        FakeDeviceCounts counts;
        counts.ioPorts = ports;
        counts.logicalChannels = channels;
        return counts;
    }

    // Loads port 1 as mode 0, source 0, port 2 as 1 and 1, and port 3 as 0 and 2; the tests rely
    // on these values. The load's events are dropped, but indices_ is left as it is. A failed
    // ASSERT_EQ returns from this helper alone, so the calling test goes on.
    void LoadAll() {
        f_.bed.controller.Expect("64 02 00 01 11 01").Reply(IoReply(1, 0, 0));
        f_.bed.controller.Expect("64 02 00 02 11 01").Reply(IoReply(2, 1, 1));
        f_.bed.controller.Expect("64 02 00 03 11 01").Reply(IoReply(3, 0, 2));
        ASSERT_EQ(f_.feature->LoadParams(1000ms), ResultCode::Success);
        f_.notifications.TakeEvents();
    }

    FakeDeviceCounts counts_;
    Testing::FeatureBed<IoConfigurationParamsDeviceFeature> f_;
    Testing::IndexNotificationRecorder indices_;
};

TEST_F(IoConfigurationParamsDeviceFeatureTest, PortsAboveTheCountAreRefusedByTheirWholeNumber) {
    EXPECT_EQ(f_.feature->GetNumberOfIoPorts(), 3);
    ZORV_IoConfigurationParams params{};
    // 4 is the first number above the count. 0x0102 has the low byte 2, so a check made after
    // cutting the number to one byte would take it for the valid port 2.
    for (const ZORV_IoPortNumber port : {ZORV_IoPortNumber{4}, ZORV_IoPortNumber{0x0102}, ZORV_IoPortNumber{0xFFFF}}) {
        EXPECT_EQ(f_.feature->GetIoConfigurationParams(port, &params, 1000ms), ResultCode::InvalidArgument) << port;
        EXPECT_EQ(f_.feature->GetIoConfigurationParams(port, nullptr, 0ms), ResultCode::InvalidArgument) << port;
        EXPECT_EQ(f_.feature->SetIoConfigurationParams(port, params), ResultCode::InvalidArgument) << port;
    }
    // A port never reported is an invalid argument too, not missing data.
    EXPECT_EQ(f_.feature->GetIoConfigurationParams(2, &params, 0ms), ResultCode::InvalidArgument);
    EXPECT_TRUE(f_.bed.controller.Requests().empty());

    // Port 0 may still be asked for; a reply for another port leaves it 12.
    f_.bed.controller.Expect("64 02 00 00 11 01").Reply(IoReply(1, 1, 0));
    // The reply names port 1 and cannot answer for port 0, so the result is the same as for a port
    // never reported.
    EXPECT_EQ(f_.feature->GetIoConfigurationParams(0, &params, 1000ms), ResultCode::InvalidArgument);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
}

TEST_F(IoConfigurationParamsDeviceFeatureTest, LoadAsksEachPortAndAChangeAnnouncesItsPortAndSettingOnly) {
    LoadAll();
    EXPECT_EQ(+f_.Setting("io2.triggerOutSource").value.integerValue, 1);

    // The same record again raises nothing; a changed mode raises 12 with
    // the port and updates io2.mode only.
    EXPECT_TRUE(f_.feature->ProcessQelMessage(0x0265, Testing::Hex(IoReply(2, 1, 1))));
    EXPECT_TRUE(f_.notifications.Events().empty());
    EXPECT_TRUE(f_.feature->ProcessQelMessage(0x0265, Testing::Hex(IoReply(2, 2, 1))));
    // The mode went from 1 to 2 while the source stayed at 1, so io2.triggerOutSource is not
    // announced.
    EXPECT_EQ(f_.notifications.TakeEvents(), (std::vector<std::string>{"#12", "io2.mode"}));
    // The index is the port number. LoadAll does not clear this recorder, so the test looks at the
    // last entry alone.
    EXPECT_EQ(indices_.Indices().back(), (std::pair<ZORV_NotificationId, std::uint16_t>{12, 2}));

    // A port the device does not list is cached and announced, without a
    // setting.
    EXPECT_TRUE(f_.feature->ProcessQelMessage(0x0265, Testing::Hex(IoReply(5, 1, 0))));
    EXPECT_EQ(f_.notifications.TakeEvents(), std::vector<std::string>{"#12"});
    EXPECT_EQ(indices_.Indices().back(), (std::pair<ZORV_NotificationId, std::uint16_t>{12, 5}));

    // Four data bytes after the six of the header make 10, so the source word is absent; the
    // message is refused as a whole and the method returns false.
    EXPECT_FALSE(f_.feature->ProcessQelMessage(0x0265, Testing::Hex("65 02 04 00 81 11 01 00 01 00")));
    EXPECT_TRUE(f_.bed.log->WaitFor(
        "Received HCMSG_MOT_GET_IOCONFIG packet with unexpected size (10 bytes, expected 12). The packet was ignored.",
        60s));
}

TEST_F(IoConfigurationParamsDeviceFeatureTest, SettingWritesSendTheCachedRecordOnePerPortInABatch) {
    LoadAll();
    // Port 3 was loaded with source 2, so writing its mode alone sends 03, 01 and the cached 02.
    f_.bed.controller.Expect("63 02 06 00 91 01 03 00 01 00 02 00");
    EXPECT_EQ(f_.feature->SetSetting("io3.mode", Integer(1), std::nullopt), ResultCode::Success);

    constexpr std::int32_t Batch = 5;
    EXPECT_EQ(f_.feature->SetSetting("io3.triggerOutSource", Integer(1), Batch), ResultCode::Success);
    EXPECT_EQ(f_.feature->SetSetting("io1.mode", Integer(2), Batch), ResultCode::Success);
    EXPECT_EQ(f_.feature->SetSetting("io1.triggerOutSource", Integer(2), Batch), ResultCode::Success);
    // Three batched changes become two messages, one per port, with port 1 first although port 3
    // was changed first. Port 3 keeps the mode 1 written above, and its source goes from 2 to 1.
    f_.bed.controller.Expect("63 02 06 00 91 01 01 00 02 00 02 00");
    f_.bed.controller.Expect("63 02 06 00 91 01 03 00 01 00 01 00");
    EXPECT_EQ(f_.feature->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_TRUE(f_.Met()) << f_.bed.controller.Describe();
    ZORV_IoConfigurationParams params{};
    // No reply was scripted for the writes, so the values read here are those the feature cached
    // itself.
    ASSERT_EQ(f_.feature->GetIoConfigurationParams(1, &params, 0ms), ResultCode::Success);
    EXPECT_EQ(+params.mode, 2);
    EXPECT_EQ(+params.triggerOutSource, 2);
}

TEST(IoConfigurationParamsSettingsTest, TheProductsFlagsAndCountsShapeTheSettings) {
    struct Case {
        std::uint8_t ports;
        std::uint8_t channels;
        ProvideAnalogOutputMode analog;
        ProvideTriggerOutSource source;
        std::vector<std::string> names;
        std::vector<std::int64_t> modes;
        std::vector<std::int64_t> sources;
    };
    // Analog output adds mode 2. The sources are 0 and one per channel, up to 3, so 4 channels
    // still give 0 to 3. Settings stop at port 3 as well, and without ports there are none.
    const std::vector<Case> cases{
        {2, 2, ProvideAnalogOutputMode::No, ProvideTriggerOutSource::No, {"io1.mode", "io2.mode"}, {0, 1}, {}},
        {2, 2, ProvideAnalogOutputMode::Yes, ProvideTriggerOutSource::Yes,
         {"io1.mode", "io1.triggerOutSource", "io2.mode", "io2.triggerOutSource"}, {0, 1, 2}, {0, 1, 2}},
        {5, 4, ProvideAnalogOutputMode::Yes, ProvideTriggerOutSource::Yes,
         {"io1.mode", "io1.triggerOutSource", "io2.mode", "io2.triggerOutSource", "io3.mode", "io3.triggerOutSource"},
         {0, 1, 2}, {0, 1, 2, 3}},
        {0, 0, ProvideAnalogOutputMode::Yes, ProvideTriggerOutSource::Yes, {}, {}, {}},
    };
    for (const Case& c : cases) {
        FakeDeviceCounts counts;
        counts.ioPorts = c.ports;
        counts.logicalChannels = c.channels;
        IoConfigurationParamsDeviceFeature feature(FirmwareVersion(), counts, counts, c.analog, c.source,
                                                   std::make_shared<Protocol::Qel::StandardQelCommand>());
        std::vector<std::shared_ptr<ISettingStore>> stores;
        feature.GetSettingStores(stores);
        std::vector<std::string> names;
        for (const auto& store : stores) {
            names.push_back(store->GetName());
            EXPECT_EQ(Offered(*store), store->GetName().ends_with("mode") ? c.modes : c.sources) << store->GetName();
        }
        EXPECT_EQ(names, c.names);
        // The reported count is not cut to the three ports that have settings: 5 stays 5.
        EXPECT_EQ(feature.GetNumberOfIoPorts(), c.ports);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
