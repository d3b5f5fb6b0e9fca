// The compact piezo controller end to end: the started library, the
// controller opened through ZORV_Open over loopback TCP (a scripted
// controller at 0x50), and what its calls answer and put on the wire. It
// offers status and waveform output alone; the connect bytes, items and
// published features are its row in the product table.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/scriptedcompactpiezo.h"
#include "support/scriptedcontroller.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test calls Open first, so that the messages of the connect and those of the test can be
// told apart by opened_. The members are destroyed in reverse order: the library goes before the
// controller it talks to, and the controller before its link.
class CaskeAExportsTest : public ::testing::Test {
protected:
    // Opens the controller with `modes`; `lastOfConnect` is the connect's
    // last message, which may reach the controller after the open returns.
    void Open(ZORV_OperatingMode modes, const std::string& lastOfConnect) {
        // The script and the awaited last message are in place before ZORV_Open, because the
        // connect's requests go out while that call is still running.
        Testing::ScriptProduct(unit_, Testing::CaskeATable());
        unit_.Expect(lastOfConnect);
        ASSERT_TRUE(library_.IsStarted());
        ASSERT_EQ(ZORV_Open("29000001", link_.Endpoint().c_str(), modes, &handle_), ZORV_ResultCode_Success);
        ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
        // The open's discovery probe says goodbye on a connection of its own,
        // which may reach the controller after the open's requests.
        ASSERT_TRUE(unit_.WaitForRequest("02 00 00 00 50 01", 60s));
        // Taken only after both waits. Counted earlier, a late message of the connect would land
        // behind this mark and look like one the test caused.
        opened_ = unit_.Requests().size();
    }

    // The handle stays 0 when Open stopped before the library gave one, and then there is nothing
    // to close.
    void TearDown() override {
        if (handle_ != 0) {
            EXPECT_EQ(ZORV_Close(handle_), ZORV_ResultCode_Success);
        }
    }

    // Gives the requests from index opened_ on as hex text, in order of arrival. With opened_ at
    // 12 and 14 requests in all, it returns the last two. The local copy keeps the iterators valid
    // while the controller may still be receiving.
    std::vector<std::string> RequestsSinceOpen() const {
        const std::vector<Bytes> all = unit_.Requests();
        std::vector<std::string> texts;
        for (auto each = all.begin() + static_cast<std::ptrdiff_t>(opened_); each != all.end(); ++each) {
            texts.push_back(Testing::ToHex(*each));
        }
        return texts;
    }

    Testing::LoopbackLink link_;
    // 0x50 is the address seen in the messages: requests end their header with "50 01", and the
    // replies swap the two to "01 50".
    Testing::ScriptedController unit_{link_, 0x50};
    Testing::StartedLibrary library_;
    // 0 means no open handle; TearDown relies on it.
    std::uint32_t handle_ = 0;
    std::size_t opened_ = 0;
};

TEST_F(CaskeAExportsTest, RequiresItsFirmwareAndHasNoChannelsAndNoSettings) {
    Open(ZORV_OperatingMode_Default, "11 00 01 00 50 01");
    ZORV_FirmwareVersion firmware{};
    ZORV_FirmwareVersion required{};
    ASSERT_EQ(ZORV_GetFirmwareVersionInfo(handle_, &firmware, &required), ZORV_ResultCode_Success);
    // The unary plus hands the macro a plain value, so no reference is bound to the record's field
    // and a small integer prints as a number.
    EXPECT_EQ(+required.majorVersion, 1);
    EXPECT_EQ(+required.interimVersion, 0);
    EXPECT_EQ(+required.minorVersion, 17);

    std::uint32_t channel = 0;
    // Even channel 1 is refused, since the controller has no channel objects; its messages still
    // carry channel 1 on the wire.
    EXPECT_EQ(ZORV_GetChannel(handle_, 1, &channel), ZORV_ResultCode_InvalidArgument);

    // Starts at 99 so that the expected 0 can only come from the call.
    std::uint16_t count = 99;
    ASSERT_EQ(ZORV_GetSettingCount(handle_, &count), ZORV_ResultCode_Success);
    EXPECT_EQ(count, 0);
    char text[64] = "unchanged";
    std::uint32_t length = 99;
    ASSERT_EQ(ZORV_GetSettingsAsString(handle_, text, sizeof(text), &length, ZORV_SettingStringFormat_SemiStructured,
                                       1),
              ZORV_ResultCode_Success);
    // The text is judged by the length reported: a length of 0 gives the empty string, whatever
    // the buffer itself holds.
    EXPECT_EQ(std::string(text, length), "");
}

TEST_F(CaskeAExportsTest, WhatItDoesNotOfferAnswersOneAndSendsNothing) {
    Open(ZORV_OperatingMode_Default, "11 00 01 00 50 01");
    std::int16_t voltage = 0;
    ZORV_PZ_StatusBit bits{};
    // The calls are given a second to wait, yet they must be turned down before a request goes
    // out; the check on the wire at the end covers all five.
    EXPECT_EQ(ZORV_PZ_GetOutputVoltage(handle_, &voltage, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_PZ_SetPositionControlMode(handle_, 1, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_PZ_SetZero(handle_, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_PZ_GetStatusBits(handle_, &bits, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Home(handle_, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());
}

TEST_F(CaskeAExportsTest, WaveformMessagesCarryChannelOne) {
    Open(ZORV_OperatingMode_Default, "11 00 01 00 50 01");
    ZORV_PZ_OutputWaveformParams params{};
    params.bytes[0] = 0x5A;
    // The data length 1E 00 is 30 bytes: the channel as 01 00, then the 28 waveform bytes, 5A and
    // 27 zeros. D0 is the address 0x50 with its top bit set, as in the other messages here that
    // carry data.
    std::string record = "03 07 1E 00 D0 01 01 00 5A";
    for (int zero = 0; zero < 27; ++zero) {
        record += " 00";
    }
    unit_.Expect(record);
    // Start and stop have no data part, so the channel sits in the third byte of the six, where
    // the longer message has its length.
    unit_.Expect("06 07 01 00 50 01");
    unit_.Expect("07 07 01 00 50 01");
    EXPECT_EQ(ZORV_PZ_SetOutputWaveformParams(handle_, &params), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_PZ_StartOutputWaveform(handle_), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_PZ_StopOutputWaveform(handle_), ZORV_ResultCode_Success);
    EXPECT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
}

TEST_F(CaskeAExportsTest, WithoutTheLoadTheWaveformReadAsksOnlyWhenItMayWait) {
    Open(ZORV_OperatingMode_DoNotLoadParamsOnConnect, "11 00 01 00 50 01");
    // Looks at the whole traffic, not just at what followed the open, because a load would have
    // been sent during the connect.
    for (const Bytes& request : unit_.Requests()) {
        EXPECT_NE(Testing::ToHex(request), "04 07 01 00 50 01") << "no load during the connect";
    }
    ZORV_PZ_OutputWaveformParams params{};
    // With nothing stored and no wait allowed, the call fails at once and does not even send the
    // request for a later read.
    EXPECT_EQ(ZORV_PZ_GetOutputWaveformParams(handle_, &params, ZORV_NoWait), ZORV_ResultCode_DataNotLoaded);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());

    // The reply's data is again 30 bytes: channel 1, then 28 waveform bytes that begin with 11 22
    // and end with 33.
    unit_.Expect("04 07 01 00 50 01")
        .Reply("05 07 1E 00 81 50 01 00 11 22 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
               "00 00 00 33");
    ASSERT_EQ(ZORV_PZ_GetOutputWaveformParams(handle_, &params, 1000), ZORV_ResultCode_Success);
    // The first two bytes and the last one show that the copy starts right after the channel word
    // and runs to the end of the record.
    EXPECT_EQ(+params.bytes[0], 0x11);
    EXPECT_EQ(+params.bytes[1], 0x22);
    EXPECT_EQ(+params.bytes[27], 0x33);
}

TEST_F(CaskeAExportsTest, AStatusReadWithAWaitAsksFirstAndOtherChannelsAreIgnored) {
    Open(ZORV_OperatingMode_Default, "11 00 01 00 50 01");
    ZORV_PZ_Status status{};
    // Nothing stored yet, and without a wait nothing is asked.
    EXPECT_EQ(ZORV_PZ_GetStatus(handle_, &status, 0), ZORV_ResultCode_DataNotLoaded);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());

    // The 10 data bytes are little-endian: channel 01 00, voltage 02 01 = 0x0102, position 04 03 =
    // 0x0304, and status bits 10 00 00 80 = 0x80000010.
    unit_.Expect("60 06 01 00 50 01").Reply("61 06 0A 00 81 50 01 00 02 01 04 03 10 00 00 80");
    // The library acknowledges each status block of its own channel with this message, so its
    // arrival also shows that the block was taken.
    unit_.Expect("62 06 01 00 50 01");
    ASSERT_EQ(ZORV_PZ_GetStatus(handle_, &status, 1000), ZORV_ResultCode_Success);
    EXPECT_EQ(+status.outputVoltage, 0x0102);
    EXPECT_EQ(+status.position, 0x0304);
    EXPECT_EQ(+status.statusBits, 0x80000010u);
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();

    // Channel 2's block: neither stored nor acknowledged.
    const std::size_t before = unit_.Requests().size();
    // Voltage and position are both 0x0077 here, unlike the stored values, so a block stored by
    // mistake would show in the later read.
    unit_.Push("61 06 0A 00 81 50 02 00 77 00 77 00 00 00 00 00");
    // A block of its own after it shows the other was read and passed over.
    unit_.Expect("62 06 01 00 50 01");
    // Pushed second on purpose: once this block is acknowledged, the one before it has been dealt
    // with, and the count below needs no pause of guessed length.
    unit_.Push("61 06 0A 00 81 50 01 00 02 01 04 03 10 00 00 80");
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
    // Two blocks went out and one acknowledgement came back.
    EXPECT_EQ(unit_.Requests().size(), before + 1);
    // Without a wait the call answers from what is stored, so this reads the result of the pushes
    // and asks for nothing.
    ASSERT_EQ(ZORV_PZ_GetStatus(handle_, &status, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(+status.outputVoltage, 0x0102);
    EXPECT_EQ(+status.position, 0x0304);
}

TEST_F(CaskeAExportsTest, AutomaticPollingAsksForThePiezoStatus) {
    // Allowed before the open, since the timer may already ask while the connect is being checked,
    // and the number of such requests is not fixed.
    unit_.Allow("60 06 01 00 50 01");
    // Polling stops the pushed updates; then the timer asks, again and again.
    Open(ZORV_OperatingMode_AutomaticStatusPolling, "12 00 01 00 50 01");
    // Two expectations for the same message, set after the open, so that a single poll is not
    // enough: the timer has to come round again.
    unit_.Expect("60 06 01 00 50 01");
    unit_.Expect("60 06 01 00 50 01");
    ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
    // The timer keeps running, so the check names no count; it only demands that nothing but
    // status requests follows the open.
    EXPECT_THAT(RequestsSinceOpen(), ::testing::Each(std::string("60 06 01 00 50 01")));
}

// The compact piezo controller with strain-gauge reader, opened the same way
// at 0x50.
class PreweAExportsTest : public ::testing::Test {
protected:
    // The connect ends with the same message in the modes used here, so it is fixed rather than
    // passed in.
    void Open(ZORV_OperatingMode modes) {
        Testing::ScriptProduct(unit_, Testing::PreweATable());
        unit_.Expect("11 00 01 00 50 01");
        ASSERT_TRUE(library_.IsStarted());
        ASSERT_EQ(ZORV_Open("113000001", link_.Endpoint().c_str(), modes, &handle_), ZORV_ResultCode_Success);
        ASSERT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
        // The open's discovery probe says goodbye on a connection of its own,
        // which may reach the controller after the open's requests.
        ASSERT_TRUE(unit_.WaitForRequest("02 00 00 00 50 01", 60s));
        opened_ = unit_.Requests().size();
    }

    void TearDown() override {
        if (handle_ != 0) {
            EXPECT_EQ(ZORV_Close(handle_), ZORV_ResultCode_Success);
        }
    }

    std::vector<std::string> RequestsSinceOpen() const {
        const std::vector<Bytes> all = unit_.Requests();
        std::vector<std::string> texts;
        for (auto each = all.begin() + static_cast<std::ptrdiff_t>(opened_); each != all.end(); ++each) {
            texts.push_back(Testing::ToHex(*each));
        }
        return texts;
    }

    // Writes one setting through the value record's integer member, with the rest of the record
    // zeroed first, and hands the result back for the caller to judge.
    ZORV_ResultCode SetInteger(const char* name, std::int64_t value) const {
        ZORV_Value written{};
        written.integerValue = value;
        return ZORV_SetSetting(handle_, name, &written);
    }

    Testing::LoopbackLink link_;
    Testing::ScriptedController unit_{link_, 0x50};
    Testing::StartedLibrary library_;
    std::uint32_t handle_ = 0;
    std::size_t opened_ = 0;
};

TEST_F(PreweAExportsTest, NamesItsConnectedProductFromTheHardwareInformation) {
    Open(ZORV_OperatingMode_Default);
    char name[32] = {};
    ASSERT_EQ(ZORV_GetConnectedProduct(handle_, name, sizeof(name)), ZORV_ResultCode_Success);
    // The table scripted in Open supplies the hardware information behind this name; the test
    // itself sets nothing.
    EXPECT_STREQ(name, "YESSIA");
    ZORV_FirmwareVersion firmware{};
    ZORV_FirmwareVersion required{};
    ASSERT_EQ(ZORV_GetFirmwareVersionInfo(handle_, &firmware, &required), ZORV_ResultCode_Success);
    EXPECT_EQ(+required.majorVersion, 1);
    EXPECT_EQ(+required.interimVersion, 1);
    EXPECT_EQ(+required.minorVersion, 8);
}

TEST_F(PreweAExportsTest, WithoutTheAutomaticConnectedProductItLearnsItsRangesFromTheLoads) {
    // The flag is added to the default mode, so the loads still run and only the naming of the
    // connected product is left out.
    Open(ZORV_OperatingMode_Default | ZORV_OperatingMode_DoNotAutoSetConnectedProduct);
    char name[32] = {};
    EXPECT_EQ(ZORV_GetConnectedProduct(handle_, name, sizeof(name)), ZORV_ResultCode_ConnectedProductNotSet);
    // The I/O settings and travel are asked once each, by their loads.
    std::size_t ioSettings = 0;
    std::size_t travel = 0;
    // Both requests belong to the connect, so the whole traffic is searched. Exactly 1 is wanted:
    // 0 would mean no ranges were learnt, 2 a needless second question.
    for (const Bytes& request : unit_.Requests()) {
        ioSettings += Testing::ToHex(request) == "F4 08 01 00 50 01" ? 1u : 0u;
        travel += Testing::ToHex(request) == "50 06 01 00 50 01" ? 1u : 0u;
    }
    EXPECT_EQ(ioSettings, 1u);
    EXPECT_EQ(travel, 1u);
}

TEST_F(PreweAExportsTest, WhatItDoesNotOfferAnswersOneAndSendsNothing) {
    Open(ZORV_OperatingMode_Default);
    ZORV_PZ_MaxOutputVoltageParams range{};
    ZORV_PZ_SlewRateParams slew{};
    EXPECT_EQ(ZORV_PZ_GetMaxOutputVoltageParams(handle_, &range, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_PZ_GetSlewRateParams(handle_, &slew, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Home(handle_, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Move(handle_, ZORV_MoveMode_Absolute, 10, 1000), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());
}

TEST_F(PreweAExportsTest, RestoresDefaultsAndPersistsGroupZeroInOneMessageEach) {
    Open(ZORV_OperatingMode_Default);
    // The two calls take no wait time, so their messages may arrive after they return;
    // WaitForRequests therefore waits for a total of opened_ + 2.
    unit_.Allow("86 06 01 00 50 01");
    unit_.Allow("B9 04 04 00 D0 01 01 00 00 00");
    EXPECT_EQ(ZORV_RestoreFactoryDefaults(handle_), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_PersistParams(handle_, 0), ZORV_ResultCode_Success);
    ASSERT_TRUE(unit_.WaitForRequests(opened_ + 2, 60s)) << unit_.Describe();
    // The second message has four data bytes, channel 1 and a zero word. The exact list also rules
    // out extra messages and a swapped order.
    EXPECT_THAT(RequestsSinceOpen(), ElementsAre("86 06 01 00 50 01", "B9 04 04 00 D0 01 01 00 00 00"));
}

TEST_F(PreweAExportsTest, EveryLoopModeIsVerifiedAtOnce) {
    Open(ZORV_OperatingMode_Default);
    // For mode 3 the set becomes 40 06 01 03 50 01 and the scripted answer 42 06 01 03 01 50; the
    // read-back has to follow each set.
    for (std::uint8_t mode = 1; mode <= 4; ++mode) {
        Bytes set = Testing::Hex("40 06 01 00 50 01");
        set[3] = std::byte{mode};
        Bytes reply = Testing::Hex("42 06 01 00 01 50");
        reply[3] = std::byte{mode};
        unit_.Expect(set);
        unit_.Expect("41 06 01 00 50 01").Reply(reply);
        EXPECT_EQ(ZORV_PZ_SetPositionControlMode(handle_, static_cast<ZORV_PZ_PositionControlMode>(mode), 1000),
                  ZORV_ResultCode_Success)
            << int{mode};
    }
    EXPECT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
}

TEST_F(PreweAExportsTest, SettingsOutsideTheirRangesAreRefused) {
    Open(ZORV_OperatingMode_Default);
    // 151 is one above the highest voltage accepted below; 150 and 0 show that both ends of the
    // range belong to it.
    EXPECT_EQ(SetInteger("outputVoltage.maximumVoltage", 151), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(SetInteger("inputPort.filterCutOffFrequency", 10001), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(SetInteger("strainGauge.forceCalibration", 6551), ZORV_ResultCode_InvalidArgument);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());
    // Allowed only after the refusals have been checked. The 14 data bytes are channel 1 and 12
    // bytes left open, since the values sent are not the point here.
    unit_.Allow("F3 08 0E 00 D0 01 01 00 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??");
    EXPECT_EQ(SetInteger("outputVoltage.maximumVoltage", 150), ZORV_ResultCode_Success);
    EXPECT_EQ(SetInteger("outputVoltage.maximumVoltage", 0), ZORV_ResultCode_Success);
}

// The channel enable state is read back at once (no settle pause): the set
// is followed by the request, and the reply decides the result.
TEST_F(PreweAExportsTest, TheEnableStateIsReadBackAtOnce) {
    Open(ZORV_OperatingMode_Default);
    unit_.Expect("10 02 01 01 50 01");
    unit_.Expect("11 02 01 00 50 01").Reply("12 02 01 01 01 50");
    EXPECT_EQ(ZORV_SetEnableState(handle_, 1, 1000), ZORV_ResultCode_Success);
    unit_.Expect("10 02 01 02 50 01");
    // The set asked for state 2 but the unit still answers 1, and this mismatch turns the call
    // into a failure.
    unit_.Expect("11 02 01 00 50 01").Reply("12 02 01 01 01 50");
    EXPECT_EQ(ZORV_SetEnableState(handle_, 2, 1000), ZORV_ResultCode_Fail) << "read back still enabled";
    EXPECT_TRUE(unit_.WaitForExpectations(60s)) << unit_.Describe();
    EXPECT_THAT(RequestsSinceOpen(), ElementsAre("10 02 01 01 50 01", "11 02 01 00 50 01", "10 02 01 02 50 01",
                                                 "11 02 01 00 50 01"));
}

// A rich response from the unit sets the status item its code maps to:
// 34000 the E2PROM failure (20), 34001 the zeroing failure (63), any other
// code the unrecognised error (56).
TEST_F(PreweAExportsTest, RichResponsesSetTheirStatusItems) {
    Open(ZORV_OperatingMode_Default);
    Testing::CallbackRecorder notes;
    ASSERT_EQ(ZORV_RegisterNotificationHandler(handle_, &Testing::CallbackRecorder::OnNotification, notes.UserData()),
              ZORV_ResultCode_Success);
    struct Case {
        // The code's two bytes as sent: D0 84 is 0x84D0 = 34000. D2 84 is 34002, which stands for
        // the codes without an item of their own.
        const char* code;  // little-endian
        ZORV_StatusItemId item;
    };
    const Case cases[] = {{"D0 84", ZORV_StatusItemId_E2PROMFailure},
                          {"D1 84", ZORV_StatusItemId_ZeroingFailure},
                          {"D2 84", ZORV_StatusItemId_UnrecognisedError}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.code);
        // Counted before the push, so the wait below is met by a new notification and not by one
        // left from an earlier case.
        const std::size_t seen = notes.NotificationCount(ZORV_NotificationId_StatusItemsChanged);
        Bytes rich = Testing::Hex(std::string("81 00 44 00 81 50 01 00 ") + each.code);
        // The text gives only the start of the message. Resizing fills it with zero bytes up to
        // the 6 header bytes plus the full record; the header announces 0x44 = 68 data bytes.
        rich.resize(6 + sizeof(ZORV_RichResponse));
        unit_.Push(rich);
        ASSERT_TRUE(notes.WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, seen + 1, 60s));
        ZORV_StatusItem item{};
        ASSERT_EQ(ZORV_GetStatusItem(handle_, each.item, &item), ZORV_ResultCode_Success);
        EXPECT_NE(item.value.booleanValue, 0);
    }
    // The handler holds a pointer to notes, so it is taken off before notes goes out of scope.
    EXPECT_EQ(ZORV_UnregisterNotificationHandler(handle_, &Testing::CallbackRecorder::OnNotification),
              ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
