// Settings input the library refuses, through the C interface on simulated
// controllers: what the caller gets back, that the controller keeps its
// values (read back with a wait, which loads them from the controller), the
// one Warning that names what was refused, and that the caller's buffers
// stay untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/openedsimulation.h"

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
    // Creates the simulated controller and opens it; 0 when that fails (the
    // test has then failed). The fixture closes and removes it at the end.
    std::uint32_t OpenSimulated(const char* description, const char* serialNumber) {
        std::uint32_t handle = 0;
        product_.Create(description);
        EXPECT_TRUE(product_.changes.WaitForDeviceListChanges(++created_, 60s));
        product_.OpenDevice(serialNumber, handle);
        return handle;
    }

    Testing::OpenedSimulation product_;

private:
    std::size_t created_ = 0;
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

ZORV_Value RefusalsInteger(std::int64_t integer) {
    ZORV_Value value;
    std::memset(&value, 0, sizeof value);
    value.integerValue = integer;
    return value;
}

// The setting as the controller holds it: read with a wait, which loads the
// parameters of its feature from the controller first.
std::int64_t RefusalsReadBack(std::uint32_t handle, const char* name) {
    ZORV_Setting setting{};
    EXPECT_EQ(ZORV_GetSetting(handle, name, &setting, 2000), ZORV_ResultCode_Success) << name;
    EXPECT_EQ(setting.isValueSet, 1) << name;
    return setting.value.integerValue;
}

// Every refused call through ZORV_SetSetting and both text forms: its code,
// the controller keeps every value (the texts set the dim level first, so a
// text applied in part would show), and one Warning names the setting and
// why, the first refusal only. The servo's display brightness takes 0 to
// 100, its minimum velocity is read-only.
TEST_F(SettingsRefusalsTest, ARefusedSettingOrTextChangesNothingAndOneWarningNamesWhy) {
    const std::uint32_t servo = OpenSimulated(RefusalsServo, RefusalsServoSerial);
    ASSERT_NE(servo, 0u);
    CallbackRecorder& warnings = product_.lines;
    ASSERT_NO_FATAL_FAILURE(product_.RecordLinesFrom(ZORV_LogLevel_Warning));
    const char* const watched[] = {"display.dimLevel", "display.brightness", "move.minVelocity"};
    std::vector<std::int64_t> before;
    for (const char* name : watched) {
        before.push_back(RefusalsReadBack(servo, name));
    }
    const std::string dim = std::to_string(before[0] == 3 ? 4 : 3);
    const std::string json = R"({"display.dimLevel": )" + dim + ", ";
    const std::string lines = "display.dimLevel=" + dim + "\n";

    // The Warning of a refused ZORV_SetSetting and of a refused text.
    const auto bySet = [](const std::string& setting, const std::string& reason) {
        return "Setting \"" + setting + "\" was refused: " + reason;
    };
    const auto byText = [](const std::string& setting, const std::string& reason) {
        return "The settings text was refused as a whole at setting \"" + setting + "\": " + reason;
    };
    const std::string unknown = "the device has no setting of that name.";
    const std::string beyond = "its value 101 is outside its range 0 to 100.";
    const std::string readOnly = "it is read-only.";

    struct Row {
        std::string what;
        // A text, or empty for ZORV_SetSetting(name, value).
        std::string text;
        std::string warning;
        const char* name = nullptr;
        std::int64_t value = 0;
        ZORV_ResultCode expected = ZORV_ResultCode_InvalidArgument;
    };
    const Row rows[] = {
        {"set, unknown name", "", bySet("display.nothing", unknown), "display.nothing", 5},
        {"set, out of range", "", bySet("display.brightness", beyond), "display.brightness", 101},
        {"set, read-only", "", bySet("move.minVelocity", readOnly), "move.minVelocity", 5,
         ZORV_ResultCode_ItemIsReadOnly},
        {"JSON, unknown name", json + R"("display.nothing": 5})", byText("display.nothing", unknown)},
        {"JSON, out of range", json + R"("display.brightness": 101})", byText("display.brightness", beyond)},
        {"JSON, text for a number", json + R"("display.brightness": "40"})",
         byText("display.brightness", "its value is a text where an integer belongs.")},
        {"JSON, read-only", json + R"("move.minVelocity": 5})", byText("move.minVelocity", readOnly), nullptr, 0,
         ZORV_ResultCode_ItemIsReadOnly},
        {"lines, unknown name", lines + "display.nothing=5", byText("display.nothing", unknown)},
        {"lines, out of range", lines + "display.brightness=101", byText("display.brightness", beyond)},
        {"lines, text for a number", lines + "display.brightness=forty",
         byText("display.brightness", "its value \"forty\" is not an integer.")},
        {"lines, read-only", lines + "move.minVelocity=5", byText("move.minVelocity", readOnly), nullptr, 0,
         ZORV_ResultCode_ItemIsReadOnly},
        // A setting named twice: the refused value refuses the text
        // whichever place it has.
        {"JSON, refused then taken", json + R"("display.brightness": 101, "display.brightness": 40})",
         byText("display.brightness", beyond)},
        {"JSON, taken then refused", json + R"("display.brightness": 40, "display.brightness": 101})",
         byText("display.brightness", beyond)},
        {"lines, refused then taken", lines + "display.brightness=101\ndisplay.brightness=40",
         byText("display.brightness", beyond)},
        {"lines, taken then refused", lines + "display.brightness=40\ndisplay.brightness=101",
         byText("display.brightness", beyond)},
        // Two refusals: the first ends the import and is the one named.
        {"JSON, two refused", json + R"("display.brightness": 101, "display.nothing": 5})",
         byText("display.brightness", beyond)},
        {"lines, two refused", lines + "display.brightness=101\ndisplay.nothing=5",
         byText("display.brightness", beyond)},
        // Texts whose form is wrong name the line, or what the JSON is.
        {"lines, no assignment", lines + "display.brightness",
         R"(The settings text was refused as a whole: the line "display.brightness" has no "=".)"},
        {"JSON, not an object", "[" + json + R"("display.brightness": 40}])",
         "The settings text was refused as a whole: it is JSON, but an array, not an object."},
    };
    int marker = 0;
    for (const Row& row : rows) {
        const ZORV_Value value = RefusalsInteger(row.value);
        const ZORV_ResultCode result = row.text.empty() ? ZORV_SetSetting(servo, row.name, &value)
                                                        : ZORV_SetSettingsFromString(servo, row.text.c_str());
        EXPECT_EQ(result, row.expected) << row.what;
        for (std::size_t i = 0; i < std::size(watched); ++i) {
            EXPECT_EQ(RefusalsReadBack(servo, watched[i]), before[i]) << row.what << ": " << watched[i];
        }
        // Lines reach every handler in the order they were logged: once the
        // marker is in, so is every Warning logged before it.
        const std::string mark = "refusal marker " + std::to_string(++marker);
        ASSERT_EQ(ZORV_AddUserMessageToLog(mark.c_str()), ZORV_ResultCode_Success);
        ASSERT_TRUE(product_.library.events.WaitForEventsContaining(mark, 1, 60s)) << row.what;
        EXPECT_EQ(warnings.Events(), std::vector<std::string>{row.warning}) << row.what;
        warnings.Clear();
    }

    // Named twice and taken both times: the last value is the one sent.
    EXPECT_EQ(ZORV_SetSettingsFromString(servo, R"({"display.brightness": 40, "display.brightness": 60})"),
              ZORV_ResultCode_Success);
    EXPECT_EQ(RefusalsReadBack(servo, "display.brightness"), 60);
    EXPECT_EQ(ZORV_SetSettingsFromString(servo, "display.brightness=70\ndisplay.brightness=50"),
              ZORV_ResultCode_Success);
    EXPECT_EQ(RefusalsReadBack(servo, "display.brightness"), 50);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CallbackRecorder::OnLogLine2), ZORV_ResultCode_Success);
}

// A JSON settings text of `count` members, one to a line as the export writes
// them, each naming nameOf(i) with `value`.
template <typename NameOf>
std::string RefusalsManyMembers(std::size_t count, NameOf nameOf, std::int64_t value) {
    std::string text = "{\n";
    for (std::size_t i = 0; i < count; ++i) {
        text += "  \"" + nameOf(i) + "\": " + std::to_string(value) + (i + 1 < count ? ",\n" : "\n");
    }
    return text + "}\n";
}

// A JSON text too large for the settings pool is not read as JSON but as
// name=value lines, whose first line "{" refuses it. Naming one setting over
// and over must meet that rule as naming many settings does, rather than
// being read (and written) once for every time it is named.
TEST_F(SettingsRefusalsTest, AJsonTextTooLargeForThePoolIsRefusedHoweverOftenItRepeatsOneName) {
    const std::uint32_t servo = OpenSimulated(RefusalsServo, RefusalsServoSerial);
    ASSERT_NE(servo, 0u);
    CallbackRecorder& warnings = product_.lines;
    ASSERT_NO_FATAL_FAILURE(product_.RecordLinesFrom(ZORV_LogLevel_Warning));
    const std::int64_t before = RefusalsReadBack(servo, "display.brightness");
    const std::int64_t other = before == 40 ? 60 : 40;

    struct Row {
        std::string what;
        std::string text;
    };
    const Row rows[] = {
        {"one setting named 200000 times",
         RefusalsManyMembers(200000, [](std::size_t) { return std::string("display.brightness"); }, other)},
        {"200000 different names",
         RefusalsManyMembers(200000, [](std::size_t i) { return "display.brightness" + std::to_string(i); }, other)},
    };
    int marker = 0;
    for (const Row& row : rows) {
        EXPECT_EQ(ZORV_SetSettingsFromString(servo, row.text.c_str()), ZORV_ResultCode_InvalidArgument) << row.what;
        EXPECT_EQ(RefusalsReadBack(servo, "display.brightness"), before) << row.what;
        const std::string mark = "size refusal marker " + std::to_string(++marker);
        ASSERT_EQ(ZORV_AddUserMessageToLog(mark.c_str()), ZORV_ResultCode_Success);
        ASSERT_TRUE(product_.library.events.WaitForEventsContaining(mark, 1, 60s)) << row.what;
        EXPECT_EQ(warnings.Events(),
                  std::vector<std::string>{R"(The settings text was refused as a whole: the line "{" has no "=".)"})
            << row.what;
        warnings.Clear();
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl
