// The limit-switch to velocity exports end to end: the started library, a
// compact DC servo opened through ZORV_Open over loopback TCP, and the bytes
// each export itself puts on the wire.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/nativeapi.h"
#include "zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/openedsimulation.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Renders a pointer through the library's own display-text function, so the expected log lines
// follow the same format as the exports instead of a spelling fixed here.
std::string GeneralBytesPointer(const void* pointer) {
    std::string text;
    NativeApi::GetDisplayText_Pointer(pointer, text);
    return text;
}

// The servo 27000123 behind a loopback listener, opened with the expert
// modes (no hardware request, no parameter load, status mode unchanged), so
// everything it receives after the open is the export's own.
class GeneralParameterExportBytesTest : public ::testing::Test {
protected:
    // Leaves an open device and a baseline request count. Each step is an ASSERT because the next
    // depends on it: without a started library the open cannot work, and without the open there is
    // no goodbye to wait for. The 0x11 fill gives the scripted servo's data a recognisable value
    // for the tests to look for.
    void SetUp() override {
        Testing::DcServoScript script;
        script.serialNumber = 27000123;
        script.fill = 0x11;
        Testing::ScriptDcServo(servo_, script);
        ASSERT_TRUE(library_.IsStarted());
        ASSERT_EQ(ZORV_Open("27000123", link_.Endpoint().c_str(), ZORV_OperatingMode_Expert, &handle_),
                  ZORV_ResultCode_Success);
        // The open's discovery probe says goodbye on a connection of its own,
        // which may reach the controller after the open has returned.
        ASSERT_TRUE(servo_.WaitForRequest("02 00 00 00 50 01", 60s));
        // Taken only after the goodbye has arrived. Counted earlier, that late message would land
        // in RequestsSinceOpen() and break the tests that compare the exact list of requests.
        opened_ = servo_.Requests().size();
    }

    // Runs before the members are destroyed, so the close still has a started library and a
    // listening servo. An expectation that a test set but the servo never saw fails here, with the
    // controller's own description of it.
    void TearDown() override {
        EXPECT_EQ(ZORV_Close(handle_), ZORV_ResultCode_Success);
        EXPECT_TRUE(servo_.AllExpectationsMet()) << servo_.Describe();
    }

    // Works on one local snapshot, so both iterators belong to the same vector even if another
    // request arrives meanwhile. The result begins at the baseline from SetUp: with opened_ at 7
    // and 8 requests received, it holds just the eighth.
    std::vector<Bytes> RequestsSinceOpen() const {
        const std::vector<Bytes> all = servo_.Requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(opened_), all.end()};
    }

    // The call line of `name` with the arguments after "hDevice=0x…".
    std::string Line(const std::string& name, const std::string& arguments) const {
        // For example, name "ZORV_SetPositionCounter" and arguments "newPositionCounter=-1" give
        // "[27000123] ZORV_SetPositionCounter(hDevice=…, newPositionCounter=-1)", with the handle
        // in the library's hexadecimal form.
        return "[27000123] " + name + "(hDevice=" + NativeApi::Hexadecimal(handle_) + ", " + arguments + ")";
    }

    // Waits instead of looking once, so a line that is recorded after the export returns still
    // counts.
    bool Logged(const std::string& line) const { return library_.events.WaitForEventsContaining(line, 1, 60s); }

    // Declaration order matters: servo_ is built on link_, and destruction runs in reverse, so
    // library_ goes first while the controller and its listener still exist.
    Testing::LoopbackLink link_;
    Testing::ScriptedController servo_{link_, 0x50};
    Testing::StartedLibrary library_;
    std::uint32_t handle_ = 0;
    std::size_t opened_ = 0;
};

// The servo's reply is filled with 0x11, so the four bytes of position read as 0x11111111; the
// zero-initialised record can only get that value from the reply.
TEST_F(GeneralParameterExportBytesTest, GetMoveAbsoluteParamsAsksAndCopiesTheReply) {
    ZORV_MoveAbsoluteParams params{};
    ASSERT_EQ(ZORV_GetMoveAbsoluteParams(handle_, &params, -1), ZORV_ResultCode_Success);
    EXPECT_THAT(RequestsSinceOpen(), ElementsAre(Hex("51 04 01 00 50 01")));
    EXPECT_EQ(params.position, 0x11111111);
    EXPECT_TRUE(Logged(Line("ZORV_GetMoveAbsoluteParams", "pParams=" + GeneralBytesPointer(&params) +
                                                              ", maxWaitInMilliseconds=ZORV_InfiniteWait(-1)")));
}

TEST_F(GeneralParameterExportBytesTest, SetPositionCounterWritesTheSignedValue) {
    // Registered before the call, so the message cannot arrive ahead of its expectation. The value
    // -1 travels as FF FF FF FF, and the length 06 00 covers the two bytes 01 00 plus those four.
    servo_.Expect("10 04 06 00 D0 01 01 00 FF FF FF FF");
    EXPECT_EQ(ZORV_SetPositionCounter(handle_, -1), ZORV_ResultCode_Success);
    ASSERT_TRUE(servo_.WaitForExpectations(60s)) << servo_.Describe();
    EXPECT_THAT(RequestsSinceOpen(), ElementsAre(Hex("10 04 06 00 D0 01 01 00 FF FF FF FF")));
    std::int32_t counter = 0;
    EXPECT_EQ(ZORV_GetPositionCounter(handle_, &counter, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(counter, -1);
    EXPECT_TRUE(Logged(Line("ZORV_SetPositionCounter", "newPositionCounter=-1")));
}

// A wait of 0 only reads what the library already holds. After an expert open that is nothing,
// hence DataNotLoaded and no traffic; a positive wait sends the request, and its answer then
// serves the last call with a wait of 0.
TEST_F(GeneralParameterExportBytesTest, GetUniversalStatusHasNoneUntilItAsks) {
    ZORV_UniversalStatus status{};
    EXPECT_EQ(ZORV_GetUniversalStatus(handle_, &status, 0), ZORV_ResultCode_DataNotLoaded);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());

    EXPECT_EQ(ZORV_GetUniversalStatus(handle_, &status, 1000), ZORV_ResultCode_Success);
    // The export's request; the device acknowledges the status it receives
    // (92 04) on its reader thread, before or after the call returns.
    const std::vector<Bytes> sent = RequestsSinceOpen();
    // Must be fatal: front() and begin() + 1 below are undefined on an empty vector.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), Hex("90 04 01 00 50 01"));
    // Each also passes on an empty list, so the check holds whether the acknowledgement has
    // arrived yet or not.
    EXPECT_THAT(std::vector<Bytes>(sent.begin() + 1, sent.end()),
                ::testing::Each(Hex("92 04 01 00 50 01")));
    EXPECT_EQ(ZORV_GetUniversalStatus(handle_, &status, 0), ZORV_ResultCode_Success);
}

// Covers refusal and acceptance with one record. The refused call is still logged, but it sends
// nothing.
TEST_F(GeneralParameterExportBytesTest, SetLimitSwitchParamsRefusesAZeroSoftLimitModeAndTheGetterSeesTheRecordSet) {
    ZORV_LimitSwitchParams params{};
    params.clockwiseHardLimit = 2;
    params.counterclockwiseHardLimit = 3;
    params.clockwiseSoftLimit = 0x01020304;
    params.counterclockwiseSoftLimit = -2;
    params.softLimitMode = 0;
    EXPECT_EQ(ZORV_SetLimitSwitchParams(handle_, &params), ZORV_ResultCode_InvalidArgument);
    EXPECT_THAT(RequestsSinceOpen(), IsEmpty());
    EXPECT_TRUE(Logged(Line("ZORV_SetLimitSwitchParams", "pParams=" + GeneralBytesPointer(&params))));

    params.softLimitMode = 0x81;
    // After the six header bytes come 16 (10 00) data bytes, low byte first: 01 00, the hard
    // limits 02 00 and 03 00, the soft limits 0x01020304 as 04 03 02 01 and -2 as FE FF FF FF,
    // then the mode 81 00.
    const char* const set = "23 04 10 00 D0 01 01 00 02 00 03 00 04 03 02 01 FE FF FF FF 81 00";
    servo_.Expect(set);
    EXPECT_EQ(ZORV_SetLimitSwitchParams(handle_, &params), ZORV_ResultCode_Success);
    // The refused record sent nothing: the valid one is the first to arrive.
    ASSERT_TRUE(servo_.WaitForExpectations(60s)) << servo_.Describe();
    EXPECT_THAT(RequestsSinceOpen(), ElementsAre(Hex(set)));

    ZORV_LimitSwitchParams read;
    // The 0xEE pattern makes a field the getter leaves unwritten show up in the comparison.
    std::memset(&read, 0xEE, sizeof(read));
    EXPECT_EQ(ZORV_GetLimitSwitchParams(handle_, &read, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(std::memcmp(&read, &params, sizeof(params)), 0);
    // Still just the set message, so the getter answered from the library's record without asking
    // the servo.
    EXPECT_EQ(RequestsSinceOpen().size(), 1u);
}

TEST_F(GeneralParameterExportBytesTest, FeaturesTheServoLacksGive1AfterTheirLineAndSendNothing) {
    ZORV_StageAxisParams stage{};
    ZORV_LcdDisplayParams display{};
    ZORV_PotentiometerParams knob{};
    ZORV_WybornStatus wyborn{};
    ZORV_SolenoidCycleParams cycle{};
    ZORV_SolenoidInterlockMode interlock = 0;
    ZORV_SolenoidOperatingMode mode = 0;
    ZORV_SolenoidState state = 0;
    ZORV_SolenoidStatus solenoid{};
    ZORV_SolenoidStatusBit bits = 0;
    ZORV_PowerOptions power = 0;
    // Shared by the getters in the table; the setters take no wait, so their lines end without it.
    const std::string noWait = ", maxWaitInMilliseconds=ZORV_NoWait(0)";
    struct Case {
        std::string name;
        std::function<std::uint32_t()> call;
        std::string arguments;
    };
    // The lambdas capture by reference, so each call passes the very address already formatted
    // into its expected arguments. Enumerated values are logged as name and number, such as
    // ZORV_SolenoidState_Off(2), whereas the power options appear as 0x5(5).
    const std::vector<Case> cases{
        {"ZORV_GetStageAxisParams", [&] { return ZORV_GetStageAxisParams(handle_, &stage, 0); },
         "pParams=" + GeneralBytesPointer(&stage) + noWait},
        {"ZORV_GetLcdDisplayParams", [&] { return ZORV_GetLcdDisplayParams(handle_, &display, 0); },
         "pParams=" + GeneralBytesPointer(&display) + noWait},
        {"ZORV_GetPotentiometerParams", [&] { return ZORV_GetPotentiometerParams(handle_, &knob, 0); },
         "pParams=" + GeneralBytesPointer(&knob) + noWait},
        {"ZORV_GetWybornStatus", [&] { return ZORV_GetWybornStatus(handle_, &wyborn, 0); },
         "pWybornStatus=" + GeneralBytesPointer(&wyborn) + noWait},
        {"ZORV_GetSolenoidCycleParams", [&] { return ZORV_GetSolenoidCycleParams(handle_, &cycle, 0); },
         "pSolenoidCycleParams=" + GeneralBytesPointer(&cycle) + noWait},
        {"ZORV_SetSolenoidCycleParams", [&] { return ZORV_SetSolenoidCycleParams(handle_, &cycle); },
         "pSolenoidCycleParams=" + GeneralBytesPointer(&cycle)},
        {"ZORV_GetSolenoidInterlockMode", [&] { return ZORV_GetSolenoidInterlockMode(handle_, &interlock, 0); },
         "pSolenoidInterlockMode=" + GeneralBytesPointer(&interlock) + noWait},
        {"ZORV_SetSolenoidInterlockMode", [&] { return ZORV_SetSolenoidInterlockMode(handle_, 2); },
         "solenoidInterlockMode=ZORV_SolenoidInterlockMode_Disabled(2)"},
        {"ZORV_GetSolenoidOperatingMode", [&] { return ZORV_GetSolenoidOperatingMode(handle_, &mode, 0); },
         "pSolenoidOperatingMode=" + GeneralBytesPointer(&mode) + noWait},
        {"ZORV_SetSolenoidOperatingMode", [&] { return ZORV_SetSolenoidOperatingMode(handle_, 1); },
         "solenoidOperatingMode=ZORV_SolenoidOperatingMode_Manual(1)"},
        {"ZORV_GetSolenoidState", [&] { return ZORV_GetSolenoidState(handle_, &state, 0); },
         "pSolenoidState=" + GeneralBytesPointer(&state) + noWait},
        {"ZORV_SetSolenoidState", [&] { return ZORV_SetSolenoidState(handle_, 2); },
         "solenoidState=ZORV_SolenoidState_Off(2)"},
        {"ZORV_GetSolenoidStatus", [&] { return ZORV_GetSolenoidStatus(handle_, &solenoid, 0); },
         "pSolenoidStatus=" + GeneralBytesPointer(&solenoid) + noWait},
        {"ZORV_GetSolenoidStatusBits", [&] { return ZORV_GetSolenoidStatusBits(handle_, &bits, 0); },
         "pSolenoidStatusBits=" + GeneralBytesPointer(&bits) + noWait},
        {"ZORV_GetPowerOptions", [&] { return ZORV_GetPowerOptions(handle_, &power, 0); },
         "pPowerOptions=" + GeneralBytesPointer(&power) + noWait},
        {"ZORV_SetPowerOptions", [&] { return ZORV_SetPowerOptions(handle_, 5); },
         "newPowerOptionsDisplayText=0x5(5)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.call(), ZORV_ResultCode_FunctionNotSupported);
        EXPECT_TRUE(Logged(Line(testCase.name, testCase.arguments)));
    }
    // A request that is answered, sent after them all, is the first to
    // arrive.
    EXPECT_EQ(ZORV_GetMoveAbsoluteParams(handle_, nullptr, 10000), ZORV_ResultCode_Success);
    // Exactly one request in total proves that none of the calls in the table sent anything. The
    // null record passed above is accepted, since the request alone matters here.
    EXPECT_THAT(RequestsSinceOpen(), ElementsAre(Hex("51 04 01 00 50 01")));
}

TEST(GeneralParameterExportSimulationTest, GetVelocityParamsReadsTheSimulatedServosRecord) {
    Testing::OpenedSimulation servo;
    // A fatal assertion inside Open() only leaves that helper; this wrapper ends the test too, so
    // the getter never runs on a device that failed to open.
    ASSERT_NO_FATAL_FAILURE(
        servo.Open(R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})", "27000001"));

    ZORV_VelocityParams params{};
    EXPECT_EQ(ZORV_GetVelocityParams(servo.handle, &params, 10000), ZORV_ResultCode_Success);
    // Asks only for a non-zero velocity, as the zero-initialised record would otherwise hide a
    // getter that wrote nothing.
    EXPECT_GT(params.maxVelocity, 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl
