// The integrated linear stage through the C interface, on its simulated
// controller: the read-only masks of its button and knob settings (the
// record calls are not masked), the calls it has no feature for, and its
// positions through a calibration file named after its serial number.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"

namespace Corvelin::MotionControl {
namespace {

// The serial number is pasted without quotes and so becomes a JSON number: pass plain digits
// without a leading zero.
std::string AmbrelSimulation(const std::string& serialNumber) {
    return R"({"PartNumber": "AMBRELF", "SerialNumber": )" + serialNumber + "}";
}

// One simulated AMBRELF, created and opened with the default modes.
class AmbrelThroughTheCInterfaceTest : public ::testing::Test {
protected:
    // Each test calls this before it uses device_, which stays 0 until the open has passed without
    // a fatal failure. A test that needs a calibration file writes it first.
    void Open(const std::string& serialNumber) {
        ASSERT_NO_FATAL_FAILURE(product_.Open(AmbrelSimulation(serialNumber), serialNumber));
        device_ = product_.handle;
    }

    // Runs after a failed assertion too, and before product_ is destroyed. The path is empty in
    // tests that made no file.
    void TearDown() override {
        if (!calibrationFile_.empty()) {
            std::filesystem::remove(calibrationFile_);
        }
    }

    // Returns the result code instead of checking it, so that a caller can expect a refusal as
    // well as a success.
    ZORV_ResultCode SetInteger(const char* name, std::int64_t value) const {
        ZORV_Value written{};
        written.integerValue = value;
        return ZORV_SetSetting(device_, name, &written);
    }

    // Removed at the end, so that no other test of the run finds it.
    std::filesystem::path calibrationFile_;
    Testing::OpenedSimulation product_;
    std::uint32_t device_ = 0;
};

struct AmbrelSettingCase {
    const char* name;
    ZORV_ResultCode result;
};

// Writes each setting by its name: four are accepted, and the other twelve are refused as
// read-only, the limit switches among them.
TEST_F(AmbrelThroughTheCInterfaceTest, OnlyTheStartVelocityTheModeAndThePresetsCanBeWritten) {
    Open("45000001");
    const AmbrelSettingCase cases[] = {
        {"knob.knobVelocity1", ZORV_ResultCode_Success},
        {"buttons.mode", ZORV_ResultCode_Success},
        {"buttons.button1PresetPosition", ZORV_ResultCode_Success},
        {"buttons.button2PresetPosition", ZORV_ResultCode_Success},
        {"buttons.button1PresetPositionProgramTime", ZORV_ResultCode_ItemIsReadOnly},
        {"buttons.button2PresetPositionProgramTime", ZORV_ResultCode_ItemIsReadOnly},
        {"knob.knobDeflection0", ZORV_ResultCode_ItemIsReadOnly},
        {"knob.knobDeflection1", ZORV_ResultCode_ItemIsReadOnly},
        {"knob.knobDeflection2", ZORV_ResultCode_ItemIsReadOnly},
        {"knob.knobDeflection3", ZORV_ResultCode_ItemIsReadOnly},
        {"knob.knobVelocity2", ZORV_ResultCode_ItemIsReadOnly},
        {"knob.knobVelocity3", ZORV_ResultCode_ItemIsReadOnly},
        {"knob.knobVelocity4", ZORV_ResultCode_ItemIsReadOnly},
        {"limits.clockwiseHardLimitSwitchMode", ZORV_ResultCode_ItemIsReadOnly},
        {"limits.counterclockwiseHardLimitSwitchMode", ZORV_ResultCode_ItemIsReadOnly},
        {"limits.hardLimitSwitchesSwapped", ZORV_ResultCode_ItemIsReadOnly},
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed name tells which setting it
    // was.
    for (const AmbrelSettingCase& c : cases) {
        // A value in range of every one of them.
        EXPECT_EQ(SetInteger(c.name, 1), c.result) << c.name;
    }
}

// Writes through whole records some of the fields that the settings refuse by name:
// knobDeflection0, knobVelocity4 and button1PresetPositionProgramTime. The limit switches are
// refused both ways, but with a different code: ItemIsReadOnly by name, FunctionNotSupported for
// the record.
TEST_F(AmbrelThroughTheCInterfaceTest, TheRecordCallsAreNotMaskedAndTheLimitSwitchesCannotBeWritten) {
    Open("45000001");
    ZORV_PotentiometerParams knob{};
    ASSERT_EQ(ZORV_GetPotentiometerParams(device_, &knob, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(std::int32_t{knob.knobVelocity1}, 109936640);
    // Changed in the record just read, so the fields not named here go back with the values they
    // had.
    knob.knobDeflection0 = 10;
    knob.knobVelocity4 = 4000;
    ASSERT_EQ(ZORV_SetPotentiometerParams(device_, &knob), ZORV_ResultCode_Success);
    ZORV_ButtonParams buttons{};
    ASSERT_EQ(ZORV_GetButtonParams(device_, &buttons, 2000), ZORV_ResultCode_Success);
    buttons.button1PresetPositionProgramTime = 1500;
    ASSERT_EQ(ZORV_SetButtonParams(device_, &buttons), ZORV_ResultCode_Success);

    // Read back from the controller.
    ZORV_PotentiometerParams knobBack{};
    // Read into a new, zeroed record, so that 10 and 4000 can only come from the call and not from
    // what the test wrote into the first one.
    ASSERT_EQ(ZORV_GetPotentiometerParams(device_, &knobBack, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(std::uint16_t{knobBack.knobDeflection0}, 10u);
    EXPECT_EQ(std::int32_t{knobBack.knobVelocity4}, 4000);
    ZORV_ButtonParams buttonsBack{};
    ASSERT_EQ(ZORV_GetButtonParams(device_, &buttonsBack, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(std::uint16_t{buttonsBack.button1PresetPositionProgramTime}, 1500u);

    ZORV_LimitSwitchParams limits{};
    ASSERT_EQ(ZORV_GetLimitSwitchParams(device_, &limits, 2000), ZORV_ResultCode_Success);
    // The record goes back just as it was read, so the refusal cannot come from a value in it.
    EXPECT_EQ(ZORV_SetLimitSwitchParams(device_, &limits), ZORV_ResultCode_FunctionNotSupported);
}

// Depends on the calibration folder holding no file for 45000001; the test that writes one uses
// 45000123 for that reason.
TEST_F(AmbrelThroughTheCInterfaceTest, WithoutAFileTheOpenSucceedsAndNoCalibrationIsActive) {
    Open("45000001");
    ZORV_CalibrationState state = 0;
    ASSERT_EQ(ZORV_GetCalibrationState(device_, &state), ZORV_ResultCode_Success);
    EXPECT_EQ(state, ZORV_CalibrationState_NoFile);
}

TEST_F(AmbrelThroughTheCInterfaceTest, ACalibrationFileNamedAfterTheSerialNumberCorrectsEveryPosition) {
    // The library reads the process's HOME (the test run's temporary one).
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "Corvelin" / "QV" / "Calibration";
    std::filesystem::create_directories(folder);
    // Kept in the fixture before the file is made, so TearDown removes it however the test ends.
    // The name must match the serial number opened below.
    calibrationFile_ = folder / "45000123.dat";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the device is opened. Halfway between the two points, 500 in the first column
    // pairs with 510 in the second.
    std::ofstream(calibrationFile_) << "0,0\n1000,1020\n";
    Open("45000123");
    ZORV_CalibrationState state = 0;
    ASSERT_EQ(ZORV_GetCalibrationState(device_, &state), ZORV_ResultCode_Success);
    // Worth checking before the move: without a correction, 510 would be sent and reported as 510
    // as well.
    EXPECT_EQ(state, ZORV_CalibrationState_Active);

    // 510 is written as 500; the controller then reports 500, which every
    // path shows as 510 again.
    ASSERT_EQ(ZORV_Move(device_, ZORV_MoveMode_Absolute, 510, 30000), ZORV_ResultCode_Success);
    ZORV_StatusItem position{};
    ASSERT_EQ(ZORV_GetStatusItem(device_, ZORV_StatusItemId_Position, &position), ZORV_ResultCode_Success);
    EXPECT_EQ(std::int64_t{position.value.integerValue}, 510) << "from the completion";
    // Asks for a new status, so that the reads below show the position after it went through the
    // status path and not the one left by the move's completion.
    ASSERT_EQ(ZORV_RequestStatus(device_, 2000), ZORV_ResultCode_Success);
    ZORV_StepperStatus status{};
    ASSERT_EQ(ZORV_GetStepperStatus(device_, &status, 2000), ZORV_ResultCode_Success);
    EXPECT_EQ(std::int32_t{status.position}, 510);
    // The same item as after the move; a correction missing on the status path would show 500
    // here, and one applied twice would show more than 510.
    ASSERT_EQ(ZORV_GetStatusItem(device_, ZORV_StatusItemId_Position, &position), ZORV_ResultCode_Success);
    EXPECT_EQ(std::int64_t{position.value.integerValue}, 510) << "from the status";
}

// Only this product has a knob.
TEST(AmbrelKnobTest, OtherProductsHaveNoKnob) {
    // Has its own simulation, because the fixture's Open creates only an AMBRELF.
    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(
        product.Open(R"({"PartNumber": "FELTRA", "SerialNumber": 28000001, "ActuatorType": "VARNEF"})", "28000001"));
    ZORV_PotentiometerParams knob{};
    EXPECT_EQ(ZORV_GetPotentiometerParams(product.handle, &knob, 0), ZORV_ResultCode_FunctionNotSupported);
    ZORV_ButtonParams buttons{};
    // The button record is refused in the same way as the knob's.
    EXPECT_EQ(ZORV_GetButtonParams(product.handle, &buttons, 0), ZORV_ResultCode_FunctionNotSupported);
}

}  // namespace
}  // namespace Corvelin::MotionControl
