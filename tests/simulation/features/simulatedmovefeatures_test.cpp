/*
 * Checks the packets that move features send when a simulated move ends, and the records that
 * synchronised-move features store. In the first fixture a request packet makes a feature ask a
 * real engine for a move; hand-driven ticks then advance it, and the engine's callback lets the
 * feature send its completion. In the second, fake engines just record what they are asked, so no
 * ticks are needed. Requests are not answered directly, so a test has to run the ticks before it
 * looks for a completion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "simulation/features/simulatedmoveabsolutedevicefeature.h"
#include "simulation/features/simulatedmovehomedevicefeature.h"
#include "simulation/features/simulatedmovejogdevicefeature.h"
#include "simulation/features/simulatedmovementmanager.h"
#include "simulation/features/simulatedmoverelativedevicefeature.h"
#include "simulation/features/simulatedmovestopdevicefeature.h"
#include "simulation/features/simulatedmovesyncarraydevicefeature.h"
#include "simulation/features/simulatedmovesyncparamsdevicefeature.h"
#include "simulation/features/simulatedmovesyncstartdevicefeature.h"
#include "simulation/features/simulatedmovevelocitydevicefeature.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/simulatedmanualticksource.h"
#include "simulation/simulatedmovesyncarraystoreslot.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"
#include "support/simulatedmotorstore.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

using Testing::Bytes;
using Testing::Hex;
using Testing::ToHex;

// The six move features of one channel on a real engine, driven by hand.
class MoveFeaturesTest : public ::testing::Test {
protected:
    MoveFeaturesTest() {
        // These stored values serve the requests that carry no data: position 40, distance -3 and
        // a jog step of 12.
        store_.SetMoveAbsoluteParams({40});
        store_.SetMoveRelativeParams({-3});
        store_.SetJogParams({1, 12, 0, 0, 0, 1});
        ticks_.Tick();  // the engine's first idle tick
        bed_.Connect(group_, std::byte{0x50});
    }
    // A feature may still be subscribed when a test ends, as after the one without a channel.
    // Resetting the engine here destroys it while the features, declared after it, still exist.
    ~MoveFeaturesTest() override {
        bed_.Disconnect(group_);
        engine_.reset();
    }

    void Write(const char* packet) {
        const Bytes bytes = Hex(packet);
        // ASSERT_EQ needs a void function, and a failure leaves only this helper; the calling test
        // goes on.
        ASSERT_EQ(bed_.stream->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())), ResultCode::Success);
    }
    // Far more ticks than a travel of about 200 counts takes when the first tick alone covers up
    // to 40, so the move is over on return.
    void RunIdle() { ticks_.Tick(2000); }
    std::vector<Bytes> Sent() const { return bed_.host.Packets(); }
    // Takes the status from the store as raw bytes, for comparison with the tail of a status
    // packet. Call it after the ticks, because each tick can change the status.
    std::string StatusBytes() const {
        const ZORV_UniversalStatus status = store_.GetUniversalStatus();
        return ToHex(reinterpret_cast<const std::byte*>(&status), sizeof(status));
    }

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    // Mutable because the const StatusBytes reads it through a getter. The maximum position of 200
    // puts the travel limits at 202 and -2.
    mutable Testing::SimulatedMotorStore store_{200, {0, 30, 100000}};
    SimulatedUniversalStatusStore status_{store_};
    SimulatedManualTickSource ticks_;
    // Declared after the stores and the tick source it refers to, and before the features, which
    // take a reference to it when they are constructed.
    std::unique_ptr<SimulatedMovementManager> engine_ =
        std::make_unique<SimulatedMovementManager>(status_, store_, store_, ticks_);
    SimulatedMoveAbsoluteDeviceFeature absolute_{*engine_, status_, store_};
    SimulatedMoveRelativeDeviceFeature relative_{*engine_, status_, store_};
    SimulatedMoveHomeDeviceFeature home_{*engine_};
    SimulatedMoveJogDeviceFeature jog_{*engine_, status_, store_};
    SimulatedMoveVelocityDeviceFeature velocity_{*engine_, status_};
    SimulatedMoveStopDeviceFeature stop_{*engine_, status_};
    Testing::TestSimulatedFeatureGroup group_{info_, {&absolute_, &relative_, &home_, &jog_, &velocity_, &stop_}};
};

TEST_F(MoveFeaturesTest, MovesEndWithOneCompletionCarryingTheStatus) {
    struct Case {
        const char* request;
        std::int32_t end;
    };
    // Each case starts where the one before it ended, so the order is part of the expected values:
    // 25 - 3 = 22, 22 + 10 = 32, 32 + 12 = 44 and 44 - 12 = 32.
    const Case cases[] = {
        {"53 04 01 00 50 01", 40},                    // the stored absolute position
        {"53 04 06 00 D0 01 01 00 19 00 00 00", 25},  // the position in bytes 8-11
        {"48 04 01 00 50 01", 22},                    // the stored relative distance
        {"48 04 06 00 D0 01 01 00 0A 00 00 00", 32},
        {"6A 04 01 01 50 01", 44},  // jog forward by the step
        {"6A 04 01 02 50 01", 32},  // byte 3 = 2: reverse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const std::size_t before = Sent().size();
        Write(c.request);
        EXPECT_EQ(Sent().size(), before);  // nothing answers the request itself
        RunIdle();
        ASSERT_EQ(Sent().size(), before + 1);
        EXPECT_EQ(store_.GetUniversalStatus().position, c.end);
        // The status of the arrival tick: at the target, moving forward.
        const Bytes sent = Sent().back();
        // Six header bytes, the channel word and 12 status bytes make 20; the length field 0E
        // counts the last 14.
        ASSERT_EQ(sent.size(), 20u);
        EXPECT_EQ(ToHex(Bytes(sent.begin(), sent.begin() + 8)), "64 04 0E 00 81 50 01 00");
        ZORV_UniversalStatus status{};
        std::memcpy(&status, sent.data() + 8, sizeof(status));
        // The unary plus hands EXPECT_EQ a temporary value instead of a reference to the struct
        // member.
        EXPECT_EQ(+status.position, c.end);
        // 0x2010 covers the settled bit 0x2000 and the forward bit 0x10. Forward is expected even
        // for the move from 40 down to 25, and settled is not set yet on this tick.
        EXPECT_EQ(status.statusBits & 0x2010u, 0x10u);
    }
}

TEST_F(MoveFeaturesTest, ShortMovePayloadsAreIgnored) {
    // Three and one payload bytes are too few for a channel word and a 32-bit value. The stored 40
    // and -3 are not used in their place, which is why the position stays 0.
    Write("53 04 03 00 D0 01 01 00 19");
    Write("48 04 01 00 D0 01 01");
    RunIdle();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(store_.GetUniversalStatus().position, 0);
}

TEST_F(MoveFeaturesTest, HomeAnswersHeaderOnlyWithTheChannel) {
    Write("43 04 01 00 50 01");
    RunIdle();
    ASSERT_EQ(Sent().size(), 1u);
    // Unlike the other completions this one has no status: the channel is in byte 2, and the
    // address 01 lacks the data mark.
    EXPECT_EQ(ToHex(Sent()[0]), "44 04 01 00 01 50");
    EXPECT_EQ(store_.GetUniversalStatus().statusBits & 0x400u, 0x400u);
}

// The second request replaces the first before a tick has run, and a subscriber is held once
// however often it subscribes, so a single message is sent.
TEST_F(MoveFeaturesTest, TwoStopsBeforeATickGiveOneStopped) {
    Write("65 04 01 02 50 01");
    Write("65 04 01 01 50 01");
    RunIdle();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(ToHex(Sent()[0]), "66 04 0E 00 81 50 01 00 " + StatusBytes());
}

TEST_F(MoveFeaturesTest, VelocityToTheEndOfTravelSendsNothingButAStopReportsIt) {
    Write("57 04 01 02 50 01");
    RunIdle();
    EXPECT_TRUE(Sent().empty());
    // The lower travel limit for a maximum of 200. The move did run and end there, though no
    // packet said so.
    EXPECT_EQ(store_.GetUniversalStatus().position, -2);
    // Interrupted by a stop, only the stop answers.
    Write("57 04 01 01 50 01");
    // One tick puts the forward move under way before the stop replaces it.
    ticks_.Tick();
    Write("65 04 01 01 50 01");
    RunIdle();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(std::to_integer<int>(Sent()[0][0]), 0x66);
}

TEST_F(MoveFeaturesTest, SuspendedCompletionsSendNothingYetUnsubscribe) {
    // While messages are suspended the engine still calls its subscribers but hands them false,
    // and the feature then sends nothing.
    engine_->SuspendEndOfMoveMessages();
    Write("53 04 01 00 50 01");
    RunIdle();
    EXPECT_TRUE(Sent().empty());
    engine_->ResumeEndOfMoveMessages();
    // Unsubscribed: the idle ticks that follow brought no late completion.
    ticks_.Tick(3);
    EXPECT_TRUE(Sent().empty());
    Write("53 04 06 00 D0 01 01 00 05 00 00 00");
    RunIdle();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(std::to_integer<int>(Sent()[0][0]), 0x64);
}

TEST_F(MoveFeaturesTest, NoChannelNoCompletionAndTheFeatureStaysSubscribed) {
    // The completion names the channel in bytes 6 and 7; with no channel set it is not sent.
    bed_.remote.SetChannel(std::nullopt);
    Write("53 04 06 00 D0 01 01 00 05 00 00 00");
    RunIdle();
    EXPECT_TRUE(Sent().empty());
}

// The synchronised-move values as a product keeps them (the array slot
// copies the points out of the packet), counting the array sets.
class SyncStore : private Testing::SimulatedStoreLock,
                  public MoveSyncArrayStoreSlot,
                  public IMoveSyncParamsStore,
                  public IMoveSyncStartParamsStore {
public:
    // The lock base comes first in the class head, so the mutex exists before the slot receives
    // it.
    SyncStore() : MoveSyncArrayStoreSlot(storeMutex) {}
    void SetMoveSyncArray(const ZORV_MoveSyncArray& a) override {
        MoveSyncArrayStoreSlot::SetMoveSyncArray(a);
        // Reads back what the slot holds instead of copying the argument, so the tests see the
        // slot's own copy. It has to follow the set, because the result is dereferenced.
        array = *GetMoveSyncArray();
        ++arraySets;
    }
    ZORV_MoveSyncParams GetMoveSyncParams() override { return params; }
    void SetMoveSyncParams(const ZORV_MoveSyncParams& p) override { params = p; }
    ZORV_MoveSyncStartParams GetMoveSyncStartParams() override { return start; }
    void SetMoveSyncStartParams(const ZORV_MoveSyncStartParams& s) override { start = s; }

    SimulatedMoveSyncArray array;
    int arraySets = 0;
    ZORV_MoveSyncParams params{};
    ZORV_MoveSyncStartParams start{};
};

// Notes each request and never calls a subscriber back. The shared order list must be set before
// the first RequestMove, which pushes to it unconditionally; the fixture's constructor does that.
class FakeEngine : public ISimulatedMovementManager {
public:
    std::int64_t RequestMove(const SimulatedMovementType& kind, std::int32_t value,
                             ISimulatedMoveEnded* subscriber) override {
        requests.push_back({static_cast<int>(kind), value, subscriber != nullptr});
        order->push_back(this);
        return 1;
    }
    void SubscribeToSimulatedMoveEnded(ISimulatedMoveEnded*) override {}
    void UnsubscribeFromSimulatedMoveEnded(ISimulatedMoveEnded*) override {}

    struct Request {
        int kind;
        std::int32_t value;
        bool subscriber;
    };
    std::vector<Request> requests;
    std::vector<FakeEngine*>* order = nullptr;
};

class SyncMoveFeaturesTest : public ::testing::Test {
protected:
    SyncMoveFeaturesTest() {
        for (auto& engine : engines_) {
            engine.order = &order_;
        }
        bed_.Connect(group_, std::byte{0x50});
    }
    ~SyncMoveFeaturesTest() override { bed_.Disconnect(group_); }

    void Write(const Bytes& bytes) {
        ASSERT_EQ(bed_.stream->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())), ResultCode::Success);
    }
    // Builds an array packet whose length field always matches its real size, even when the points
    // are too few for the count it names. The 8 covers four words: channel, axes, point count and
    // a fixed 7. For 120 point bytes the length is 128, sent as 80 00. Axes and points must stay
    // below 256, as only their low bytes are written.
    static Bytes ArrayPacket(std::uint16_t axes, std::uint16_t points, std::size_t pointBytes) {
        const auto length = static_cast<std::uint16_t>(8 + pointBytes);
        Bytes packet = Hex("00 0A 00 00 D0 01 01 00 00 00 00 00 07 00");
        packet[2] = std::byte(length & 0xFF);
        packet[3] = std::byte(length >> 8);
        packet[8] = std::byte(axes);
        packet[10] = std::byte(points);
        for (std::size_t i = 0; i < pointBytes; ++i) {
            packet.push_back(std::byte(i & 0xFF));
        }
        return packet;
    }

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    SyncStore store_;
    std::vector<FakeEngine*> order_;
    // Declared after the order list its elements point to and before the start feature, which is
    // given their addresses.
    FakeEngine engines_[3];
    SimulatedMoveSyncArrayDeviceFeature array_{store_};
    SimulatedMoveSyncParamsDeviceFeature params_{store_};
    SimulatedMoveSyncStartDeviceFeature start_{{&engines_[0], &engines_[1], &engines_[2]}, store_};
    Testing::TestSimulatedFeatureGroup group_{info_, {&array_, &params_, &start_}};
};

TEST_F(SyncMoveFeaturesTest, ArrayKeepsItsOwnCopyOfExactlyItsPoints) {
    Write(ArrayPacket(0x0005, 10, 120));
    ASSERT_EQ(store_.arraySets, 1);
    EXPECT_EQ(store_.array.pointCount, 10);
    EXPECT_EQ(store_.array.headWord3, 7);
    ASSERT_EQ(store_.array.points.size(), 30u);
    // Point bytes count up from 0, so element 29 covers bytes 116 to 119, which are 74 75 76 77,
    // read with the low byte first.
    EXPECT_EQ(store_.array.points[29], 0x77767574u);
    // One byte short of its points: ignored.
    Write(ArrayPacket(0x0005, 10, 119));
    // This payload ends after the axes word, before any point count.
    Write(Hex("00 0A 04 00 D0 01 01 00 05 00"));
    EXPECT_EQ(store_.arraySets, 1);
    EXPECT_EQ(bed_.host.Count(), 0u);
}

TEST_F(SyncMoveFeaturesTest, ParamsAndStartStoreTheirRecordsAndStartEveryEngineInOrder) {
    Bytes params = Hex("03 0A 14 00 D0 01");
    for (int i = 0; i < 20; ++i) {
        params.push_back(std::byte(i + 1));
    }
    Write(params);
    // The 20 payload bytes are 1 to 20 and the last one lands at index 19, so the record begins at
    // byte 6 and includes the word that other packets use for the channel.
    EXPECT_EQ(store_.params.data[19], 20);
    Write(Hex("06 0A 06 00 D0 01 01 02 03 04 05 06"));
    // The six bytes split into a 32-bit and a 16-bit value, both with the low byte first.
    EXPECT_EQ(store_.start.word0, 0x04030201u);
    EXPECT_EQ(store_.start.word1, 0x0605);
    ASSERT_EQ(order_.size(), 3u);
    EXPECT_EQ(order_[0], &engines_[0]);
    EXPECT_EQ(order_[2], &engines_[2]);
    EXPECT_EQ(engines_[1].requests[0].kind, 5);
    // No subscriber is passed along, so the start feature asks for no completion callback.
    EXPECT_FALSE(engines_[1].requests[0].subscriber);
    // Short start: nothing stored, nothing started, nothing sent.
    Write(Hex("06 0A 05 00 D0 01 01 02 03 04 05"));
    EXPECT_EQ(order_.size(), 3u);
    EXPECT_EQ(bed_.host.Count(), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
