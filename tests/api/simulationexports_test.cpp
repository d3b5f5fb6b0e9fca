#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/startedlibrary.h"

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
                                                       1, 5s));
    ASSERT_TRUE(changes.WaitForDeviceListChanges(1, 5s));
    EXPECT_EQ(changes.DeviceListChanges()[0].change, ZORV_DeviceListChange_DeviceAdded);
    EXPECT_EQ(changes.DeviceListChanges()[0].device, "27000001");
    const auto list = DeviceList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].deviceType, 8u);
    EXPECT_STREQ(list[0].description, "Tessel Brushed Controller");

    ASSERT_EQ(ZORV_RemoveSimulation(R"({"SerialNumber": 27000001})"), ZORV_ResultCode_Success);
    ASSERT_TRUE(changes.WaitForDeviceListChanges(2, 5s));
    EXPECT_EQ(changes.DeviceListChanges()[1].change, ZORV_DeviceListChange_DeviceRemoved);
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(ZORV_CreateSimulation(c.description), c.create);
        EXPECT_EQ(ZORV_RemoveSimulation(c.description), c.remove);
    }
    EXPECT_TRUE(DeviceList().empty());

    EXPECT_EQ(ZORV_CreateSimulation(nullptr), ZORV_ResultCode_InvalidArgument);
    EXPECT_EQ(ZORV_RemoveSimulation(nullptr), ZORV_ResultCode_InvalidArgument);
    EXPECT_TRUE(library.events.WaitForEventsContaining("ZORV_CreateSimulation(pDescription=NULL)", 1, 5s));

    // An unknown stage still builds the controller, with a warning.
    EXPECT_EQ(ZORV_CreateSimulation(R"({"PartNumber": "DADAZA", "SerialNumber": 27000005, "ActuatorType": "Q9"})"),
              ZORV_ResultCode_Success);
    EXPECT_TRUE(library.events.WaitForEventsContaining("unknown \"ActuatorType\" \"Q9\"", 1, 5s));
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
    ASSERT_TRUE(changes.WaitForDeviceListChanges(1, 5s));
    EXPECT_EQ(DeviceList().size(), 1u);
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange), ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
