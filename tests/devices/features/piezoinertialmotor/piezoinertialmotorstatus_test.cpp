// The inertial motor channel's status: which blocks of a status update the
// feature takes and acknowledges, and which items and notifications a status
// causes in the store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/framework/statusitemstore.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusstore.h"
#include "protocol/standardqelcommand.h"
#include "support/allocationfailure.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"
#include "support/statusitemschangedrecorder.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Testing::Bytes;
using Testing::Hex;
using InertialIds = std::vector<ZORV_StatusItemId>;

// The id comes first in little-endian order, so E0 08 is 0x08E0 here and E2 08 below is 0x08E2.
// The last two bytes run 50 01, the reverse of the 01 50 that ends a header-only update, because
// these packets travel the other way.
constexpr char InertialStatusRequest[] = "E0 08 01 00 50 01";
constexpr char InertialStatusAck[] = "E2 08 01 00 50 01";

// A status update from the controller: one 14-byte block per (channel,
// status) pair, or `raw` bytes after the header for the size cases.
Bytes InertialUpdate(const std::vector<std::pair<std::uint16_t, ZORV_PZIM_Status>>& blocks) {
    Bytes packet;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, 0x08E1);
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, static_cast<std::uint16_t>(14 * blocks.size()));
    packet.push_back(std::byte{0x81});
    packet.push_back(std::byte{0x50});
    for (const auto& [channel, status] : blocks) {
        Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, channel);
        Utilities::ByteUtilities::AppendLittleEndianInt32(packet, status.position);
        Utilities::ByteUtilities::AppendLittleEndianInt32(packet, status.counter);
        Utilities::ByteUtilities::AppendLittleEndianUInt32(packet, status.statusBits);
    }
    return packet;
}

// Every id the layout drives, in the order it examines them.
InertialIds InertialLayoutIds() {
    // Fields go in before bits, and the comparison with the recorded ids depends on that order as
    // well as on the contents.
    InertialIds ids;
    const MotorStatusLayout layout = PiezoInertialMotorStatusStore::Layout();
    for (const StatusFieldItem& field : layout.fields) {
        ids.push_back(field.id);
    }
    for (const StatusBitItem& bit : layout.bits) {
        ids.push_back(bit.id);
    }
    return ids;
}

// One recorder listens to both the item store and the motor status store, so their notifications
// land in a single list and the tests can check the order between the two sources.
class PiezoInertialMotorStatusTest : public ::testing::Test {
protected:
    PiezoInertialMotorStatusTest() {
        items_->RegisterNotificationConsumer(&recorder_);
        store_.RegisterNotificationConsumer(&recorder_);
    }
    // Members are destroyed in reverse order, so the recorder goes before the item store.
    // Unregistering here keeps that store from holding a pointer to a dead consumer.
    ~PiezoInertialMotorStatusTest() override {
        store_.UnregisterNotificationConsumer(&recorder_);
        items_->UnregisterNotificationConsumer(&recorder_);
    }

    std::shared_ptr<StatusItemStore> items_ = std::make_shared<StatusItemStore>();
    Testing::StatusItemsChangedRecorder recorder_;
    // The product list is the layout's full id list, so no item is filtered out in the fixture's
    // store.
    PiezoInertialMotorStatusStore store_{items_, InertialLayoutIds()};
    Testing::ScriptedModuleBed bed_;
    // The feature receives a raw pointer to the status store. The store is declared before the bed
    // and the feature and therefore outlives both.
    std::shared_ptr<PiezoInertialMotorStatusDeviceFeature> feature_ =
        bed_.module.Add(std::make_shared<PiezoInertialMotorStatusDeviceFeature>(
            FirmwareVersion(), &store_, std::make_shared<Protocol::Qel::StandardQelCommand>()));
};

// The order of the cases matters. The three rejected packets come first because each must find the
// store still unloaded, and the accepted one comes last.
TEST_F(PiezoInertialMotorStatusTest, TakesOnlyTheOwnChannelsBlockAndAcknowledgesIt) {
    bed_.Initialize();
    const ZORV_PZIM_Status own{1000, 3, 0x20000000};
    const ZORV_PZIM_Status other{-5, 0, 0x80000000};
    struct Case {
        const char* name;
        Bytes packet;
        bool stored;
        // The complete log line to wait for; empty where the case checks for none.
        std::string line;
    };
    const std::string prefix = "Received HCMSG_PZMOT_GET_STATUSUPDATE packet with unexpected size (";
    // A valid one-block packet has 20 bytes. Growing it to 21 and setting the length's low byte to
    // 15 keeps header and payload in agreement, 6 + 15 = 21, so what remains wrong is that 15 is
    // not a multiple of 14.
    Bytes oddSize = InertialUpdate({{1, own}});
    oddSize.resize(21);
    oddSize[2] = std::byte{15};
    const std::vector<Case> cases = {
        {"foreign block alone", InertialUpdate({{2, other}}), false, ""},
        {"header alone", Hex("E1 08 00 00 01 50"), false, prefix + "6 bytes, expected at least 6). The packet was ignored."},
        {"half a block", oddSize, false,
         prefix + "21 bytes, expected 6 with any number of 14-byte status updates appended). The packet was ignored."},
        {"own block second", InertialUpdate({{2, other}, {1, own}}), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log keeps a line from an earlier case from satisfying this case's wait.
        bed_.log->Clear();
        const std::size_t written = bed_.controller.Written().size();
        bed_.controller.Allow(InertialStatusAck);
        bed_.controller.Push(c.packet);
        ASSERT_TRUE(bed_.controller.WaitForWritten(written + 1, 60s));
        if (c.stored) {
            ASSERT_TRUE(bed_.controller.WaitForRequests(1, 60s));
            // The request list is never reset, so exactly one entry here also shows that the three
            // earlier cases acknowledged nothing, and that a packet with two blocks gets one
            // acknowledgement.
            EXPECT_THAT(bed_.controller.Requests(), ElementsAre(Hex(InertialStatusAck)));
            ZORV_PZIM_Status copy{};
            EXPECT_EQ(store_.GetPiezoInertialMotorStatus(&copy), ResultCode::Success);
            // 1000 is the own channel's position; -5 would mean the foreign block in front had
            // been taken.
            EXPECT_EQ(copy.position, 1000);
        } else {
            if (!c.line.empty()) {
                EXPECT_TRUE(bed_.log->WaitFor(c.line, 60s));
            }
            EXPECT_TRUE(bed_.controller.Requests().empty());
            ZORV_PZIM_Status copy{};
            EXPECT_EQ(store_.GetPiezoInertialMotorStatus(&copy), ResultCode::DataNotLoaded);
        }
    }
}

TEST_F(PiezoInertialMotorStatusTest, ARequestWaitsForTheUpdateAndAnUnchangedOneStillEndsItAndIsAcknowledged) {
    bed_.Initialize();
    const ZORV_PZIM_Status status{7, 0, 0};
    ZORV_PZIM_Status copy{};
    // With a record but no waiting time, the call reports what is already stored and sends no
    // request.
    EXPECT_EQ(feature_->GetPiezoInertialMotorStatus(&copy, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    // Both rounds send the same status. The second changes nothing in the store, yet it must still
    // release the waiting call and be acknowledged.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bed_.controller.Expect(InertialStatusRequest).Reply(InertialUpdate({{1, status}}));
        bed_.controller.Expect(InertialStatusAck);
        EXPECT_EQ(feature_->GetPiezoInertialMotorStatus(&copy, 5000ms), ResultCode::Success);
        EXPECT_EQ(copy.position, 7);
        // The acknowledgement may go out after the getter has returned, so this waits for it.
        EXPECT_TRUE(bed_.controller.WaitForExpectations(60s)) << bed_.controller.Describe();
    }
    // The second, unchanged status raised nothing.
    EXPECT_THAT(recorder_.Ids(), ElementsAre(ZORV_NotificationId_StatusItemsChanged,
                                             ZORV_NotificationId_PiezoInertialMotorStatusChanged));

    // A request without a record only asks.
    bed_.controller.Expect(InertialStatusRequest);
    EXPECT_EQ(feature_->GetPiezoInertialMotorStatus(nullptr, 0ms), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(PiezoInertialMotorStatusTest, TheFirstStatusOffersEveryItemInTableOrderAndAChangeOnlyItsOwn) {
    // Every field and every bit set, so every offered item changes.
    EXPECT_EQ(store_.SetPiezoInertialMotorStatus(ZORV_PZIM_Status{-2, 9, 0xFFFFFFFFU}), ResultCode::Success);
    EXPECT_THAT(recorder_.Ids(), ElementsAre(ZORV_NotificationId_StatusItemsChanged,
                                             ZORV_NotificationId_PiezoInertialMotorStatusChanged));
    EXPECT_EQ(recorder_.ChangedIds().at(0).value_or(InertialIds{}), InertialLayoutIds());
    // The comparison above takes both sides from the layout, so the fixed count is what catches an
    // entry added or lost there.
    EXPECT_EQ(InertialLayoutIds().size(), 23U);

    struct Case {
        const char* name;
        std::uint32_t bits;
        std::optional<InertialIds> items;  // none: notification 73 alone
    };
    // Each case builds on the bits left by the one before. From 0xFFFFFFFF, the first clears
    // 0x20000000, the second also 0x00001000, the third also 0x80000000. Reordering them would
    // change which items differ.
    const std::vector<Case> cases = {
        {"active alone", 0xDFFFFFFFU, InertialIds{ZORV_StatusItemId_Active}},
        {"a bit without item", 0xDFFFEFFFU, std::nullopt},
        {"enabled alone", 0x5FFFEFFFU, InertialIds{ZORV_StatusItemId_Enabled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder's lists keep growing, so these two sizes mark where this case's entries
        // begin.
        const std::size_t idsBefore = recorder_.Ids().size();
        const std::size_t changedBefore = recorder_.ChangedIds().size();
        EXPECT_EQ(store_.SetPiezoInertialMotorStatus(ZORV_PZIM_Status{-2, 9, c.bits}), ResultCode::Success);
        const std::vector<ZORV_NotificationId> ids = recorder_.Ids();
        const std::vector<ZORV_NotificationId> raised(ids.begin() + static_cast<std::ptrdiff_t>(idsBefore), ids.end());
        if (c.items) {
            // The item notification comes before the motor status one.
            EXPECT_THAT(raised, ElementsAre(ZORV_NotificationId_StatusItemsChanged,
                                            ZORV_NotificationId_PiezoInertialMotorStatusChanged));
            EXPECT_EQ(recorder_.ChangedIds().at(changedBefore).value_or(InertialIds{}), *c.items);
        } else {
            EXPECT_THAT(raised, ElementsAre(ZORV_NotificationId_PiezoInertialMotorStatusChanged));
        }
    }
}

TEST_F(PiezoInertialMotorStatusTest, AProductListKeepsOnlyTheItemsTheTableKnows) {
    const auto items = std::make_shared<StatusItemStore>();
    // Velocity is not in the inertial layout, so two of the three requested ids survive.
    PiezoInertialMotorStatusStore store(items, {ZORV_StatusItemId_Velocity, ZORV_StatusItemId_Position,
                                                ZORV_StatusItemId_Enabled});
    std::uint16_t count = 0;
    EXPECT_EQ(items->GetStatusItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 2U);
    EXPECT_FALSE(store.IsStatusItemRequired(ZORV_StatusItemId_Velocity));
    EXPECT_EQ(store.SetPiezoInertialMotorStatus(ZORV_PZIM_Status{5, 0, 0}), ResultCode::Success);
    ZORV_StatusItem item{};
    // Storing a status does not bring the dropped item in either.
    EXPECT_NE(items->GetStatusItem(ZORV_StatusItemId_Velocity, item), ResultCode::Success);

    // The store takes a block without its channel number, 4 + 4 + 4 = 12 bytes, so 11 is one short
    // and is refused.
    const std::byte block[12] = {};
    EXPECT_EQ(store.SetStatus(block, 11), ResultCode::Fail);
    EXPECT_EQ(store.GetExpectedStatusSize(), 12U);
    EXPECT_EQ(store.GetPiezoInertialMotorStatus(nullptr), ResultCode::InvalidArgument);
}

TEST(PiezoInertialMotorStatusWithoutStoreTest, TakesNothingSendsNothingAndLogsNothing) {
    Testing::ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<PiezoInertialMotorStatusDeviceFeature>(
        FirmwareVersion(), nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    // A well-formed block for channel 1, which the fixture's feature would store and acknowledge;
    // without a store it has to pass silently.
    bed.controller.Push(InertialUpdate({{1, ZORV_PZIM_Status{1, 2, 3}}}));
    bed.controller.Push(Hex("E1 08 00 00 01 50"));
    // The size complaint of the second packet shows the first was handled.
    ASSERT_TRUE(bed.log->WaitForContaining("(6 bytes, expected at least 6)", 60s));
    std::vector<std::string> lines;  // besides the stream's received-bytes lines
    for (const std::string& text : bed.log->Texts()) {
        if (text.find("] RX (") == std::string::npos) {
            lines.push_back(text);
        }
    }
    // The one line left is the size complaint itself, so the first packet logged nothing.
    EXPECT_EQ(lines.size(), 1U);
    EXPECT_TRUE(bed.controller.Requests().empty());
    ZORV_PZIM_Status status{};
    // A missing store gives InternalError, distinct from the DataNotLoaded of a store that is
    // still empty.
    EXPECT_EQ(feature->GetPiezoInertialMotorStatus(&status, 0ms), ResultCode::InternalError);
}

TEST_F(PiezoInertialMotorStatusTest, AnUnchangedStatusAllocatesNothing) {
    const ZORV_PZIM_Status status{1, 2, 0x30000000};
    // The first status does change the store and may allocate, so it is set before the guard
    // exists.
    ASSERT_EQ(store_.SetPiezoInertialMotorStatus(status), ResultCode::Success);
    ResultCode stored = ResultCode::Fail;
    {
        // The guard's scope holds just the call under test. The result is carried out in a
        // variable and checked afterwards, because the test framework may allocate itself.
        Testing::AllocationFailure noAllocation;
        stored = store_.SetPiezoInertialMotorStatus(status);
    }
    EXPECT_EQ(stored, ResultCode::Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
