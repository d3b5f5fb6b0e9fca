/*
 * Drives the home, move, stop, stage, calibration, identify and synchronised-move calls of the C
 * interface against one scripted device and compares the result code, the packets written and the
 * logged call line. Many cases are ExportRow tables handed to bed_.Check() from top to bottom. The
 * device keeps state between rows: once ZORV_SetConnectedProduct has named a stage, home and moves
 * that gave 25 succeed, so the order of rows is part of each test. Tests about waiting times and
 * caller buffers call the functions directly and read the outcome back through bed_.Take() and
 * bed_.LastLine().
 */
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/deviceexportbed.h"

namespace Corvelin::MotionControl {
namespace {

using Testing::DeviceExportBed;
using Testing::ExportRow;

// The log's spelling of DeviceExportBed::Handle. The calls pass the handle itself while the
// expected lines use this text, so the two have to change together.
const std::string Hm = "hDevice=0x1A2B";
// A wait of 0 is logged by name with the number behind it, just as -1 appears as
// ZORV_InfiniteWait(-1).
const std::string NoWait = "maxWaitInMilliseconds=ZORV_NoWait(0)";

// The compact DC servo's catalogue, joined as the device lists it.
const std::string Supported =
    "GWAQ3,GWAQ4,BRESAQ5,BRESBQ5,BRESSCQ5,HYNAQ5,HYNBQ5,Q3KA,Q3KB,Q3KC,Q5KA,Q5KB,Q5KC,Q7KA,Q7KB,Q7KC";

std::string Line(const std::string& call) { return DeviceExportBed::Line(call); }
// The text for a run of zero payload bytes. It is appended directly to a packet header, and its
// count has to match the length in that header: 14 hex goes with Zeros(20), 06 with Zeros(6).
std::string Zeros(int count) { return DeviceExportBed::Zeros(count); }


// GoogleTest builds a new fixture for each test, so every test starts with its own bed and no
// stage named. A test that needs a stage calls SetStage() or has a row that names one.
class MotionExportsTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_EQ can only be used in a function without a result. Take()
    // discards what is pending, so a later comparison of the complete packet list sees just the
    // test's own calls.
    void SetStage() {
        ASSERT_EQ(ZORV_SetConnectedProduct(DeviceExportBed::Handle, "GWAQ3"), 0u);
        bed_.Take();
    }

    // The path is built from HOME, which must be set: constructing a path from a null pointer is
    // undefined.
    std::filesystem::path CalibrationFile() const {
        return std::filesystem::path(std::getenv("HOME")) / "Corvelin" / "QV" / "Calibration" / "27000123.dat";
    }

    DeviceExportBed bed_;
};

// Both sides of the stage rule in one run: first the refusals, then a row that names the stage,
// then the eight move modes, one mode past the end, and a few calls that depend on the stage.
TEST_F(MotionExportsTest, MovesWaitForNothingAndRefuseWithoutAStage) {
    // Without a stage, home and moves give 25 and write no packet, yet their call lines are still
    // logged. Stop is exempt and reaches the wire. The stage row must remain last, since the loop
    // over the modes below relies on it.
    const ExportRow before[] = {
        {"home", [](auto h) { return ZORV_Home(h, 0); }, {}, 25, Line("ZORV_Home(" + Hm + ", " + NoWait + ")")},
        {"absolute", [](auto h) { return ZORV_Move(h, 0, 1000, 0); }, {}, 25,
         Line("ZORV_Move(" + Hm + ", mode=ZORV_MoveMode_Absolute(0), param=1000, " + NoWait + ")")},
        {"continuous", [](auto h) { return ZORV_Move(h, 4, 0, -1); }, {}, 25,
         Line("ZORV_Move(" + Hm + ", mode=ZORV_MoveMode_ContinuousForward(4), param=0, "
                                 "maxWaitInMilliseconds=ZORV_InfiniteWait(-1))")},
        {"stop needs no stage", [](auto h) { return ZORV_Stop(h, 1, 0); }, {"65 04 01 01 50 01"}, 0,
         Line("ZORV_Stop(" + Hm + ", mode=ZORV_StopMode_Immediate(1), " + NoWait + ")")},
        {"stage", [](auto h) { return ZORV_SetConnectedProduct(h, "GWAQ3"); }, {}, 0,
         Line("ZORV_SetConnectedProduct(" + Hm + ", pProductName=\"GWAQ3\")")},
    };
    for (const auto& row : before) {
        bed_.Check(row);
    }

    // Indexed by the mode number, in step with the packet table below. The ninth entry belongs to
    // the invalid mode 8 and is never shown.
    const char* const modes[] = {"Absolute", "AbsoluteToProgrammedPosition", "Relative", "RelativeByProgrammedDistance",
                                 "ContinuousForward", "ContinuousReverse", "JogForward", "JogReverse", ""};
    // Only modes 0 and 2 send the distance: 1000 is 0x3E8, written low byte first as E8 03 00 00.
    // The other valid modes send a short packet and ignore the param of 1000, though it is still
    // logged.
    const std::vector<std::string> written[] = {
        {"53 04 06 00 D0 01 01 00 E8 03 00 00"}, {"53 04 01 00 50 01"}, {"48 04 06 00 D0 01 01 00 E8 03 00 00"},
        {"48 04 01 00 50 01"}, {"57 04 01 01 50 01"}, {"57 04 01 02 50 01"}, {"6A 04 01 01 50 01"},
        {"6A 04 01 02 50 01"}, {}};
    // Runs one past the last valid mode on purpose. Mode 8 gives 12, writes nothing and is logged
    // as a bare number, whereas mode 4 is logged as ZORV_MoveMode_ContinuousForward(4). A new mode
    // needs an entry in both tables and a new bound here.
    for (std::uint8_t mode = 0; mode <= 8; ++mode) {
        const std::string shown = mode == 8 ? "8" : std::string("ZORV_MoveMode_") + modes[mode] + "(" +
                                                        std::to_string(mode) + ")";
        bed_.Check({"mode " + std::to_string(mode), [mode](auto h) { return ZORV_Move(h, mode, 1000, 0); },
                    written[mode], mode == 8 ? 12u : 0u,
                    Line("ZORV_Move(" + Hm + ", mode=" + shown + ", param=1000, " + NoWait + ")")});
    }

    // With the stage named, the home call refused earlier now sends its packet. The distance is
    // signed: -2 goes out in two's complement as FE FF FF FF and is logged as -2.
    const ExportRow after[] = {
        {"home", [](auto h) { return ZORV_Home(h, 0); }, {"43 04 01 00 50 01"}, 0,
         Line("ZORV_Home(" + Hm + ", " + NoWait + ")")},
        {"stop", [](auto h) { return ZORV_Stop(h, 2, 0); }, {"65 04 01 02 50 01"}, 0,
         Line("ZORV_Stop(" + Hm + ", mode=ZORV_StopMode_Profiled(2), " + NoWait + ")")},
        {"negative distance", [](auto h) { return ZORV_Move(h, 2, -2, 0); }, {"48 04 06 00 D0 01 01 00 FE FF FF FF"},
         0, Line("ZORV_Move(" + Hm + ", mode=ZORV_MoveMode_Relative(2), param=-2, " + NoWait + ")")},
    };
    for (const auto& row : after) {
        bed_.Check(row);
    }
}

// A continuous move has no end to wait for, so even an infinite wait of -1 must not block. No
// reply is scripted here.
TEST_F(MotionExportsTest, AContinuousMoveReturnsAtOnceWhateverTheWait) {
    SetStage();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZORV_Move(DeviceExportBed::Handle, 5, 0, -1), 0u);
    // The bound is far above what a call that does not wait needs, so a slow machine does not fail
    // the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(bed_.Take(), std::vector<std::string>{"57 04 01 02 50 01"});
}

TEST_F(MotionExportsTest, HomeEndsOnTheHomedReplyOrTimesOutAfterItsWait) {
    SetStage();
    // One reply is scripted for two home calls. The first call ends on it with 0; the second finds
    // no reply and gives 4 once its wait is over.
    bed_.wire.controller.Expect("43 04 01 00 50 01").Reply("44 04 01 00 01 50");
    EXPECT_EQ(ZORV_Home(DeviceExportBed::Handle, 1000), 0u);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZORV_Home(DeviceExportBed::Handle, 100), 4u);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the full 100 ms were waited. The upper one shows that the call
    // used its own wait and not the 1000 ms of the call before.
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(bed_.Take(), (std::vector<std::string>{"43 04 01 00 50 01", "43 04 01 00 50 01"}));
}

// Unlike the supported-products call, this one reports no needed length: a buffer that is too
// short simply gives 12.
TEST_F(MotionExportsTest, ConnectedProductNameKeepsItsOwnBufferRule) {
    char buffer[8];
    const auto call = [&](std::uint32_t length) {
        // Refilled before each call, so an 'x' still in front proves that the refused call wrote
        // nothing.
        std::memset(buffer, 'x', sizeof(buffer));
        return ZORV_GetConnectedProduct(DeviceExportBed::Handle, buffer, length);
    };
    EXPECT_EQ(call(0), 12u);
    EXPECT_EQ(buffer[0], 'x');
    // With room for the terminator alone and no stage, the result is 25 and the buffer becomes an
    // empty string. A length of 0 fails earlier with 12 and leaves it untouched.
    EXPECT_EQ(call(1), 25u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(bed_.LastLine(), Line("ZORV_GetConnectedProduct(" + Hm + ", pBuffer=" + DeviceExportBed::Pointer(buffer) +
                                    ", bufferLength=1)"));

    SetStage();
    // "GWAQ3" needs five characters and a terminator. Length 5 is therefore refused without a
    // partial copy, and 6 is the smallest that works.
    EXPECT_EQ(call(5), 12u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(call(6), 0u);
    EXPECT_STREQ(buffer, "GWAQ3");
    EXPECT_EQ(ZORV_GetConnectedProduct(DeviceExportBed::Handle, nullptr, 6), 12u);
}

TEST_F(MotionExportsTest, SupportedProductsFollowTheStringBufferConvention) {
    // Sixteen names with 80 characters in total, plus 15 commas, make 95. The logged
    // bufferLength=96 below is this size with the terminator, so a changed catalogue changes both
    // numbers.
    ASSERT_EQ(Supported.size(), 95u);
    const std::uint32_t length = static_cast<std::uint32_t>(Supported.size());
    std::vector<char> buffer(length + 1, 'x');
    std::uint32_t resultLength = 0;
    const auto call = [&](char* target, std::uint32_t size) {
        // Reset each time, so that a length found afterwards was written by this very call.
        resultLength = 0;
        return ZORV_GetConnectedProductsSupported(DeviceExportBed::Handle, target, size, &resultLength);
    };

    // A null buffer of size 0 is a size query and succeeds. The length reported leaves out the
    // terminator, so the caller has to allocate one more.
    EXPECT_EQ(call(nullptr, 0), 0u);
    EXPECT_EQ(resultLength, length);
    // One byte short: 12, but the needed length is still reported. The comparison of all 96
    // characters shows that no part of the text was copied.
    EXPECT_EQ(call(buffer.data(), length), 12u);
    EXPECT_EQ(resultLength, length);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(length + 1, 'x'));
    EXPECT_EQ(call(buffer.data(), length + 1), 0u);
    EXPECT_EQ(resultLength, length);
    EXPECT_EQ(std::string(buffer.data()), Supported);
    EXPECT_EQ(bed_.LastLine(), Line("ZORV_GetConnectedProductsSupported(" + Hm + ", pBuffer=" +
                                    DeviceExportBed::Pointer(buffer.data()) + ", bufferLength=96, pResultLength=" +
                                    DeviceExportBed::Pointer(&resultLength) + ")"));
    EXPECT_EQ(ZORV_GetConnectedProductsSupported(DeviceExportBed::Handle, buffer.data(), length + 1, nullptr), 12u);
}

TEST_F(MotionExportsTest, StageRows) {
    ZORV_ConnectedProductInfo info;
    // A non-zero pattern, so that a write of zeros would show up against the copy as well.
    std::memset(&info, 0x5A, sizeof(info));
    const ZORV_ConnectedProductInfo untouched = info;
    const std::string pInfo = "pProductInfo=" + DeviceExportBed::Pointer(&info);
    // The rows share info: the "info" row fills it and "set info" hands the same record back. The
    // actuator type 0x1234 travels low byte first as 34 12 and is logged in decimal as 4660.
    const ExportRow rows[] = {
        {"info without a stage", [&](auto h) { return ZORV_GetConnectedProductInfo(h, &info); }, {}, 25,
         Line("ZORV_GetConnectedProductInfo(" + Hm + ", " + pInfo + ")")},
        {"unknown name", [](auto h) { return ZORV_SetConnectedProduct(h, "NOPE"); }, {}, 23,
         Line("ZORV_SetConnectedProduct(" + Hm + ", pProductName=\"NOPE\")")},
        {"null name", [](auto h) { return ZORV_SetConnectedProduct(h, nullptr); }, {}, 12,
         Line("ZORV_SetConnectedProduct(" + Hm + ", pProductName=NULL)")},
        {"null info", [](auto h) { return ZORV_SetConnectedProductInfo(h, nullptr); }, {}, 12,
         Line("ZORV_SetConnectedProductInfo(" + Hm + ", pProductInfo=NULL)")},
        {"known name", [](auto h) { return ZORV_SetConnectedProduct(h, "GWAQ3"); }, {}, 0,
         Line("ZORV_SetConnectedProduct(" + Hm + ", pProductName=\"GWAQ3\")")},
        {"info", [&](auto h) { return ZORV_GetConnectedProductInfo(h, &info); }, {}, 0,
         Line("ZORV_GetConnectedProductInfo(" + Hm + ", " + pInfo + ")")},
        {"set info", [&](auto h) { return ZORV_SetConnectedProductInfo(h, &info); }, {}, 0,
         Line("ZORV_SetConnectedProductInfo(" + Hm + ", " + pInfo + ")")},
        {"actuator type", [](auto h) { return ZORV_SetActuatorType(h, 0x1234); }, {"FE 04 34 12 50 01"}, 0,
         Line("ZORV_SetActuatorType(" + Hm + ", actuatorType=4660)")},
    };
    for (const auto& row : rows) {
        bed_.Check(row);
        // Has to be checked right after its row, because the later "info" row overwrites the
        // record.
        if (row.what == "info without a stage") {
            EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0);
        }
    }
    EXPECT_STREQ(info.name, "GWAQ3");
}

TEST_F(MotionExportsTest, CalibrationFollowsTheFileUnderHome) {
    // A file left by an earlier run would turn the first expected state from 1 into 3.
    std::filesystem::remove(CalibrationFile());
    ZORV_CalibrationState state = 0;
    const std::string pState = "pState=" + DeviceExportBed::Pointer(&state);
    // The expected number only labels the row; the value itself is compared after each Check().
    // The inner lambda captures by reference and outlives this call, so it may use state but must
    // not use expected.
    const auto stateIs = [&](ZORV_CalibrationState expected) {
        return ExportRow{"state " + std::to_string(expected),
                         [&](auto h) { return ZORV_GetCalibrationState(h, &state); }, {}, 0,
                         Line("ZORV_GetCalibrationState(" + Hm + ", " + pState + ")")};
    };

    bed_.Check(stateIs(1));
    EXPECT_EQ(state, 1);
    bed_.Check({"null state", [](auto h) { return ZORV_GetCalibrationState(h, nullptr); }, {}, 12,
                Line("ZORV_GetCalibrationState(" + Hm + ", pState=NULL)")});
    bed_.Check({"activate without a file", [](auto h) { return ZORV_ActivateCalibration(h); }, {}, 26,
                Line("ZORV_ActivateCalibration(" + Hm + ")")});

    SetStage();
    std::filesystem::create_directories(CalibrationFile().parent_path());
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the state is asked for.
    std::ofstream(CalibrationFile()) << "0,0\n1000,1020\n";
    // The state goes 1 without a file, 3 with a file that is not active, 2 after activation and 3
    // again after deactivation.
    bed_.Check(stateIs(3));
    EXPECT_EQ(state, 3);
    bed_.Check({"activate", [](auto h) { return ZORV_ActivateCalibration(h); }, {}, 0,
                Line("ZORV_ActivateCalibration(" + Hm + ")")});
    bed_.Check(stateIs(2));
    EXPECT_EQ(state, 2);
    bed_.Check({"deactivate", [](auto h) { return ZORV_DeactivateCalibration(h); }, {}, 0,
                Line("ZORV_DeactivateCalibration(" + Hm + ")")});
    bed_.Check(stateIs(3));
    EXPECT_EQ(state, 3);
    std::filesystem::remove(CalibrationFile());
}

TEST_F(MotionExportsTest, IdentifyAndSynchronisedMoveRows) {
    std::int32_t points[2] = {100, 200};
    ZORV_MoveSyncArray array{};
    // Clears padding too, so the expected payload depends on nothing but the fields set
    // afterwards.
    std::memset(&array, 0, sizeof(array));
    array.axisSelection = 1;
    // One point count, yet two values are sent: 100 and 200 end the packet as 64 00 00 00 C8 00 00
    // 00. The points array must therefore hold both.
    array.pointCount = 1;
    array.points = points;
    ZORV_MoveSyncParams params;
    std::memset(&params, 0, sizeof(params));
    ZORV_MoveSyncStartParams start;
    std::memset(&start, 0, sizeof(start));
    // The rack row sends its second argument, 2, as the third byte of the packet, but the logged
    // line shows the handle alone.
    const ExportRow rows[] = {
        {"identify", [](auto h) { return ZORV_Identify(h); }, {"23 02 00 00 50 01"}, 0,
         Line("ZORV_Identify(" + Hm + ")")},
        {"rack identify", [](auto h) { return ZORV_RackIdentify(h, 2); }, {"23 02 02 00 50 01"}, 0,
         Line("ZORV_RackIdentify(" + Hm + ")")},
        {"sync array", [&](auto h) { return ZORV_SetMoveSyncArray(h, &array); }, {"00 0A 10 00 D0 01 00 00 01 00 01 00 00 00 64 00 00 00 C8 00 00 00"}, 0,
         Line("ZORV_SetMoveSyncArray(" + Hm + ", pParams=" + DeviceExportBed::Pointer(&array) + ")")},
        {"sync params", [&](auto h) { return ZORV_SetMoveSyncParams(h, &params); }, {"03 0A 14 00 D0 01" + Zeros(20)}, 0,
         Line("ZORV_SetMoveSyncParams(" + Hm + ", pParams=" + DeviceExportBed::Pointer(&params) + ")")},
        {"sync start", [&](auto h) { return ZORV_MoveSyncStart(h, &start); }, {"06 0A 06 00 D0 01" + Zeros(6)}, 0,
         Line("ZORV_MoveSyncStart(" + Hm + ", pParams=" + DeviceExportBed::Pointer(&start) + ")")},
        {"null sync array", [](auto h) { return ZORV_SetMoveSyncArray(h, nullptr); }, {}, 12,
         Line("ZORV_SetMoveSyncArray(" + Hm + ", pParams=NULL)")},
    };
    for (const auto& row : rows) {
        bed_.Check(row);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
