// The single-axis compact inertial stage controller on a scripted inertial
// controller: what it refuses before a stage is set, and what it still sends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/featurelookup.h"
#include "devices/features/motion/imovehomedevicefeature.h"
#include "devices/features/motion/imovestopdevicefeature.h"
#include "devices/features/piezoinertialmotor/ipulseparaacquiredevicefeature.h"
#include "devices/products/zubra.h"
#include "devices/qeldevicefactory.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedinertial.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using namespace std::chrono_literals;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Used twice, to script the controller and to build the hardware record given to the factory, so
// that both describe the same unit. The serial number matches the string put in the device info.
Testing::HardwareInfoFields ZubrATestFields() {
    Testing::HardwareInfoFields fields;
    fields.serialNumber = 112000001;
    fields.model = "ZUBRA";
    fields.hardwareVersion = 2;
    fields.firmwareMinor = 8;
    return fields;
}

// Opened with no stage and no loads: every stage-bound call is refused.
class ZubrANoStageTest : public ::testing::Test {
protected:
    ZubrANoStageTest() : bed(false) {
        // Scripted before the device is created, so that the connect finds a controller that
        // answers.
        Testing::ScriptInertial(bed.controller, ZubrATestFields());
        auto info = std::make_shared<ZORV_DeviceInfo>();
        info->deviceType = 18;
        std::snprintf(info->device, sizeof(info->device), "%s", "112000001");
        // Without the first flag the connect would try to identify a stage, and without the second
        // it would load parameters; the tests need neither to have happened. The same value goes
        // to the factory and to SetOperatingModes.
        constexpr ZORV_OperatingMode modes =
            ZORV_OperatingMode_DoNotAutoSetConnectedProduct | ZORV_OperatingMode_DoNotLoadParamsOnConnect;
        ResultCode result = ResultCode::Fail;
        device = factory.Create(info, std::byte{0x50}, bed.stream, bed.stream, modes,
                                Testing::InertialHardwareInfo(ZubrATestFields()), result);
        EXPECT_EQ(result, ResultCode::Success);
        EXPECT_EQ(device->SetOperatingModes(modes), ResultCode::Success);
        // The baseline for WrittenSinceConnect(), taken once the connect has finished.
        connectWrites = bed.journal->Written().size();
    }

    template <typename Feature>
    Feature& Find() {
        Feature* feature = nullptr;
        EXPECT_EQ(FindFeature<Feature>(*device, feature), ResultCode::Success);
        return *feature;
    }

    std::size_t WrittenSinceConnect() { return bed.journal->Written().size() - connectWrites; }

    Testing::ScriptedDeviceBed bed;
    QelDeviceFactory factory{bed.log, nullptr};
    std::shared_ptr<IQelDevice> device;
    std::size_t connectWrites = 0;
};

TEST_F(ZubrANoStageTest, StageBoundCallsGiveNoStageAndSendNothingWhileStopStillSends) {
    ASSERT_NE(device, nullptr);
    // Neither the stage-axis read nor a load.
    EXPECT_THAT(bed.journal->Written(), ::testing::ElementsAre("05 00 01 00 50 01", "11 00 01 00 50 01"));
    // The refusal comes from the missing stage and not from a timeout: the wait is 0 ms, and the
    // count below shows that no request went out.
    EXPECT_EQ(Find<Features::IMoveHomeDeviceFeature>().MoveHome(0ms), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(Find<Features::PiezoInertialMotor::IPulseParaAcquireDeviceFeature>().PulseParaAcquire(0ms),
              ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(WrittenSinceConnect(), 0u);

    // Stopping must work whatever is known about the stage, so this call passes where homing was
    // refused.
    EXPECT_EQ(Find<Features::IMoveStopDeviceFeature>().MoveStop(Features::MoveStopMode::Immediate, 0ms),
              ResultCode::Success);
    const auto written = bed.journal->Written();
    // The size is asserted first, which proves that exactly one packet was added and that back()
    // has an element to give.
    ASSERT_THAT(written, SizeIs(connectWrites + 1));
    // Only the message and its channel byte 01 are compared; the rest of the packet is left open.
    EXPECT_THAT(written.back(), StartsWith("65 04 01"));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
