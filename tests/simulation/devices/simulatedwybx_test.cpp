// The simulated universal motor controller's main unit on the rack shape:
// what it reports and how its keyed values behave, with stand-in channels
// at bay addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulation/devices/simulatedwybx.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"
#include "support/testsimulatedcontroller.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using Testing::TestSimulatedController;

constexpr std::uint32_t WybXUnitSerial = 121000001;

// A main unit whose channels are stand-ins at the given addresses.
std::shared_ptr<SimulatedRackUnit> WybXUnitWith(const std::vector<std::byte>& addresses) {
    SimulatedLogicalChildren children;
    std::uint16_t key = 0;
    for (const std::byte address : addresses) {
        // Raised before use, so the keys start at 1 and the channels get the serial numbers
        // 126000001, 126000002 and so on, in the order of the addresses.
        ++key;
        children.emplace(key, TestSimulatedController::Channel(126000000u + key, address, WybXUnitSerial));
    }
    const SimulatedRackProduct& product = SimulatedWybX::Product();
    // The unit takes over the children, so the local map is moved in and not used again; the
    // variant is made anew for each unit.
    return SimulatedQelDevice::Make<SimulatedRackUnit>(product, WybXUnitSerial, product.makeVariant(),
                                                       std::move(children));
}

class SimulatedWybXUnitTest : public ::testing::Test {
protected:
    SimulatedWybXUnitTest() { unit_->SetDataStream(bed_.stream); }

    Testing::SimulatedFeatureBed bed_;
    // Declared after bed_ and therefore destroyed before it, while the stream it is attached to
    // still exists.
    std::shared_ptr<SimulatedRackUnit> unit_ = WybXUnitWith({std::byte{0x21}, std::byte{0x22}});
};

TEST_F(SimulatedWybXUnitTest, ReportsItsHardwareInformationVariantAndDeviceListEntry) {
    const auto replies = bed_.Write("05 00 00 00 11 01");
    ASSERT_EQ(replies.size(), 1u);
    const Testing::Bytes reply = Testing::Hex(replies[0]);
    ASSERT_EQ(reply.size(), 6u + 84u);
    ZORV_HardwareInfo info{};
    std::memcpy(&info, reply.data() + 6, sizeof(info));
    EXPECT_EQ(std::uint32_t{info.serialNumber}, WybXUnitSerial);
    // The four nulls are compared too, so the rest of the field has to be padded with zeros.
    EXPECT_EQ(std::string(info.partNumber, 8), std::string("WYBX\0\0\0\0", 8));
    // The record starts with a 4-byte serial number and an 8-byte part number, so offset 12 is the
    // type word. The version bytes after it run from the last number to the first and end in a
    // reserved zero.
    EXPECT_EQ(Testing::ToHex(reply.data() + 6 + 12, 6), "10 00 01 00 01 00");  // type 16, firmware 1.0.1
    EXPECT_STREQ(info.notes, "WybX Motor Controller");
    EXPECT_EQ(std::uint16_t{info.hardwareVersion}, 0u);
    EXPECT_EQ(std::uint16_t{info.numberOfChannels}, 2u);

    EXPECT_EQ(unit_->Variant().GetPartNumber(), "WYBX");
    EXPECT_EQ(unit_->Variant().GetNoOfLogicalChannels(), 2u);
    EXPECT_EQ(unit_->Variant().GetChildPartNumber(), "WYBX");

    const SimulatedDeviceInfo entry = unit_->GetDeviceInfo();
    EXPECT_EQ(+entry.family, 0u);
    EXPECT_EQ(+entry.deviceType, 20u);
    EXPECT_EQ(entry.description, "Universal Motor Controller");
    EXPECT_EQ(entry.partNumber, "WYBX");
    EXPECT_EQ(entry.deviceString, "121000001");
    EXPECT_FALSE(entry.parentDeviceString.has_value());
}

TEST_F(SimulatedWybXUnitTest, StartsFromTheFirmwareValues) {
    SimulatedRackUnitStateStore& store = unit_->Store();
    for (const ZORV_AnalogMonitorNumber monitor : {ZORV_AnalogMonitorNumber{1}, ZORV_AnalogMonitorNumber{2}}) {
        const auto params = store.GetAnalogMonitorConfigurationParams(monitor);
        // Each monitor starts on the motor channel of its own number; the other three values are
        // the same for both.
        EXPECT_EQ(+params.motorChannel, monitor);
        EXPECT_EQ(+params.systemVariable, 15u);
        EXPECT_EQ(+params.scale, 1637);
        EXPECT_EQ(+params.offset, 2047);
    }
    for (const ZORV_AuxIoPortNumber port : {ZORV_AuxIoPortNumber{1}, ZORV_AuxIoPortNumber{2}, ZORV_AuxIoPortNumber{4}}) {
        EXPECT_TRUE(store.HoldsAuxIoPort(port));
        EXPECT_EQ(store.GetAuxIoConfigurationParamsPortMode(port), 1u);
    }
    // Port 3 is absent although three ports exist, because the keys are 1, 2 and 4; the hardware
    // configuration below still counts 3.
    EXPECT_FALSE(store.HoldsAuxIoPort(3));
    EXPECT_EQ(store.GetAuxIoConfigurationParamsSoftwareStates(), 0u);
    EXPECT_EQ(store.GetDigitalInputs(), 0u);
    EXPECT_EQ(store.GetDigitalOutputs(), 0u);
    EXPECT_TRUE(store.HoldsIoPort(1));
    EXPECT_TRUE(store.HoldsIoPort(2));
    // Two channels bring two I/O ports; the last test shows a third channel bringing a third.
    EXPECT_FALSE(store.HoldsIoPort(3));
    const ZORV_LcdDisplayParams display = store.GetLcdDisplayParams();
    EXPECT_EQ(+display.knobSensitivity, 32767);
    EXPECT_EQ(+display.displayBrightness, 100u);
    EXPECT_EQ(+display.displayTimeout, 0u);
    EXPECT_EQ(+display.displayDimLevel, 33u);
    const ZORV_LcdDisplayParams zero{};
    // The reserved bytes are compared with those of a zeroed record, so leftover memory in them
    // would be noticed.
    EXPECT_EQ(std::memcmp(display.reserved, zero.reserved, sizeof(zero.reserved)), 0);
    EXPECT_EQ(store.GetRackBaysOccupied(), (std::vector<ZORV_RackBayNumber>{0, 1}));
    EXPECT_EQ(+store.GetHardwareConfiguration().analogMonitors, 2u);
    EXPECT_EQ(+store.GetHardwareConfiguration().auxIoPorts, 3);
}

// Keys the store does not hold (0 among them, which the responders let
// through) read as zero records and are not inserted; a set adds its key.
TEST_F(SimulatedWybXUnitTest, AMissingKeyReadsZeroAndASetAddsIt) {
    SimulatedRackUnitStateStore& store = unit_->Store();
    EXPECT_EQ(+store.GetAnalogMonitorConfigurationParams(0).scale, 0);
    // Asked after the read: had the getter inserted an entry, key 0 would be held by now.
    EXPECT_FALSE(store.HoldsAnalogMonitor(0));
    EXPECT_EQ(+store.GetIoConfigurationParams(0).mode, 0u);
    EXPECT_FALSE(store.HoldsIoPort(0));
    EXPECT_EQ(store.GetAuxIoConfigurationParamsPortMode(3), 0u);
    EXPECT_FALSE(store.HoldsAuxIoPort(3));

    // None of the keys 5, 4 and 8 is held at the start, and none is turned away: the store takes a
    // new key without checking it against the number of ports or monitors.
    store.SetAnalogMonitorConfigurationParams(5, {.motorChannel = 2, .systemVariable = 3, .scale = 7, .offset = 9});
    store.SetIoConfigurationParams(4, {.mode = 1, .triggerOutSource = 2});
    store.SetAuxIoConfigurationParamsPortMode(8, 2);
    EXPECT_EQ(+store.GetAnalogMonitorConfigurationParams(5).offset, 9);
    EXPECT_EQ(+store.GetIoConfigurationParams(4).triggerOutSource, 2u);
    EXPECT_EQ(store.GetAuxIoConfigurationParamsPortMode(8), 2u);
}

TEST_F(SimulatedWybXUnitTest, AnswersTheUnitWideMessagesOnTheWire) {
    // Monitor 2 (named in header byte 3), then bays 1 (occupied) and 2
    // (empty).
    EXPECT_EQ(bed_.Write("70 02 00 02 11 01"),
              (std::vector<std::string>{"71 02 0E 00 81 11 02 00 02 00 0F 00 65 06 00 00 FF 07 00 00"}));
    // The bay byte counts from 0, so with the bays {0, 1} listed, 01 is occupied and 02 is not.
    // The fourth byte of the reply carries the answer: 01 for occupied, 02 for empty.
    EXPECT_EQ(bed_.Write("60 00 01 00 11 01"), (std::vector<std::string>{"61 00 01 01 01 11"}));
    EXPECT_EQ(bed_.Write("60 00 02 00 11 01"), (std::vector<std::string>{"61 00 02 02 01 11"}));
}

TEST(SimulatedWybXUnitShapeTest, AThirdPortComesWithAThirdChannelAndOnlyBayAddressesOccupyBays) {
    // 0x21 and 0x23 stand for bays 0 and 2. 0x50 is no bay address and occupies nothing, so bay 1
    // is missing from the list. Ports and channels are counted by children and not by address, so
    // both are still 3.
    auto three = WybXUnitWith({std::byte{0x21}, std::byte{0x50}, std::byte{0x23}});
    EXPECT_TRUE(three->Store().HoldsIoPort(3));
    EXPECT_EQ(+three->Store().GetHardwareConfiguration().ioPorts, 3u);
    EXPECT_EQ(three->Store().GetRackBaysOccupied(), (std::vector<ZORV_RackBayNumber>{0, 2}));
    EXPECT_EQ(std::uint16_t{three->GetHardwareInfo().numberOfChannels}, 3u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
