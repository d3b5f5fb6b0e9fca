/*
 * Checks the features that report device status, both on request and as repeated pushes. Tests
 * write raw packets to the bed's stream, the connected group passes them to its features, and the
 * host's packets are compared as hex text with the record in the store. Pushes hang on the manual
 * tick source, so a test decides by its ticks how many there are. The adapters that present the
 * two status records through a common interface are also checked alone, without a connection.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulation/features/piezo/simulatedautomaticpiezostatusupdatesdevicefeature.h"
#include "simulation/features/simulatedautomaticsolenoidstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedautomaticstepperstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedstepperstatusdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusdevicefeature.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/features/simulatedwybornstatusdevicefeature.h"
#include "simulation/features/simulatedwybornstatusstore.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"
#include "support/simulatedmotorstore.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

using Testing::Bytes;
using Testing::Hex;
using Testing::ToHex;

// The lock is the first base so that storeMutex exists before the two slots are given it. The
// Wyborn record starts with two unequal positions, 5 and 9, which lets the adapter test see that a
// write reaches both.
class StatusStore : private Testing::SimulatedStoreLock,
                    public UniversalStatusStoreSlot,
                    public WybornStatusStoreSlot,
                    public IStepperStatusReadOnlyStore,
                    public ISimulatedSolenoidStatusReadonlyStore {
public:
    StatusStore()
        : UniversalStatusStoreSlot(storeMutex, {5, 3, 7, 0x2000}), WybornStatusStoreSlot(storeMutex, {5, 9, 3, 7, 0x2000}) {}
    ZORV_StepperStatus GetStepperStatus() override { return {1, 2, 3}; }
    ZORV_SolenoidStatus GetSolenoidStatus() override {
        ZORV_SolenoidStatus status{};
        // Gives every byte of the record the same nonzero value, so a part left out of a push
        // shows up as a difference.
        std::memset(&status, 0x44, sizeof(status));
        return status;
    }
};

template <class Record>
std::string HexOf(const Record& record) {
    // Takes the bytes as they lie in memory, so the expected text follows the record's layout and
    // the machine's byte order.
    return ToHex(reinterpret_cast<const std::byte*>(&record), sizeof(record));
}

class StatusFeaturesTest : public ::testing::Test {
protected:
    void Connect(std::vector<ISimulatedQelDeviceFeature*> features, std::byte address = std::byte{0x50}) {
        // Replaces an earlier group. A test that connects twice has to disconnect the first group
        // itself, because the destructor only sees the last one.
        group_ = std::make_unique<Testing::TestSimulatedFeatureGroup>(info_, std::move(features));
        bed_.Connect(*group_, address);
    }
    ~StatusFeaturesTest() override {
        if (group_) {
            bed_.Disconnect(*group_);
        }
    }
    std::vector<std::string> Write(const char* packet) {
        const Bytes bytes = Hex(packet);
        // Counted before the write and read right after it, so the result holds only the replies
        // sent during the write itself.
        const std::size_t before = bed_.host.Count();
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(bed_.stream->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())), ResultCode::Success);
        return Since(before);
    }
    std::vector<std::string> Since(std::size_t before) const {
        std::vector<std::string> out;
        const auto packets = bed_.host.Packets();
        for (std::size_t i = before; i < packets.size(); ++i) {
            out.push_back(ToHex(packets[i]));
        }
        return out;
    }

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    StatusStore store_;
    SimulatedManualTickSource ticks_;
    // For the piezo slot, which is created alone in its test and so gets no storeMutex from a
    // StatusStore.
    std::recursive_mutex piezoMutex_;
    std::unique_ptr<Testing::TestSimulatedFeatureGroup> group_;
};

TEST_F(StatusFeaturesTest, StatusRequestsAreAnsweredFromTheStore) {
    SimulatedUniversalStatusStore universal(store_);
    SimulatedWybornStatusStore wyborn(store_);
    SimulatedUniversalStatusDeviceFeature status(store_);
    SimulatedWybornStatusDeviceFeature wybornStatus(store_);
    SimulatedStepperStatusDeviceFeature stepper(store_);
    // Built on the Wyborn adapter, so its answer comes from the status bits of the Wyborn record.
    SimulatedUniversalStatusBitsDeviceFeature bits(wyborn);
    Connect({&status, &wybornStatus, &stepper, &bits});
    const std::string u = HexOf(store_.GetUniversalStatus());
    // The length 0E is 14: 2 for the channel word and 12 for the record. The Wyborn record further
    // down has 16 bytes, which makes 18, or 12 in hex.
    EXPECT_THAT(Write("90 04 01 00 50 01"), ::testing::ElementsAre("91 04 0E 00 81 50 01 00 " + u));
    EXPECT_THAT(Write("92 04 01 00 50 01"), ::testing::IsEmpty());
    // The automatic updates feature answers this id, but it is not connected in this test.
    EXPECT_THAT(Write("93 04 01 00 50 01"), ::testing::IsEmpty());
    EXPECT_THAT(Write("94 04 01 00 50 01"),
                ::testing::ElementsAre("94 04 12 00 81 50 01 00 " + HexOf(store_.GetWybornStatus())));
    EXPECT_THAT(Write("80 04 01 00 50 01"),
                ::testing::ElementsAre("81 04 0E 00 81 50 01 00 " + HexOf(store_.GetStepperStatus())));
    // Length 6 is the channel word and four bytes of status bits; 0x2000 goes out low byte first
    // as 00 20 00 00.
    EXPECT_THAT(Write("29 04 01 00 50 01"), ::testing::ElementsAre("2A 04 06 00 81 50 01 00 00 20 00 00"));
}

TEST(StatusAdaptersTest, WybornAdapterMapsTheUniversalFieldsAndWritesBothPositions) {
    StatusStore store;
    SimulatedWybornStatusStore wyborn(store);
    SimulatedUniversalStatusStore universal(store);
    // The 9 of the Wyborn record has no place in the universal one, so the read drops it. Writing
    // the result back puts 5 in both positions, and the 9 is lost.
    const ZORV_UniversalStatus read = wyborn.GetMovementStatus();
    EXPECT_EQ(HexOf(read), HexOf(ZORV_UniversalStatus{5, 3, 7, 0x2000}));
    wyborn.SetMovementStatus(read);
    EXPECT_EQ(HexOf(store.GetWybornStatus()), HexOf(ZORV_WybornStatus{5, 5, 3, 7, 0x2000}));
    wyborn.SetPosition(1000);
    EXPECT_EQ(+store.GetWybornStatus().position, 1000);
    EXPECT_EQ(+store.GetWybornStatus().encoderCount, 1000);
    // This adapter works on the other record in the same store. The writes through the Wyborn
    // adapter left that one alone, so 3, 7 and 0x2000 are still its first values.
    universal.SetPosition(1000);
    EXPECT_EQ(HexOf(store.GetUniversalStatus()), HexOf(ZORV_UniversalStatus{1000, 3, 7, 0x2000}));
    universal.SetStatusBits(0x400);
    EXPECT_EQ(universal.GetStatusBits(), 0x400u);
    EXPECT_EQ(wyborn.GetStatusPacket().size(), 16u);
    EXPECT_EQ(universal.GetStatusPacket().size(), 12u);
}

TEST_F(StatusFeaturesTest, PushesRunFromTheTickAfterAStartUntilAStop) {
    SimulatedUniversalStatusStore universal(store_);
    SimulatedAutomaticStatusUpdatesDeviceFeature updates(universal, 0, ticks_);
    // Connecting at 0x21 shows that pushes and replies carry the address of the connection, as the
    // byte after 81.
    Connect({&updates}, std::byte{0x21});
    EXPECT_EQ(ticks_.AwakeCount(), 0u);  // no ticks before a start
    EXPECT_THAT(Write("11 00 00 00 21 01"), ::testing::IsEmpty());
    // The start gave no packet of its own, so the first push belongs to the first tick.
    std::size_t before = bed_.host.Count();
    ticks_.Tick();
    ticks_.Tick();
    const std::string push = "91 04 0E 00 81 21 01 00 " + HexOf(store_.GetUniversalStatus());
    EXPECT_THAT(Since(before), ::testing::ElementsAre(push, push));
    // A one-off request is answered at once; 0x0493 as 0x0494 with the 12 bytes.
    EXPECT_THAT(Write("93 04 01 00 21 01"),
                ::testing::ElementsAre("94 04 0E 00 81 21 01 00 " + HexOf(store_.GetUniversalStatus())));
    EXPECT_THAT(Write("12 00 00 00 21 01"), ::testing::IsEmpty());
    before = bed_.host.Count();
    ticks_.Tick();
    EXPECT_THAT(Since(before), ::testing::IsEmpty());
    // A stop does more than hold back the pushes: the feature no longer keeps the tick source
    // awake.
    EXPECT_EQ(ticks_.AwakeCount(), 0u);
}

TEST_F(StatusFeaturesTest, WybornKindStartsOnItsOwnIdAndPushesItsOwnRecord) {
    SimulatedWybornStatusStore wyborn(store_);
    // Kind 1 starts on 0x0013 and pushes 0x0494, where kind 0 starts on 0x0011 and pushes 0x0491.
    // The tick after 0x0011 therefore has to stay silent here.
    SimulatedAutomaticStatusUpdatesDeviceFeature updates(wyborn, 1, ticks_);
    Connect({&updates});
    Write("11 00 00 00 50 01");
    ticks_.Tick();
    EXPECT_EQ(bed_.host.Count(), 0u);
    Write("13 00 00 00 50 01");
    ticks_.Tick();
    EXPECT_THAT(Since(0), ::testing::ElementsAre("94 04 12 00 81 50 01 00 " + HexOf(store_.GetWybornStatus())));
    EXPECT_EQ(updates.GetStatusUpdateCommandId(), 0x0494);
}

TEST_F(StatusFeaturesTest, StepperAndSolenoidPushTwentyBytePackets) {
    SimulatedAutomaticStepperStatusUpdatesDeviceFeature stepper(store_, ticks_);
    Connect({&stepper});
    Write("11 00 00 00 50 01");
    ticks_.Tick();
    ASSERT_EQ(bed_.host.Count(), 1u);
    // 6 header bytes, 2 for the channel word and 12 for the record make 20.
    EXPECT_EQ(bed_.host.Packets()[0].size(), 20u);
    EXPECT_EQ(ToHex(bed_.host.Packets()[0]).substr(0, 5), "81 04");
    // Both features share the tick source and the host. The stepper is stopped and its group
    // disconnected first, so that the next tick brings the count from 1 to exactly 2 with the
    // solenoid's packet alone.
    Write("12 00 00 00 50 01");
    bed_.Disconnect(*group_);
    SimulatedAutomaticSolenoidStatusUpdatesDeviceFeature solenoid(store_, ticks_);
    Connect({&solenoid});
    Write("11 00 00 00 50 01");
    ticks_.Tick();
    ASSERT_EQ(bed_.host.Count(), 2u);
    EXPECT_EQ(ToHex(bed_.host.Packets()[1]), "81 04 0E 00 81 50 01 00 " + HexOf(store_.GetSolenoidStatus()));
}

TEST_F(StatusFeaturesTest, PiezoPushesSixteenBytePacketsWithTheChannelWord) {
    // In the packet 0x1234 becomes 34 12, -2 becomes FE FF and 0xA0001000 becomes 00 10 00 A0.
    // These 8 bytes and the channel word give the length 0A, and with the header 16 bytes in all.
    Piezo::SimulatedPiezoStatusStoreSlot piezoStore(piezoMutex_, ZORV_PZ_Status{0x1234, -2, 0xA0001000U});
    Piezo::SimulatedAutomaticPiezoStatusUpdatesDeviceFeature piezo(piezoStore, ticks_);
    Connect({&piezo});
    Write("11 00 00 00 50 01");
    ticks_.Tick();
    EXPECT_THAT(Since(0), ::testing::ElementsAre("61 06 0A 00 81 50 01 00 34 12 FE FF 00 10 00 A0"));
    Write("12 00 00 00 50 01");
    ticks_.Tick();
    EXPECT_EQ(bed_.host.Count(), 1u);
    EXPECT_EQ(ticks_.AwakeCount(), 0u);
    // Switched off, a status request is still answered, at once.
    Write("60 06 01 00 50 01");
    EXPECT_THAT(Since(1), ::testing::ElementsAre("61 06 0A 00 81 50 01 00 34 12 FE FF 00 10 00 A0"));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
