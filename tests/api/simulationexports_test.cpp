#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/openedsimulation.h"
#include "support/simulatedtimebyhand.h"
#include "support/startedlibrary.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

constexpr const char* Q5KA = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";

std::vector<ZORV_DeviceInfo> DeviceList() {
    std::uint16_t count = 0;
    EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    std::vector<ZORV_DeviceInfo> items(count);
    std::uint16_t copied = 0;
    if (count > 0) {
        EXPECT_EQ(ZORV_GetDeviceListItems(0, count, items.data(), &copied), ZORV_ResultCode_Success);
    }
    items.resize(copied);
    return items;
}

TEST(SimulationExportsTest, NeedAStartedLibrary) {
    EXPECT_EQ(ZORV_CreateSimulation(Q5KA), ZORV_ResultCode_StartRequired);
    EXPECT_EQ(ZORV_RemoveSimulation(Q5KA), ZORV_ResultCode_StartRequired);
}

TEST(SimulationExportsTest, CreateAddsTheControllerAndRemoveTakesItAway) {
    Testing::StartedLibrary library;
    CallbackRecorder changes;
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, changes.UserData()),
              ZORV_ResultCode_Success);

    ASSERT_EQ(ZORV_CreateSimulation(Q5KA), ZORV_ResultCode_Success);
    EXPECT_TRUE(library.events.WaitForEventsContaining(std::string("ZORV_CreateSimulation(pDescription=\"") + Q5KA +
                                                           "\")",
                                                       1, 60s));
    ASSERT_TRUE(changes.WaitForDeviceListChanges(1, 60s));
    EXPECT_EQ(+changes.DeviceListChanges()[0].change, ZORV_DeviceListChange_DeviceAdded);
    EXPECT_EQ(changes.DeviceListChanges()[0].device, "27000001");
    const auto list = DeviceList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::uint32_t{list[0].deviceType}, 8u);
    EXPECT_STREQ(list[0].description, "Tessel Brushed Controller");

    ASSERT_EQ(ZORV_RemoveSimulation(R"({"SerialNumber": 27000001})"), ZORV_ResultCode_Success);
    ASSERT_TRUE(changes.WaitForDeviceListChanges(2, 60s));
    EXPECT_EQ(+changes.DeviceListChanges()[1].change, ZORV_DeviceListChange_DeviceRemoved);
    EXPECT_EQ(ZORV_RemoveSimulation(Q5KA), ZORV_ResultCode_InvalidArgument);
    EXPECT_TRUE(DeviceList().empty());
    EXPECT_EQ(changes.DeviceListChanges().size(), 2u);
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange), ZORV_ResultCode_Success);
}

TEST(SimulationExportsTest, RefusedDescriptionsAddNothing) {
    Testing::StartedLibrary library;
    struct Case {
        const char* description;
        std::uint32_t create;
        std::uint32_t remove;
    };
    const std::vector<Case> cases = {
        {"not JSON", ZORV_ResultCode_SimulationCreationError, ZORV_ResultCode_InvalidArgument},
        {"[1, 2]", ZORV_ResultCode_SimulationCreationError, ZORV_ResultCode_InvalidArgument},
        {R"({"PartNumber": "NOSUCH", "SerialNumber": 27000009})", ZORV_ResultCode_SimulationCreationError,
         ZORV_ResultCode_InvalidArgument},
        {R"({"PartNumber": "DADAZA", "SerialNumber": 27000009})", ZORV_ResultCode_SimulationCreationError,
         ZORV_ResultCode_InvalidArgument},
        // The brushless controller is refused a stage it does not carry.
        {R"({"PartNumber": "FELTRA", "SerialNumber": 28000009, "ActuatorType": "VARNELE"})",
         ZORV_ResultCode_SimulationCreationError, ZORV_ResultCode_InvalidArgument},
        // One bay of the brushless rack without a stage it knows refuses the
        // whole rack; the refusal quotes the name as every refusal does.
        {R"({"PartNumber": "WENDRB", "SerialNumber": 103000009, "Channels": [)"
         R"({"SerialNumber": 104000008, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
         R"({"SerialNumber": 104000009, "BayNumber": 2, "ActuatorType": "GORVAA \"X\" Axis"}]})",
         ZORV_ResultCode_SimulationCreationError, ZORV_ResultCode_InvalidArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(ZORV_CreateSimulation(c.description), c.create);
        EXPECT_EQ(ZORV_RemoveSimulation(c.description), c.remove);
    }
    EXPECT_TRUE(DeviceList().empty());
    EXPECT_TRUE(library.events.WaitForEventsContaining("unknown \"ActuatorType\" \"VARNELE\"", 1, 60s));
    EXPECT_TRUE(library.events.WaitForEventsContaining(R"(unknown "ActuatorType" "GORVAA \"X\" Axis")", 1, 60s));

    EXPECT_EQ(ZORV_CreateSimulation(nullptr), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(ZORV_RemoveSimulation(nullptr), ZORV_ResultCode_InvalidArgument);
    EXPECT_TRUE(library.events.WaitForEventsContaining("ZORV_CreateSimulation(pDescription=NULL)", 1, 60s));

    // An unknown stage still builds the controller, with a warning.
    EXPECT_EQ(ZORV_CreateSimulation(R"({"PartNumber": "DADAZA", "SerialNumber": 27000005, "ActuatorType": "Q9"})"),
              ZORV_ResultCode_Success);
    EXPECT_TRUE(library.events.WaitForEventsContaining("unknown \"ActuatorType\" \"Q9\"", 1, 60s));
    EXPECT_EQ(DeviceList().size(), 1u);
}

// The simulations belong to one session: one created after a restart is
// announced to the new session, and none can be created in between.
TEST(SimulationExportsTest, ASecondSessionGetsItsOwnAnnouncements) {
    {
        Testing::StartedLibrary first;
        ASSERT_EQ(ZORV_CreateSimulation(Q5KA), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_CreateSimulation(Q5KA), ZORV_ResultCode_StartRequired);
    Testing::StartedLibrary second;
    CallbackRecorder changes;
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, changes.UserData()),
              ZORV_ResultCode_Success);
    EXPECT_TRUE(DeviceList().empty());
    ASSERT_EQ(ZORV_CreateSimulation(Q5KA), ZORV_ResultCode_Success);
    ASSERT_TRUE(changes.WaitForDeviceListChanges(1, 60s));
    EXPECT_EQ(DeviceList().size(), 1u);
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange), ZORV_ResultCode_Success);
}

// Each listed device's type, by serial number.
std::map<std::string, std::uint32_t> DeviceTypes() {
    std::map<std::string, std::uint32_t> types;
    for (const ZORV_DeviceInfo& info : DeviceList()) {
        types[info.device] = info.deviceType;
    }
    return types;
}

bool ReadFlag(std::uint32_t device, ZORV_StatusItemId id) {
    ZORV_StatusItem item{};
    EXPECT_EQ(ZORV_GetStatusItem(device, id, &item), ZORV_ResultCode_Success);
    return item.value.booleanValue != 0;
}

// Homes the device and moves it to `target`, then asks for its status until
// it rests: the completion still shows the stage moving; it comes to rest on
// the controller's next tick, whose status push (seen by `status`, registered
// for the device) changes the items. Then it is homed and at the target.
void ExpectHomesAndMovesTo(std::uint32_t device, CallbackRecorder& status, std::int64_t target) {
    EXPECT_EQ(ZORV_Home(device, 60000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_Absolute, static_cast<std::int32_t>(target), 30000),
              ZORV_ResultCode_Success);
    bool stopped = false;
    for (int attempt = 0; attempt < 50 && !stopped; ++attempt) {
        const std::size_t seen = status.NotificationCount(ZORV_NotificationId_StatusItemsChanged);
        ASSERT_EQ(ZORV_RequestStatus(device, 2000), ZORV_ResultCode_Success);
        stopped = !ReadFlag(device, ZORV_StatusItemId_MovingClockwise) &&
                  !ReadFlag(device, ZORV_StatusItemId_MovingCounterclockwise);
        if (!stopped) {
            status.WaitForNotifications(ZORV_NotificationId_StatusItemsChanged, seen + 1, 2s);
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(ReadFlag(device, ZORV_StatusItemId_Homed));
    ZORV_StatusItem position{};
    ASSERT_EQ(ZORV_GetStatusItem(device, ZORV_StatusItemId_Position, &position), ZORV_ResultCode_Success);
    EXPECT_EQ(std::int64_t{position.value.integerValue}, target);
}

// A stage the catalogue does not know (a misspelt actuator, say): the
// controller is created, and its open fails with 23 and a line that says
// why.
TEST(SimulationExportsTest, AnUnknownStageFailsTheOpenWithALineNamingTheCause) {
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(
        product.Create(R"({"PartNumber": "DADAZA", "SerialNumber": 27000005, "ActuatorType": "Q9"})"));
    ASSERT_TRUE(product.changes.WaitForDeviceListChanges(1, 60s));
    std::uint32_t device = 0;
    EXPECT_EQ(ZORV_Open("27000005", "", ZORV_OperatingMode_Default, &device), 23u);
    EXPECT_TRUE(product.library.events.WaitForEventsContaining(
        R"(Open device (27000005 on "") failed: Unable to set operating modes, error code 23 )"
        R"((ConnectedProductNotSupported): the stage the controller reports is not supported)",
        1, 60s));
}

// Status modes that conflict (the low three bits 3, 5, 6 or 7) fail the
// open with 5 and leave nothing open: the same controller opens afterwards.
TEST(SimulationExportsTest, ConflictingStatusModesFailTheOpen) {
    Testing::OpenedSimulation shutter;
    ASSERT_NO_FATAL_FAILURE(shutter.Create(R"({"PartNumber": "MIRREA", "SerialNumber": 68000003})"));
    for (const ZORV_OperatingMode statusMode : {0x3u, 0x5u, 0x6u, 0x7u}) {
        std::uint32_t device = 0;
        EXPECT_EQ(ZORV_Open("68000003", "", ZORV_OperatingMode_Default | statusMode, &device), ZORV_ResultCode_Fail)
            << statusMode;
        EXPECT_EQ(device, 0u);
    }
    std::uint32_t device = 0;
    const ZORV_OperatingMode manual =
        ZORV_OperatingMode{ZORV_OperatingMode_Default} | ZORV_OperatingMode_ManualStatusPolling;
    ASSERT_NO_FATAL_FAILURE(shutter.OpenDevice("68000003", device, manual));
}

// The compact brushless controller reads its limit switches but does not
// write them, and has no DC PID record: both exports answer 1 after their
// line.
TEST(SimulationExportsTest, TheBrushlessControllerRefusesWhatItDoesNotHave) {
    Testing::OpenedSimulation brushless;
    ASSERT_NO_FATAL_FAILURE(
        brushless.Open(R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})", "28000001"));
    const std::uint32_t device = brushless.handle;
    ZORV_LimitSwitchParams limits{};
    ASSERT_EQ(ZORV_GetLimitSwitchParams(device, &limits, 1000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_SetLimitSwitchParams(device, &limits), ZORV_ResultCode_FunctionNotSupported);
    ZORV_DcPidParams pid{};
    EXPECT_EQ(ZORV_GetDcPidParams(device, &pid, 0), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_TRUE(brushless.library.events.WaitForEventsContaining("ZORV_GetDcPidParams(", 1, 60s));
}

// The compact stepper controller takes any actuator type, carrying its 6 mm
// stage for one it does not know, but needs one.
TEST(SimulationExportsTest, TheStepperControllerTakesAnyActuatorTypeButNeedsOne) {
    Testing::OpenedSimulation stepper;
    EXPECT_EQ(ZORV_CreateSimulation(R"({"PartNumber": "GANTRB", "SerialNumber": 26000009})"),
              ZORV_ResultCode_SimulationCreationError);
    EXPECT_TRUE(DeviceList().empty());
    ASSERT_NO_FATAL_FAILURE(
        stepper.Create(R"({"PartNumber": "GANTRB", "SerialNumber": 26000002, "ActuatorType": "dunvc"})"));
    ASSERT_TRUE(stepper.changes.WaitForDeviceListChanges(1, 60s));
    const auto list = DeviceList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::uint32_t{list[0].deviceType}, 11u);
    EXPECT_STREQ(list[0].description, "Tessel Stepper Controller");
    std::uint32_t device = 0;
    ASSERT_NO_FATAL_FAILURE(stepper.OpenDevice("26000002", device));
    char stage[64] = {};
    ASSERT_EQ(ZORV_GetConnectedProduct(device, stage, sizeof(stage)), ZORV_ResultCode_Success);
    EXPECT_STREQ(stage, "DUNVA");
    EXPECT_EQ(ZORV_SetBowIndex(device, 19), ZORV_ResultCode_Success);
    ZORV_BowIndex bowIndex = 0;
    EXPECT_EQ(ZORV_GetBowIndex(device, &bowIndex, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(bowIndex, 19);
    std::int32_t encoder = 0;
    EXPECT_EQ(ZORV_SetEncoderCounter(device, 1000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_GetEncoderCounter(device, &encoder, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(encoder, 284444);
}

// Simulated time for the start-ups made while it lives: a tick every
// millisecond on a thread of its own, a hundred times the controllers' real
// pace, so that requests are answered and homing and moves complete without
// the real period. (The example program is the session on the real timer.)
class FastSimulatedTime : public Testing::SimulatedTimeByHand {
public:
    FastSimulatedTime() { Run(); }
};

// The simulated products an application can open through the C interface,
// one row each: its description, how it is listed, and the stage its open
// identifies. Every later simulation adds its row.
struct SimulatedProductRow {
    const char* name;
    const char* description;
    const char* serialNumber;
    std::uint32_t deviceType;
    const char* stage;
    // A second controller of the product whose open fails (null for none).
    const char* unopenable;
    std::uint32_t unopenableResult;
    const char* unopenableSerialNumber;
};

void PrintTo(const SimulatedProductRow& row, std::ostream* out) { *out << row.name; }

const SimulatedProductRow SimulatedProducts[] = {
    // A stage the catalogue does not know: created, but it cannot be opened.
    {"DcServo", Q5KA, "27000001", 8, "Q5KA",
     R"({"PartNumber": "DADAZA", "SerialNumber": 27000005, "ActuatorType": "Q9"})", 23u, "27000005"},
    {"Brushless", R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})", "28000001", 7,
     "VARNEF", nullptr, 0, nullptr},
    // The stage id in its hardware information names the stage.
    {"Stepper", R"({"PartNumber": "GANTRB", "SerialNumber": 26000001, "ActuatorType": "DUNVA"})", "26000001", 11,
     "DUNVA", nullptr, 0, nullptr},
    // The stage is the controller itself: its open names it from the model.
    {"IntegratedStage", R"({"PartNumber": "AMBRELF", "SerialNumber": 45000001})", "45000001", 13, "AMBRELF", nullptr,
     0, nullptr},
};

// An application's whole session with a simulated controller, on simulated
// time: created and announced, opened (identifying its stage), homed, moved
// to 1 mm, its status read, closed and removed, and every thread gone.
class SimulatedProductThroughTheCInterfaceTest : public testing::TestWithParam<SimulatedProductRow> {};

TEST_P(SimulatedProductThroughTheCInterfaceTest, HomesAndMovesToOneMillimetre) {
    const SimulatedProductRow& row = GetParam();
    const Testing::ThreadCensus threads;
    {
        // Before the library starts and after it has shut down.
        FastSimulatedTime time;
        // Outlives the library: a notification raised as the device closes
        // may still be on its way.
        CallbackRecorder status;
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Create(row.description));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(1, 60s));
        ASSERT_EQ(std::uint32_t{DeviceList().at(0).deviceType}, row.deviceType);

        std::uint32_t device = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice(row.serialNumber, device));
        char stage[64] = {};
        ASSERT_EQ(ZORV_GetConnectedProduct(device, stage, sizeof(stage)), ZORV_ResultCode_Success);
        EXPECT_STREQ(stage, row.stage);
        ASSERT_EQ(ZORV_RegisterNotificationHandler(device, &CallbackRecorder::OnNotification, status.UserData()),
                  ZORV_ResultCode_Success);
        std::int64_t target = 0;
        ASSERT_EQ(ZORV_ConvertFromPhysicalToDevice(device, 1, 1, 1.0, &target), ZORV_ResultCode_Success);
        EXPECT_GT(target, 0);
        ExpectHomesAndMovesTo(device, status, target);
        EXPECT_EQ(product.Close(device), ZORV_ResultCode_Success);

        if (row.unopenable != nullptr) {
            ASSERT_EQ(ZORV_CreateSimulation(row.unopenable), ZORV_ResultCode_Success);
            std::uint32_t unknown = 0;
            EXPECT_EQ(ZORV_Open(row.unopenableSerialNumber, "", ZORV_OperatingMode_Default, &unknown),
                      row.unopenableResult);
        }
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

INSTANTIATE_TEST_SUITE_P(Products, SimulatedProductThroughTheCInterfaceTest, testing::ValuesIn(SimulatedProducts),
                         [](const testing::TestParamInfo<SimulatedProductRow>& each) {
                             return std::string(each.param.name);
                         });

// The universal motor controller with two brushless channels: the main
// unit and each channel are listed and opened on their own; each channel
// homes and moves while its status follows the channel record.
TEST(SimulatedWybXThroughTheCInterfaceTest, OpensTheMainUnitAndHomesAndMovesEachChannel) {
    constexpr const char* WybX =
        R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
        R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
        R"({"SerialNumber": 126000002, "BayNumber": 2, "ActuatorType": "GORVAA X AXIS"}]})";
    const Testing::ThreadCensus threads;
    {
        FastSimulatedTime time;
        // Each channel's recorder outlives the library: a notification raised
        // as a channel closes may still be on its way on the simulator's thread.
        CallbackRecorder channelRecorders[2];
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Create(WybX));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(3, 60s));
        EXPECT_EQ(DeviceTypes(), (std::map<std::string, std::uint32_t>{
                             {"121000001", 20u}, {"126000001", 21u}, {"126000002", 21u}}));

        std::uint32_t unit = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice("121000001", unit));
        // The model "WYBX" is none of the three the host counts ports for.
        std::uint8_t ports = 99;
        EXPECT_EQ(ZORV_GetIoConfigurationNumberOfPortsSupported(unit, &ports), ZORV_ResultCode_Success);
        EXPECT_EQ(ports, 0u);
        int recorderIndex = 0;
        for (const char* serial : {"126000001", "126000002"}) {
            SCOPED_TRACE(serial);
            std::uint32_t channel = 0;
            ASSERT_NO_FATAL_FAILURE(product.OpenDevice(serial, channel));
            CallbackRecorder& status = channelRecorders[recorderIndex++];
            ASSERT_EQ(ZORV_RegisterNotificationHandler(channel, &CallbackRecorder::OnNotification, status.UserData()),
                      ZORV_ResultCode_Success);
            ExpectHomesAndMovesTo(channel, status, 20000);  // 1 mm
            EXPECT_EQ(product.Close(channel), ZORV_ResultCode_Success);
        }
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

// The benchtop brushless rack with two bays: the rack and each bay are
// listed and opened on their own, each bay's stage identified from its
// stage-axis record; each bay enables, homes and moves on the real timers.
TEST(SimulatedWendrXThroughTheCInterfaceTest, OpensTheRackAndHomesAndMovesEachBay) {
    constexpr const char* WendrB =
        R"({"PartNumber": "WENDRB", "SerialNumber": 103000001, "Channels": [)"
        R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
        R"({"SerialNumber": 104000002, "BayNumber": 2, "ActuatorType": "VARNEB"}]})";
    constexpr const char* WendrC =
        R"({"PartNumber": "WENDRC", "SerialNumber": 103000002, "Channels": [)"
        R"({"SerialNumber": 104000003, "BayNumber": 1, "ActuatorType": "VARNEC"},)"
        R"({"SerialNumber": 104000004, "BayNumber": 2, "ActuatorType": "VARNED"},)"
        R"({"SerialNumber": 104000005, "BayNumber": 3, "ActuatorType": "BREVIA"}]})";
    const Testing::ThreadCensus threads;
    {
        FastSimulatedTime time;
        // Each bay's recorder outlives the library: a notification raised as
        // a bay closes may still be on its way on the simulator's thread.
        CallbackRecorder bayRecorders[2];
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Create(WendrB));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(3, 60s));
        EXPECT_EQ(DeviceTypes(), (std::map<std::string, std::uint32_t>{
                             {"103000001", 0u}, {"104000001", 1u}, {"104000002", 1u}}));

        std::uint32_t rack = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice("103000001", rack));
        std::uint8_t ports = 99;
        EXPECT_EQ(ZORV_GetIoConfigurationNumberOfPortsSupported(rack, &ports), ZORV_ResultCode_Success);
        EXPECT_EQ(ports, 2u);
        for (const ZORV_RackBayNumber bay : {ZORV_RackBayNumber{0}, ZORV_RackBayNumber{1}}) {
            ZORV_RackBayOccupiedState state = 0;
            EXPECT_EQ(ZORV_GetRackBayOccupiedState(rack, bay, &state, 2000), ZORV_ResultCode_Success);
            EXPECT_EQ(state, ZORV_RackBayOccupiedState_Occupied) << "bay " << bay;
        }
        int recorderIndex = 0;
        for (const auto& [serial, stageName] : {std::pair{"104000001", "VARNEA"}, std::pair{"104000002", "VARNEB"}}) {
            SCOPED_TRACE(serial);
            std::uint32_t bay = 0;
            ASSERT_NO_FATAL_FAILURE(product.OpenDevice(serial, bay));
            char stage[64] = {};
            ASSERT_EQ(ZORV_GetConnectedProduct(bay, stage, sizeof(stage)), ZORV_ResultCode_Success);
            EXPECT_STREQ(stage, stageName);
            ZORV_EnableState enabled = 0;
            EXPECT_EQ(ZORV_GetEnableState(bay, &enabled, 2000), ZORV_ResultCode_Success);
            EXPECT_EQ(enabled, 2u);
            EXPECT_EQ(ZORV_SetEnableState(bay, 1, 1000), ZORV_ResultCode_Success);
            CallbackRecorder& status = bayRecorders[recorderIndex++];
            ASSERT_EQ(ZORV_RegisterNotificationHandler(bay, &CallbackRecorder::OnNotification, status.UserData()),
                      ZORV_ResultCode_Success);
            ExpectHomesAndMovesTo(bay, status, 20000);  // 1 mm
            EXPECT_EQ(product.Close(bay), ZORV_ResultCode_Success);
        }
        EXPECT_EQ(product.Close(rack), ZORV_ResultCode_Success);
        EXPECT_EQ(product.Remove(WendrB), ZORV_ResultCode_Success);

        // A three-bay housing has a third I/O port.
        ASSERT_NO_FATAL_FAILURE(product.Create(WendrC));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(10, 60s));
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice("103000002", rack));
        EXPECT_EQ(ZORV_GetIoConfigurationNumberOfPortsSupported(rack, &ports), ZORV_ResultCode_Success);
        EXPECT_EQ(ports, 3u);
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}


// The universal motor controller with a brushless and a stepper channel:
// the stepper channel opens holding its VELMOH actuator, offers its
// variants, takes a product by name while the channel's report stays held,
// homes and moves.
TEST(SimulatedWybXThroughTheCInterfaceTest, TheStepperChannelHoldsVelmohHomesAndMoves) {
    constexpr const char* WybXWithStepper =
        R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
        R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
        R"({"SerialNumber": 127000001, "BayNumber": 2, "ActuatorType": "VELMOH"}]})";
    const Testing::ThreadCensus threads;
    {
        FastSimulatedTime time;
        CallbackRecorder status;
        Testing::OpenedSimulation product;
        ASSERT_NO_FATAL_FAILURE(product.Create(WybXWithStepper));
        ASSERT_TRUE(product.changes.WaitForDeviceListChanges(3, 60s));
        EXPECT_EQ(DeviceTypes(), (std::map<std::string, std::uint32_t>{
                             {"121000001", 20u}, {"126000001", 21u}, {"127000001", 22u}}));

        std::uint32_t channel = 0;
        ASSERT_NO_FATAL_FAILURE(product.OpenDevice("127000001", channel));
        char held[64] = {};
        ASSERT_EQ(ZORV_GetConnectedProduct(channel, held, sizeof(held)), ZORV_ResultCode_Success);
        EXPECT_STREQ(held, "VELMOH");
        char names[200] = {};
        std::uint32_t length = 0;
        ASSERT_EQ(ZORV_GetConnectedProductsSupported(channel, names, sizeof(names), &length), ZORV_ResultCode_Success);
        EXPECT_STREQ(names, "VELMOH,OSTVIC,OSTVIND,OSTVIND/M,OSTVIC/M");
        // The channel at bay 2 is told the actuator type; the simulation
        // does not keep it, so the reload reads VELMOH again.
        EXPECT_EQ(ZORV_SetConnectedProduct(channel, "OSTVIC"), ZORV_ResultCode_Success);
        EXPECT_TRUE(product.library.events.WaitForEventsContaining("TX (6 bytes) [FE 04 BB 00 22 01]", 1, 60s));
        ASSERT_EQ(ZORV_GetConnectedProduct(channel, held, sizeof(held)), ZORV_ResultCode_Success);
        EXPECT_STREQ(held, "VELMOH");

        ASSERT_EQ(ZORV_RegisterNotificationHandler(channel, &CallbackRecorder::OnNotification, status.UserData()),
                  ZORV_ResultCode_Success);
        ExpectHomesAndMovesTo(channel, status, 409600);  // 1 mm
    }
    EXPECT_TRUE(threads.WaitUntilStartedThreadsEnd()) << threads.StartedThreads().size() << " still running";
}

}  // namespace
}  // namespace Corvelin::MotionControl
