// Simulated multi-channel controllers taken away while their channels are
// open, and simulation descriptions whose serial numbers collide, through
// the C interface on the controllers' real timers. The device list is read
// after every step; a recorder of Error lines sees the whole session,
// shutdown included.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/startedlibrary.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::CallbackRecorder;

// Runs simulated controllers through create, list, open, close and remove, and compares the whole
// device list against the expected one along the way. Three tests share the descriptions below and
// the helpers ListedDevices and OpenDevice; each starts a library of its own, the second a fresh
// one per case. The first two keep an ErrorLines object outside the library's scope and read it
// after the library is gone, so a complaint raised during shutdown also fails them. The third
// expects refusals, so it waits for their log lines instead of demanding silence.
constexpr const char* RemovalWendrB =
    R"({"PartNumber": "WENDRB", "SerialNumber": 103000001, "Channels": [)"
    R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 104000002, "BayNumber": 2, "ActuatorType": "VARNEB"}]})";
constexpr const char* RemovalWybX =
    R"({"PartNumber": "WYBX", "SerialNumber": 121000001, "Channels": [)"
    R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
    R"({"SerialNumber": 127000001, "BayNumber": 2, "ActuatorType": "VELMOH"}]})";

// The device strings of the device list, in its order.
std::vector<std::string> ListedDevices() {
    std::uint16_t count = 0;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; after a failure the count stays 0 and the result is empty.
    EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    std::vector<ZORV_DeviceInfo> items(count);
    std::uint16_t copied = 0;
    // An empty list skips the second call, so no request for zero items is made with the pointer
    // of an empty vector; copied then stays 0.
    if (count > 0) {
        EXPECT_EQ(ZORV_GetDeviceListItems(0, count, items.data(), &copied), ZORV_ResultCode_Success);
    }
    std::vector<std::string> devices;
    // Bounded by what was copied, not by the count asked for: entries beyond it are only
    // zero-initialised and would show up as empty names.
    for (std::uint16_t index = 0; index < copied; ++index) {
        devices.emplace_back(items[index].device);
    }
    return devices;
}

// Hands the result code back instead of checking it, so that each caller can assert on it and add
// its own message; the handle arrives through the reference.
std::uint32_t OpenDevice(const char* serialNumber, std::uint32_t& handle) {
    return ZORV_Open(serialNumber, "", ZORV_OperatingMode_Default, &handle);
}

// The library's Error lines from start-up to the end of shutdown. Declared
// before the library, registered right after its start-up and never
// unregistered: the shutdown's own lines reach it.
class ErrorLines {
public:
    void Register() {
        ASSERT_EQ(ZORV_RegisterLoggingHandler(&CallbackRecorder::OnLogLine2, ZORV_LogLevel_Error,
                                              ZORV_LogCategoryFilter_All, recorder_.UserData()),
                  ZORV_ResultCode_Success);
    }
    // Meant to be read once the library's scope has closed; read earlier, it would miss the lines
    // of the shutdown.
    std::vector<std::string> Lines() const { return recorder_.Events(); }

private:
    // Its user data stays registered until the library has shut down, so this object has to
    // outlive the library.
    CallbackRecorder recorder_;
};

// One controller with the strings its list entries must show. They repeat the serial numbers of
// the description as text and stand in list order: the number 103000001 is expected back as
// "103000001", ahead of its two channels.
struct RemovalRow {
    const char* name;
    const char* description;
    const char* mainUnit;
    const char* firstChannel;
    const char* secondChannel;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RemovalRow; without it a row would be printed as raw bytes.
void PrintTo(const RemovalRow& row, std::ostream* out) { *out << row.name; }

const RemovalRow RemovalRows[] = {
    {"WendrB", RemovalWendrB, "103000001", "104000001", "104000002"},
    {"WybX", RemovalWybX, "121000001", "126000001", "127000001"},
};

// Adds nothing to the base class; it only carries the row, so the test body runs once for each
// entry of RemovalRows.
class SimulationRemovedUnderOpenChannelsTest : public ::testing::TestWithParam<RemovalRow> {};

// Removed under an open channel, the handle closed afterwards: the same
// simulation created again opens, channel and main unit alike, and nothing
// is left over at the end.
TEST_P(SimulationRemovedUnderOpenChannelsTest, TheSameSimulationCreatedAgainOpens) {
    const RemovalRow& row = GetParam();
    ErrorLines errors;
    {
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());
        errors.Register();
        ASSERT_EQ(ZORV_CreateSimulation(row.description), ZORV_ResultCode_Success);
        // ElementsAre checks order as well as content: the main unit comes first, then the
        // channels by bay.
        ASSERT_THAT(ListedDevices(), ElementsAre(row.mainUnit, row.firstChannel, row.secondChannel));

        std::uint32_t channel = 0;
        ASSERT_EQ(OpenDevice(row.firstChannel, channel), ZORV_ResultCode_Success);
        EXPECT_THAT(ListedDevices(), ElementsAre(row.mainUnit, row.firstChannel, row.secondChannel));
        // The handle is still open here. The removal must succeed anyway and empty the list at
        // once, main unit and unopened channel included.
        ASSERT_EQ(ZORV_RemoveSimulation(row.description), ZORV_ResultCode_Success);
        EXPECT_THAT(ListedDevices(), IsEmpty());
        // The handle outlives its device and must still close cleanly; the list is read again
        // because that close must not bring an entry back.
        EXPECT_EQ(ZORV_Close(channel), ZORV_ResultCode_Success);
        EXPECT_THAT(ListedDevices(), IsEmpty());

        // Uses the same serial numbers again, so anything the first round left registered under
        // them could make this creation or the opens below fail.
        ASSERT_EQ(ZORV_CreateSimulation(row.description), ZORV_ResultCode_Success);
        EXPECT_THAT(ListedDevices(), ElementsAre(row.mainUnit, row.firstChannel, row.secondChannel));
        ASSERT_EQ(OpenDevice(row.firstChannel, channel), ZORV_ResultCode_Success);
        std::uint32_t mainUnit = 0;
        ASSERT_EQ(OpenDevice(row.mainUnit, mainUnit), ZORV_ResultCode_Success);
        EXPECT_THAT(ListedDevices(), ElementsAre(row.mainUnit, row.firstChannel, row.secondChannel));
        EXPECT_EQ(ZORV_Close(channel), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Close(mainUnit), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_RemoveSimulation(row.description), ZORV_ResultCode_Success);
        EXPECT_THAT(ListedDevices(), IsEmpty());
    }
    EXPECT_THAT(errors.Lines(), IsEmpty());
}

// The row's name becomes the test's suffix, as in TheSameSimulationCreatedAgainOpens/WendrB, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Products, SimulationRemovedUnderOpenChannelsTest, ::testing::ValuesIn(RemovalRows),
                         [](const ::testing::TestParamInfo<RemovalRow>& each) { return std::string(each.param.name); });

// The rack's stream is given back once, by whoever holds its last use,
// whether the rack's devices are closed before or after the simulation
// goes: no Error line over the session or its shutdown.
TEST(SimulatedRackStreamTest, IsReleasedOnceWhicheverHandleGoesLast) {
    struct Case {
        const char* name;
        // Serial numbers in the order they are opened, which is also the order their handles are
        // closed.
        std::vector<const char*> opened;
        bool removedWhileOpen;
    };
    // The last case opens bay 2 before the main unit, so the main unit's handle is the last to go;
    // in the case before it, a bay's handle is.
    const std::vector<Case> cases = {
        {"main unit", {"103000001"}, false},
        {"main unit, removed", {"103000001"}, true},
        {"both bays, removed", {"104000001", "104000002"}, true},
        {"main unit and a bay, removed", {"104000002", "103000001"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLines errors;
        {
            Testing::StartedLibrary library;
            ASSERT_TRUE(library.IsStarted());
            errors.Register();
            ASSERT_EQ(ZORV_CreateSimulation(RemovalWendrB), ZORV_ResultCode_Success);
            std::vector<std::uint32_t> handles;
            for (const char* device : c.opened) {
                std::uint32_t handle = 0;
                ASSERT_EQ(OpenDevice(device, handle), ZORV_ResultCode_Success) << device;
                handles.push_back(handle);
            }
            // In the first case the simulation is never removed explicitly, so it is still there
            // when the library shuts down.
            if (c.removedWhileOpen) {
                EXPECT_EQ(ZORV_RemoveSimulation(RemovalWendrB), ZORV_ResultCode_Success);
            }
            for (const auto handle : handles) {
                EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
            }
            // Waits for the use count to reach 0 while the library still runs, so the release is
            // tied to the last close or removal and not to the shutdown. The 60 s only bound the
            // wait.
            EXPECT_TRUE(library.events.WaitForEventsContaining("[ReleaseDataStream] [Complete (useCount=0", 1, 60s));
        }
        EXPECT_THAT(errors.Lines(), IsEmpty());
    }
}

// Serial numbers that collide within a description or with a live
// simulation refuse the creation with 12 and a line naming the number;
// nothing is listed, and the list holds what it held before.
TEST(CollidingSimulationSerialNumbersTest, AreRefusedAndListNothing) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    struct Case {
        const char* name;
        const char* description;
        // The colliding number, which the refusal's log line has to name.
        const char* serialNumber;
    };
    // Run against an empty list, so each collision lies within the description itself.
    const std::vector<Case> alone = {
        {"bays sharing a serial number",
         R"({"PartNumber": "WENDRB", "SerialNumber": 103000009, "Channels": [)"
         R"({"SerialNumber": 104000009, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
         R"({"SerialNumber": 104000009, "BayNumber": 2, "ActuatorType": "VARNEB"}]})",
         "104000009"},
        {"a bay with the rack's serial number",
         R"({"PartNumber": "WENDRB", "SerialNumber": 103000009, "Channels": [)"
         R"({"SerialNumber": 104000008, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
         R"({"SerialNumber": 103000009, "BayNumber": 2, "ActuatorType": "VARNEB"}]})",
         "103000009"},
        {"channels sharing a serial number",
         R"({"PartNumber": "WYBX", "SerialNumber": 121000009, "Channels": [)"
         R"({"SerialNumber": 126000009, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
         R"({"SerialNumber": 126000009, "BayNumber": 2, "ActuatorType": "VARNEB"}]})",
         "126000009"},
    };
    // Each description is consistent in itself and collides only with the two simulations created
    // further down: 104000001, 104000002 and 103000001 belong to RemovalWendrB, 28000001 to the
    // single unit. Run before those exist, they would have nothing to collide with.
    const std::vector<Case> besideOthers = {
        {"a bay with another rack's bay's serial number",
         R"({"PartNumber": "WENDRB", "SerialNumber": 103000009, "Channels": [)"
         R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
         R"({"SerialNumber": 104000008, "BayNumber": 2, "ActuatorType": "VARNEB"}]})",
         "104000001"},
        {"a bay with a single unit's serial number",
         R"({"PartNumber": "WENDRB", "SerialNumber": 103000009, "Channels": [)"
         R"({"SerialNumber": 104000008, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
         R"({"SerialNumber": 28000001, "BayNumber": 2, "ActuatorType": "VARNEB"}]})",
         "28000001"},
        {"a bay with another rack's serial number",
         R"({"PartNumber": "WENDRB", "SerialNumber": 103000009, "Channels": [)"
         R"({"SerialNumber": 104000008, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
         R"({"SerialNumber": 103000001, "BayNumber": 2, "ActuatorType": "VARNEB"}]})",
         "103000001"},
        {"a single unit with a bay's serial number",
         R"({"PartNumber": "FELTRA", "SerialNumber": 104000002, "ActuatorType": "VARNEF"})", "104000002"},
    };
    const auto expectRefused = [&](const Case& c, const std::vector<std::string>& listed) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZORV_CreateSimulation(c.description), ZORV_ResultCode_InvalidArgument);
        EXPECT_EQ(ListedDevices(), listed);
        // One recorder serves all the cases, so the wait proves something only because each case
        // names a different number; a repeated one could be satisfied by an earlier case's line.
        EXPECT_TRUE(library.events.WaitForEventsContaining(
            std::string("Simulation not created: \"SerialNumber\" ") + c.serialNumber, 1, 60s));
    };
    for (const auto& c : alone) {
        expectRefused(c, {});
    }

    ASSERT_EQ(ZORV_CreateSimulation(RemovalWendrB), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_CreateSimulation(R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})"),
              ZORV_ResultCode_Success);
    // The single unit, created last, is expected last although its number is the smallest.
    const std::vector<std::string> listed{"103000001", "104000001", "104000002", "28000001"};
    ASSERT_EQ(ListedDevices(), listed);
    for (const auto& c : besideOthers) {
        expectRefused(c, listed);
    }
    // Each listed device still opens.
    for (const auto& device : listed) {
        std::uint32_t handle = 0;
        ASSERT_EQ(OpenDevice(device.c_str(), handle), ZORV_ResultCode_Success) << device;
        EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_RemoveSimulation(RemovalWendrB), ZORV_ResultCode_Success);
    // Removing the rack takes both bays with it and leaves the other simulation listed.
    EXPECT_THAT(ListedDevices(), ElementsAre("28000001"));
    // The serial number alone is enough to pick the simulation to remove; the rest of its
    // description is not needed.
    EXPECT_EQ(ZORV_RemoveSimulation(R"({"SerialNumber": 28000001})"), ZORV_ResultCode_Success);
    EXPECT_THAT(ListedDevices(), IsEmpty());
}

}  // namespace
}  // namespace Corvelin::MotionControl
