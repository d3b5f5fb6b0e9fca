// The piezo exports end to end on the single-channel benchtop piezo
// controller: the started library, the controller opened through ZORV_Open
// over loopback TCP (a scripted controller at 0x50), and what each call
// logs and puts on the wire.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/nativeapi.h"
#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scriptedbenchtoppiezo.h"
#include "support/scriptedcontroller.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs piezo calls on one opened controller, checking each by its result code, its log line or the
// bytes that reach the scripted unit. SetUp scripts the unit, opens it over the loopback link and
// waits for the open's late messages before recording how many requests have arrived, so a test
// can tell its own traffic from the connect's. Tests register an expected frame first, then make
// the call, then wait for the frame. TearDown closes the handle while the library and the link
// still exist.
class BenchtopPiezoExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The replies have to be scripted before ZORV_Open, which already talks to the unit.
        Testing::ScriptProduct(unit_, Testing::YarriATable());
        // The connect's last message, which may reach the controller after
        // the open has returned.
        unit_.Expect("11 00 01 00 50 01");
        ASSERT_TRUE(library_.IsStarted());
        ASSERT_EQ(ZORV_Open("41000001", link_.Endpoint().c_str(), ZORV_OperatingMode_Default, &handle_),
                  ZORV_ResultCode_Success);
        ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
        // The open's discovery probe says goodbye on a connection of its own,
        // which may reach the controller after the open's requests.
        ASSERT_TRUE(unit_.WaitForRequest("02 00 00 00 50 01", 60s));
        // Taken only after both waits: a straggler from the open arriving later would be counted
        // as a test's own request. If the open took 12 requests, RequestsSinceOpen starts at the
        // thirteenth.
        opened_ = unit_.Requests().size();
    }

    void TearDown() override { EXPECT_EQ(ZORV_Close(handle_), ZORV_ResultCode_Success); }

    std::vector<Bytes> RequestsSinceOpen() const {
        const std::vector<Bytes> all = unit_.Requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(opened_), all.end()};
    }

    // The call line of `name` with the arguments after "hDevice=0x…".
    std::string Line(const std::string& name, const std::string& arguments) const {
        // Fits only calls with at least one argument after the handle, since the comma is fixed.
        return "[41000001] " + name + "(hDevice=" + NativeApi::Hexadecimal(handle_) + ", " + arguments + ")";
    }

    // Waits for one matching event, because a log line may be delivered after the call has
    // returned.
    bool Logged(const std::string& line) const { return library_.events.WaitForEventsContaining(line, 1, 60s); }

    Testing::LoopbackLink link_;
    // Declaration order matters: the unit is built on link_, and members are destroyed in reverse,
    // so the library goes first, then the unit, then the link.
    Testing::ScriptedController unit_{link_, 0x50};
    Testing::StartedLibrary library_;
    std::uint32_t handle_ = 0;
    std::size_t opened_ = 0;
};

TEST_F(BenchtopPiezoExportsTest, IdentifiesItselfAndNoRackBayRequiringItsOwnFirmware) {
    unit_.Expect("23 02 00 00 50 01");
    EXPECT_EQ(ZORV_Identify(handle_), ZORV_ResultCode_Success);
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
    EXPECT_EQ(ZORV_RackIdentify(handle_, 2), ZORV_ResultCode_FunctionNotSupported);

    ZORV_FirmwareVersion firmware{};
    ZORV_FirmwareVersion required{};
    ASSERT_EQ(ZORV_GetFirmwareVersionInfo(handle_, &firmware, &required), ZORV_ResultCode_Success);
    // The unary plus yields a promoted copy, so EXPECT_EQ binds its reference to that instead of
    // to the record's field.
    EXPECT_EQ(+required.majorVersion, 3);
    EXPECT_EQ(+required.interimVersion, 2);
    EXPECT_EQ(+required.minorVersion, 4);

    // The rack's messages, not the module's.
    EXPECT_EQ(ZORV_GetDigitalOutputStates(handle_, nullptr, 0), ZORV_ResultCode_Success);
    // Counted from the connection's start: the open's requests, then the identify and this one.
    ASSERT_TRUE(unit_.WaitForRequests(opened_ + 2, 60s));
    // Five characters are the first two bytes, the message number with its low byte first: 0x0229.
    EXPECT_EQ(Testing::ToHex(RequestsSinceOpen().back()).substr(0, 5), "29 02");

    // Neither the waveform read-back nor the strain-gauge panel.
    ZORV_PZ_OutputWaveformParams waveform{};
    EXPECT_EQ(ZORV_PZ_GetOutputWaveformParams(handle_, &waveform, 0), ZORV_ResultCode_FunctionNotSupported);
    ZORV_PZ_PrewenMmiParams panel{};
    EXPECT_EQ(ZORV_PZ_GetPrewenMmiParams(handle_, &panel, 0), ZORV_ResultCode_FunctionNotSupported);
}

TEST_F(BenchtopPiezoExportsTest, ValueSettersLogTheirValuesInDecimal) {
    ASSERT_EQ(ZORV_PZ_SetMaxOutputVoltage(handle_, 150), ZORV_ResultCode_Success);
    EXPECT_TRUE(Logged(Line("ZORV_PZ_SetMaxOutputVoltage", "newMaxOutputVoltageParams=150")));
    // The record as sent: the value, then zeros.
    ZORV_PZ_MaxOutputVoltageParams range{};
    ASSERT_EQ(ZORV_PZ_GetMaxOutputVoltageParams(handle_, &range, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(+range.voltageRange, 150);
    EXPECT_EQ(+range.reserved, 0);

    // A negative value shows the sign survives: the same 16 bits read as unsigned would log 64336.
    EXPECT_EQ(ZORV_PZ_SetOutputVoltage(handle_, -1200), ZORV_ResultCode_Success);
    EXPECT_TRUE(Logged(Line("ZORV_PZ_SetOutputVoltage", "newOutputVoltage=-1200")));
    // The opposite case, the top of the unsigned 16-bit range, which would log as -1 if treated as
    // signed.
    EXPECT_EQ(ZORV_PZ_SetMaxTravel(handle_, 65535), ZORV_ResultCode_Success);
    EXPECT_TRUE(Logged(Line("ZORV_PZ_SetMaxTravel", "newMaxTravel=65535")));
}

TEST_F(BenchtopPiezoExportsTest, WaveformStartShowsTheHandleAloneAndSendsAtOnce) {
    unit_.Expect("06 07 01 00 50 01");
    EXPECT_EQ(ZORV_PZ_StartOutputWaveform(handle_), ZORV_ResultCode_Success);
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
    // Written out because Line() would add "hDevice=" and a comma, and neither appears here.
    EXPECT_TRUE(Logged("[41000001] ZORV_PZ_StartOutputWaveform(" + NativeApi::Hexadecimal(handle_) + ")"));
}

TEST_F(BenchtopPiezoExportsTest, LoopModeIsLoggedByNameAndOnlyTheListedModesAreSent) {
    // The fourth byte carries the mode, 02 for the 2 passed below.
    unit_.Expect("40 06 01 02 50 01");
    EXPECT_EQ(ZORV_PZ_SetPositionControlMode(handle_, 2, 0), ZORV_ResultCode_Success);
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
    EXPECT_TRUE(Logged(Line("ZORV_PZ_SetPositionControlMode",
                            "newPositionControlMode=ZORV_PositionControlMode_ClosedLoop(2), "
                            "verificationMaxWaitInMilliseconds=ZORV_NoWait(0)")));

    // Read after the accepted mode's frame has arrived, so that frame can't be mistaken for one
    // sent by the refused mode.
    const std::size_t before = unit_.Requests().size();
    EXPECT_EQ(ZORV_PZ_SetPositionControlMode(handle_, 5, 0), ZORV_ResultCode_DeviceNotSupported);
    EXPECT_EQ(unit_.Requests().size(), before);
}

TEST_F(BenchtopPiezoExportsTest, ZeroingWithoutAWaitReturnsOnceSent) {
    unit_.Expect("58 06 01 00 50 01");
    // The test pushes no status reporting the zeroing as done, so success with a wait of 0 can't
    // depend on its completion.
    EXPECT_EQ(ZORV_PZ_SetZero(handle_, 0), ZORV_ResultCode_Success);
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
}

TEST_F(BenchtopPiezoExportsTest, StatusComesOnlyFromWhatTheControllerPushes) {
    ZORV_PZ_Status status{};
    // Even with a wait of 1000 the call sends no request; with nothing pushed yet it has no data
    // to return.
    EXPECT_EQ(ZORV_PZ_GetStatus(handle_, &status, 1000), ZORV_ResultCode_DataNotLoaded);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());

    // Output voltage 0x0102, position 0x0304, bits 0x80000010 (enabled,
    // zeroed); the device acknowledges it once stored.
    unit_.Expect("62 06 01 00 50 01");
    // 0A 00 announces ten data bytes: 01 00 for the channel, then the voltage, the position and
    // four bytes of status bits, each low byte first, so 02 01 reads as 0x0102.
    unit_.Push("61 06 0A 00 81 50 01 00 02 01 04 03 10 00 00 80");
    // The acknowledgement follows storing, so waiting for it keeps the read below from running
    // ahead of the push.
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
    const ZORV_ResultCode result = ZORV_PZ_GetStatus(handle_, &status, 1000);
    ASSERT_EQ(result, ZORV_ResultCode_Success);
    EXPECT_EQ(+status.outputVoltage, 0x0102);
    EXPECT_EQ(+status.position, 0x0304);
    EXPECT_EQ(+status.statusBits, 0x80000010u);
}

TEST_F(BenchtopPiezoExportsTest, OnlyTravelOutputVoltageAndLoopModeChangesReachTheApplication) {
    // Local to the test body and gone before TearDown closes the device, hence the unregistering
    // at the end.
    Testing::CallbackRecorder notes;
    ASSERT_EQ(ZORV_RegisterNotificationHandler(handle_, &Testing::CallbackRecorder::OnNotification, notes.UserData()),
              ZORV_ResultCode_Success);
    // Neither of these two is handed to the application.
    ASSERT_EQ(ZORV_PZ_SetMaxOutputVoltage(handle_, 1000), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_PZ_SetPosition(handle_, 100), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_PZ_SetMaxTravel(handle_, 300), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_PZ_SetOutputVoltage(handle_, 1000), ZORV_ResultCode_Success);
    // Kept last on purpose: its notification marks the point by which those of the earlier setters
    // are expected.
    ASSERT_EQ(ZORV_PZ_SetPositionControlMode(handle_, 1, 0), ZORV_ResultCode_Success);
    ASSERT_TRUE(notes.WaitForNotifications(ZORV_NotificationId_PositionControlModeChanged, 1, 60s));
    std::vector<std::uint32_t> ids;
    for (const ZORV_Notification& note : notes.Notifications()) {
        // Packed record: copy the field before it is bound to a reference.
        const std::uint32_t id = note.id;
        ids.push_back(id);
    }
    // A superset, because the loop mode's own notification is in the list too and others may be.
    EXPECT_THAT(ids, ::testing::IsSupersetOf({static_cast<std::uint32_t>(ZORV_NotificationId_MaxTravelChanged),
                                              static_cast<std::uint32_t>(ZORV_NotificationId_OutputVoltageChanged)}));
    // These absences mean something only after the wait above; checked sooner, a late notification
    // would go unnoticed.
    EXPECT_THAT(ids, ::testing::Not(::testing::Contains(ZORV_NotificationId_MaxOutputVoltageParamsChanged)));
    EXPECT_THAT(ids, ::testing::Not(::testing::Contains(ZORV_NotificationId_PositionChanged)));
    EXPECT_EQ(ZORV_UnregisterNotificationHandler(handle_, &Testing::CallbackRecorder::OnNotification),
              ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
