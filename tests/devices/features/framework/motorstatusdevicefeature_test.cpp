// The stepper, universal and WYBORN status features on a module, fed by a
// scripted controller that pushes status updates from its timer thread.

#include "devices/features/framework/motorstatusdevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/features/framework/statusitemstore.h"
#include "devices/features/framework/stepperstatusdevicefeature.h"
#include "devices/features/framework/stepperstatusstore.h"
#include "devices/features/framework/universalstatusdevicefeature.h"
#include "devices/features/framework/universalstatusstore.h"
#include "devices/features/framework/wybornstatusdevicefeature.h"
#include "devices/features/framework/wybornstatusstore.h"
#include "protocol/standardqelcommand.h"
#include "support/fakecalibration.h"
#include "support/fakeyesflashprogramming.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"
#include "support/statusitemschangedrecorder.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using ::testing::ElementsAre;
using Testing::ToHex;

// Pushed packets are handled on the controller's timer thread, so a test waits for a request or a
// log line before it reads the recorder or a store. This is the ceiling for those waits, not a
// delay; when it runs out the wait fails the test.
constexpr auto Patience = 60s;
// The ids go out low byte first, so 0x0481 travels as 81 04. Each is one above the request that
// asks for the same status, which the getter test spells out as 80 04, 90 04 and 93 04.
constexpr std::uint16_t StepperUpdate = 0x0481;
constexpr std::uint16_t UniversalUpdate = 0x0491;
constexpr std::uint16_t WybornUpdate = 0x0494;
// Compared as text with what ToHex returns, so spacing and letter case have to match its output
// exactly. Stepper updates are answered with YesFlash, universal and WYBORN updates with
// Acknowledge.
constexpr char YesFlash[] = "17 00 00 00 50 01";
constexpr char Acknowledge[] = "92 04 01 00 50 01";

constexpr ZORV_NotificationId ItemsChanged = ZORV_NotificationId_StatusItemsChanged;
constexpr ZORV_NotificationId StepperChanged = ZORV_NotificationId_StepperStatusChanged;
constexpr ZORV_NotificationId UniversalChanged = ZORV_NotificationId_UniversalStatusChanged;
constexpr ZORV_NotificationId WybornChanged = ZORV_NotificationId_WybornStatusChanged;

// Lays out one status block as a two-byte channel followed by the raw bytes of the record. The
// record is copied as it lies in memory, so this relies on packed structs and a little-endian
// host. A 12-byte record gives a 14-byte block, a 16-byte one 18 bytes, the block sizes named in
// the wrong-size log lines.
template <typename Record>
Bytes Block(std::uint16_t channel, const Record& record) {
    Bytes block;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(block, channel);
    const auto* bytes = reinterpret_cast<const std::byte*>(&record);
    block.insert(block.end(), bytes, bytes + sizeof(record));
    return block;
}

// A status update from the controller at 0x50 carrying the blocks.
Bytes Update(std::uint16_t id, const std::vector<Bytes>& blocks) {
    Bytes packet;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, id);
    // Holds the place of the length field, which is known once the blocks have been appended and
    // is written at offset 2 at the end.
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, 0);
    // This is 0x01 with the 0x80 bit set, which marks a packet with data after the header. Sized
    // takes the bit off again for a bare header.
    packet.push_back(std::byte{0x81});
    packet.push_back(std::byte{0x50});
    for (const Bytes& block : blocks) {
        packet.insert(packet.end(), block.begin(), block.end());
    }
    // The length counts what follows the 6-byte header. One stepper block makes a packet of 20
    // bytes, so the field becomes 14, or 0E 00.
    Utilities::ByteUtilities::WriteLittleEndianUInt16(2, packet, static_cast<std::uint16_t>(packet.size() - 6));
    return packet;
}

// A data packet of `size` bytes in all (at least 6).
Bytes Sized(std::uint16_t id, std::size_t size) {
    // One filler block brings the packet to the wanted size: 21 bytes are a 6-byte header and 15
    // filler bytes, with 15 in the length field. The subtraction is unsigned, so a size below 6
    // would wrap to a huge count.
    Bytes packet = Update(id, {Bytes(size - 6, std::byte{0x11})});
    if (size == 6) {
        packet[4] = std::byte{0x01};  // header only
    }
    return packet;
}

// Keeps the Error entries in log order and drops the other levels, so a test can demand an exact
// list, or none, whatever else was logged.
std::vector<std::string> ErrorLines(const Testing::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
        if (entry.level == Logging::LogLevel::Error) {
            lines.push_back(entry.text);
        }
    }
    return lines;
}

// Puts the three features on one module, with their stores writing to one shared item store and
// one recorder listening to everything. Velocity is wanted by two stores and Position by two, so
// an update through one feature can move an item that another feature also drives.
class MotorStatusDeviceFeatureTest : public ::testing::Test {
protected:
    // Runs after the member initializers below have added the features to the module. It leaves
    // out bed_.Initialize(), so each test does that itself and can first look at the state before
    // it.
    explicit MotorStatusDeviceFeatureTest(std::byte channel = std::byte{0x01}) : bed_(0x50, channel) {
        // One recorder listens to the item store and the three status stores, which makes the
        // order between an item notification and a store notification visible in a single list.
        items_->RegisterNotificationConsumer(&recorder_);
        stepperStore_.RegisterNotificationConsumer(&recorder_);
        universalStore_.RegisterNotificationConsumer(&recorder_);
        wybornStore_.RegisterNotificationConsumer(&recorder_);
        // The two replies are allowed in any number, as they follow the pushed updates. Requests
        // that a test provokes itself are announced with Expect instead.
        bed_.controller.Allow(YesFlash);
        bed_.controller.Allow(Acknowledge);
    }

    // Gives each feature a command object of its own, so no two of them share one.
    static std::shared_ptr<Protocol::Qel::StandardQelCommand> Command() {
        return std::make_shared<Protocol::Qel::StandardQelCommand>();
    }

    // Turns the requests into hex text in the order the controller received them, which lets tests
    // compare with the constants above and makes a mismatch readable.
    std::vector<std::string> Requests() const {
        std::vector<std::string> texts;
        for (const Bytes& request : bed_.controller.Requests()) {
            texts.push_back(ToHex(request));
        }
        return texts;
    }

    // Reads the item from the shared item store, not from a feature. A missing item fails the
    // expectation without ending the test, and the zeroed record then gives 0.
    std::int64_t Integer(ZORV_StatusItemId id) {
        ZORV_StatusItem item{};
        EXPECT_EQ(items_->GetStatusItem(id, item), ResultCode::Success);
        std::int64_t value = 0;
        // Copies the leading bytes of the value instead of reading through a pointer, so the
        // alignment of the field inside the item does not matter.
        std::memcpy(&value, &item.value, sizeof(value));
        return value;
    }

    // Declared before the bed: the features point at them, and the bed's
    // module owns the features.
    std::shared_ptr<StatusItemStore> items_ = std::make_shared<StatusItemStore>();
    // The order of this list differs from the order in which changes are reported: Position is
    // wanted first here, yet the first test sees EncoderCounter ahead of it.
    StepperStatusStore stepperStore_{items_,
                                     {ZORV_StatusItemId_Position, ZORV_StatusItemId_EncoderCounter,
                                      ZORV_StatusItemId_Enabled, ZORV_StatusItemId_Homed}};
    // Position is left out on purpose for the tests: the record carries one, but a new position
    // alone gives this store no item to update.
    UniversalStatusStore universalStore_{items_, {ZORV_StatusItemId_Velocity, ZORV_StatusItemId_Tracking}};
    WybornStatusStore wybornStore_{items_, {ZORV_StatusItemId_Velocity, ZORV_StatusItemId_Position}};
    // The offset is 1000 and starts inactive, so positions pass unchanged until a test calls
    // SetActive(true). After that a raw 1500 is stored as 500.
    Testing::FakeCalibration calibration_{1000, false};
    Testing::StatusItemsChangedRecorder recorder_;
    Testing::ScriptedModuleBed bed_;

    // Has to stay ahead of stepper_, whose initializer takes yesFlash_.get(). Members are
    // initialized in declaration order, so swapping the two would hand over a pointer not yet set.
    std::shared_ptr<Testing::FakeYesFlashProgramming> yesFlash_ =
        bed_.module.Add(std::make_shared<Testing::FakeYesFlashProgramming>());
    std::shared_ptr<StepperStatusDeviceFeature> stepper_ = bed_.module.Add(std::make_shared<StepperStatusDeviceFeature>(
        FirmwareVersion(), &stepperStore_, yesFlash_.get(), Command(), &calibration_));
    // Gets neither a calibration nor the flash-programming fake, unlike the stepper feature. The
    // calibration test relies on that when it expects a raw position here.
    std::shared_ptr<UniversalStatusDeviceFeature> universal_ =
        bed_.module.Add(std::make_shared<UniversalStatusDeviceFeature>(FirmwareVersion(), &universalStore_, Command()));
    std::shared_ptr<WybornStatusDeviceFeature> wyborn_ = bed_.module.Add(
        std::make_shared<WybornStatusDeviceFeature>(FirmwareVersion(), &wybornStore_, Command(), &calibration_));
};

// Sends a new status, the same one again and one that differs in a single bit, to separate what
// triggers notifications from what triggers the reply.
TEST_F(MotorStatusDeviceFeatureTest, PushedStepperStatusUpdatesItemsAndIsFollowedByYesFlashEveryTime) {
    bed_.Initialize();
    // In these status bits 0x00000400 is Homed and 0x80000000 is Enabled, so the first update
    // changes both wanted bit items as well as the two numbers.
    const ZORV_StepperStatus first{1234, -5, 0x80000400};

    bed_.controller.Push(Update(StepperUpdate, {Block(1, first)}));
    ASSERT_TRUE(bed_.controller.WaitForRequests(1, Patience));
    // Read without a further wait, which holds because the feature stores and notifies before it
    // sends the reply that WaitForRequests saw.
    EXPECT_THAT(recorder_.Ids(), ElementsAre(ItemsChanged, StepperChanged));
    EXPECT_THAT(recorder_.ChangedIds().at(0),
                ::testing::Optional(ElementsAre(ZORV_StatusItemId_EncoderCounter, ZORV_StatusItemId_Position,
                                                ZORV_StatusItemId_Homed, ZORV_StatusItemId_Enabled)));
    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), 1234);

    // Unchanged: nothing is notified, but the controller is still answered.
    bed_.controller.Push(Update(StepperUpdate, {Block(1, first)}));
    // The count is the total since the start, not the number of new requests, so each step waits
    // for one more than the last.
    ASSERT_TRUE(bed_.controller.WaitForRequests(2, Patience));
    EXPECT_EQ(recorder_.Ids().size(), 2U);

    // A bit without an item: the store's notification only.
    bed_.controller.Push(Update(StepperUpdate, {Block(1, ZORV_StepperStatus{1234, -5, 0x80000404})}));
    // 0x80000404 adds bit 0x00000004 to the earlier value. No item belongs to that bit, but the
    // record did change.
    ASSERT_TRUE(bed_.controller.WaitForRequests(3, Patience));
    EXPECT_THAT(recorder_.Ids(), ElementsAre(ItemsChanged, StepperChanged, StepperChanged));

    EXPECT_THAT(Requests(), ElementsAre(YesFlash, YesFlash, YesFlash));
    EXPECT_EQ(yesFlash_->Calls(), 3U);
}

// A reply that cannot be sent must not cost the caller the status that prompted it: the getter
// still succeeds and returns position 7.
TEST_F(MotorStatusDeviceFeatureTest, AFailedYesFlashIsLoggedAndTheStatusKept) {
    bed_.Initialize();
    yesFlash_->SetFailure(ResultCode::TransportError);

    // The script answers the status request with an update, so the getter's own request brings in
    // the data it waits for.
    bed_.controller.Expect("80 04 01 00 50 01").Reply(Update(StepperUpdate, {Block(1, ZORV_StepperStatus{7, 0, 0})}));
    ZORV_StepperStatus status{};
    EXPECT_EQ(stepper_->GetStepperStatus(&status, 2000ms), ResultCode::Success);
    EXPECT_EQ(status.position, 7);
    EXPECT_EQ(yesFlash_->Calls(), 1U);
    // Waited for rather than read at once, since the line may be written on a different thread
    // from the one running the test.
    EXPECT_TRUE(bed_.log->WaitFor("Sending the flash-programming reply failed with TransportError(15)", Patience));
}

TEST_F(MotorStatusDeviceFeatureTest, AYesFlashRefusedAsClosedIsLoggedOnceUntilOneGoesOut) {
    bed_.Initialize();
    const std::string closed = "Sending the flash-programming reply failed with TransportClosed(16)";
    const std::string failed = "Sending the flash-programming reply failed with TransportError(15)";
    // Calls() keeps counting through the whole test, so the helper compares it with this running
    // total instead of the size of one batch.
    std::size_t pushed = 0;
    // Statuses answered with `result`, each reply sent before the next
    // result is set; a failure other than closed, logged every time, marks
    // where every line before it has been logged.
    const auto push = [&](ResultCode result, std::size_t count) {
        yesFlash_->SetFailure(result);
        for (std::size_t each = 0; each < count; ++each) {
            bed_.controller.Push(Update(StepperUpdate, {Block(1, ZORV_StepperStatus{1, 0, 0})}));
        }
        pushed += count;
        const auto guard = std::chrono::steady_clock::now() + Patience;
        // The result must stay in force until every reply of the batch has been tried. Without
        // this wait the next SetFailure could change the outcome of a status that is still queued.
        while (yesFlash_->Calls() < pushed && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(1ms);
        }
        // A failed ASSERT inside the lambda returns from the lambda alone; the test body then
        // carries on with its next step.
        ASSERT_EQ(yesFlash_->Calls(), pushed);
    };

    // Refused as closed at every status, as after a reconnect: told once.
    push(ResultCode::TransportClosed, 3);
    push(ResultCode::TransportError, 1);
    // The differing failure comes from the last status pushed, so once its line is there, lines
    // for the three closed results before it would be there too. Counting closed earlier could
    // miss a late duplicate.
    ASSERT_TRUE(bed_.log->WaitFor(failed, Patience, 1));
    EXPECT_EQ(bed_.log->Count(closed), 1U);

    // Once a reply has gone out, the next refusal is told again, once.
    push(ResultCode::Success, 1);
    push(ResultCode::TransportClosed, 3);
    push(ResultCode::TransportError, 1);
    // Both counts run over the whole log: the second failed line marks the end of this round, and
    // the closed total rises from 1 to 2 although six replies were refused as closed.
    ASSERT_TRUE(bed_.log->WaitFor(failed, Patience, 2));
    EXPECT_EQ(bed_.log->Count(closed), 2U);
}

// Checks that the item notification comes ahead of the store's own, and that the acknowledgement
// depends on the channel of the block rather than on whether the status changed.
TEST_F(MotorStatusDeviceFeatureTest, PushedUniversalStatusNotifies50Then47AndIsAcknowledgedEveryTime) {
    bed_.Initialize();
    // 0xFFFE read as a signed 16-bit velocity is -2, and 0x00001000 is the Tracking bit. Position
    // 10 reaches the record but no item, so it is absent from the changed ids.
    const ZORV_UniversalStatus first{10, static_cast<std::int16_t>(0xFFFE), 0, 0x00001000};

    bed_.controller.Push(Update(UniversalUpdate, {Block(1, first)}));
    ASSERT_TRUE(bed_.controller.WaitForRequests(1, Patience));
    EXPECT_THAT(recorder_.Ids(), ElementsAre(ItemsChanged, UniversalChanged));
    EXPECT_THAT(recorder_.ChangedIds().at(0),
                ::testing::Optional(ElementsAre(ZORV_StatusItemId_Velocity, ZORV_StatusItemId_Tracking)));
    EXPECT_EQ(Integer(ZORV_StatusItemId_Velocity), -2);

    // Another channel's block is ignored without a word; the repeat of the
    // first status is acknowledged but changes nothing.
    bed_.controller.Push(Update(UniversalUpdate, {Block(2, ZORV_UniversalStatus{99, 0, 0, 0})}));
    bed_.controller.Push(Update(UniversalUpdate, {Block(1, first)}));
    // Waiting for the reply to the repeat also covers the channel 2 packet pushed before it. Had
    // that one been acknowledged, the list below would hold three entries.
    ASSERT_TRUE(bed_.controller.WaitForRequests(2, Patience));

    EXPECT_THAT(Requests(), ElementsAre(Acknowledge, Acknowledge));
    EXPECT_EQ(recorder_.Ids().size(), 2U);
    EXPECT_TRUE(ErrorLines(*bed_.log).empty());
    ZORV_UniversalStatus status{};
    // A zero timeout reads the stored record without asking the controller. Position 10 instead of
    // 99 shows that the foreign block left it alone.
    EXPECT_EQ(universal_->GetUniversalStatus(&status, 0ms), ResultCode::Success);
    EXPECT_EQ(status.position, 10);
}

// The WYBORN store notifies in the opposite order to the other two: its own notification first,
// then the item change.
TEST_F(MotorStatusDeviceFeatureTest, PushedWybornStatusNotifies75Then50AndIsAcknowledgedEveryTime) {
    bed_.Initialize();
    const ZORV_WybornStatus first{1, 2, 3, 4, 0};

    bed_.controller.Push(Update(WybornUpdate, {Block(1, first)}));
    ASSERT_TRUE(bed_.controller.WaitForRequests(1, Patience));
    EXPECT_THAT(recorder_.Ids(), ElementsAre(WybornChanged, ItemsChanged));

    bed_.controller.Push(Update(WybornUpdate, {Block(1, first)}));
    ASSERT_TRUE(bed_.controller.WaitForRequests(2, Patience));
    EXPECT_EQ(recorder_.Ids().size(), 2U);

    bed_.controller.Push(Update(WybornUpdate, {Block(1, ZORV_WybornStatus{1, 2, -3, 4, 0})}));
    ASSERT_TRUE(bed_.controller.WaitForRequests(3, Patience));
    EXPECT_THAT(recorder_.Ids(), ElementsAre(WybornChanged, ItemsChanged, WybornChanged, ItemsChanged));
    // ChangedIds has one entry for each item notification, so index 1 belongs to the third push.
    // There the velocity went from 3 to -3 while the position stayed at 1, leaving one changed id.
    EXPECT_THAT(recorder_.ChangedIds().at(1), ::testing::Optional(ElementsAre(ZORV_StatusItemId_Velocity)));
    EXPECT_THAT(Requests(), ElementsAre(Acknowledge, Acknowledge, Acknowledge));
}

// Compares the full log text, because the size and block length in it are worked out for each
// message type.
TEST_F(MotorStatusDeviceFeatureTest, PacketsOfTheWrongSizeAreLoggedAndIgnored) {
    bed_.Initialize();
    struct Case {
        Bytes packet;
        std::string line;
    };
    // The data after the header must divide into whole blocks. 21 bytes leave 15 and 33 leave 27,
    // neither a multiple of 14. A 20-byte packet would hold one stepper block, but its 14 bytes
    // are not a multiple of the 18 that WYBORN needs.
    const std::vector<Case> cases = {
        {Sized(StepperUpdate, 6),
         "Received HCMSG_MOT_GET_STATUSUPDATE packet with unexpected size (6 bytes, expected at least 6). The "
         "packet was ignored."},
        {Sized(StepperUpdate, 21),
         "Received HCMSG_MOT_GET_STATUSUPDATE packet with unexpected size (21 bytes, expected 6 with any number of "
         "14-byte status updates appended). The packet was ignored."},
        {Sized(UniversalUpdate, 6),
         "Received HCMSG_MOT_GET_USTATUSUPDATE packet with unexpected size (6 bytes, expected at least 6). The "
         "packet was ignored."},
        {Sized(UniversalUpdate, 33),
         "Received HCMSG_MOT_GET_USTATUSUPDATE packet with unexpected size (33 bytes, expected 6 with any number of "
         "14-byte status updates appended). The packet was ignored."},
        {Sized(WybornUpdate, 6),
         "Received HCMSG_MOT_GET_WYBORNSTATUSUPDATE packet with unexpected size (6 bytes, expected at least 6). The "
         "packet was ignored."},
        {Sized(WybornUpdate, 20),
         "Received HCMSG_MOT_GET_WYBORNSTATUSUPDATE packet with unexpected size (20 bytes, expected 6 with any "
         "number of 18-byte status updates appended). The packet was ignored."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        bed_.controller.Push(testCase.packet);
        ASSERT_TRUE(bed_.log->WaitFor(testCase.line, Patience));
        const auto entries = bed_.log->Entries();
        // Packets go out one at a time and each line is awaited, so the newest entry is the one
        // for this case.
        const auto& entry = entries.back();
        EXPECT_EQ(entry.level, Logging::LogLevel::Error);
        EXPECT_EQ(entry.category, Logging::LogCategory::Internal);
    }
    // A refused packet must have no effect besides its log line: no notification, no
    // flash-programming reply and no acknowledgement.
    EXPECT_TRUE(recorder_.Ids().empty());
    EXPECT_TRUE(bed_.controller.Requests().empty());
}

// Sends a raw 1500 through each feature. Stepper and WYBORN store 1500 - 1000 = 500, while their
// encoder counts are not converted.
TEST_F(MotorStatusDeviceFeatureTest, AnActiveCalibrationConvertsThePositionOfStepperAndWybornUpdates) {
    bed_.Initialize();
    calibration_.SetActive(true);

    bed_.controller.Push(Update(StepperUpdate, {Block(1, ZORV_StepperStatus{1500, 1500, 0})}));
    bed_.controller.Push(Update(UniversalUpdate, {Block(1, ZORV_UniversalStatus{1500, 0, 0, 0})}));
    bed_.controller.Push(Update(WybornUpdate, {Block(1, ZORV_WybornStatus{1500, 1500, 0, 0, 0})}));
    // Each of the three updates causes one reply, so the third request means that all of them have
    // been stored.
    ASSERT_TRUE(bed_.controller.WaitForRequests(3, Patience));

    ZORV_StepperStatus stepper{};
    EXPECT_EQ(stepper_->GetStepperStatus(&stepper, 0ms), ResultCode::Success);
    EXPECT_EQ(stepper.position, 500);
    EXPECT_EQ(stepper.encoderCount, 1500);
    ZORV_WybornStatus wyborn{};
    EXPECT_EQ(wyborn_->GetWybornStatus(&wyborn, 0ms), ResultCode::Success);
    EXPECT_EQ(wyborn.position, 500);
    // Stepper and WYBORN both write this item. It shows 500 whichever came last, so the items
    // receive the converted value as well as the records.
    EXPECT_EQ(Integer(ZORV_StatusItemId_Position), 500);
    // The universal status carries no calibrated position.
    ZORV_UniversalStatus universal{};
    EXPECT_EQ(universal_->GetUniversalStatus(&universal, 0ms), ResultCode::Success);
    EXPECT_EQ(universal.position, 1500);
}

// Walks through the combinations of destination and timeout: a destination with zero timeout reads
// the stored record, no destination with zero timeout just asks, and a destination with a timeout
// asks and waits.
TEST_F(MotorStatusDeviceFeatureTest, GettersAskWaitAndCopyAsTheirArgumentsSay) {
    ZORV_StepperStatus status{};
    EXPECT_EQ(stepper_->GetStepperStatus(&status, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(stepper_->RequestStatus(0ms), ResultCode::NotInitialized);
    bed_.Initialize();

    // Cached only: nothing asked.
    EXPECT_EQ(stepper_->GetStepperStatus(&status, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    // A pure request returns at once.
    bed_.controller.Expect("80 04 01 00 50 01");
    bed_.controller.Expect("90 04 01 00 50 01");
    bed_.controller.Expect("93 04 01 00 50 01");
    // With no destination and no timeout the getter behaves like RequestStatus, sending the
    // request and returning without data.
    EXPECT_EQ(stepper_->GetStepperStatus(nullptr, 0ms), ResultCode::Success);
    EXPECT_EQ(universal_->RequestStatus(0ms), ResultCode::Success);
    EXPECT_EQ(wyborn_->RequestStatus(0ms), ResultCode::Success);
    EXPECT_THAT(Requests(), ElementsAre("80 04 01 00 50 01", "90 04 01 00 50 01", "93 04 01 00 50 01"));

    // A request answered in time.
    bed_.controller.Expect("93 04 01 00 50 01")
        .Reply(Update(WybornUpdate, {Block(1, ZORV_WybornStatus{-8, 0, 0, 0, 0})}));
    ZORV_WybornStatus wyborn{};
    EXPECT_EQ(wyborn_->GetWybornStatus(&wyborn, 2000ms), ResultCode::Success);
    EXPECT_EQ(wyborn.position, -8);

    // A request nobody answers.
    bed_.controller.Expect("90 04 01 00 50 01");
    ZORV_UniversalStatus universal{};
    // Nothing is scripted to answer, so the short timeout has to run out. It is kept at 50 ms
    // because the test always waits for it in full.
    EXPECT_EQ(universal_->GetUniversalStatus(&universal, 50ms), ResultCode::Timeout);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

// Builds the same fixture on channel 2. The features are created in the base class, so the channel
// has to go in through its constructor.
class SecondChannelStatusTest : public MotorStatusDeviceFeatureTest {
protected:
    SecondChannelStatusTest() : MotorStatusDeviceFeatureTest(std::byte{0x02}) {}
};

TEST_F(SecondChannelStatusTest, OnlyTheBlockOfTheOwnChannelIsStored) {
    bed_.Initialize();

    // Both blocks travel in one packet with the foreign one first, so the feature has to step over
    // it and go on to the second block.
    bed_.controller.Push(
        Update(StepperUpdate, {Block(1, ZORV_StepperStatus{111, 0, 0}), Block(2, ZORV_StepperStatus{222, 0, 0})}));
    ASSERT_TRUE(bed_.controller.WaitForRequests(1, Patience));

    ZORV_StepperStatus status{};
    EXPECT_EQ(stepper_->GetStepperStatus(&status, 0ms), ResultCode::Success);
    EXPECT_EQ(status.position, 222);
}

// Without a store a well-formed update is dropped, unanswered and unlogged, yet the size check
// still runs. The fixture is not used because it always supplies stores.
TEST(MotorStatusDeviceFeatureWithoutStoreTest, HandlesNothingButStillLogsWrongSizes) {
    Testing::ScriptedModuleBed bed;
    auto yesFlash = bed.module.Add(std::make_shared<Testing::FakeYesFlashProgramming>());
    auto stepper = bed.module.Add(std::make_shared<StepperStatusDeviceFeature>(
        FirmwareVersion(), nullptr, yesFlash.get(), std::make_shared<Protocol::Qel::StandardQelCommand>(), nullptr));
    auto universal = bed.module.Add(std::make_shared<UniversalStatusDeviceFeature>(
        FirmwareVersion(), nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();

    bed.controller.Push(Update(StepperUpdate, {Block(1, ZORV_StepperStatus{1, 2, 3})}));
    bed.controller.Push(Update(UniversalUpdate, {Block(1, ZORV_UniversalStatus{1, 2, 3, 4})}));
    const std::string line =
        "Received HCMSG_MOT_GET_STATUSUPDATE packet with unexpected size (21 bytes, expected 6 with any number of "
        "14-byte status updates appended). The packet was ignored.";
    // Pushed last so that its log line marks the point where the two valid updates have been dealt
    // with. Without it the empty lists below could just mean that nothing had arrived yet.
    bed.controller.Push(Sized(StepperUpdate, 21));
    ASSERT_TRUE(bed.log->WaitFor(line, Patience));

    EXPECT_THAT(ErrorLines(*bed.log), ElementsAre(line));
    EXPECT_TRUE(bed.controller.Requests().empty());
    EXPECT_EQ(yesFlash->Calls(), 0U);
    ZORV_StepperStatus status{};
    // The absence of a store is reported as InternalError even for a cached read, in contrast to
    // DataNotLoaded, which an empty store gives.
    EXPECT_EQ(stepper->GetStepperStatus(&status, 0ms), ResultCode::InternalError);
    ZORV_UniversalStatus universalStatus{};
    EXPECT_EQ(universal->GetUniversalStatus(&universalStatus, 0ms), ResultCode::InternalError);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
