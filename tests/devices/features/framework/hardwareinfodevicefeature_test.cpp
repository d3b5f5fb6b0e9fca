/*
 * Requests, stores and hands out the controller's hardware record, with replies built from a known
 * record. A received record is checked for size, copied into the feature and announced by a
 * notification if it differs from the one held. Later reads with a zero wait and the firmware
 * version are served from that copy, which can also be seeded at construction. The cases cover
 * wrong sizes, failed storage, an unbound feature and a callback that reads the record while it is
 * being announced.
 */
#include "devices/features/framework/hardwareinfodevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "protocol/standardqelcommand.h"
#include "support/allocationfailure.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::CallbackRecorder;
using Testing::Hex;
using Testing::ScriptedModuleBed;

constexpr char InfoRequest[] = "05 00 01 00 50 01";

// A record with a recognisable byte in every field; firmware 3.2.4 is stored
// lowest part first.
ZORV_HardwareInfo MakeRecord(std::uint32_t serialNumber) {
    ZORV_HardwareInfo record;
    // Gives the bytes left unset below a known value, since the tests compare whole records with
    // memcmp.
    std::memset(&record, 0, sizeof(record));
    record.serialNumber = serialNumber;
    std::memcpy(record.partNumber, "TST101", 6);
    record.hardwareType = 44;
    record.firmwareVersion = {4, 2, 3, 0};
    std::memcpy(record.notes, "notes", 5);
    record.deviceDependentData[11] = 0x5A;
    record.hardwareVersion = 3;
    record.modificationState = 1;
    record.numberOfChannels = 1;
    return record;
}

// The controller's reply: header, then the record, optionally cut or padded.
Bytes MakeReply(const ZORV_HardwareInfo& record, int extraBytes = 0) {
    // The length field 54 00 is 0x54, or 84 bytes of record. With the six header bytes this makes
    // the 90 that the feature expects.
    Bytes reply = Hex("06 00 54 00 81 50");
    // Copies the record as it lies in memory, so its layout has to match the one on the wire.
    const auto* bytes = reinterpret_cast<const std::byte*>(&record);
    reply.insert(reply.end(), bytes, bytes + sizeof(record));
    // One resize either way: GCC 12 at -O1 misreads a separate padding insert
    // as a memset of a negative length.
    const auto length = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(reply.size()) + extraBytes);
    // An extra of -1 cuts the last byte and leaves 89; an extra of 1 appends a zero and gives 91.
    // The sum is signed so that a negative extra does not wrap.
    reply.resize(length, std::byte{0});
    // Keep the length field honest, so the packet filter frames it as sent.
    reply[2] = static_cast<std::byte>((reply.size() - 6) & 0xFF);
    // A total of 89 bytes puts 0x53 in the length field and 91 puts 0x55. The high length byte is
    // left at zero, so this holds for at most 255 bytes after the header.
    return reply;
}

class HardwareInfoDeviceFeatureTest : public ::testing::Test {
protected:
    std::shared_ptr<HardwareInfoDeviceFeature> AddFeature(std::shared_ptr<ZORV_HardwareInfo> seed = nullptr) {
        auto feature = bed_.module.Add(std::make_shared<HardwareInfoDeviceFeature>(
            FirmwareVersion(), std::move(seed), std::make_shared<Protocol::Qel::StandardQelCommand>()));
        bed_.Initialize();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(bed_.module.AddNotificationHandler(&CallbackRecorder::OnNotification, recorder_.UserData()),
                  ResultCode::Success);
        return feature;
    }

    // Declared before the bed so that it is destroyed after it: the module in the bed holds a
    // handler that refers to this recorder.
    CallbackRecorder recorder_;
    ScriptedModuleBed bed_;
};

TEST_F(HardwareInfoDeviceFeatureTest, RequestsTheRecordAndRaisesNotification10OncePerChange) {
    auto feature = AddFeature();
    const ZORV_HardwareInfo record = MakeRecord(73000001);
    // Allow answers both of the requests made below from this one script entry.
    bed_.controller.Allow(InfoRequest).Reply(MakeReply(record));

    ZORV_HardwareInfo out;
    // Filling the target with another pattern makes the comparison prove that the call wrote the
    // whole record.
    std::memset(&out, 0xEE, sizeof(out));
    ASSERT_EQ(feature->GetHardwareInfo(&out, 2000ms), ResultCode::Success);
    EXPECT_EQ(std::memcmp(&out, &record, sizeof(record)), 0);
    EXPECT_EQ(recorder_.NotificationCount(ZORV_NotificationId_HardwareInfoChanged), 1u);

    // The same record again changes nothing.
    ASSERT_EQ(feature->GetHardwareInfo(&out, 2000ms), ResultCode::Success);
    EXPECT_EQ(recorder_.NotificationCount(ZORV_NotificationId_HardwareInfoChanged), 1u);
    // Having a record does not save the second request: a read with a wait asks the controller
    // again.
    EXPECT_THAT(bed_.controller.Requests(), ::testing::ElementsAre(Hex(InfoRequest), Hex(InfoRequest)));

    FirmwareVersion version;
    ASSERT_EQ(feature->GetFirmwareVersion(&version), ResultCode::Success);
    EXPECT_EQ(version.ToUInt32(), 0x030204u);  // major 3, interim 2, minor 4
}

TEST_F(HardwareInfoDeviceFeatureTest, IgnoresARecordOfTheWrongSizeAndTimesOut) {
    auto feature = AddFeature();
    // One byte short and one byte long, so that a check for a minimum size alone would not pass.
    for (const int extra : {-1, 1}) {
        // Drops the previous round's lines, so the search below sees what this reply caused.
        bed_.log->Clear();
        const Bytes reply = MakeReply(MakeRecord(73000001), extra);
        bed_.controller.Expect(InfoRequest).Reply(reply);

        ZORV_HardwareInfo out;
        EXPECT_EQ(feature->GetHardwareInfo(&out, 200ms), ResultCode::Timeout);

        const std::string line = "Received HCMSG_HW_GET_INFO packet with unexpected size (" +
                                 std::to_string(reply.size()) + " bytes, expected 90). The packet was ignored.";
        const auto entries = bed_.log->Entries();
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.text == line; });
        ASSERT_NE(found, entries.end()) << line;
        EXPECT_EQ(found->level, Logging::LogLevel::Error);
        EXPECT_EQ(found->category, Logging::LogCategory::Internal);
    }
    EXPECT_EQ(recorder_.NotificationCount(ZORV_NotificationId_HardwareInfoChanged), 0u);
    ZORV_HardwareInfo out;
    // A zero wait reads the stored copy, so this shows that neither bad reply was kept.
    EXPECT_EQ(feature->GetHardwareInfo(&out, 0ms), ResultCode::DataNotLoaded);
}

TEST_F(HardwareInfoDeviceFeatureTest, AnswersFromTheSeedWithoutAskingTheController) {
    // The seed counts as a loaded record from the start, and since it is not a change it raises no
    // notification.
    auto seed = std::make_shared<ZORV_HardwareInfo>(MakeRecord(73000002));
    auto feature = AddFeature(seed);

    ZORV_HardwareInfo out;
    ASSERT_EQ(feature->GetHardwareInfo(&out, 0ms), ResultCode::Success);
    EXPECT_EQ(std::memcmp(&out, seed.get(), sizeof(out)), 0);
    FirmwareVersion version;
    ASSERT_EQ(feature->GetFirmwareVersion(&version), ResultCode::Success);
    EXPECT_EQ(version.CompareTo(FirmwareVersion(FirmwareVersionMajor{3}, FirmwareVersionInterim{2},
                                                FirmwareVersionMinor{4})),
              0);
    EXPECT_TRUE(bed_.controller.Requests().empty());
    EXPECT_EQ(recorder_.Notifications().size(), 0u);
}

TEST_F(HardwareInfoDeviceFeatureTest, HasNothingToGiveBeforeTheFirstRecord) {
    auto feature = AddFeature();
    ZORV_HardwareInfo out;
    EXPECT_EQ(feature->GetHardwareInfo(&out, 0ms), ResultCode::DataNotLoaded);
    FirmwareVersion version;
    // The same gap is reported differently by the two calls: the record read gives DataNotLoaded,
    // the version read NotInitialized even though the feature is bound. A null target is an
    // argument error in its own right.
    EXPECT_EQ(feature->GetFirmwareVersion(&version), ResultCode::NotInitialized);
    EXPECT_EQ(feature->GetFirmwareVersion(nullptr), ResultCode::InvalidArgument);
    EXPECT_TRUE(bed_.controller.Requests().empty());
}

TEST_F(HardwareInfoDeviceFeatureTest, ARecordThatCannotBeStoredIsNotAccepted) {
    auto feature = AddFeature();
    // Built before allocations start to fail, since building it allocates.
    const Bytes reply = MakeReply(MakeRecord(73000005));
    bool accepted = true;
    {
        // Lives just for the one call. The checks come after the block because they may allocate
        // themselves, and the result is carried out in a plain bool.
        Testing::AllocationFailure failing;
        accepted = feature->ProcessQelMessage(0x0006, reply);
    }
    EXPECT_FALSE(accepted);
    ZORV_HardwareInfo out;
    EXPECT_EQ(feature->GetHardwareInfo(&out, 0ms), ResultCode::DataNotLoaded);
    EXPECT_EQ(recorder_.NotificationCount(ZORV_NotificationId_HardwareInfoChanged), 0u);
}

TEST_F(HardwareInfoDeviceFeatureTest, WithoutARecordToFillOnlySendsTheRequest) {
    auto feature = AddFeature();
    // The record is pushed separately instead of answering a waiting caller, because a call
    // without a target returns once the request is sent.
    bed_.controller.Expect(InfoRequest).Push(MakeReply(MakeRecord(73000003)), 0ms);

    EXPECT_EQ(feature->GetHardwareInfo(nullptr, 0ms), ResultCode::Success);
    // Without this the zero-wait read below could run ahead of the pushed record and find nothing.
    ASSERT_TRUE(bed_.controller.WaitForWritten(1, 60s));

    ZORV_HardwareInfo out;
    ASSERT_EQ(feature->GetHardwareInfo(&out, 0ms), ResultCode::Success);
    const std::uint32_t serialNumber = out.serialNumber;  // packed: not bound to a reference
    EXPECT_EQ(serialNumber, 73000003u);
    EXPECT_EQ(recorder_.NotificationCount(ZORV_NotificationId_HardwareInfoChanged), 1u);
}

TEST(HardwareInfoDeviceFeatureUnboundTest, GivesNotInitializedUntilTheModuleBindsIt) {
    HardwareInfoDeviceFeature feature(FirmwareVersion(), nullptr, std::make_shared<Protocol::Qel::StandardQelCommand>());
    ZORV_HardwareInfo out;
    // Being unbound takes precedence over having no record, which would give DataNotLoaded on a
    // bound feature.
    EXPECT_EQ(feature.GetHardwareInfo(&out, 100ms), ResultCode::NotInitialized);
    EXPECT_EQ(feature.GetHardwareInfo(nullptr, 0ms), ResultCode::NotInitialized);
}

// A notification callback may read the record on the delivering thread.
HardwareInfoDeviceFeature* g_readingFeature = nullptr;
// Shared through globals because the handler is a plain function and its unsigned user data may be
// too narrow for a pointer.
std::uint32_t g_serialReadInCallback = 0;

// Runs on the thread that delivers messages, so it asks with a zero wait; waiting here would hold
// up the thread that has to bring the answer. The read works because the record is stored before
// it is announced, and it would hang if the feature kept a non-recursive lock during the callback.
void ReadRecordInCallback(const ZORV_Notification* /*notification*/, unsigned /*userData*/) {
    ZORV_HardwareInfo record;
    if (g_readingFeature->GetHardwareInfo(&record, 0ms) == ResultCode::Success) {
        g_serialReadInCallback = record.serialNumber;
    }
}

TEST_F(HardwareInfoDeviceFeatureTest, ANotificationCallbackCanReadTheNewRecord) {
    auto feature = AddFeature();
    // Set before the handler is added, because the callback uses the pointer without a null check.
    g_readingFeature = feature.get();
    // Zero marks a callback that never ran or could not read, so the check for 73000004 catches
    // both.
    g_serialReadInCallback = 0;
    EXPECT_EQ(bed_.module.AddNotificationHandler(&ReadRecordInCallback, 0), ResultCode::Success);
    bed_.controller.Expect(InfoRequest).Reply(MakeReply(MakeRecord(73000004)));

    ZORV_HardwareInfo out;
    ASSERT_EQ(feature->GetHardwareInfo(&out, 2000ms), ResultCode::Success);
    EXPECT_EQ(g_serialReadInCallback, 73000004u);
    // The handler goes before the pointer is cleared, so a later notification cannot reach a null
    // feature.
    EXPECT_EQ(bed_.module.RemoveNotificationHandler(&ReadRecordInCallback), ResultCode::Success);
    g_readingFeature = nullptr;
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
