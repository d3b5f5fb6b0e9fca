// The single-channel benchtop steppers, which have no simulated twin,
// through the C interface: a third-generation controller behind a
// pseudo-terminal and a fourth-generation one behind a loopback TCP
// listener, each scripted at the single-unit address, found by discovery,
// given a stage by name, homed, moved and read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "zorv_qv_native.h"
#include "support/hexbytes.h"
#include "support/scriptedproduct.h"
#include "support/scriptedstepper.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

struct SingleStepperOpen {
    const char* name;
    bool pseudoTerminal;
    Testing::StepperChannelScript script;
    std::uint32_t deviceType;
};

void PrintTo(const SingleStepperOpen& open, std::ostream* out) { *out << open.name; }

class BenchtopStepperExportsTest : public ::testing::TestWithParam<SingleStepperOpen> {
protected:
    BenchtopStepperExportsTest() {
        if (GetParam().pseudoTerminal) {
            auto terminal = std::make_unique<Testing::PseudoTerminalLink>();
            available_ = terminal->IsAvailable();
            connections_ = terminal->GetPortPath();
            link_ = std::move(terminal);
        } else {
            auto loopback = std::make_unique<Testing::LoopbackLink>();
            connections_ = loopback->Endpoint();
            link_ = std::move(loopback);
        }
        controller_ = std::make_unique<Testing::ScriptedController>(*link_, 0x50);
        // Home: done at once; an absolute move to 819200: done there, homed
        // and enabled.
        controller_->Allow("43 04 01 00 50 01").Reply("44 04 01 00 01 50");
        controller_->Allow("53 04 06 00 D0 01 01 00 00 80 0C 00")
            .Reply("64 04 0E 00 81 50 01 00 00 80 0C 00 00 80 0C 00 00 04 00 80");
        controller_->Allow("FE 04 B2 00 50 01");
        Testing::ScriptStepperChannel(*controller_, GetParam().script);
    }
    ~BenchtopStepperExportsTest() override {
        controller_.reset();
        link_.reset();
    }

    bool available_ = true;
    std::string connections_;
    std::unique_ptr<Testing::FramingScriptedLink> link_;
    std::unique_ptr<Testing::ScriptedController> controller_;
};

TEST_P(BenchtopStepperExportsTest, OpensPresetsHomesMovesAndReadsWhatTheConnectLoaded) {
    if (!available_) {
        GTEST_SKIP() << "no pseudo-terminal link could be made";
    }
    Testing::StartedLibrary library(connections_);
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 1u);
    ZORV_DeviceInfo record{};
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 1, &record, &copied), ZORV_ResultCode_Success);
    ASSERT_EQ(copied, 1u);
    EXPECT_EQ(std::uint32_t{record.deviceType}, GetParam().deviceType);
    EXPECT_STREQ(record.description, "Benchtop Stepper Controller");
    // The discovery probe's goodbye, on a connection of its own over TCP,
    // may come after the open began: taken before the counts below.
    ASSERT_TRUE(controller_->WaitForRequest("02 00 00 00 50 01", std::chrono::seconds(60)));

    std::uint32_t device = 0;
    const std::string serial = std::to_string(GetParam().script.serialNumber);
    ASSERT_EQ(ZORV_Open(serial.c_str(), "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);

    // Read from what the connect loaded, without asking.
    ZORV_StepperLoopParams loop{};
    EXPECT_EQ(ZORV_GetStepperLoopParams(device, &loop, 0), ZORV_ResultCode_Success);
    ZORV_TriggerParamsForStepper trigger = 0xFF;
    EXPECT_EQ(ZORV_GetTriggerParamsForStepper(device, &trigger, 0), ZORV_ResultCode_Success);
    ZORV_BowIndex bowIndex = 0xFF;
    EXPECT_EQ(ZORV_GetBowIndex(device, &bowIndex, 0), ZORV_ResultCode_Success);

    // Only the fourth generation takes an actuator type.
    EXPECT_EQ(ZORV_SetActuatorType(device, 178), GetParam().deviceType == 16 ? ZORV_ResultCode_Success
                                                                              : ZORV_ResultCode_FunctionNotSupported);
    if (GetParam().deviceType == 16) {
        // Over the wire: wait until the controller has it.
        EXPECT_TRUE(controller_->WaitForRequest("FE 04 B2 00 50 01", std::chrono::seconds(60)));
    }

    EXPECT_EQ(ZORV_Home(device, 2000), ZORV_ResultCode_ConnectedProductNotSet);
    ASSERT_EQ(ZORV_SetConnectedProduct(device, "VELMOF"), ZORV_ResultCode_Success);
    double physical = 1.0;
    std::int64_t counts = 0;
    ASSERT_EQ(ZORV_ConvertFromPhysicalToDevice(device, ZORV_ScaleType_Distance, ZORV_Unit_Millimetres, physical,
                                               &counts),
              ZORV_ResultCode_Success);
    EXPECT_EQ(counts, 819200);

    EXPECT_EQ(ZORV_Home(device, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_Absolute, static_cast<std::int32_t>(counts), 2000), ZORV_ResultCode_Success);
    ZORV_StepperStatus status{};
    ASSERT_EQ(ZORV_GetStepperStatus(device, &status, 0), ZORV_ResultCode_Success);
    const std::int32_t position = status.position;
    EXPECT_EQ(position, 819200);

    // Status updates off, then goodbye; over the wire, so waited for.
    const std::size_t beforeClose = controller_->Requests().size();
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    ASSERT_TRUE(controller_->WaitForRequests(beforeClose + 2, std::chrono::seconds(60)));
    EXPECT_EQ(Testing::ToHex(controller_->Requests().back().data(), 6), "02 00 00 00 50 01");
}

INSTANTIATE_TEST_SUITE_P(
    SingleUnits, BenchtopStepperExportsTest,
    ::testing::Values(SingleStepperOpen{"ThirdGenerationBehindAPseudoTerminal", true, {40000011, 3, 3, 1, 5, false}, 15},
                      SingleStepperOpen{"FourthGenerationOverLoopbackTcp", false, {40000012, 4, 4, 0, 0, false}, 16}),
    [](const ::testing::TestParamInfo<SingleStepperOpen>& each) { return std::string(each.param.name); });

// The stepper rack over loopback TCP: main unit at 0x11 with two bays, a
// third-generation one at 0x21 and a fourth-generation one at 0x22, found
// by discovery as three devices; the first bay opened through the rack,
// the second by its own serial number.
TEST(BenchtopStepperRackExportsTest, OpensTheRackAndBothBaysAndShutsThemDownAtTheLastClose) {
    Testing::LoopbackLink link;
    Testing::ScriptedController rack{link, 0x11};
    Testing::ScriptedController firstBay{link, 0x21};
    Testing::ScriptedController secondBay{link, 0x22};
    Testing::ScriptStepperRack(rack, 70000001, 2);
    const Testing::StepperChannelScript first{90000001, 3, 3, 1, 5, true};
    const Testing::StepperChannelScript second{90000002, 4, 4, 0, 0, true};
    firstBay.Allow("43 04 01 00 21 01").Reply("44 04 01 00 01 21");
    firstBay.Allow("53 04 06 00 A1 01 01 00 00 80 0C 00")
        .Reply("64 04 0E 00 81 21 01 00 00 80 0C 00 00 80 0C 00 00 04 00 80");
    secondBay.Expect("FE 04 B2 00 22 01");
    Testing::ScriptStepperChannel(firstBay, first);
    Testing::ScriptStepperChannel(secondBay, second);

    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 3u);
    ZORV_DeviceInfo records[3]{};
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 3, records, &copied), ZORV_ResultCode_Success);
    ASSERT_EQ(copied, 3u);
    EXPECT_EQ(std::uint32_t{records[0].deviceType}, 5u);
    EXPECT_STREQ(records[0].description, "Benchtop Stepper Controller");
    EXPECT_EQ(std::uint32_t{records[1].deviceType}, 6u);
    EXPECT_EQ(std::uint32_t{records[2].deviceType}, 14u);
    EXPECT_STREQ(records[2].description, "Benchtop Stepper Controller Channel");
    // The discovery probe's goodbye, on its own connection, may come after
    // the opens began: taken before the rack's count below.
    ASSERT_TRUE(rack.WaitForRequest("02 00 00 00 11 01", std::chrono::seconds(60)));

    std::uint32_t rackHandle = 0;
    ASSERT_EQ(ZORV_Open("70000001", "", ZORV_OperatingMode_Default, &rackHandle), ZORV_ResultCode_Success);
    ZORV_RackBayOccupiedState occupied = 0;
    EXPECT_EQ(ZORV_GetRackBayOccupiedState(rackHandle, 1, &occupied, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(occupied, 1);
    EXPECT_EQ(ZORV_PersistParams(rackHandle, 0), ZORV_ResultCode_FunctionNotSupported);
    std::uint32_t bay = 0;
    ASSERT_EQ(ZORV_Open("70000001-1", "", ZORV_OperatingMode_Default, &bay), ZORV_ResultCode_Success);
    std::uint32_t other = 0;
    ASSERT_EQ(ZORV_Open("90000002", "", ZORV_OperatingMode_Default, &other), ZORV_ResultCode_Success);

    ZORV_StepperLoopParams loop{};
    EXPECT_EQ(ZORV_GetStepperLoopParams(bay, &loop, 0), ZORV_ResultCode_Success);
    ZORV_JoystickParams joystick{};
    EXPECT_EQ(ZORV_GetJoystickParams(bay, &joystick, 0), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_SetConnectedProduct(bay, "VELMOF"), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Home(bay, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Move(bay, ZORV_MoveMode_Absolute, 819200, 2000), ZORV_ResultCode_Success);
    ZORV_StepperStatus status{};
    ASSERT_EQ(ZORV_GetStepperStatus(bay, &status, 0), ZORV_ResultCode_Success);
    const std::int32_t position = status.position;
    EXPECT_EQ(position, 819200);

    ASSERT_EQ(ZORV_SetConnectedProduct(other, "VELMOF"), ZORV_ResultCode_Success);
    // The actuator type went out (over the wire, so waited for; the stage's
    // settings that follow are not scripted, so the result is not all
    // expectations met).
    static_cast<void>(secondBay.WaitForExpectations(std::chrono::seconds(60)));
    bool actuatorTypeSent = false;
    for (const Testing::Bytes& request : secondBay.Requests()) {
        actuatorTypeSent = actuatorTypeSent || Testing::ToHex(request.data(), request.size()) == "FE 04 B2 00 22 01";
    }
    EXPECT_TRUE(actuatorTypeSent);

    // Each bay stops its status updates and says no goodbye; the rack says
    // goodbye at its own close.
    const std::size_t firstBefore = firstBay.Requests().size();
    const std::size_t secondBefore = secondBay.Requests().size();
    const std::size_t rackBefore = rack.Requests().size();
    EXPECT_EQ(ZORV_Close(bay), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(other), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Close(rackHandle), ZORV_ResultCode_Success);
    ASSERT_TRUE(rack.WaitForRequests(rackBefore + 1, std::chrono::seconds(60)));
    EXPECT_EQ(Testing::ToHex(rack.Requests().back().data(), 6), "02 00 00 00 11 01");
    ASSERT_TRUE(firstBay.WaitForRequests(firstBefore + 1, std::chrono::seconds(60)));
    ASSERT_TRUE(secondBay.WaitForRequests(secondBefore + 1, std::chrono::seconds(60)));
    for (const Testing::ScriptedController* controller : {&firstBay, &secondBay}) {
        const auto requests = controller->Requests();
        EXPECT_EQ(Testing::ToHex(requests.back().data(), 2), "12 00") << "status updates stopped at the close";
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
