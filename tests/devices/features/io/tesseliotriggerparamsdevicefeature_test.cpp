/*
 * Checks how the I/O trigger settings are published, validated and carried in packets between the
 * feature and a scripted controller. One FeatureCase row feeds the shared ParameterFeaturesTest
 * suite, and two further tests cover the optional list of allowed modes. Both of those build their
 * feature with Make, write expected packets as hex text, and script each request with Expect
 * before the call that sends it. Packets the feature did not ask for go in through Push.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/io/tesseliotriggerparamsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::Integer;
using Testing::ScriptedModuleBed;

const DiscreteValues AllModes{{0, "Disabled"},
                              {1, "General Purpose Input"},
                              {2, "Input Triggers Relative Move"},
                              {3, "Input Triggers Absolute Move"},
                              {4, "Input Triggers Home Move"},
                              {10, "General Purpose Output"},
                              {11, "Output Active During Motion"},
                              {12, "Output Active at Max. Velocity"},
                              {13, "Output Pulsed in Forward Direction"},
                              {14, "Output Pulsed in Reverse Direction"},
                              {15, "Output Pulsed in Both Directions"}};
const DiscreteValues IoTriggerPolarities{{1, "Active is Logic High"}, {2, "Active is Logic Low"}};

// The ids belong to the set, request and reply messages and travel low byte first, so 0x0523
// starts a packet as 23 05. The record is 20 bytes long: four 2-byte fields at offsets 0 to 6,
// then 12 bytes that no setting covers.
std::vector<FeatureCase> TesselIoTriggerCases() {
    return {{"TesselIoTrigger",
             Maker<TesselIoTriggerParamsDeviceFeature>(),
             0x0523,
             0x0524,
             0x0525,
             20,
             17,
             "HCMSG_MOT_GET_TESSELTRIGIOCONFIG",
             {{"io1.mode", 0, 2, false, {}, {}, false, "I/O 1|Mode", 0, 0, AllModes},
              {"io1.polarity", 2, 2, false, {}, {}, false, "I/O 1|Polarity", 0, 0, IoTriggerPolarities},
              {"io2.mode", 4, 2, false, {}, {}, false, "I/O 2|Mode", 0, 0, AllModes},
              {"io2.polarity", 6, 2, false, {}, {}, false, "I/O 2|Polarity", 0, 0, IoTriggerPolarities}},
             {"io1.mode", "io1.polarity", "io2.mode", "io2.polarity"}}};
}

INSTANTIATE_TEST_SUITE_P(TesselIoTrigger, ParameterFeaturesTest, ::testing::ValuesIn(TesselIoTriggerCases()),
                         CaseName);

// The reply carrying modes m1, m2 and polarities 1.
std::string IoTriggerReply(std::uint8_t m1, std::uint8_t m2) {
    // Length 0x16 is 22: two channel bytes plus the 20-byte record. With the six header bytes the
    // packet has 28. Each mode fills only the low byte of its 16-bit field, so modes above 255
    // cannot be expressed here.
    return "25 05 16 00 81 50 01 00 " + Testing::ToHex(Testing::Bytes{std::byte{m1}}) + " 00 01 00 " +
           Testing::ToHex(Testing::Bytes{std::byte{m2}}) + " 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00";
}

// Same record layout as the reply, under the set id and with the addresses D0 01 in place of 81
// 50. `p2` is the second polarity; the first stays 1.
std::string IoTriggerSet(std::uint8_t m1, std::uint8_t m2, std::uint8_t p2 = 1) {
    return "23 05 16 00 D0 01 01 00 " + Testing::ToHex(Testing::Bytes{std::byte{m1}}) + " 00 01 00 " +
           Testing::ToHex(Testing::Bytes{std::byte{m2}}) + " 00 " + Testing::ToHex(Testing::Bytes{std::byte{p2}}) +
           " 00 00 00 00 00 00 00 00 00 00 00 00 00";
}

// The empty braces zero the remaining bytes, which must match the zeros that end IoTriggerSet.
ZORV_TesselIoTriggerParams Record(std::uint16_t m1, std::uint16_t m2) {
    ZORV_TesselIoTriggerParams record{};
    record.trigger1Mode = m1;
    record.trigger1Polarity = 1;
    record.trigger2Mode = m2;
    record.trigger2Polarity = 1;
    return record;
}

// `allowed` is either nothing or the list of allowed modes, passed on as the last constructor
// argument. The feature has to join the module before the bed is initialized.
template <typename... Args>
std::shared_ptr<TesselIoTriggerParamsDeviceFeature> Make(ScriptedModuleBed& bed, Args&&... allowed) {
    auto feature = bed.module.Add(std::make_shared<TesselIoTriggerParamsDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), std::forward<Args>(allowed)...));
    bed.Initialize();
    return feature;
}

TEST(TesselIoTriggerParamsDeviceFeatureTest, AnAllowedModeListRefusesOtherModesBeforeSendingButStoresReplies) {
    ScriptedModuleBed bed;
    auto feature = Make(bed, std::vector<ZORV_TesselIoTriggerMode>{0, 1, 10});

    std::vector<std::shared_ptr<ISettingStore>> stores;
    feature->GetSettingStores(stores);
    ASSERT_EQ(stores.size(), 4u);
    for (const auto& store : stores) {
        DiscreteValues values;
        store->GetDiscreteValues(values);
        if (store->GetName() == "io1.mode" || store->GetName() == "io2.mode") {
            EXPECT_EQ(values, (DiscreteValues{{0, "Disabled"}, {1, "General Purpose Input"},
                                              {10, "General Purpose Output"}}));
        } else {
            EXPECT_EQ(values, IoTriggerPolarities);
        }
    }

    // One forbidden mode is enough to refuse the record, in either trigger: the other mode is 0
    // here, which the list allows.
    EXPECT_EQ(feature->SetTesselIoTriggerParams(Record(2, 0)), ResultCode::InvalidArgument);
    EXPECT_EQ(feature->SetTesselIoTriggerParams(Record(0, 2)), ResultCode::InvalidArgument);
    EXPECT_TRUE(bed.controller.Requests().empty());
    // The list guards modes only. Polarity 7 is not an offered value, yet it is sent, as 07 00 in
    // the fourth field.
    ZORV_TesselIoTriggerParams polarityAnything = Record(10, 1);
    polarityAnything.trigger2Polarity = 7;
    bed.controller.Expect("23 05 16 00 D0 01 01 00 0A 00 01 00 01 00 07 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(feature->SetTesselIoTriggerParams(polarityAnything), ResultCode::Success);

    // A reply is the controller's word: kept even with a mode outside the list.
    bed.controller.Expect("24 05 01 00 50 01").Reply(IoTriggerReply(2, 0));
    // The reply replaces the whole cached record, so the polarity 7 written above is gone and the
    // batch below sends 1 again.
    ZORV_TesselIoTriggerParams out{};
    ASSERT_EQ(feature->GetTesselIoTriggerParams(&out, 1000ms), ResultCode::Success);
    EXPECT_EQ(+out.trigger1Mode, 2);

    // Through the settings: refused at once without a batch; in a batch the
    // completion refuses and keeps the batch.
    EXPECT_EQ(feature->SetSetting("io2.mode", Integer(2), std::nullopt), ResultCode::InvalidArgument);
    constexpr std::int32_t Batch = 3;
    EXPECT_EQ(feature->SetSetting("io1.mode", Integer(1), Batch), ResultCode::Success);
    EXPECT_EQ(feature->SetSetting("io2.mode", Integer(2), Batch), ResultCode::Success);
    EXPECT_EQ(feature->CompleteBatchUpdate(Batch), ResultCode::InvalidArgument);
    EXPECT_NE(feature->GetParamsManager().GetExistingParams(Batch), nullptr);
    // Only the bad value needs replacing: the io1.mode 1 stored before the refusal is still in the
    // batch and reaches the packet.
    EXPECT_EQ(feature->SetSetting("io2.mode", Integer(10), Batch), ResultCode::Success);
    bed.controller.Expect(IoTriggerSet(1, 10));
    EXPECT_EQ(feature->CompleteBatchUpdate(Batch), ResultCode::Success);
    // The write with polarity 7, the read and the completed batch; the refused calls sent nothing.
    EXPECT_EQ(bed.controller.Requests().size(), 3u);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(TesselIoTriggerParamsDeviceFeatureTest, WithoutAListEveryModeIsSentAndOneSettingSendsTheCachedRecord) {
    ScriptedModuleBed bed;
    auto feature = Make(bed);
    // Mode 99 is in no table, so the published values do not limit a write when no list is given.
    bed.controller.Expect(IoTriggerSet(5, 99));
    EXPECT_EQ(feature->SetTesselIoTriggerParams(Record(5, 99)), ResultCode::Success);
    // The write above became the cached record, so 5 and 99 go out again with only the second
    // polarity changed.
    bed.controller.Expect(IoTriggerSet(5, 99, 2));
    EXPECT_EQ(feature->SetSetting("io2.polarity", Integer(2), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();

    for (const int size : {26, 30}) {
        Testing::Bytes packet = Testing::Hex(IoTriggerReply(0, 0));
        packet.resize(static_cast<std::size_t>(size));
        // Byte 2 is the low byte of the length, which leaves out the six header bytes: 20 for a
        // packet of 26, 24 for one of 30. The packet then agrees with itself and is wrong only in
        // size for this message.
        packet[2] = static_cast<std::byte>(size - 6);
        bed.controller.Push(packet);
        EXPECT_TRUE(bed.log->WaitFor("Received HCMSG_MOT_GET_TESSELTRIGIOCONFIG packet with unexpected size (" +
                                         std::to_string(size) + " bytes, expected 28). The packet was ignored.",
                                     60s));
    }
    // The ignored packets held mode 0 in both triggers, so reading 99 shows that the cached record
    // was left alone.
    ZORV_TesselIoTriggerParams out{};
    ASSERT_EQ(feature->GetTesselIoTriggerParams(&out, 0ms), ResultCode::Success);
    EXPECT_EQ(+out.trigger2Mode, 99);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
