// Settings input the library refuses, through the C interface on simulated
// controllers: what the caller gets back, that the controller keeps its
// values (read back with a wait, which loads them from the controller), and
// that the caller's buffers stay untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/startedlibrary.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;

// The DC servo controller.
constexpr const char* RefusalsServo = R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})";
constexpr const char* RefusalsServoSerial = "27000001";
// The two-bay benchtop piezo rack, whose main unit has no settings.
constexpr const char* RefusalsRack =
    R"({"PartNumber": "YARRIB", "SerialNumber": 71000001, "Channels": [)"
    R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2}]})";
constexpr const char* RefusalsRackSerial = "71000001";

class SettingsRefusalsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_.IsStarted());
        ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, changes_.UserData()),
                  ZORV_ResultCode_Success);
    }

    void TearDown() override {
        for (const std::uint32_t handle : opened_) {
            EXPECT_EQ(ZORV_Close(handle), ZORV_ResultCode_Success);
        }
        for (const char* description : simulations_) {
            EXPECT_EQ(ZORV_RemoveSimulation(description), ZORV_ResultCode_Success);
        }
        EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange),
                  ZORV_ResultCode_Success);
    }

    // Creates the simulated controller and opens it; 0 when that fails (the
    // test has then failed).
    std::uint32_t OpenSimulated(const char* description, const char* serialNumber) {
        EXPECT_EQ(ZORV_CreateSimulation(description), ZORV_ResultCode_Success);
        simulations_.push_back(description);
        EXPECT_TRUE(changes_.WaitForDeviceListChanges(simulations_.size(), 5s));
        std::uint32_t handle = 0;
        EXPECT_EQ(ZORV_Open(serialNumber, "", ZORV_OperatingMode_Default, &handle), ZORV_ResultCode_Success);
        if (handle != 0) {
            opened_.push_back(handle);
        }
        return handle;
    }

    Testing::StartedLibrary library_;
    CallbackRecorder changes_;
    std::vector<const char*> simulations_;
    std::vector<std::uint32_t> opened_;
};

// A start at or past the end copies nothing and gives 0, also on a device
// without any settings, and leaves the caller's array as it was.
TEST_F(SettingsRefusalsTest, AStartPastTheEndCopiesNoSettingAndGivesSuccess) {
    const std::uint32_t servo = OpenSimulated(RefusalsServo, RefusalsServoSerial);
    const std::uint32_t rack = OpenSimulated(RefusalsRack, RefusalsRackSerial);
    ASSERT_NE(servo, 0u);
    ASSERT_NE(rack, 0u);
    std::uint16_t servoCount = 0;
    ASSERT_EQ(ZORV_GetSettingCount(servo, &servoCount), ZORV_ResultCode_Success);
    ASSERT_GT(servoCount, 0);
    std::uint16_t rackCount = 99;
    ASSERT_EQ(ZORV_GetSettingCount(rack, &rackCount), ZORV_ResultCode_Success);
    ASSERT_EQ(rackCount, 0);

    struct Case {
        std::uint32_t handle;
        std::uint16_t start;
        std::uint16_t items;
    };
    const Case cases[] = {
        {rack, 0, 4},
        {rack, 1, 4},
        {rack, 65535, 65535},
        {servo, servoCount, 4},
        {servo, static_cast<std::uint16_t>(servoCount + 1), 4},
        {servo, 65535, 1},
    };
    for (const Case& c : cases) {
        ZORV_Setting settings[4];
        std::memset(settings, 0xA5, sizeof settings);
        std::uint16_t copied = 99;
        EXPECT_EQ(ZORV_GetSettings(c.handle, c.start, c.items, settings, &copied), ZORV_ResultCode_Success)
            << c.start;
        EXPECT_EQ(copied, 0) << c.start;
        const std::vector<unsigned char> untouched(sizeof settings, 0xA5);
        EXPECT_EQ(std::memcmp(settings, untouched.data(), sizeof settings), 0) << c.start;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
