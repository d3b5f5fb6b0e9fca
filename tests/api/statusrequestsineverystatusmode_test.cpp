// Through the C interface, on every simulated product and every handle it
// opens (main units, rack bays, channels and axes): whichever status mode
// the application chooses, a status request is answered by the controller,
// not by a status message that happens to come by. In the polling modes the
// controller's own status messages are stopped, so only the answer to the
// request can end its wait; in automatic polling the library's own requests
// bring a move under way into the status, with no call of the application's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the unity build puts this file beside others.
namespace StatusInEveryMode {

using namespace std::chrono_literals;

// Starts a move that runs for seconds, without waiting for it; whether it
// started (a failure is reported).
using StartMove = bool (*)(std::uint32_t handle);

bool MoveOnAndOn(std::uint32_t handle) {
    const std::uint32_t started = ZORV_Move(handle, ZORV_MoveMode_ContinuousForward, 0, 0);
    EXPECT_EQ(started, ZORV_ResultCode_Success) << "continuous move";
    return started == ZORV_ResultCode_Success;
}

// An inertial stage moves in steps: one open-loop step of 20000 at its
// least velocity, 800 a second (no home needed).
bool LongInertialStageJog(std::uint32_t handle) {
    ZORV_PZIM_JogParams jog{};
    EXPECT_EQ(ZORV_PZIM_GetJogParams(handle, &jog, 2000), ZORV_ResultCode_Success);
    jog.mode = 2;
    jog.openLoopStepSize = 20000;
    jog.openLoopMaxVelocity = 800;
    EXPECT_EQ(ZORV_PZIM_SetJogParams(handle, &jog), ZORV_ResultCode_Success);
    const std::uint32_t started = ZORV_Move(handle, ZORV_MoveMode_JogForward, 0, 0);
    EXPECT_EQ(started, ZORV_ResultCode_Success) << "jog";
    return started == ZORV_ResultCode_Success;
}

// One handle of a product: a device opened by its serial number, or a
// channel of the last device opened (ZORV_GetChannel).
struct StatusHandle {
    const char* serialNumber;
    std::uint8_t channel;
    // False where the handle has no status request (ZORV_RequestStatus
    // gives 1 there).
    bool requestsStatus;
    // Null where the handle does not move.
    StartMove move = nullptr;
};

struct StatusProductRow {
    const char* name;
    const char* description;
    // In opening order: a main unit before its channels.
    std::vector<StatusHandle> handles;
};

void PrintTo(const StatusProductRow& row, std::ostream* out) { *out << row.name; }

StatusHandle Device(const char* serialNumber, bool requestsStatus, StartMove move = nullptr) {
    return {serialNumber, 0, requestsStatus, move};
}
StatusHandle Channel(std::uint8_t channel, bool requestsStatus, StartMove move = nullptr) {
    return {nullptr, channel, requestsStatus, move};
}

// A single-stage integrated controller of one of the two board generations.
StatusProductRow Ambrel(const char* partNumber, const char* serialNumber, const char* description) {
    return {partNumber, description, {Device(serialNumber, true, &MoveOnAndOn)}};
}

const StatusProductRow StatusProducts[] = {
    {"WENDRA",
     R"({"PartNumber": "WENDRA", "SerialNumber": 103000001, "Channels": [)"
     R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"}]})",
     {Device("103000001", false), Device("104000001", true, &MoveOnAndOn)}},
    {"WENDRB",
     R"({"PartNumber": "WENDRB", "SerialNumber": 103000002, "Channels": [)"
     R"({"SerialNumber": 104000002, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
     R"({"SerialNumber": 104000003, "BayNumber": 2, "ActuatorType": "VARNEB"}]})",
     {Device("103000002", false), Device("104000002", true, &MoveOnAndOn), Device("104000003", true, &MoveOnAndOn)}},
    {"WENDRC",
     R"({"PartNumber": "WENDRC", "SerialNumber": 103000003, "Channels": [)"
     R"({"SerialNumber": 104000004, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
     R"({"SerialNumber": 104000005, "BayNumber": 2, "ActuatorType": "BREVIA"},)"
     R"({"SerialNumber": 104000006, "BayNumber": 3, "ActuatorType": "VARNEB"}]})",
     {Device("103000003", false), Device("104000004", true, &MoveOnAndOn), Device("104000005", true, &MoveOnAndOn),
      Device("104000006", true, &MoveOnAndOn)}},
    // The benchtop piezo controllers report their status by pushing it only.
    {"YARRIA", R"({"PartNumber": "YARRIA", "SerialNumber": 41000001})", {Device("41000001", false)}},
    {"YARRIB",
     R"({"PartNumber": "YARRIB", "SerialNumber": 71000001, "Channels": [)"
     R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2}]})",
     {Device("71000001", false), Device("91000001", false), Device("91000002", false)}},
    {"YARRIC",
     R"({"PartNumber": "YARRIC", "SerialNumber": 71000002, "Channels": [)"
     R"({"SerialNumber": 91000003, "BayNumber": 1}, {"SerialNumber": 91000004, "BayNumber": 2},)"
     R"({"SerialNumber": 91000005, "BayNumber": 3}]})",
     {Device("71000002", false), Device("91000003", false), Device("91000004", false), Device("91000005", false)}},
    {"FELTRA", R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})",
     {Device("28000001", true, &MoveOnAndOn)}},
    {"DADAZA", R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})",
     {Device("27000001", true, &MoveOnAndOn)}},
    {"NESBIA", R"({"PartNumber": "NESBIA", "SerialNumber": 57000001})",
     {Device("57000001", true), Channel(1, false), Channel(2, false)}},
    {"OTTREA", R"({"PartNumber": "OTTREA", "SerialNumber": 74000001})",
     {Device("74000001", true, &MoveOnAndOn)}},
    // The channels' status messages are switched on the main unit; an axis
    // itself takes manual polling only.
    {"OTTREB", R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})",
     {Device("97000001", false), Channel(1, true, &MoveOnAndOn), Channel(2, true, &MoveOnAndOn),
      Channel(3, true, &MoveOnAndOn), Channel(4, true, &MoveOnAndOn)}},
    {"PREWEA", R"({"PartNumber": "PREWEA", "SerialNumber": 113000001})", {Device("113000001", true)}},
    {"MIRREA", R"({"PartNumber": "MIRREA", "SerialNumber": 68000001})", {Device("68000001", true)}},
    {"GANTRB", R"({"PartNumber": "GANTRB", "SerialNumber": 26000001, "ActuatorType": "DUNVA"})",
     {Device("26000001", true, &MoveOnAndOn)}},
    Ambrel("AMBREA", "45000001", R"({"PartNumber": "AMBREA", "SerialNumber": 45000001})"),
    Ambrel("AMBREC", "45000002", R"({"PartNumber": "AMBREC", "SerialNumber": 45000002})"),
    Ambrel("AMBRELB", "45000003", R"({"PartNumber": "AMBRELB", "SerialNumber": 45000003})"),
    Ambrel("AMBRELD", "45000004", R"({"PartNumber": "AMBRELD", "SerialNumber": 45000004})"),
    Ambrel("AMBRELE", "45000005", R"({"PartNumber": "AMBRELE", "SerialNumber": 45000005})"),
    Ambrel("AMBRELF", "45000006", R"({"PartNumber": "AMBRELF", "SerialNumber": 45000006})"),
    {"ZUBRA", R"({"PartNumber": "ZUBRA", "SerialNumber": 112000001, "ActuatorType": "FYRA"})",
     {Device("112000001", true, &LongInertialStageJog)}},
    {"ZUBRB",
     R"({"PartNumber": "ZUBRB", "SerialNumber": 129000001, "Channels": [)"
     R"({"ActuatorType": "FYRA"}, {"ActuatorType": "FYRA"}, {"ActuatorType": "FYRA"}]})",
     {Device("129000001", false), Channel(1, true, &LongInertialStageJog), Channel(2, true, &LongInertialStageJog),
      Channel(3, true, &LongInertialStageJog)}},
    {"WYBX",
     R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
     R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
     R"({"SerialNumber": 127000001, "BayNumber": 2, "ActuatorType": "VELMOH"}]})",
     {Device("121000001", false), Device("126000001", true, &MoveOnAndOn), Device("127000001", true, &MoveOnAndOn)}},
};

struct StatusMode {
    const char* name;
    ZORV_OperatingMode mode;
};

constexpr StatusMode StatusModes[] = {
    {"pushed by the controller", ZORV_OperatingMode_StatusPushedByController},
    {"manual polling", ZORV_OperatingMode_ManualStatusPolling},
    {"automatic polling", ZORV_OperatingMode_AutomaticStatusPolling},
};

std::int64_t Position(std::uint32_t handle) {
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(handle, ZORV_StatusItemId_Position, &item), ZORV_ResultCode_Success);
    return item.value.integerValue;
}

// Reads the position the library holds until it is no longer `from`, or
// until far longer than any poll should take.
bool PositionLeaves(std::uint32_t handle, std::int64_t from) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (Position(handle) == from) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class StatusRequestsInEveryStatusModeTest : public testing::TestWithParam<StatusProductRow> {
protected:
    // Creates the row's simulation and opens every handle of the row, in its
    // order; the fixture closes and removes them at the end.
    std::vector<std::uint32_t> OpenHandles() {
        std::vector<std::uint32_t> handles;
        product_.Create(GetParam().description);
        std::uint32_t device = 0;
        for (const StatusHandle& each : GetParam().handles) {
            std::uint32_t handle = 0;
            if (each.serialNumber != nullptr) {
                product_.OpenDevice(each.serialNumber, handle);
                device = handle;
            } else {
                EXPECT_EQ(ZORV_GetChannel(device, each.channel, &handle), ZORV_ResultCode_Success)
                    << "channel " << +each.channel;
            }
            handles.push_back(handle);
        }
        return handles;
    }

private:
    Testing::OpenedSimulation product_;
};

TEST_P(StatusRequestsInEveryStatusModeTest, EveryHandleIsAnsweredAndAutomaticPollingFollowsAMove) {
    const StatusProductRow& row = GetParam();
    const std::vector<std::uint32_t> handles = OpenHandles();
    ASSERT_FALSE(HasFailure());

    for (const StatusMode& mode : StatusModes) {
        SCOPED_TRACE(mode.name);
        // Main units first: theirs switch the controller's status messages.
        std::vector<std::uint32_t> modeResults;
        for (const std::uint32_t handle : handles) {
            modeResults.push_back(ZORV_SetStatusMode(handle, mode.mode));
        }
        for (std::size_t i = 0; i < handles.size(); ++i) {
            const StatusHandle& each = row.handles[i];
            SCOPED_TRACE(each.serialNumber != nullptr ? std::string(each.serialNumber)
                                                      : "channel " + std::to_string(each.channel));
            // A handle without a status mode or without automatic polling
            // says so; nothing else fails.
            EXPECT_LE(modeResults[i], std::uint32_t{ZORV_ResultCode_FunctionNotSupported});
            EXPECT_EQ(ZORV_RequestStatus(handles[i], 2000),
                      each.requestsStatus ? ZORV_ResultCode_Success : ZORV_ResultCode_FunctionNotSupported);
            if (mode.mode != ZORV_OperatingMode_AutomaticStatusPolling || each.move == nullptr ||
                modeResults[i] != ZORV_ResultCode_Success) {
                continue;
            }
            // While the move runs no end-of-move message comes and the
            // controller pushes nothing: only the library's own requests
            // can show the position change.
            const std::int64_t from = Position(handles[i]);
            if (each.move(handles[i])) {
                EXPECT_TRUE(PositionLeaves(handles[i], from)) << "the status still shows " << from;
                EXPECT_EQ(ZORV_Stop(handles[i], ZORV_StopMode_Immediate, 0), ZORV_ResultCode_Success);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Products, StatusRequestsInEveryStatusModeTest, testing::ValuesIn(StatusProducts),
                         [](const testing::TestParamInfo<StatusProductRow>& each) {
                             return std::string(each.param.name);
                         });

}  // namespace StatusInEveryMode
}  // namespace
}  // namespace Corvelin::MotionControl
