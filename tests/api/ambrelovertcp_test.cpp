// The integrated linear stage as a real one is met: a scripted controller
// behind a loopback TCP listener, found by discovery and opened through the
// C interface. Its hardware information decides what is listed, the
// firmware it requires and whether its stage is identified.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/scriptedambrel.h"
#include "support/startedlibrary.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

struct AmbrelOverTcpCase {
    const char* name;
    const char* model;
    std::uint16_t hardwareVersion;
    // Required firmware as major, interim, minor.
    std::uint8_t major, interim, minor;
    // With the default modes, and then without identification.
    ZORV_ResultCode open;
};

void PrintTo(const AmbrelOverTcpCase& c, std::ostream* out) { *out << c.name; }

class AmbrelOverTcpTest : public ::testing::TestWithParam<AmbrelOverTcpCase> {
protected:
    AmbrelOverTcpTest() : table_(Testing::AmbrelTable(GetParam().model, GetParam().hardwareVersion)) {
        Testing::ScriptProduct(controller_, table_);
    }

    const Testing::ScriptedProductTable table_;
    Testing::LoopbackLink link_;
    Testing::ScriptedController controller_{link_, 0x50};
};

TEST_P(AmbrelOverTcpTest, IsListedAsType13RequiresItsChosenFirmwareAndNamesItsStage) {
    const AmbrelOverTcpCase& c = GetParam();
    Testing::StartedLibrary library(link_.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    ASSERT_EQ(count, 1u);
    ZORV_DeviceInfo record{};
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 1, &record, &copied), ZORV_ResultCode_Success);
    EXPECT_EQ(std::uint32_t{record.deviceType}, 13u);
    EXPECT_STREQ(record.description, "Linear Translation Stage with Integrated Stepper Controller");

    std::uint32_t device = 0;
    const ZORV_ResultCode opened = ZORV_Open("45000001", "", ZORV_OperatingMode_Default, &device);
    ASSERT_EQ(opened, c.open);
    if (opened != ZORV_ResultCode_Success) {
        ASSERT_EQ(ZORV_Open("45000001", "", ZORV_OperatingMode_Default | ZORV_OperatingMode_DoNotAutoSetConnectedProduct,
                            &device),
                  ZORV_ResultCode_Success);
    }
    ZORV_FirmwareVersion reported{};
    ZORV_FirmwareVersion required{};
    ASSERT_EQ(ZORV_GetFirmwareVersionInfo(device, &reported, &required), ZORV_ResultCode_Success);
    EXPECT_EQ(+required.majorVersion, c.major);
    EXPECT_EQ(+required.interimVersion, c.interim);
    EXPECT_EQ(+required.minorVersion, c.minor);
    EXPECT_EQ(+reported.majorVersion, 1u) << "the controller's own, 1.0.3";
    EXPECT_EQ(+reported.minorVersion, 3u);
    if (opened == ZORV_ResultCode_Success) {
        char stage[64] = {};
        ASSERT_EQ(ZORV_GetConnectedProduct(device, stage, sizeof stage), ZORV_ResultCode_Success);
        EXPECT_EQ(std::string(stage), std::string(c.model).substr(0, 8));
    }
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

// The limit switches cannot be written, yet a change the controller reports
// reaches the application: the limit-switch notification and the changed
// "limits" setting's.
TEST(AmbrelOverTcpLimitsTest, AChangeReadFromTheControllerIsAnnounced) {
    const Testing::ScriptedProductTable table = Testing::AmbrelTable();
    Testing::LoopbackLink link;
    Testing::ScriptedController controller{link, 0x50};
    Testing::ScriptProduct(controller, table);
    // Outlives the library: a notification raised as the device closes may
    // still be on its way.
    Testing::CallbackRecorder recorder;
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("45000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(device, &Testing::CallbackRecorder::OnNotification, recorder.UserData()),
              ZORV_ResultCode_Success);

    // Loaded as all zeros on connect; now the clockwise switch mode is 2.
    controller.Push("25 04 10 00 81 50 01 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_TRUE(recorder.WaitForNotifications(ZORV_NotificationId_LimitSwitchParamsChanged, 1, 60s));
    EXPECT_TRUE(recorder.WaitForNotifications(ZORV_NotificationId_SettingChanged, 1, 60s));
    ZORV_LimitSwitchParams limits{};
    ASSERT_EQ(ZORV_GetLimitSwitchParams(device, &limits, 0), ZORV_ResultCode_Success);
    EXPECT_EQ(std::uint16_t{limits.clockwiseHardLimit}, 2u);
    EXPECT_EQ(ZORV_SetLimitSwitchParams(device, &limits), ZORV_ResultCode_FunctionNotSupported);
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

const AmbrelOverTcpCase AmbrelOverTcpCases[] = {
    {"Revision4", "AMBRELD", 4, 1, 0, 3, ZORV_ResultCode_Success},
    {"Revision3", "AMBREA", 3, 3, 0, 11, ZORV_ResultCode_Success},
    // Nothing refuses to work under the firmware no controller has.
    {"Revision5", "AMBRELF", 5, 255, 255, 255, ZORV_ResultCode_Success},
    {"UnknownModel", "AMBRELQ", 4, 1, 0, 3, ZORV_ResultCode_ConnectedProductNotSupported},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmbrelOverTcpTest, ::testing::ValuesIn(AmbrelOverTcpCases),
                         [](const ::testing::TestParamInfo<AmbrelOverTcpCase>& each) {
                             return std::string(each.param.name);
                         });

}  // namespace
}  // namespace Corvelin::MotionControl
