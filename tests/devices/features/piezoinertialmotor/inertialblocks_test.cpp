// The inertial blocks of the compact controllers and the stage jog: a row
// of the parameter-feature suite per block, then what each block adds (its
// refusals, the bytes it sends, the records it keeps and the replies it
// complains about).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "devices/features/piezoinertialmotor/jogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/limitswitchparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/openloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/positioncountsdevicefeature.h"
#include "devices/features/piezoinertialmotor/pulseparaacquiredevicefeature.h"
#include "devices/features/piezoinertialmotor/stageselectparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselchannelenabledevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselfeedbacksignalparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseljogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmmiparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoveabsoluteparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoverelativeparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselpidparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/triggertargetpositiondevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "protocol/submessageqelcommand.h"
#include "support/fakeconnectedproduct.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/testmodule.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Testing::ParameterSuite {
namespace {

using namespace Devices::Features::PiezoInertialMotor;

// A block whose constructor takes further arguments after its command.
template <typename Feature, typename... Extra>
std::function<Handles(ScriptedModuleBed&)> InertialBlockMaker(Extra... extra) {
    return [=](ScriptedModuleBed& bed) {
        auto feature = bed.module.Add(std::make_shared<Feature>(
            FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>(), extra...));
        Handles handles{feature, feature.get(), feature.get(), feature.get(), nullptr};
        handles.get = [raw = feature.get()](std::byte* out, std::chrono::milliseconds wait) {
            return raw->GetParams(reinterpret_cast<typename Feature::Record*>(out), wait);
        };
        return handles;
    };
}

FeatureCase InertialBlockCase(std::string name, std::function<Handles(ScriptedModuleBed&)> make,
                              std::uint16_t subMessageId, std::size_t length, ZORV_NotificationId notification,
                              std::string replyName, std::vector<SettingRow> settings, bool withChannelWord = true) {
    std::vector<std::string> order;
    for (const SettingRow& row : settings) {
        order.push_back(row.name);
    }
    FeatureCase c{std::move(name),      std::move(make), 0x08C0, 0x08C1, 0x08C2, length, notification,
                  std::move(replyName), std::move(settings), std::move(order)};
    c.subMessageId = subMessageId;
    c.withChannelWord = withChannelWord;
    return c;
}

std::vector<FeatureCase> InertialBlockCases() {
    constexpr ZORV_Unit steps = 20;
    const DiscreteValues jogModes{{1, "Continuous"}, {2, "Single Step"}};
    return {
        InertialBlockCase(
            "TesselMmi", SubmessageMaker<TesselMmiParamsDeviceFeature>(), 0x15, 26, 19,
            "SUBMSG_PZMOT_GET_TESSELMMIPARAMS",
            {{"deviceControls.joystickMode", 0, 2, false, {}, {}, false, "Device Controls|Joy Stick Mode", 0, 0,
              {{1, "Controls Velocity"}, {2, "Jogs"}, {3, "Goes to Position"}}},
             {"deviceControls.directionSense", 6, 2, false, {}, {}, false, "Device Controls|Direction Sense", 0, 0,
              {{0, "Disabled"}, {1, "Positive"}, {2, "Negative"}}},
             {"deviceControls.maxStepRate", 2, 4, true, 1, 2000, false, "Device Controls|Maximum Step Rate", 2, 8, {}},
             {"deviceDisplay.brightness", 16, 2, false, 0, 100, false, "Device Display|Brightness", 5, 0, {}},
             {"deviceControls.presetPos1", 8, 4, true, {}, {}, false, "Device Controls|Preset Position 1", 1, 7, {}},
             {"deviceControls.presetPos2", 12, 4, true, {}, {}, false, "Device Controls|Preset Position 2", 1, 7, {}}}),
        InertialBlockCase("TesselJog", SubmessageMaker<TesselJogParamsDeviceFeature>(), 0x2D, 18, 84,
                          "SUBMSG_PZMOT_GET_TESSELJOGPARAMS",
                          {{"jog.mode", 0, 2, false, {}, {}, false, "Jog|Mode", 0, 0, jogModes},
                           {"jog.forwardSize", 2, 4, false, 1, 2000, false, "Jog|Forward Size", 1, steps, {}},
                           {"jog.reverseSize", 6, 4, false, 1, 2000, false, "Jog|Reverse Size", 1, steps, {}},
                           {"jog.stepRate", 10, 4, false, 1, 2000, false, "Jog|Step Rate", 2, steps, {}},
                           {"jog.stepAcceleration", 14, 4, false, 1, 100000, false, "Jog|Step Acceleration", 3,
                            steps, {}}}),
        InertialBlockCase("TesselChannelEnable",
                          InertialBlockMaker<TesselChannelEnableDeviceFeature>(
                              std::vector<ZORV_PZIM_TesselChannelEnableMode>{0, 1, 2, 3, 4, 5, 6}),
                          0x2B, 2, 83, "SUBMSG_PZMOT_GET_TESSELCHANNELNELENABLEMODE",
                          {{"channel.channel", 0, 2, false, {}, {}, false, "Active Channel|Channel", 0, 0,
                            TesselChannelEnableDeviceFeature::ModeTexts()}},
                          false),
        InertialBlockCase("TesselFeedbackSignal", InertialBlockMaker<TesselFeedbackSignalParamsDeviceFeature>(true),
                          0x30, 14, 85, "SUBMSG_PZMOT_GET_TESSELFEEDBACKSIGNALPARAMS",
                          {{"feedbackSignal.mode", 0, 2, false, {}, {}, false, "Feedback Signal|Mode", 0, 0,
                            {{0, "Disabled"}, {1, "LimitSwitch"}}}}),
        InertialBlockCase("TesselMoveAbsolute", SubmessageMaker<TesselMoveAbsoluteParamsDeviceFeature>(), 0x34, 4, 87,
                          "SUBMSG_PZMOT_GET_TESSELMOVEABSOLUTEPARAMS",
                          {{"io.triggerInput.moveAbsolute", 0, 4, true, -2000000000, 2000000000, false,
                            "I/O|Trigger Input|Absolute Move Position", 1, steps, {}}}),
        InertialBlockCase("TesselMoveRelative", SubmessageMaker<TesselMoveRelativeParamsDeviceFeature>(), 0x32, 4, 88,
                          "SUBMSG_PZMOT_GET_TESSELMOVERELATIVEPARAMS",
                          {{"io.triggerInput.moveRelative", 0, 4, true, -100000000, 100000000, false,
                            "I/O|Trigger Input|Relative Move Step", 1, steps, {}}}),
        InertialBlockCase(
            "TesselTrigger", SubmessageMaker<TesselTriggerParamsDeviceFeature>(), 0x19, 44, 82,
            "SUBMSG_PZMOT_GET_TESSELTRIGGERPARAMS",
            {{"io.triggerOuput.startPositionForward", 0, 4, true, 0, I32Max, false,
              "I/O|Trigger Ouput|Forward Start Position", 0, steps, {}},
             {"io.triggerOuput.intervalForward", 4, 4, true, 0, I32Max, false, "I/O|Trigger Ouput|Forward Interval", 1,
              steps, {}},
             {"io.triggerOuput.numberPulsesForward", 8, 4, false, 0, I32Max, false,
              "I/O|Trigger Ouput|Number of forward steps", 0, 0, {}},
             {"io.triggerOuput.startPositionReverse", 12, 4, true, 0, I32Max, false,
              "I/O|Trigger Ouput|Reverse Start Position", 0, steps, {}},
             {"io.triggerOuput.intervalReverse", 16, 4, true, 0, I32Max, false, "I/O|Trigger Ouput|Reverse Interval", 1,
              steps, {}},
             {"io.triggerOuput.numberPulsesReverse", 20, 4, false, 0, I32Max, false,
              "I/O|Trigger Ouput|Number of reverse steps", 0, 0, {}},
             {"io.triggerOuput.numberCycles", 28, 4, false, 0, I32Max, false, "I/O|Trigger Ouput|Number of cycles", 0,
              0, {}},
             {"io.triggerOuput.pulseWidth", 24, 4, false, 1, 1000000, false, "I/O|Trigger Ouput|Pulse Width", 6, 11,
              {}}}),
        InertialBlockCase("OpenLoopMove", SubmessageMaker<OpenLoopMoveParamsDeviceFeature>(), 0x46, 4, 72,
                          "Get_PZMOT_OpenMoveParams",
                          {{"move.presetOpenLoopPosition", 0, 4, true, -10000000, 10000000, false,
                            "Move|Preset Open Loop Position", 1, steps, {}}}),
        // The closed-loop fields read as unsigned (see the stage jog test).
        InertialBlockCase(
            "StageJog", SubmessageMaker<JogParamsDeviceFeature>(), 0x44, 26, 71, "Get_PZMOT_JogParams",
            {{"jog.mode", 0, 2, false, {}, {}, false, "Jog|Mode", 0, 0, jogModes},
             {"jog.openLoopStepSize", 2, 4, false, 1, 20000, false, "Jog|Open Loop Step Size", 1, steps, {}},
             {"jog.openLoopMaxVelocity", 6, 4, false, 800, 20000, false, "Jog|Open Loop Max. Velocity", 2, steps, {}},
             {"jog.openLoopAcceleration", 10, 4, false, 1, 20000, false, "Jog|Open Loop Acceleration", 3, steps, {}},
             {"jog.closedLoopStepSize", 14, 4, false, 0, 2000000, false, "Jog|Closed Loop Step Size", 1, 1, {}},
             {"jog.closedLoopMaxVelocity", 18, 4, false, 0, 20000000, false, "Jog|Closed Loop Max. Velocity", 2, 1, {}},
             {"jog.closedLoopAcceleration", 22, 4, false, 0, 1000000000, false, "Jog|Closed Loop Acceleration", 3, 1,
              {}}}),
        InertialBlockCase("PositionCounts", SubmessageMaker<PositionCountsDeviceFeature>(), 0x05, 8, 38,
                          "Get_PZMOT_POSITIONCOUNTS", {}),
        InertialBlockCase("LimitSwitch", SubmessageMaker<LimitSwitchParamsDeviceFeature>(), 0x0B, 6, 23,
                          "SUBMSG_PZMOT_GET_LIMSWITCHPARAMS", {}),
        InertialBlockCase("TesselPid", SubmessageMaker<TesselPidParamsDeviceFeature>(), 0x36, 18, 90,
                          "SUBMSG_PZMOT_TESSELPIDPARAMS", {}),
    };
}

INSTANTIATE_TEST_SUITE_P(InertialBlocks, ParameterFeaturesTest, ::testing::ValuesIn(InertialBlockCases()), CaseName);

}  // namespace
}  // namespace Corvelin::MotionControl::Testing::ParameterSuite
