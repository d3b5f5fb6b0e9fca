/*
 * Checks the value types that identify messages and firmware versions, then the two wrappers that
 * hand a packet to a plain function callback. The key and version tests build values and compare
 * them directly. The handler tests need the callbacks to report back without captures, so both
 * copy what they receive into one shared object, which the test reads after each notification.
 * That object keeps its contents between calls, so it has to be cleared before a check that
 * nothing was called.
 */
#include <gmock/gmock.h>

#include <unordered_map>
#include <vector>

#include "devices/firmwareversion.h"
#include "protocol/qelprocessorkey.h"
#include "protocol/qelprocessorkeyhasher.h"
#include "devices/registeredpackethandler.h"
#include "devices/registeredpacketstransceivedhandler.h"

namespace Corvelin::MotionControl::Devices {
namespace {

TEST(QelProcessorKeyTest, KeysAreEqualExactlyWhenBothIdsAre) {
    EXPECT_EQ(QelProcessorKey(0x0444, 0), QelProcessorKey(0x0444, 0));
    EXPECT_NE(QelProcessorKey(0x0444, 0), QelProcessorKey(0x0444, 1));
    EXPECT_NE(QelProcessorKey(0x0444, 0), QelProcessorKey(0x0443, 0));
    // The ids do not mix: swapping them gives another key.
    EXPECT_NE(QelProcessorKey(0x0001, 0x0002), QelProcessorKey(0x0002, 0x0001));
}

TEST(QelProcessorKeyTest, HashHoldsMessageIdAboveSubMessageId) {
    const QelProcessorKey key(0x08C2, 0x0040);
    // 0x08C2 is 2,242, and 2,242 * 65,536 + 0x40 (64) gives 146,931,776.
    EXPECT_EQ(key.GetHashValue(), 146'931'776u);
    EXPECT_EQ(QelProcessorKeyHasher()(key), 146'931'776u);
    // Both ids at their 16-bit maximum fill all 32 bits, so a sign extension or a carry between
    // the halves would show.
    EXPECT_EQ(QelProcessorKey(0xFFFF, 0xFFFF).GetHashValue(), 0xFFFFFFFFu);

    // Starts from other ids, so the assignment has to replace both, and a hash value kept from 0,
    // 0 would fail the last check.
    QelProcessorKey copy(0, 0);
    copy = key;
    EXPECT_EQ(copy.GetMessageId(), 0x08C2);
    EXPECT_EQ(copy.GetSubMessageId(), 0x0040);
    EXPECT_EQ(copy.GetHashValue(), key.GetHashValue());
}

TEST(QelProcessorKeyTest, ServesAsTheKeyOfADispatchTable) {
    std::unordered_map<QelProcessorKey, int, QelProcessorKeyHasher> table;
    table.emplace(QelProcessorKey(0x08C2, 0x40), 1);
    table.emplace(QelProcessorKey(0x08C2, 0x41), 2);
    table.emplace(QelProcessorKey(0x0444, 0), 3);
    EXPECT_EQ(table.at(QelProcessorKey(0x08C2, 0x41)), 2);
    // The message id is present but not with sub-message 0, so a match on half the key would be
    // caught here.
    EXPECT_EQ(table.count(QelProcessorKey(0x08C2, 0)), 0u);
}

FirmwareVersion Version(int major, int interim, int minor) {
    return FirmwareVersion(FirmwareVersionMajor(major), FirmwareVersionInterim(interim), FirmwareVersionMinor(minor));
}

TEST(FirmwareVersionTest, PacksMajorInterimAndMinor) {
    const FirmwareVersion version = Version(1, 2, 3);
    // One byte per part, major highest: 1 * 65,536 + 2 * 256 + 3 = 66,051.
    EXPECT_EQ(version.ToUInt32(), 66'051u);
    EXPECT_EQ(version.GetMajorVersion(), FirmwareVersionMajor(1));
    EXPECT_EQ(version.GetInterimVersion(), FirmwareVersionInterim(2));
    EXPECT_EQ(version.GetMinorVersion(), FirmwareVersionMinor(3));
    EXPECT_EQ(Version(255, 255, 255).ToUInt32(), 0x00FFFFFFu);
    EXPECT_EQ(FirmwareVersion().ToUInt32(), 0u);
}

TEST(FirmwareVersionTest, OrdersByMajorThenInterimThenMinor) {
    struct Case {
        FirmwareVersion left;
        FirmwareVersion right;
        int expected;
    };
    // A higher part outweighs all lower ones: 1.3.0 is above 1.2.3 despite its smaller minor, and
    // 2.0.0 is above 1.255.255.
    const std::vector<Case> cases{
        {Version(1, 2, 3), Version(1, 3, 0), -1},
        {Version(1, 2, 3), Version(2, 0, 0), -1},
        {Version(1, 2, 3), Version(1, 2, 3), 0},
        {Version(1, 2, 4), Version(1, 2, 3), 1},
        {Version(2, 0, 0), Version(1, 255, 255), 1},
        {FirmwareVersion(), Version(0, 0, 1), -1},
        {FirmwareVersion(), FirmwareVersion(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.left.CompareTo(c.right), c.expected) << c.left.ToUInt32() << " vs " << c.right.ToUInt32();
        // Swapping the operands must flip the sign, so each row also tests the opposite order; 0
        // stays 0.
        EXPECT_EQ(c.right.CompareTo(c.left), -c.expected);
    }
}

struct PacketCall {
    std::vector<unsigned char> bytes;
    unsigned length = 0;
    ZORV_PacketDirection direction = 0;
    unsigned userData = 0;
};

PacketCall lastCall;

void PacketCallback(const unsigned char* packet, unsigned length, unsigned userData) {
    // Copies the bytes, so the test does not depend on the packet pointer after the call. This
    // signature carries no direction, hence the 0.
    lastCall = {std::vector<unsigned char>(packet, packet + length), length, 0, userData};
}

void TransceivedCallback(const unsigned char* packet, unsigned length, ZORV_PacketDirection direction,
                         unsigned userData) {
    lastCall = {std::vector<unsigned char>(packet, packet + length), length, direction, userData};
}

TEST(RegisteredPacketHandlersTest, PassThePacketItsLengthAndTheUserData) {
    const std::vector<std::byte> packet{std::byte{0x44}, std::byte{0x04}, std::byte{0x01},
                                        std::byte{0x00}, std::byte{0x01}, std::byte{0x50}};

    RegisteredPacketHandler handler(&PacketCallback, 0xCAFE);
    handler.Notify(packet);
    EXPECT_THAT(lastCall.bytes, ::testing::ElementsAre(0x44, 0x04, 0x01, 0x00, 0x01, 0x50));
    EXPECT_EQ(lastCall.length, 6u);
    EXPECT_EQ(lastCall.userData, 0xCAFEu);

    RegisteredPacketsTransceivedHandler transceived(&TransceivedCallback, 9);
    transceived.Notify(packet, ZORV_PacketDirection_Sent);
    EXPECT_EQ(lastCall.direction, ZORV_PacketDirection_Sent);
    EXPECT_EQ(lastCall.userData, 9u);
    // Both directions are tried, because one alone would also pass with a fixed value.
    transceived.Notify(packet, ZORV_PacketDirection_Received);
    EXPECT_EQ(lastCall.direction, ZORV_PacketDirection_Received);
    EXPECT_EQ(lastCall.length, 6u);

    // Without a callback nothing is called.
    lastCall = {};
    RegisteredPacketHandler(nullptr, 1).Notify(packet);
    RegisteredPacketsTransceivedHandler(nullptr, 1).Notify(packet, ZORV_PacketDirection_Sent);
    EXPECT_EQ(lastCall.length, 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices
