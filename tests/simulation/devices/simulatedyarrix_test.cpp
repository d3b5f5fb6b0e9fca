// The simulated benchtop piezo controllers: the racks with their bays and
// the single-channel unit, built by the factory and driven on the wire.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulation/devices/simulatedyarria.h"
#include "simulation/devices/simulatedyarrix.h"
#include "simulation/devices/simulatedyarrixlogicalchannel.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A factory-built simulation with its main device and every channel
// connected to one stream.
class YarriXSimTest : public ::testing::Test {
protected:
    // Stops with a fatal failure when the factory builds nothing; callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void Create(const std::string& description) {
        SimulationFactory factory(SimulatedControllerContext{ticks_, bed_.log});
        std::string refusal;
        device_ = factory.CreateSimulation(0, description, refusal);
        ASSERT_NE(device_, nullptr) << refusal;
        // The main device and its channels share one stream and are told apart by address alone:
        // 0x11 for a rack, 0x21 upward for its bays, 0x50 for the single-channel unit.
        device_->SetDataStream(bed_.stream);
        for (const auto& [key, child] : device_->GetLogicalChildren()) {
            child->SetDataStream(bed_.stream);
        }
    }
    // The description counts bays from 1, and bay n answers at 0x20 + n. The bay-used message
    // counts from 0, so bay 1 is index 0 there.
    void CreateYarriC() {
        Create(R"({"PartNumber": "YARRIC", "SerialNumber": 71000001, "Channels": [)"
               R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2},)"
               R"({"SerialNumber": 91000003, "BayNumber": 3}]})");
    }
    std::vector<std::string> Write(const char* packet) { return bed_.Write(packet); }
    // Asks for the hardware information at whatever address the request names. The function
    // returns a value, so it cannot use ASSERT; if there is not exactly one reply the test is
    // marked failed and the caller gets a zeroed record.
    ZORV_HardwareInfo HardwareInfoAt(const char* request) {
        const auto replies = Write(request);
        ZORV_HardwareInfo info{};
        EXPECT_EQ(replies.size(), 1u) << request;
        if (replies.size() == 1) {
            const Testing::Bytes reply = Testing::Hex(replies[0]);
            EXPECT_EQ(reply.size(), 6u + sizeof(info));
            std::memcpy(&info, reply.data() + 6, std::min(sizeof(info), reply.size() - 6));
        }
        return info;
    }
    // The key is the bay number, 1 to 3 for the three-bay rack. Use it to see state that no reply
    // carries, or to look without sending a message.
    SimulatedYarriXLogicalChannelStateStore& ChannelStore(std::uint16_t key) {
        return dynamic_cast<SimulatedYarriXLogicalChannel&>(*device_->GetLogicalChildren().at(key)).GetStore();
    }

    Testing::SimulatedFeatureBed bed_;
    std::shared_ptr<SimulatedManualTickSource> ticks_ = std::make_shared<SimulatedManualTickSource>();
    std::shared_ptr<ISimulatedQelDevice> device_;
};

// Keeps all eight bytes, so expected values must spell out the zero padding.
std::string YarriXSimModel(const ZORV_HardwareInfo& info) { return std::string(info.partNumber, 8); }
std::string YarriXSimNotes(const ZORV_HardwareInfo& info) {
    // The scan is bounded by the field size because a text that fills the field would have no
    // terminating zero.
    return std::string(info.notes, strnlen(info.notes, sizeof(info.notes)));
}

TEST_F(YarriXSimTest, AThreeBayRackReportsItselfAndItsOccupiedBays) {
    ASSERT_NO_FATAL_FAILURE(CreateYarriC());
    const ZORV_HardwareInfo info = HardwareInfoAt("05 00 00 00 11 01");
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 71000001u);
    EXPECT_EQ(YarriXSimModel(info), std::string("YARRIC\0\0", 8));
    EXPECT_EQ(+info.hardwareType, 16u);
    // Compares the four version bytes in the order they are sent, so the expectation does not
    // depend on how the field is declared.
    EXPECT_EQ(Testing::ToHex(reinterpret_cast<const std::byte*>(&info.firmwareVersion), 4), "04 02 03 00");
    EXPECT_EQ(YarriXSimNotes(info), "QEL Piezo Controller");
    EXPECT_EQ(+info.hardwareVersion, 3u);
    EXPECT_EQ(+info.modificationState, 0u);
    EXPECT_EQ(+info.numberOfChannels, 3u);
    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    EXPECT_EQ(+entry.deviceType, 3u);
    EXPECT_EQ(entry.partNumber, "YARRIC");
    EXPECT_EQ(entry.description, "Benchtop Piezo Controller");

    // Bays 0 to 2 occupied, 3 not.
    EXPECT_THAT(Write("60 00 00 00 11 01"), ElementsAre("61 00 00 01 01 11"));
    EXPECT_THAT(Write("60 00 02 00 11 01"), ElementsAre("61 00 02 01 01 11"));
    EXPECT_THAT(Write("60 00 03 00 11 01"), ElementsAre("61 00 03 02 01 11"));
    // The rack's outputs; no piezo message, identify or unit-wide I/O.
    EXPECT_THAT(Write("28 02 05 00 11 01"), IsEmpty());
    EXPECT_THAT(Write("29 02 00 00 11 01"), ElementsAre("30 02 05 00 01 11"));
    // The first of these, 0x065B, is answered by the channel at 0x21, so silence here shows that
    // the rack does not speak for its bays.
    for (const char* unanswered : {"5B 06 01 00 11 01", "23 02 00 00 11 01", "70 02 00 01 11 01", "02 00 00 00 11 01"}) {
        EXPECT_THAT(Write(unanswered), IsEmpty()) << unanswered;
    }

    for (const auto& [key, child] : device_->GetLogicalChildren()) {
        const SimulatedDeviceInfo channel = child->GetDeviceInfo();
        EXPECT_EQ(+channel.deviceType, 4u);
        EXPECT_EQ(channel.description, "Benchtop Piezo Controller Channel");
        EXPECT_EQ(channel.partNumber, "JORMEA");
        EXPECT_EQ(channel.parentDeviceString, "71000001");
    }
}

TEST_F(YarriXSimTest, ATwoBayRackCountsTheBaysItsChannelsSitIn) {
    ASSERT_NO_FATAL_FAILURE(
        Create(R"({"PartNumber": "YARRIB", "SerialNumber": 71000002, "Channels": [)"
               R"({"SerialNumber": 91000011, "BayNumber": 2}, {"SerialNumber": 91000012, "BayNumber": 3}]})"));
    EXPECT_EQ(YarriXSimModel(device_->GetHardwareInfo()), std::string("YARRIB\0\0", 8));
    EXPECT_THAT(Write("60 00 00 00 11 01"), ElementsAre("61 00 00 02 01 11"));
    EXPECT_THAT(Write("60 00 01 00 11 01"), ElementsAre("61 00 01 01 01 11"));
    EXPECT_THAT(Write("60 00 02 00 11 01"), ElementsAre("61 00 02 01 01 11"));
    // The first listed channel answers at 0x22, not 0x21: the address follows BayNumber. Nothing
    // answers for the empty bay.
    EXPECT_EQ(std::uint32_t{HardwareInfoAt("05 00 00 00 22 01").serialNumber}, 91000011u);
    EXPECT_EQ(std::uint32_t{HardwareInfoAt("05 00 00 00 23 01").serialNumber}, 91000012u);
    EXPECT_THAT(Write("05 00 00 00 21 01"), IsEmpty());
}

TEST_F(YarriXSimTest, AFreshChannelAnswersItsFirmwareValues) {
    ASSERT_NO_FATAL_FAILURE(CreateYarriC());
    const ZORV_HardwareInfo info = HardwareInfoAt("05 00 00 00 21 01");
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 91000001u);
    EXPECT_EQ(YarriXSimModel(info), std::string("JORMEA\0\0", 8));
    EXPECT_EQ(+info.hardwareType, 18u);
    EXPECT_EQ(Testing::ToHex(reinterpret_cast<const std::byte*>(&info.firmwareVersion), 4), "04 02 03 00");
    EXPECT_EQ(YarriXSimNotes(info), "QEL High Voltage Amplifier");
    EXPECT_EQ(+info.hardwareVersion, 3u);
    EXPECT_EQ(+info.numberOfChannels, 1u);

    // Replies come in two forms. Short ones hold the channel and the value in bytes 2 and 3 and go
    // to 01; long ones hold a byte count there, go to 81, and start their data with the channel
    // word 01 00.
    struct Case {
        const char* request;
        const char* reply;
    };
    for (const Case& c : {
             // The status goes out low byte first, so 00 10 00 A0 is 0xA0001000.
             Case{"5B 06 01 00 21 01", "5C 06 06 00 81 21 01 00 00 10 00 A0"},  // enabled, active, under travel
             Case{"41 06 01 00 21 01", "42 06 01 01 01 21"},                    // open loop
             Case{"81 06 01 00 21 01", "82 06 06 00 81 21 01 00 E8 03 08 00"},  // 1000, limit 8
             Case{"84 06 01 00 21 01", "85 06 06 00 81 21 01 00 C8 00 C8 00"},  // slew rates 200/200
             Case{"56 06 01 00 21 01", "57 06 06 00 81 21 01 00 64 00 00 00"},  // loop 100/0
             Case{"53 06 01 00 21 01", "54 06 04 00 81 21 01 00 05 00"},        // external signal and knob
             Case{"50 06 01 00 21 01", "51 06 04 00 81 21 01 00 4B 00"},        // travel 75
             Case{"44 06 01 00 21 01", "45 06 04 00 81 21 01 00 00 00"},
             Case{"47 06 01 00 21 01", "48 06 04 00 81 21 01 00 00 00"},
             Case{"11 02 01 00 21 01", "12 02 01 01 01 21"},  // enabled
         }) {
        // ElementsAre with one string also demands that there is just one reply.
        EXPECT_THAT(Write(c.request), ElementsAre(c.reply)) << c.request;
    }
    // Restore factory defaults is taken and changes nothing.
    EXPECT_THAT(Write("F3 04 01 00 21 01"), IsEmpty());
    EXPECT_THAT(Write("81 06 01 00 21 01"), ElementsAre("82 06 06 00 81 21 01 00 E8 03 08 00"));
}

TEST_F(YarriXSimTest, DisablingAChannelClearsOnlyItsEnabledBit) {
    ASSERT_NO_FATAL_FAILURE(CreateYarriC());
    EXPECT_THAT(Write("10 02 01 02 21 01"), IsEmpty());
    EXPECT_THAT(Write("11 02 01 00 21 01"), ElementsAre("12 02 01 02 01 21"));
    // Only the top byte differs from a fresh channel, A0 against 20: the enabled bit is
    // 0x80000000, and 0xA0001000 without it is 0x20001000.
    EXPECT_THAT(Write("5B 06 01 00 21 01"), ElementsAre("5C 06 06 00 81 21 01 00 00 10 00 20"));
    // A zero is refused while disabled; enabling brings the bit back.
    EXPECT_THAT(Write("58 06 01 00 21 01"), IsEmpty());
    // The ticks would let a zeroing sequence run if one had begun; the status is still 0x20001000
    // afterwards.
    ticks_->Tick(12);
    EXPECT_EQ(ChannelStore(1).GetPiezoStatus().statusBits, 0x20001000u);
    EXPECT_THAT(Write("10 02 01 01 21 01"), IsEmpty());
    // No tick is needed here: the status follows the enable message at once.
    EXPECT_EQ(ChannelStore(1).GetPiezoStatus().statusBits, 0xA0001000u);
}

TEST_F(YarriXSimTest, AMaximumVoltageKeepsTheLimitAndChannelsShareNoChange) {
    ASSERT_NO_FATAL_FAILURE(CreateYarriC());
    // A1 is address 0x21 with the data bit set. The write carries 750 (EE 02) and a limit of 0,
    // yet the reply shows 750 with the limit still 8, so only the voltage is taken.
    EXPECT_THAT(Write("80 06 06 00 A1 01 01 00 EE 02 00 00"), IsEmpty());
    EXPECT_THAT(Write("81 06 01 00 21 01"), ElementsAre("82 06 06 00 81 21 01 00 EE 02 08 00"));
    // FF 7F is 32767, the largest signed 16-bit value. It is looked up after three ticks, in the
    // status and not in the stored setting.
    EXPECT_THAT(Write("43 06 04 00 A1 01 01 00 FF 7F"), IsEmpty());
    ticks_->Tick(3);
    EXPECT_EQ(+ChannelStore(1).GetPiezoStatus().outputVoltage, 32767);
    EXPECT_THAT(Write("10 02 01 02 21 01"), IsEmpty());
    // Bay 1 has by now a new maximum, a new output and a disabled channel. Each of the three
    // checks would fail on a neighbour if the channels shared one store.
    for (const std::uint16_t other : {std::uint16_t{2}, std::uint16_t{3}}) {
        SimulatedYarriXLogicalChannelStateStore& store = ChannelStore(other);
        EXPECT_EQ(+store.GetMaxOutputVoltageParams().voltageRange, 1000u) << other;
        EXPECT_EQ(+store.GetPiezoStatus().outputVoltage, 0) << other;
        EXPECT_EQ(store.GetChannelEnableState(), 1u) << other;
    }
    // With the output settled, no channel may still be awake on the tick source; one that never
    // went back to sleep would be counted here.
    EXPECT_EQ(ticks_->AwakeCount(), 0u) << "idle channels do not tick";
}

TEST_F(YarriXSimTest, TheSingleChannelUnitIsAChannelWithDigitalOutputsAt0x50) {
    ASSERT_NO_FATAL_FAILURE(Create(R"({"PartNumber": "YARRIA", "SerialNumber": 41000001})"));
    // The description lists no channels, and the unit makes no child for itself: the main device
    // is the channel.
    EXPECT_THAT(device_->GetLogicalChildren(), IsEmpty());
    const ZORV_HardwareInfo info = HardwareInfoAt("05 00 00 00 50 01");
    EXPECT_EQ(std::uint32_t{info.serialNumber}, 41000001u);
    // The unit is built as YARRIA but reports the same part number as a rack channel, on the wire
    // and in the device list. Its device type sets it apart: 2 here, 4 for a rack channel.
    EXPECT_EQ(YarriXSimModel(info), std::string("JORMEA\0\0", 8));
    EXPECT_EQ(+info.hardwareType, 18u);
    EXPECT_EQ(YarriXSimNotes(info), "QEL High Voltage Amplifier");
    EXPECT_EQ(Testing::ToHex(reinterpret_cast<const std::byte*>(&info.firmwareVersion), 4), "04 02 03 00");
    EXPECT_EQ(+info.numberOfChannels, 1u);
    const SimulatedDeviceInfo entry = device_->GetDeviceInfo();
    EXPECT_EQ(+entry.deviceType, 2u);
    EXPECT_EQ(entry.partNumber, "JORMEA");
    EXPECT_EQ(entry.description, "Benchtop Piezo Controller");
    EXPECT_FALSE(entry.parentDeviceString.has_value());

    // Outputs start at 0, so the 05 read two lines further down can only come from the write
    // between the reads.
    EXPECT_THAT(Write("29 02 00 00 50 01"), ElementsAre("30 02 00 00 01 50"));
    EXPECT_THAT(Write("28 02 05 00 50 01"), IsEmpty());
    EXPECT_THAT(Write("29 02 00 00 50 01"), ElementsAre("30 02 05 00 01 50"));
    for (const char* unanswered : {"13 02 00 00 50 01", "14 02 00 00 50 01", "15 02 00 00 50 01", "02 00 00 00 50 01",
                                   "23 02 00 00 50 01"}) {
        EXPECT_THAT(Write(unanswered), IsEmpty()) << unanswered;
    }
    // The same answers as a rack channel gives, with 50 as the source address and the channel word
    // still 1.
    EXPECT_THAT(Write("5B 06 01 00 50 01"), ElementsAre("5C 06 06 00 81 50 01 00 00 10 00 A0"));
    EXPECT_THAT(Write("81 06 01 00 50 01"), ElementsAre("82 06 06 00 81 50 01 00 E8 03 08 00"));
}

// Each responder is listed once and no two answer one key: the rack's
// channel has 14, the single-channel unit those and its digital outputs.
TEST_F(YarriXSimTest, NoTwoRespondersOfAPiezoChannelShareAKey) {
    ASSERT_NO_FATAL_FAILURE(CreateYarriC());
    // The second Create below replaces device_. Holding the rack here keeps it alive, and with it
    // the channel that the reference on the next line points to.
    const std::shared_ptr<ISimulatedQelDevice> rack = device_;
    const auto& channel = dynamic_cast<SimulatedYarriXLogicalChannel&>(*rack->GetLogicalChildren().at(1));
    ASSERT_NO_FATAL_FAILURE(Create(R"({"PartNumber": "YARRIA", "SerialNumber": 41000001})"));
    const auto& unit = dynamic_cast<SimulatedYarriA&>(*device_);
    struct Case {
        const SimulatedQelDeviceFeatureGroup& group;
        std::size_t rows;
    };
    // The unit has one responder more than the rack channel, for the digital outputs, hence 15
    // against 14. A responder added to the piezo set changes both numbers.
    for (const Case& c : {Case{channel.Responders(), 14}, Case{unit.Responders(), 15}}) {
        ASSERT_EQ(c.group.Responders().size(), c.rows);
        for (const auto& responder : c.group.Responders()) {
            // A responder without keys could never be reached, and the loop below would pass over
            // it without checking anything.
            EXPECT_THAT(responder.keys, ::testing::Not(IsEmpty())) << responder.name;
            for (const auto& key : responder.keys) {
                // Asks the group for every key it lists and expects only the owner's name back, so
                // two responders claiming one key fail whatever their order in the table.
                EXPECT_THAT(c.group.Answering(key), ElementsAre(responder.name));
            }
        }
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
