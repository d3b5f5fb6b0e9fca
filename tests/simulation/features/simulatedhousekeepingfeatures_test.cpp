/*
 * Connects four housekeeping responders as one group at address 0x50 and checks their answers to
 * raw host packets. The hardware info request is answered with the store's record, while identify,
 * disconnect and persist stay silent. The end-of-move messages switch a flag on a fake engine.
 * Replies arrive before a write returns, so the tests need no waiting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "simulation/features/iendofmovemessages.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedendofmovemessagesdevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedpersistparamsdevicefeature.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

using Testing::Bytes;
using Testing::Hex;

// Stands in for a move engine: only its end-of-move flag.
class FakeEndOfMoveEngine : public IEndOfMoveMessages {
public:
    void ResumeEndOfMoveMessages() override { on = true; }
    void SuspendEndOfMoveMessages() override { on = false; }
    bool on = true;
};

class HousekeepingFeaturesTest : public ::testing::Test {
protected:
    HousekeepingFeaturesTest() {
        store_.info.serialNumber = 27000001;
        std::memcpy(store_.info.partNumber, "TST001", 6);
        store_.info.numberOfChannels = 1;
        bed_.Connect(group_, std::byte{0x50});
    }
    // Disconnects while the group and its features are still alive; the members are destroyed
    // after this body.
    ~HousekeepingFeaturesTest() override { bed_.Disconnect(group_); }

    // Written by the host; the simulation answers before the write returns.
    std::size_t Write(const Bytes& packet) {
        // Returns the total received since the start, not the replies to this packet, so callers
        // compare with a running count.
        EXPECT_EQ(bed_.stream->WriteBytes(packet.data(), static_cast<unsigned>(packet.size())), ResultCode::Success);
        return bed_.host.Count();
    }

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore store_;
    FakeEndOfMoveEngine engine_;
    SimulatedIdentifyDeviceFeature identify_;
    SimulatedDisconnectDeviceFeature disconnect_;
    SimulatedPersistParamsDeviceFeature persist_;
    SimulatedEndOfMoveMessagesDeviceFeature endOfMove_{engine_};
    Testing::TestSimulatedFeatureGroup group_{store_, {&identify_, &disconnect_, &persist_, &endOfMove_}};
};

TEST_F(HousekeepingFeaturesTest, HardwareInfoAnswersFromTheAddressWrittenToWhateverTheParameters) {
    // The length 0x54 is 84, the size of the record; with the six header bytes the reply comes to
    // 90.
    Bytes expected = Hex("06 00 54 00 81 50");
    const auto* record = reinterpret_cast<const std::byte*>(&store_.info);
    expected.insert(expected.end(), record, record + sizeof(store_.info));
    std::size_t count = 0;
    // The second request varies the parameter bytes, and the third carries data, marked by 0x80 in
    // D0 (0x50 plus 0x80). The reply still names 50 as its source.
    for (const char* request : {"05 00 00 00 50 01", "05 00 FF 7F 50 01", "05 00 02 00 D0 01 AA BB"}) {
        SCOPED_TRACE(request);
        ASSERT_EQ(Write(Hex(request)), ++count);
        const Bytes reply = bed_.host.Packets().back();
        EXPECT_EQ(reply.size(), 90u);
        EXPECT_EQ(Testing::ToHex(reply), Testing::ToHex(expected));
    }
    const ZORV_HardwareInfo read = group_.GetHardwareInfo();
    EXPECT_EQ(std::memcmp(&read, &store_.info, sizeof(read)), 0);
}

TEST_F(HousekeepingFeaturesTest, IdentifyDisconnectAndPersistSendNothingAndChangeNothing) {
    for (const char* request : {"23 02 01 00 50 01", "02 00 00 00 50 01", "B9 04 02 00 D0 01 01 00"}) {
        SCOPED_TRACE(request);
        // The count is a total, so a late reply to an earlier packet would fail here too.
        EXPECT_EQ(Write(Hex(request)), 0u);
    }
    EXPECT_TRUE(engine_.on);
    // Still registered and answering after the disconnect.
    EXPECT_EQ(Write(Hex("05 00 00 00 50 01")), 1u);
}

TEST_F(HousekeepingFeaturesTest, EndOfMoveMessagesFollowTheLastSwitch) {
    EXPECT_EQ(Write(Hex("6B 04 01 00 50 01")), 0u);
    EXPECT_FALSE(engine_.on);
    // Suspending twice and resuming once leaves the flag on: it is a plain switch, not a nesting
    // count.
    Write(Hex("6B 04 01 00 50 01"));
    Write(Hex("6C 04 04 00 50 01"));  // the channel is not examined
    EXPECT_TRUE(engine_.on);
    EXPECT_EQ(bed_.host.Count(), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
