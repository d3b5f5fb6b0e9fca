/*
 * Checks how a simulated device meets the host on one shared data stream: packets go in through
 * the stream, the device at the destination address replies, and the replies pile up in the bed's
 * host, where they are counted or read byte by byte. A device takes part from SetDataStream until
 * its destruction, so the tests attach, write and drop in a chosen order. The tests without the
 * fixture ask devices directly for addresses, device-list entries and hardware records.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "simulation/devices/simulatedremotechannel.h"
#include "simulation/simulatedhardwareinfoconstants.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"
#include "support/testsimulatedcontroller.h"

namespace Corvelin::MotionControl::Simulation::Devices {
namespace {

using Testing::Bytes;
using Testing::Hex;
using Testing::TestSimulatedController;

class SimulatedQelDeviceTest : public ::testing::Test {
protected:
    // Writes as the host does and returns how many packets the host had
    // received by the time the write returned.
    std::size_t Write(const std::string& hex) {
        const Bytes packet = Hex(hex);
        EXPECT_EQ(bed_.stream->WriteBytes(packet.data(), static_cast<unsigned>(packet.size())), ResultCode::Success);
        // The count runs over the whole test, so a write that gets no reply returns the former
        // total, not 0.
        return bed_.host.Count();
    }

    Testing::SimulatedFeatureBed bed_;
};

TEST_F(SimulatedQelDeviceTest, AnswersAtItsOwnAddressBeforeTheWriteReturns) {
    auto controller = TestSimulatedController::Single(42);
    EXPECT_EQ(Write("05 00 00 00 50 01"), 0u);  // nothing before it is connected
    controller->SetDataStream(bed_.stream);
    // Connecting again registers no feature twice: still one reply.
    controller->SetDataStream(bed_.stream);
    ASSERT_EQ(Write("05 00 00 00 50 01"), 1u);
    const auto reply = bed_.host.Packets().at(0);
    ASSERT_EQ(reply.size(), 90u);
    // Numbers come low byte first: message 0x0006, length 0x0054 = 84, which with the six header
    // bytes makes 90. 0x81 is the host address 0x01 with the top bit set for attached data, 0x50
    // the sender, and 2A 00 00 00 the serial number 42.
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 10), Hex("06 00 54 00 81 50 2A 00 00 00"));
    EXPECT_EQ(Write("05 00 00 00 51 01"), 1u);
    EXPECT_EQ(controller->packets.load(), 1);  // neither the early write nor the one to 0x51
}

TEST_F(SimulatedQelDeviceTest, RackAndChannelsAnswerAtTheirOwnAddresses) {
    auto rack = TestSimulatedController::Rack(5, {{6, std::byte{0x23}}, {7, std::byte{0x21}}});
    rack->SetDataStream(bed_.stream);
    const auto children = rack->GetLogicalChildren();
    // The children are keyed from 1 in the order listed, not by address: key 1 is the channel at
    // 0x23.
    children.at(1)->SetDataStream(bed_.stream);
    EXPECT_EQ(Write("05 00 00 00 11 01"), 1u);
    EXPECT_EQ(Write("05 00 00 00 23 01"), 2u);
    EXPECT_EQ(Write("05 00 00 00 21 01"), 2u);  // the second channel is not connected
    const auto packets = bed_.host.Packets();
    // Byte 5 of the header is the source address, which tells the rack's reply from the channel's.
    EXPECT_EQ(packets.at(0).at(5), std::byte{0x11});
    EXPECT_EQ(packets.at(1).at(5), std::byte{0x23});
}

TEST(SimulatedQelDeviceProvidersTest, AnswerTheHostAddressAndTheirOwnChannel) {
    struct Case {
        std::shared_ptr<TestSimulatedController> controller;
        int address;
        int channel;
        std::size_t children;
    };
    auto rack = TestSimulatedController::Rack(5, {{6, std::byte{0x22}}});
    // The rack expects channel 0, the other two channel 1, whatever the bay: the one at 0x22 also
    // gives 1. The pointer cast is not checked at run time, so it relies on the rack's children
    // being TestSimulatedController objects.
    const Case cases[] = {{TestSimulatedController::Single(1), 0x50, 1, 0},
                          {rack, 0x11, 0, 1},
                          {std::static_pointer_cast<TestSimulatedController>(rack->GetLogicalChildren().at(1)), 0x22, 1,
                           0}};
    for (const auto& c : cases) {
        std::byte address{0};
        std::byte remote{0};
        // Starts at 0xFF because the rack's right answer is 0; a zero start would hide a getter
        // that leaves its output untouched.
        std::byte channel{0xFF};
        EXPECT_TRUE(c.controller->GetAddress(address));
        EXPECT_TRUE(c.controller->GetRemoteAddress(remote));
        EXPECT_TRUE(c.controller->GetRemoteChannel(channel));
        EXPECT_EQ(std::to_integer<int>(address), c.address);
        EXPECT_EQ(remote, std::byte{0x01});
        EXPECT_EQ(std::to_integer<int>(channel), c.channel);
        EXPECT_EQ(c.controller->GetLogicalChildren().size(), c.children);
    }
    SimulatedRemoteChannel remoteChannel(std::byte{0x04});
    std::byte channel{0};
    EXPECT_TRUE(remoteChannel.GetRemoteChannel(channel));
    EXPECT_EQ(channel, std::byte{0x04});
}

TEST(SimulatedQelDeviceInfoTest, NamesTheSerialNumberAndTheParent) {
    // 4000000000 lies above 2147483647, the largest signed 32-bit number, so a signed conversion
    // on the way to the text would show up as a negative number.
    auto rack = TestSimulatedController::Rack(5, {{4000000000u, std::byte{0x21}}});
    const auto own = rack->GetDeviceInfo();
    EXPECT_EQ(own.family, 0);
    EXPECT_EQ(own.deviceString, "5");
    EXPECT_EQ(own.transportString, "type=simulated,5");
    EXPECT_FALSE(own.parentDeviceString.has_value());
    const auto channel = rack->GetLogicalChildren().at(1)->GetDeviceInfo();
    EXPECT_EQ(channel.deviceString, "4000000000");
    EXPECT_EQ(channel.transportString, "type=simulated,4000000000");
    EXPECT_EQ(channel.parentDeviceString, "5");
}

TEST(SimulatedHardwareInfoConstantsTest, TextsFillTheirFieldsWithoutTerminator) {
    const auto record = SimulatedHardwareInfoConstants{.partNumber = "ABCDEFGHIJ",
                                                       .hardwareType = 0x102,
                                                       .firmwareMajor = 3,
                                                       .firmwareInterim = 2,
                                                       .firmwareMinor = 1,
                                                       .notes = "notes",
                                                       .hardwareVersion = 4,
                                                       .modificationState = 5,
                                                       .numberOfChannels = 6}
                            .ToRecord(27000001);
    // Packed record: fields are compared through copies.
    const std::uint32_t serialNumber = record.serialNumber;
    EXPECT_EQ(serialNumber, 27000001u);
    // Ten characters meet an eight-byte field, so "IJ" is cut off and no terminator fits; the text
    // can only be read with an explicit length.
    EXPECT_EQ(std::string(record.partNumber, sizeof record.partNumber), "ABCDEFGH");
    // The length 6 brings the null after the five letters into the comparison.
    EXPECT_EQ(std::string(record.notes, 6), std::string("notes\0", 6));
    EXPECT_EQ(record.firmwareVersion.majorVersion, 3);
    EXPECT_EQ(record.firmwareVersion.minorVersion, 1);
    EXPECT_EQ(record.firmwareVersion.reserved, 0);
    const std::uint16_t channels = record.numberOfChannels;
    EXPECT_EQ(channels, 6);
}

TEST_F(SimulatedQelDeviceTest, PacketsOfAnyLengthArePassedOn) {
    auto controller = TestSimulatedController::Single(1);
    const Bytes shortOne = Hex("05 00 00");
    // Three bytes are fewer than a header has, yet the packet is counted: its length is left for
    // the receiver to judge.
    controller->ReceivePacket(shortOne.data(), static_cast<unsigned>(shortOne.size()));
    EXPECT_EQ(controller->packets.load(), 1);
}

TEST_F(SimulatedQelDeviceTest, LeavesTheStreamWhenItGoes) {
    // Declared ahead of the controller so that the flag outlives the object that writes it while
    // being destroyed.
    std::atomic<bool> destroyed{false};
    auto controller = TestSimulatedController::Single(1);
    controller->destroyed = &destroyed;
    controller->SetDataStream(bed_.stream);
    controller.reset();
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(Write("05 00 00 00 50 01"), 0u);
}

TEST_F(SimulatedQelDeviceTest, DroppedInsideItsOwnDeliveryEndsAfterIt) {
    std::atomic<bool> destroyed{false};
    std::atomic<bool> aliveAfterDrop{false};
    auto controller = TestSimulatedController::Single(1);
    controller->destroyed = &destroyed;
    // Captures the test's own pointer by reference, so the reset runs in the middle of the
    // delivery. If the controller is alive on the next line, something besides this pointer holds
    // it until the delivery ends.
    controller->onPacket = [&] {
        controller.reset();  // the last owner lets go, as a removal would
        aliveAfterDrop = !destroyed.load();
    };
    // Owns nothing, and must not be used after the first write below, which ends the controller.
    auto* raw = controller.get();
    raw->SetDataStream(bed_.stream);
    // The delivery finishes on a live controller, which still answers.
    EXPECT_EQ(Write("05 00 00 00 50 01"), 1u);
    EXPECT_TRUE(aliveAfterDrop.load());
    EXPECT_TRUE(destroyed.load());
    // Still 1 in total: the second write finds no receiver.
    EXPECT_EQ(Write("05 00 00 00 50 01"), 1u);
}

TEST_F(SimulatedQelDeviceTest, TheLaterOfTwoAtOneAddressReceives) {
    auto first = TestSimulatedController::Single(1);
    auto second = TestSimulatedController::Single(2);
    // Both controllers sit at 0x50, and the order of these two calls decides which of them gets
    // the packet.
    first->SetDataStream(bed_.stream);
    second->SetDataStream(bed_.stream);
    EXPECT_EQ(Write("05 00 00 00 50 01"), 1u);
    EXPECT_EQ(first->packets.load(), 0);
    EXPECT_EQ(second->packets.load(), 1);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Devices
