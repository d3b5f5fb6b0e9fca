/*
 * Runs 161 parameter, piezo and beam-tracking exports through one set of parameterized tests, then
 * checks the exchanged bytes of a few exports and the two action kinds separately. Calls() pairs
 * an export's name with a call and the argument text its log line must show; a row of the export
 * tables arrives as the test parameter and picks its entry there by name. Invoke() makes the call
 * on an emptied log, and Line() builds the text to compare with. Both fixtures register their
 * objects in the finder of a NativeApiBed, under handles the tests then pass to the exports.
 */
#include "api/parameterexports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/parameterexport.h"
#include "api/piezoexports.h"
#include "api/trackingexports.h"
#include "zorv_qv_native_exports.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/ichannelenablestatedevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/ihomeparamsdevicefeature.h"
#include "devices/qelsubchannel.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/nativeapibed.h"
#include "support/scripteddevicebed.h"
#include "support/testdevice.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Devices::Features::ChannelEnableStateDeviceFeature;
using Devices::Features::HomeParamsDeviceFeature;
using Testing::Hex;
using Testing::ScriptedDeviceBed;
using Testing::NativeApiBed;
using Testing::TestDevice;
using Testing::TestDeviceOptions;
using Testing::TestSubchannel;

// The value appears in hexadecimal in the expected lines, as hDevice=0x1A2B, so the tests repeat
// it there as text. Changing a handle means changing those texts too.
constexpr std::uint32_t ParameterDevice = 0x1A2B;   // a device (27000123) that publishes hardware information only
constexpr std::uint32_t ParameterChannel = 0x1A2C;  // a channel that publishes none of these features
// SetUp adds a channel under this handle and removes it again, so it tests a handle that was once
// valid, while 0 tests one that was not registered by the fixture.
constexpr std::uint32_t ClosedHandle = 0x1A2D;

// One C function called with fixed arguments besides its record or out
// pointer, and the arguments its line shows after "hDevice=0x…" ("{p}"
// stands for the pointer's text; empty when nothing follows the handle).
struct Call {
    // The fixed arguments sit inside the lambda; handle and pointer come from the test. Calls that
    // pass a plain value, such as ZORV_SetBowIndex, ignore the pointer, so a null one makes no
    // difference to them.
    std::function<std::uint32_t(std::uint32_t hDevice, void* pointer)> invoke;
    // Holds what the line shows, which can be less than what the call passes:
    // ZORV_GetPositionLoopParams is called with 2 and ZORV_GetRackBayOccupiedState with 3, and
    // neither number is in the text. Its keys are also compared with the keys of the export's row,
    // so spelling and order matter, including keys such as newPowerOptionsDisplayText.
    std::string arguments;
    // The line shows the handle without "hDevice=".
    bool handleAlone = false;
};

// Gives the untyped test pointer the type an export's signature asks for. Record setters use it
// with a const type, getters with a plain one. Nothing checks that the memory really holds such a
// record.
template <typename Record>
Record* As(void* pointer) {
    return static_cast<Record*>(pointer);
}

// The names must match those of the export tables exactly, as the tests look their entry up by
// them. A name entered twice would go unnoticed, because std::map keeps the first entry of an
// initializer list and drops the later one.
const std::map<std::string, Call>& Calls() {
    using H = std::uint32_t;
    using P = void*;
    // Built on the first call and shared by the tests after that, so the references handed out
    // stay valid. The waits are varied to cover the forms of their text: 0 shows as
    // ZORV_NoWait(0), -1 as ZORV_InfiniteWait(-1), and other numbers, negative ones such as -5
    // included, as plain decimals.
    static const std::map<std::string, Call> calls{
        {"ZORV_GetAdcInputs",
         {[](H h, P p) { return ZORV_GetAdcInputs(h, As<ZORV_AdcInputs>(p), -5); },
          "pStates={p}, maxWaitInMilliseconds=-5"}},
        {"ZORV_GetAnalogMonitorConfigurationParams",
         {[](H h, P p) {
              // The monitor number comes before the record in the call and in the line. It is a
              // plain number there, while the wait of 0 behind the record gets its name.
              return ZORV_GetAnalogMonitorConfigurationParams(h, 3, As<ZORV_AnalogMonitorConfigurationParams>(p), 0);
          },
          "monitorNumber=3, pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetAnalogMonitorConfigurationParams",
         {[](H h, P p) {
              // 65535 is the largest 16-bit number. The line must show it as 65535, which a signed
              // 16-bit reading would turn into -1.
              return ZORV_SetAnalogMonitorConfigurationParams(h, 65535,
                                                              As<const ZORV_AnalogMonitorConfigurationParams>(p));
          },
          "monitorNumber=65535, pParams={p}"}},
        {"ZORV_GetAuxIoPortMode",
         {[](H h, P p) { return ZORV_GetAuxIoPortMode(h, 65535, As<ZORV_AuxIoPortMode>(p), -1); },
          "portNumber=65535, pMode={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_SetAuxIoPortMode",
         {[](H h, P) { return ZORV_SetAuxIoPortMode(h, 5, 1); },
          "portNumbers=ZORV_AuxIoPortNumber_Port1|ZORV_AuxIoPortNumber_Port3(0x5), "
          "newMode=ZORV_AuxIoPortMode_SoftwareControlled(1)"}},
        {"ZORV_GetAuxIoSoftwareStates",
         {[](H h, P p) { return ZORV_GetAuxIoSoftwareStates(h, As<std::uint16_t>(p), 100); },
          "pSoftwareStates={p}, maxWaitInMilliseconds=100"}},
        {"ZORV_SetAuxIoSoftwareStates",
         {[](H h, P) { return ZORV_SetAuxIoSoftwareStates(h, 5); }, "newSoftwareStates=0x5"}},
        {"ZORV_GetAvModes",
         {[](H h, P p) { return ZORV_GetAvModes(h, As<ZORV_AvMode>(p), 0); },
          "pAvModes={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetAvModes",
         {[](H h, P) { return ZORV_SetAvModes(h, 9); },
          "newAvModes=0x9(ZORV_AvMode_LedMode_Identify|ZORV_AvMode_LedMode_Moving)"}},
        {"ZORV_GetBowIndex",
         {[](H h, P p) { return ZORV_GetBowIndex(h, As<ZORV_BowIndex>(p), 0); },
          "pBowIndex={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetBowIndex", {[](H h, P) { return ZORV_SetBowIndex(h, 19); }, "newBowIndex=19"}},
        {"ZORV_GetButtonParams",
         {[](H h, P p) { return ZORV_GetButtonParams(h, As<ZORV_ButtonParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetButtonParams",
         {[](H h, P p) { return ZORV_SetButtonParams(h, As<const ZORV_ButtonParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetCurrentLoopParams",
         {[](H h, P p) { return ZORV_GetCurrentLoopParams(h, 2, As<ZORV_CurrentLoopParams>(p), 0); },
          "scenario=ZORV_CurrentLoopScenario_Settled(2), pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetCurrentLoopParams",
         {[](H h, P p) { return ZORV_SetCurrentLoopParams(h, 7, As<const ZORV_CurrentLoopParams>(p)); },
          "scenario=7, pParams={p}"}},
        {"ZORV_GetDcPidParams",
         {[](H h, P p) { return ZORV_GetDcPidParams(h, As<ZORV_DcPidParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetDcPidParams",
         {[](H h, P p) { return ZORV_SetDcPidParams(h, As<const ZORV_DcPidParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetDigitalInputStates",
         {[](H h, P p) { return ZORV_GetDigitalInputStates(h, As<ZORV_DigitalInput>(p), 0); },
          "pStates={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_GetDigitalOutputStates",
         {[](H h, P p) { return ZORV_GetDigitalOutputStates(h, As<ZORV_DigitalOutput>(p), 0); },
          "pStates={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetDigitalOutputStates",
         {[](H h, P) { return ZORV_SetDigitalOutputStates(h, 5); },
          "newStates=0x5(ZORV_DigitalOutput_1|ZORV_DigitalOutput_3)"}},
        {"ZORV_GetEnableState",
         {[](H h, P p) { return ZORV_GetEnableState(h, As<ZORV_EnableState>(p), 0); },
          "pEnableState={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetEnableState",
         {[](H h, P) { return ZORV_SetEnableState(h, 1, 0); },
          "newEnableState=ZORV_Enabled(1), verificationMaxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_GetEncoderCounter",
         {[](H h, P p) { return ZORV_GetEncoderCounter(h, As<std::int32_t>(p), 0); },
          "pEncoderCounter={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetEncoderCounter", {[](H h, P) { return ZORV_SetEncoderCounter(h, -1); }, "newEncoderCounter=-1"}},
        {"ZORV_GetGeneralMoveParams",
         {[](H h, P p) { return ZORV_GetGeneralMoveParams(h, As<ZORV_GeneralMoveParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetGeneralMoveParams",
         {[](H h, P p) { return ZORV_SetGeneralMoveParams(h, As<const ZORV_GeneralMoveParams>(p)); },
          "pParams={p}"}},
        {"ZORV_GetHardwareInfo",
         {[](H h, P p) { return ZORV_GetHardwareInfo(h, As<ZORV_HardwareInfo>(p), -5); },
          "pInfo={p}, maxWaitInMilliseconds=-5"}},
        {"ZORV_GetHomeParams",
         {[](H h, P p) { return ZORV_GetHomeParams(h, As<ZORV_HomeParams>(p), -1); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_SetHomeParams",
         {[](H h, P p) { return ZORV_SetHomeParams(h, As<const ZORV_HomeParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetIoConfigurationNumberOfPortsSupported",
         {[](H h, P p) { return ZORV_GetIoConfigurationNumberOfPortsSupported(h, As<std::uint8_t>(p)); }, ""}},
        {"ZORV_GetIoConfigurationParams",
         {[](H h, P p) { return ZORV_GetIoConfigurationParams(h, 2, As<ZORV_IoConfigurationParams>(p), 0); },
          "portNumber=2, pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetIoConfigurationParams",
         {[](H h, P p) { return ZORV_SetIoConfigurationParams(h, 300, As<const ZORV_IoConfigurationParams>(p)); },
          "portNumber=300, pParams={p}"}},
        {"ZORV_GetIoPositionTriggerEnableState",
         {[](H h, P p) {
              // The key in the line is pIoPositionTriggerEnableState, not the pParams that most
              // record getters use, because it follows the parameter's own name.
              return ZORV_GetIoPositionTriggerEnableState(h, As<ZORV_IoPositionTriggerEnableState>(p), 0);
          },
          "pIoPositionTriggerEnableState={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetIoPositionTriggerEnableState",
         {[](H h, P) { return ZORV_SetIoPositionTriggerEnableState(h, 2, 500); },
          "newIoPositionTriggerEnableState=ZORV_IoPositionTriggerEnableState_Canceled(2), "
          "verificationMaxWaitInMilliseconds=500"}},
        {"ZORV_GetIoTriggerParams",
         {[](H h, P p) { return ZORV_GetIoTriggerParams(h, As<ZORV_IoTriggerParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetIoTriggerParams",
         {[](H h, P p) { return ZORV_SetIoTriggerParams(h, As<const ZORV_IoTriggerParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetJogParams",
         {[](H h, P p) { return ZORV_GetJogParams(h, As<ZORV_JogParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetJogParams",
         {[](H h, P p) { return ZORV_SetJogParams(h, As<const ZORV_JogParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetJoystickParams",
         {[](H h, P p) { return ZORV_GetJoystickParams(h, As<ZORV_JoystickParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetJoystickParams",
         {[](H h, P p) { return ZORV_SetJoystickParams(h, As<const ZORV_JoystickParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetTesselIoTriggerParams",
         {[](H h, P p) { return ZORV_GetTesselIoTriggerParams(h, As<ZORV_TesselIoTriggerParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetTesselIoTriggerParams",
         {[](H h, P p) { return ZORV_SetTesselIoTriggerParams(h, As<const ZORV_TesselIoTriggerParams>(p)); },
          "pParams={p}"}},
        {"ZORV_GetTesselMmiLockState",
         {[](H h, P p) { return ZORV_GetTesselMmiLockState(h, As<ZORV_TesselMmiLockState>(p), 0); },
          "pLockState={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetTesselMmiLockState", {[](H h, P) { return ZORV_SetTesselMmiLockState(h, 0); }, "newLockState=0"}},
        {"ZORV_GetTesselMmiParams",
         {[](H h, P p) { return ZORV_GetTesselMmiParams(h, As<ZORV_TesselMmiParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetTesselMmiParams",
         {[](H h, P p) { return ZORV_SetTesselMmiParams(h, As<const ZORV_TesselMmiParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetTesselPositionTriggerParams",
         {[](H h, P p) {
              // The getter adds a wait that its setter below does not take, so the two lines
              // differ in their last key as well as in the name.
              return ZORV_GetTesselPositionTriggerParams(h, As<ZORV_TesselPositionTriggerParams>(p), 0);
          },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetTesselPositionTriggerParams",
         {[](H h, P p) {
              return ZORV_SetTesselPositionTriggerParams(h, As<const ZORV_TesselPositionTriggerParams>(p));
          },
          "pParams={p}"}},
        {"ZORV_GetLcdDisplayParams",
         {[](H h, P p) { return ZORV_GetLcdDisplayParams(h, As<ZORV_LcdDisplayParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetLcdDisplayParams",
         {[](H h, P p) { return ZORV_SetLcdDisplayParams(h, As<const ZORV_LcdDisplayParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetLcdMoveParams",
         {[](H h, P p) { return ZORV_GetLcdMoveParams(h, As<ZORV_LcdMoveParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetLcdMoveParams",
         {[](H h, P p) { return ZORV_SetLcdMoveParams(h, As<const ZORV_LcdMoveParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetLimitSwitchParams",
         {[](H h, P p) { return ZORV_GetLimitSwitchParams(h, As<ZORV_LimitSwitchParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetLimitSwitchParams",
         {[](H h, P p) { return ZORV_SetLimitSwitchParams(h, As<const ZORV_LimitSwitchParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetMotorOutputParams",
         {[](H h, P p) { return ZORV_GetMotorOutputParams(h, As<ZORV_MotorOutputParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetMotorOutputParams",
         {[](H h, P p) { return ZORV_SetMotorOutputParams(h, As<const ZORV_MotorOutputParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetMoveAbsoluteParams",
         {[](H h, P p) { return ZORV_GetMoveAbsoluteParams(h, As<ZORV_MoveAbsoluteParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetMoveAbsoluteParams",
         {[](H h, P p) { return ZORV_SetMoveAbsoluteParams(h, As<const ZORV_MoveAbsoluteParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetMoveRelativeParams",
         {[](H h, P p) { return ZORV_GetMoveRelativeParams(h, As<ZORV_MoveRelativeParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetMoveRelativeParams",
         {[](H h, P p) { return ZORV_SetMoveRelativeParams(h, As<const ZORV_MoveRelativeParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetPositionCounter",
         {[](H h, P p) { return ZORV_GetPositionCounter(h, As<std::int32_t>(p), 0); },
          "pPositionCounter={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetPositionCounter", {[](H h, P) { return ZORV_SetPositionCounter(h, -1); }, "newPositionCounter=-1"}},
        {"ZORV_GetPositionLoopParams",
         {[](H h, P p) { return ZORV_GetPositionLoopParams(h, 2, As<ZORV_PositionLoopParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetPositionLoopParams",
         {[](H h, P p) { return ZORV_SetPositionLoopParams(h, 2, As<const ZORV_PositionLoopParams>(p)); },
          "pParams={p}"}},
        {"ZORV_GetPotentiometerParams",
         {[](H h, P p) { return ZORV_GetPotentiometerParams(h, As<ZORV_PotentiometerParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetPotentiometerParams",
         {[](H h, P p) { return ZORV_SetPotentiometerParams(h, As<const ZORV_PotentiometerParams>(p)); },
          "pParams={p}"}},
        {"ZORV_GetPowerOptions",
         {[](H h, P p) { return ZORV_GetPowerOptions(h, As<ZORV_PowerOptions>(p), 0); },
          "pPowerOptions={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetPowerOptions",
         {[](H h, P) { return ZORV_SetPowerOptions(h, 192); },
          "newPowerOptionsDisplayText=0xC0(ZORV_PowerOptions_On)"}},
        {"ZORV_GetPowerParams",
         {[](H h, P p) { return ZORV_GetPowerParams(h, As<ZORV_PowerParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetPowerParams",
         {[](H h, P p) { return ZORV_SetPowerParams(h, As<const ZORV_PowerParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetProfileModeParams",
         {[](H h, P p) { return ZORV_GetProfileModeParams(h, As<ZORV_ProfileModeParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetProfileModeParams",
         {[](H h, P p) { return ZORV_SetProfileModeParams(h, As<const ZORV_ProfileModeParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetRackBayOccupiedState",
         {[](H h, P p) { return ZORV_GetRackBayOccupiedState(h, 3, As<ZORV_RackBayOccupiedState>(p), -1); },
          "pState={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_GetSolenoidCycleParams",
         {[](H h, P p) { return ZORV_GetSolenoidCycleParams(h, As<ZORV_SolenoidCycleParams>(p), 0); },
          "pSolenoidCycleParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetSolenoidCycleParams",
         {[](H h, P p) { return ZORV_SetSolenoidCycleParams(h, As<const ZORV_SolenoidCycleParams>(p)); },
          "pSolenoidCycleParams={p}"}},
        {"ZORV_GetSolenoidInterlockMode",
         {[](H h, P p) { return ZORV_GetSolenoidInterlockMode(h, As<ZORV_SolenoidInterlockMode>(p), 0); },
          "pSolenoidInterlockMode={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetSolenoidInterlockMode",
         {[](H h, P) { return ZORV_SetSolenoidInterlockMode(h, 1); },
          "solenoidInterlockMode=ZORV_SolenoidInterlockMode_Enabled(1)"}},
        {"ZORV_GetSolenoidOperatingMode",
         {[](H h, P p) { return ZORV_GetSolenoidOperatingMode(h, As<ZORV_SolenoidOperatingMode>(p), 0); },
          "pSolenoidOperatingMode={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetSolenoidOperatingMode",
         {[](H h, P) { return ZORV_SetSolenoidOperatingMode(h, 3); }, "solenoidOperatingMode=3"}},
        {"ZORV_GetSolenoidState",
         {[](H h, P p) { return ZORV_GetSolenoidState(h, As<ZORV_SolenoidState>(p), 0); },
          "pSolenoidState={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetSolenoidState", {[](H h, P) { return ZORV_SetSolenoidState(h, 0); }, "solenoidState=0"}},
        {"ZORV_GetSolenoidStatus",
         {[](H h, P p) { return ZORV_GetSolenoidStatus(h, As<ZORV_SolenoidStatus>(p), 0); },
          "pSolenoidStatus={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_GetSolenoidStatusBits",
         {[](H h, P p) { return ZORV_GetSolenoidStatusBits(h, As<ZORV_SolenoidStatusBit>(p), 0); },
          "pSolenoidStatusBits={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_GetStageAxisParams",
         {[](H h, P p) { return ZORV_GetStageAxisParams(h, As<ZORV_StageAxisParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetStageAxisParams",
         {[](H h, P p) { return ZORV_SetStageAxisParams(h, As<const ZORV_StageAxisParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetStepperLoopParams",
         {[](H h, P p) { return ZORV_GetStepperLoopParams(h, As<ZORV_StepperLoopParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetStepperLoopParams",
         {[](H h, P p) { return ZORV_SetStepperLoopParams(h, As<const ZORV_StepperLoopParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetStepperStatus",
         {[](H h, P p) { return ZORV_GetStepperStatus(h, As<ZORV_StepperStatus>(p), 0); },
          "pStepperStatus={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_GetTrackSettleParams",
         {[](H h, P p) { return ZORV_GetTrackSettleParams(h, As<ZORV_TrackSettleParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetTrackSettleParams",
         {[](H h, P p) { return ZORV_SetTrackSettleParams(h, As<const ZORV_TrackSettleParams>(p)); }, "pParams={p}"}},
        {"ZORV_GetTriggerParamsForDcBrushless",
         {[](H h, P p) { return ZORV_GetTriggerParamsForDcBrushless(h, As<ZORV_TriggerParamsForDcBrushless>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetTriggerParamsForDcBrushless",
         {[](H h, P p) {
              // The const record type marks the pointer as input. The line shows the pointer's
              // address and nothing of the record behind it.
              return ZORV_SetTriggerParamsForDcBrushless(h, As<const ZORV_TriggerParamsForDcBrushless>(p));
          },
          "pParams={p}"}},
        {"ZORV_GetTriggerParamsForStepper",
         {[](H h, P p) { return ZORV_GetTriggerParamsForStepper(h, As<ZORV_TriggerParamsForStepper>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_SetTriggerParamsForStepper",
         {[](H h, P p) { return ZORV_SetTriggerParamsForStepper(h, As<const ZORV_TriggerParamsForStepper>(p)); },
          "pParams={p}"}},
        {"ZORV_GetWybornStatus",
         {[](H h, P p) { return ZORV_GetWybornStatus(h, As<ZORV_WybornStatus>(p), 0); },
          "pWybornStatus={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_GetUniversalStatus",
         {[](H h, P p) { return ZORV_GetUniversalStatus(h, As<ZORV_UniversalStatus>(p), -5); },
          "pUniversalStatus={p}, maxWaitInMilliseconds=-5"}},
        {"ZORV_GetUniversalStatusBits",
         {[](H h, P p) { return ZORV_GetUniversalStatusBits(h, As<ZORV_UniversalStatusBit>(p), 0); },
          "pUniversalStatusBits={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_GetVelocityParams",
         {[](H h, P p) { return ZORV_GetVelocityParams(h, As<ZORV_VelocityParams>(p), 100); },
          "pParams={p}, maxWaitInMilliseconds=100"}},
        {"ZORV_SetVelocityParams",
         {[](H h, P p) { return ZORV_SetVelocityParams(h, As<const ZORV_VelocityParams>(p)); }, "pParams={p}"}},
        // The piezo amplifier exports.
        {"ZORV_PZ_GetPrewenMmiParams",
         {[](H h, P p) { return ZORV_PZ_GetPrewenMmiParams(h, As<ZORV_PZ_PrewenMmiParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetPrewenMmiParams",
         {[](H h, P p) { return ZORV_PZ_SetPrewenMmiParams(h, As<const ZORV_PZ_PrewenMmiParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetPrewenIoSettingsParams",
         {[](H h, P p) { return ZORV_PZ_GetPrewenIoSettingsParams(h, As<ZORV_PZ_PrewenIoSettingsParams>(p), -1); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_PZ_SetPrewenIoSettingsParams",
         {[](H h, P p) { return ZORV_PZ_SetPrewenIoSettingsParams(h, As<const ZORV_PZ_PrewenIoSettingsParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetPrewenIoTriggerParams",
         {[](H h, P p) { return ZORV_PZ_GetPrewenIoTriggerParams(h, As<ZORV_PZ_PrewenIoTriggerParams>(p), 100); },
          "pParams={p}, maxWaitInMilliseconds=100"}},
        {"ZORV_PZ_SetPrewenIoTriggerParams",
         {[](H h, P p) { return ZORV_PZ_SetPrewenIoTriggerParams(h, As<const ZORV_PZ_PrewenIoTriggerParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetMaxOutputVoltageParams",
         {[](H h, P p) { return ZORV_PZ_GetMaxOutputVoltageParams(h, As<ZORV_PZ_MaxOutputVoltageParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetMaxOutputVoltage",
         {[](H h, P) { return ZORV_PZ_SetMaxOutputVoltage(h, 150); }, "newMaxOutputVoltageParams=150"}},
        {"ZORV_PZ_GetMaxTravel",
         {[](H h, P p) { return ZORV_PZ_GetMaxTravel(h, As<std::uint16_t>(p), 0); },
          "pMaxTravel={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetMaxTravel", {[](H h, P) { return ZORV_PZ_SetMaxTravel(h, 65535); }, "newMaxTravel=65535"}},
        {"ZORV_PZ_GetOutputVoltage",
         {[](H h, P p) { return ZORV_PZ_GetOutputVoltage(h, As<std::int16_t>(p), 0); },
          "pOutputVoltage={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetOutputVoltage",
         {[](H h, P) { return ZORV_PZ_SetOutputVoltage(h, -1200); }, "newOutputVoltage=-1200"}},
        {"ZORV_PZ_GetOutputVoltageControlSourceParams",
         {[](H h, P p) {
              // The pointer is handed on unchanged, null included: the null-pointer test relies on
              // reaching the export through this same lambda.
              return ZORV_PZ_GetOutputVoltageControlSourceParams(h, As<ZORV_PZ_OutputVoltageControlSourceParams>(p), 0);
          },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetOutputVoltageControlSourceParams",
         {[](H h, P p) {
              return ZORV_PZ_SetOutputVoltageControlSourceParams(h,
                                                                 As<const ZORV_PZ_OutputVoltageControlSourceParams>(p));
          },
          "pParams={p}"}},
        {"ZORV_PZ_SetOutputWaveformLookupTableSample",
         {[](H h, P p) {
              // This setter's record goes under the key pSample. The key test compares it with the
              // key in the export's row, so it cannot be swapped for pParams here alone.
              return ZORV_PZ_SetOutputWaveformLookupTableSample(h, As<const ZORV_PZ_OutputWaveformLookupTableSample>(p));
          },
          "pSample={p}"}},
        {"ZORV_PZ_GetOutputWaveformParams",
         {[](H h, P p) { return ZORV_PZ_GetOutputWaveformParams(h, As<ZORV_PZ_OutputWaveformParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetOutputWaveformParams",
         {[](H h, P p) { return ZORV_PZ_SetOutputWaveformParams(h, As<const ZORV_PZ_OutputWaveformParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_StartOutputWaveform", {[](H h, P) { return ZORV_PZ_StartOutputWaveform(h); }, "", true}},
        {"ZORV_PZ_StopOutputWaveform", {[](H h, P) { return ZORV_PZ_StopOutputWaveform(h); }, "", true}},
        {"ZORV_PZ_GetPosition",
         {[](H h, P p) { return ZORV_PZ_GetPosition(h, As<std::int16_t>(p), 0); },
          "pPosition={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetPosition", {[](H h, P) { return ZORV_PZ_SetPosition(h, -32768); }, "newPosition=-32768"}},
        {"ZORV_PZ_GetPositionControlMode",
         {[](H h, P p) { return ZORV_PZ_GetPositionControlMode(h, As<ZORV_PZ_PositionControlMode>(p), 0); },
          "pPositionControlMode={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetPositionControlMode",
         {[](H h, P) { return ZORV_PZ_SetPositionControlMode(h, 2, 0); },
          "newPositionControlMode=ZORV_PositionControlMode_ClosedLoop(2), "
          "verificationMaxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_GetPositionLoopParams",
         {[](H h, P p) { return ZORV_PZ_GetPositionLoopParams(h, As<ZORV_PZ_PositionLoopParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetPositionLoopParams",
         {[](H h, P p) { return ZORV_PZ_SetPositionLoopParams(h, As<const ZORV_PZ_PositionLoopParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetSlewRateParams",
         {[](H h, P p) { return ZORV_PZ_GetSlewRateParams(h, As<ZORV_PZ_SlewRateParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetSlewRateParams",
         {[](H h, P p) { return ZORV_PZ_SetSlewRateParams(h, As<const ZORV_PZ_SlewRateParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetStatus",
         {[](H h, P p) { return ZORV_PZ_GetStatus(h, As<ZORV_PZ_Status>(p), 1000); },
          "pPiezoStatus={p}, maxWaitInMilliseconds=1000"}},
        {"ZORV_PZ_GetStatusBits",
         {[](H h, P p) { return ZORV_PZ_GetStatusBits(h, As<ZORV_PZ_StatusBit>(p), 0); },
          "pPiezoStatusBits={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetZero", {[](H h, P) { return ZORV_PZ_SetZero(h, 0); }, "maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        // The beam-tracking exports.
        {"ZORV_PZ_GetOrbisenseMode",
         {[](H h, P p) { return ZORV_PZ_GetOrbisenseMode(h, As<ZORV_PZ_OrbisenseMode>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetOrbisenseMode", {[](H h, P) { return ZORV_PZ_SetOrbisenseMode(h, 6); }, "typeDisplayText=6"}},
        {"ZORV_PZ_GetOrbisenseStatus",
         {[](H h, P p) { return ZORV_PZ_GetOrbisenseStatus(h, As<ZORV_PZ_OrbisenseStatus>(p), -1); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_PZ_GetOrbisenseStatusBitsParams",
         {[](H h, P p) {
              // A wait of 100 has no name, so the line ends in the bare number.
              return ZORV_PZ_GetOrbisenseStatusBitsParams(h, As<ZORV_PZ_OrbisenseStatusBitsParams>(p), 100);
          },
          "pParams={p}, maxWaitInMilliseconds=100"}},
        {"ZORV_PZ_GetOrbisenseCircleParams",
         {[](H h, P p) { return ZORV_PZ_GetOrbisenseCircleParams(h, As<ZORV_PZ_OrbisenseCircleParams>(p), -5); },
          "pParams={p}, maxWaitInMilliseconds=-5"}},
        {"ZORV_PZ_SetOrbisenseCircleParams",
         {[](H h, P p) { return ZORV_PZ_SetOrbisenseCircleParams(h, As<const ZORV_PZ_OrbisenseCircleParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetOrbisenseFeedbackSource",
         {[](H h, P p) { return ZORV_PZ_GetOrbisenseFeedbackSource(h, As<ZORV_PZ_OrbisenseFeedbackSource>(p), 0); },
          "pOrbisenseFeedbackSource={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetOrbisenseFeedbackSource",
         {[](H h, P) { return ZORV_PZ_SetOrbisenseFeedbackSource(h, 5); },
          "newOrbisenseFeedbackSource=ZORV_PZ_OrbisenseFeedbackSource_ExternalInput10V(5)"}},
        {"ZORV_PZ_GetOrbisenseTiaRangeParams",
         {[](H h, P p) { return ZORV_PZ_GetOrbisenseTiaRangeParams(h, As<ZORV_PZ_OrbisenseTiaRangeParams>(p), -1); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_PZ_SetOrbisenseTiaRangeParams",
         {[](H h, P p) { return ZORV_PZ_SetOrbisenseTiaRangeParams(h, As<const ZORV_PZ_OrbisenseTiaRangeParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetOrbisensePhaseCompensationParams",
         {[](H h, P p) {
              return ZORV_PZ_GetOrbisensePhaseCompensationParams(h,
                                                                 As<ZORV_PZ_OrbisensePhaseCompensationParams>(p), 100);
          },
          "pParams={p}, maxWaitInMilliseconds=100"}},
        {"ZORV_PZ_SetOrbisensePhaseCompensationParams",
         {[](H h, P p) {
              return ZORV_PZ_SetOrbisensePhaseCompensationParams(h,
                                                                 As<const ZORV_PZ_OrbisensePhaseCompensationParams>(p));
          },
          "pParams={p}"}},
        {"ZORV_PZ_GetNesbinIoTriggerParams",
         {[](H h, P p) { return ZORV_PZ_GetNesbinIoTriggerParams(h, As<ZORV_PZ_NesbinIoTriggerParams>(p), -5); },
          "pParams={p}, maxWaitInMilliseconds=-5"}},
        {"ZORV_PZ_SetNesbinIoTriggerParams",
         {[](H h, P p) { return ZORV_PZ_SetNesbinIoTriggerParams(h, As<const ZORV_PZ_NesbinIoTriggerParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetOrbisenseCircleHomePositionParams",
         {[](H h, P p) {
              return ZORV_PZ_GetOrbisenseCircleHomePositionParams(h,
                                                                  As<ZORV_PZ_OrbisenseCircleHomePositionParams>(p), 0);
          },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetOrbisenseCircleHomePositionParams",
         {[](H h, P p) {
              // The handle and the record are all this setter takes, so its line ends after
              // pParams, without a wait.
              return ZORV_PZ_SetOrbisenseCircleHomePositionParams(
                  h, As<const ZORV_PZ_OrbisenseCircleHomePositionParams>(p));
          },
          "pParams={p}"}},
        {"ZORV_PZ_OrbisenseMoveToCircleHomePosition",
         {[](H h, P) { return ZORV_PZ_OrbisenseMoveToCircleHomePosition(h); },
          ""}},
        {"ZORV_PZ_GetOrbisenseGainParams",
         {[](H h, P p) { return ZORV_PZ_GetOrbisenseGainParams(h, As<ZORV_PZ_OrbisenseGainParams>(p), -1); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_PZ_SetOrbisenseGainParams",
         {[](H h, P p) { return ZORV_PZ_SetOrbisenseGainParams(h, As<const ZORV_PZ_OrbisenseGainParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_GetOrbisenseTrackThreshold",
         {[](H h, P p) {
              // The record type ends in Params though the export's name does not; the name is the
              // key for the lookup, the type matters to the cast alone.
              return ZORV_PZ_GetOrbisenseTrackThreshold(h, As<ZORV_PZ_OrbisenseTrackThresholdParams>(p), 100);
          },
          "pParams={p}, maxWaitInMilliseconds=100"}},
        {"ZORV_PZ_SetOrbisenseTrackThreshold",
         {[](H h, P p) {
              return ZORV_PZ_SetOrbisenseTrackThreshold(h, As<const ZORV_PZ_OrbisenseTrackThresholdParams>(p));
          },
          "pParams={p}"}},
        {"ZORV_PZ_GetOrbisenseUlvaroIoSettings",
         {[](H h, P p) {
              // -5 is negative but is not the infinite wait, which is -1, so the text must stay a
              // plain -5.
              return ZORV_PZ_GetOrbisenseUlvaroIoSettings(h, As<ZORV_PZ_OrbisenseUlvaroIoSettings>(p), -5);
          },
          "pParams={p}, maxWaitInMilliseconds=-5"}},
        {"ZORV_PZ_SetOrbisenseUlvaroIoSettings",
         {[](H h, P p) {
              return ZORV_PZ_SetOrbisenseUlvaroIoSettings(h, As<const ZORV_PZ_OrbisenseUlvaroIoSettings>(p));
          },
          "pParams={p}"}},
        {"ZORV_PZ_GetNesbinMmiParams",
         {[](H h, P p) { return ZORV_PZ_GetNesbinMmiParams(h, As<ZORV_PZ_NesbinMmiParams>(p), 0); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_NoWait(0)"}},
        {"ZORV_PZ_SetNesbinMmiParams",
         {[](H h, P p) { return ZORV_PZ_SetNesbinMmiParams(h, As<const ZORV_PZ_NesbinMmiParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_StartNesbinScan", {[](H h, P) { return ZORV_PZ_StartNesbinScan(h); }, ""}},
        {"ZORV_PZ_StopNesbinScan", {[](H h, P) { return ZORV_PZ_StopNesbinScan(h); }, ""}},
        {"ZORV_PZ_GetNesbinScanData",
         {[](H h, P p) { return ZORV_PZ_GetNesbinScanData(h, As<ZORV_PZ_NesbinScanData>(p), -1); },
          "pParams={p}, maxWaitInMilliseconds=ZORV_InfiniteWait(-1)"}},
        {"ZORV_PZ_GetOrbisenseCircleDiameterLookupTable",
         {[](H h, P p) {
              // The table is passed by pointer like a small record, and its line is no longer for
              // it: the address and the wait.
              return ZORV_PZ_GetOrbisenseCircleDiameterLookupTable(
                  h, As<ZORV_PZ_OrbisenseCircleDiameterLookupTable>(p), 100);
          },
          "pParams={p}, maxWaitInMilliseconds=100"}},
        {"ZORV_PZ_SetOrbisenseCircleDiameterLookupTable",
         {[](H h, P p) {
              return ZORV_PZ_SetOrbisenseCircleDiameterLookupTable(
                  h, As<const ZORV_PZ_OrbisenseCircleDiameterLookupTable>(p));
          },
          "pParams={p}"}},
        {"ZORV_PZ_SetOrbisenseEEPROMParams",
         {[](H h, P p) { return ZORV_PZ_SetOrbisenseEEPROMParams(h, As<const ZORV_PZ_OrbisenseEEPROMParams>(p)); },
          "pParams={p}"}},
        {"ZORV_PZ_SetOrbisenseCircleDiameter",
         {[](H h, P) { return ZORV_PZ_SetOrbisenseCircleDiameter(h, 65535); },
          "newCircleDiameter=65535"}},
    };
    return calls;
}

// The keys of a line's argument text, in order ("key=" each).
std::vector<std::string> KeysOf(const std::string& arguments) {
    // Cuts out the part up to and including each equals sign and then jumps behind the next comma
    // and space. For "monitorNumber=3, pParams={p}" the first sign is at 13, giving
    // "monitorNumber="; the comma is at 15, so the search goes on at 17 and gives "pParams=". The
    // text must consist of key=value pairs, and a value must not contain a comma followed by a
    // space. Flag lists meet this because their names are joined by a bar. An empty text gives no
    // keys.
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < arguments.size()) {
        const std::size_t equals = arguments.find('=', start);
        // equals + 1 - start is a length, not an end position: for the second key of the example
        // it is 24 + 1 - 17 = 8, the size of "pParams=".
        keys.push_back(arguments.substr(start, equals + 1 - start));
        const std::size_t next = arguments.find(", ", equals);
        // The last pair has no comma behind it, so start moves to the end of the text and the loop
        // stops.
        start = next == std::string::npos ? arguments.size() : next + 2;
    }
    return keys;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // Goes on behind the inserted text, so that text is not searched again and the loop ends even
    // if it contains the pattern. The pattern must not be empty, as an empty one would be found at
    // every position.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// The exports on g_nativeApi over a module finder holding a device
// (27000123, with a hardware-information feature and nothing else of these
// exports) and a channel, logging to a capture.
class ParameterExportsTest : public ::testing::TestWithParam<ParameterExportInfo> {
protected:
    // Registers three handles: a device with an identity, a live channel and a channel taken out
    // again. The tests below need one of them for each outcome: a missing feature, an empty
    // identity and a handle that no longer leads anywhere.
    void SetUp() override {
        device_ = std::make_shared<TestDevice>();
        // This id is what the log line shows in its square brackets. The channels get none here,
        // and their lines begin with "[]".
        device_->SetUniqueId("27000123");
        api_.finder.Add(ParameterDevice, device_);
        // Uses the device's journal but is a separate object under its own handle. The device's
        // hardware-information feature is not found through it, so it answers 1 for the whole
        // table.
        api_.finder.Add(ParameterChannel, std::make_shared<TestSubchannel>(device_->Journal(), "axis"));
        api_.finder.Add(ClosedHandle, std::make_shared<TestSubchannel>(device_->Journal(), "closed"));
        // Removing it after adding it makes the finder go through both steps, which a handle that
        // was never added would not test.
        api_.finder.Remove(ClosedHandle);
    }

    // at() throws when a row has no entry in Calls(), so such an export fails its tests instead of
    // being skipped. The table test below names the missing entry more directly.
    const Call& RowCall() const { return Calls().at(std::string(GetParam().name)); }

    // Empties the log first, so that Lines() afterwards holds the lines of this one call. A test
    // that calls twice must therefore look at the first call's lines before making the second.
    std::uint32_t Invoke(std::uint32_t handle, void* pointer) {
        api_.log.Clear();
        return RowCall().invoke(handle, pointer);
    }

    // The line expected for `handle` (logged as `handleText`) and `pointer`.
    std::string Line(const std::string& identity, const std::string& handleText, const void* pointer) const {
        std::string shown;
        // Uses the formatter for pointers itself, so the expected text follows the address of the
        // buffer in this run, and a null pointer becomes NULL.
        NativeApi::GetDisplayText_Pointer(pointer, shown);
        // RowCall().arguments is copied into Replace, so the shared table keeps its "{p}" for
        // later tests. A text without the mark comes back unchanged.
        const std::string arguments = Replace(RowCall().arguments, "{p}", shown);
        // Builds, for example, "[27000123] ZORV_SetBowIndex(hDevice=0x1A2B, newBowIndex=19)". An
        // export with handleAlone gives "ZORV_PZ_StopOutputWaveform(0x1A2B)" behind the identity.
        // The comma after the handle is added just when arguments follow, so an export without
        // arguments closes right after it.
        return identity + " " + std::string(GetParam().name) + (RowCall().handleAlone ? "(" : "(hDevice=") +
               handleText +
               (arguments.empty() ? "" : ", " + arguments) + ")";
    }

    std::vector<std::string> Lines() const { return api_.log.Texts(); }

    // One zeroed buffer serves as the record of whichever export the row names, aligned to 8 bytes
    // so that it suits records with 64-bit fields. The tests compare its address in the line and
    // do not look at its contents.
    alignas(8) unsigned char record_[128] = {};
    NativeApiBed api_;
    std::shared_ptr<TestDevice> device_;
};

// Guards the lists the parameterized tests are built from. A row missing from a table would
// otherwise just mean fewer tests, with nothing failing.
TEST(ParameterExportTableTest, HoldsEachExportOnceAndEveryExportHasARow) {
    std::set<std::string> names;
    for (const auto& row : GeneralParameterExportsAToK()) {
        // insert() reports false in second when the name is already there. As the set carries over
        // from table to table, this catches a name repeated within one table and one that stands
        // in two of them.
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    }
    // Checked after each table, so a wrong count points to the table that changed. Adding an
    // export means raising the number here and in the sums below: 48 + 51 + 30 + 32 = 161.
    EXPECT_EQ(names.size(), 48u);
    for (const auto& row : GeneralParameterExportsLToV()) {
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    }
    EXPECT_EQ(names.size(), 48u + 51u);
    for (const auto& row : PiezoParameterExports()) {
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    }
    EXPECT_EQ(names.size(), 48u + 51u + 30u);
    for (const auto& row : TrackingParameterExports()) {
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    }
    EXPECT_EQ(names.size(), 48u + 51u + 30u + 32u);
    // Collects just the names, so the two sides can be compared as sets.
    std::set<std::string> called;
    for (const auto& [name, call] : Calls()) {
        called.insert(name);
    }
    // Equality works both ways: it fails for a row without a call and for a call whose export has
    // no row. On failure both sets are printed.
    EXPECT_EQ(names, called);
}

// Covers the ordinary path to the point where the feature is looked up. The line must be the sole
// one of the call, and it must be there although the call does no work.
TEST_P(ParameterExportsTest, LogsItsKeysInOrderAndAnswers1WhereTheProductLacksTheFeature) {
    const std::uint32_t result = Invoke(ParameterDevice, record_);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(Line("[27000123]", "0x1A2B", record_)));

    // Takes the row's keys without the empty ones, since a row with fewer keys leaves the
    // remaining places empty.
    std::vector<std::string> keys;
    for (const auto key : GetParam().keys) {
        if (!key.empty()) {
            keys.emplace_back(key);
        }
    }
    // Compares the export's own description of its line with the hand-written text. For
    // ZORV_SetAuxIoPortMode both must give portNumbers= and then newMode=. The test above compares
    // the logged line, so together they keep row, line and table in step.
    EXPECT_EQ(keys, KeysOf(RowCall().arguments));

    // The device publishes hardware information (whose answer is the
    // feature's own) and none of the other features.
    if (GetParam().name != "ZORV_GetHardwareInfo") {
        EXPECT_EQ(result, 1u);
    }
    // The channel has no hardware information either, so here the answer is 1 without the
    // exception made for the device.
    EXPECT_EQ(Invoke(ParameterChannel, record_), 1u);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(Line("[]", "0x1A2C", record_)));
}

// Tells apart the exports that need a record from those that can do without one. A getter takes
// NULL as a wish to send the request without copying an answer, so it must go on to the lookup; a
// setter would have nothing to send.
TEST_P(ParameterExportsTest, OnlyARecordSetterOrThePortCountRefusesANullPointerAndBeforeTheLookup) {
    const ParameterExportKind kind = GetParam().kind;
    // The two kinds of record setter refuse a null pointer by their kind. The port count is the
    // one export picked by name, as its kind does not tell that it checks its out pointer. A new
    // kind that refuses null has to be added here.
    const bool checks = kind == ParameterExportKind::RecordSetter ||
                        kind == ParameterExportKind::IndexedRecordSetter ||
                        GetParam().name == "ZORV_GetIoConfigurationNumberOfPortsSupported";
    // 12 is the refusal of the pointer. The others reach the channel, which lacks their feature,
    // and give 1; that includes the calls that ignore the pointer.
    EXPECT_EQ(Invoke(ParameterChannel, nullptr), checks ? 12u : 1u);
    // The line is expected for refused calls too, with NULL as the pointer's text.
    EXPECT_THAT(Lines(), ::testing::ElementsAre(Line("[]", "0x1A2C", nullptr)));
    // Before start-up completes the check still comes first.
    api_.finder.SetStarted(false);
    // With the finder not started, a call that gets as far as the lookup gives 8. The exports that
    // check still give 12, which shows that the check runs before the finder is asked.
    EXPECT_EQ(Invoke(ParameterChannel, nullptr), checks ? 12u : 8u);
}

// A handle that leads nowhere is still logged, with its number and with empty brackets, because
// there is no object to take an identity from. The result 11 keeps this case apart from 1, where
// the object exists but lacks the feature.
TEST_P(ParameterExportsTest, AnUnknownOrClosedHandleGives11AfterALineWithoutIdentity) {
    EXPECT_EQ(Invoke(0, record_), 11u);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(Line("[]", "0x0", record_)));
    // A handle that was removed must be treated like one that was not there at all, down to the
    // form of the line.
    EXPECT_EQ(Invoke(ClosedHandle, record_), 11u);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(Line("[]", "0x1A2D", record_)));
}

TEST_P(ParameterExportsTest, Gives8WithoutALineBeforeStartUpAndAfterShutdown) {
    // Takes away the object behind the exports, which is more than the SetStarted(false) of the
    // null-pointer test. The call must still return a code instead of using what is gone, and with
    // no line written. The log being read afterwards belongs to the fixture.
    g_nativeApi.Delete();
    EXPECT_EQ(Invoke(ParameterDevice, record_), 8u);
    EXPECT_TRUE(Lines().empty());
}

// Gives a test the name of its export in place of a running number. GoogleTest accepts just
// letters, digits and underscores here and wants the names unique within a suite, which the table
// test checks for the full names.
std::string ParameterExportRowName(const ::testing::TestParamInfo<ParameterExportInfo>& row) {
    // Drops the five characters of "ZORV_", so "ZORV_PZ_SetZero" becomes "PZ_SetZero". A name
    // shorter than five characters would make substr throw.
    return std::string(row.param.name.substr(5));
}

// One instantiation per table, so a failing test shows in its prefix which table the row comes
// from. The four parameterized tests run once for each row: 4 x 48 = 192 here, and 4 x 161 = 644
// over the four tables.
INSTANTIATE_TEST_SUITE_P(GeneralAToK, ParameterExportsTest, ::testing::ValuesIn(GeneralParameterExportsAToK()),
                         ParameterExportRowName);
INSTANTIATE_TEST_SUITE_P(GeneralLToV, ParameterExportsTest, ::testing::ValuesIn(GeneralParameterExportsLToV()),
                         ParameterExportRowName);
// A new table needs a line like this one as well as a block in the table test; the count there
// does not make its rows run.
INSTANTIATE_TEST_SUITE_P(Piezo, ParameterExportsTest, ::testing::ValuesIn(PiezoParameterExports()),
                         ParameterExportRowName);
INSTANTIATE_TEST_SUITE_P(Tracking, ParameterExportsTest, ::testing::ValuesIn(TrackingParameterExports()),
                         ParameterExportRowName);

// An axis at 0x50, channel 1, whose group holds the home-parameter and
// channel-enable features, as a motor controller's channel does; its
// controller is scripted. The bytes below are the exports' own.
struct ParameterAxisFeatures {
    // Makes the two features with a default firmware version and a command object of their own
    // each, so they share no state through it.
    ParameterAxisFeatures()
        : home(Devices::FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()),
          enable(Devices::FirmwareVersion(), 0ms, std::make_shared<Protocol::Qel::StandardQelCommand>()) {}

    // Lists the same two features under each role, because a feature takes part just in what it is
    // listed for. The roles hold pointers to the members, so this object has to stay where it is
    // for as long as they are used.
    Devices::DeviceFeatureRoles Roles() {
        Devices::DeviceFeatureRoles roles;
        roles.messageProcessors = {&home, &enable};
        roles.notificationProviders = {&home, &enable};
        // Publishes the features under their interfaces, not their concrete classes. The exports
        // tested below find them by that interface; leaving one out here would make its export
        // answer 1.
        roles.published = {Devices::PublishedFeature::As<Devices::Features::IHomeParamsDeviceFeature>(home),
                           Devices::PublishedFeature::As<Devices::Features::IChannelEnableStateDeviceFeature>(enable)};
        return roles;
    }

    HomeParamsDeviceFeature home;
    ChannelEnableStateDeviceFeature enable;
};

// Takes its whole behaviour from the base, which is given the feature struct as a type. The struct
// therefore needs a default constructor.
class ParameterAxisFeatureGroup : public Devices::DeviceFeatureGroupOf<ParameterAxisFeatures> {};

class ParameterAxis : public Devices::QelSubchannel {
public:
    // Creates the feature group together with the channel and passes it to the base, so an axis
    // does not share features with another one.
    ParameterAxis() : QelSubchannel(nullptr, std::make_shared<ParameterAxisFeatureGroup>()) {}
    // Shuts down in this destructor, while the object is still complete; by the time the base
    // destructor runs, the parts added here are gone.
    ~ParameterAxis() override { ShutdownChannel(); }
};

// Differs from the handles above, and the lines show it as 0x77.
constexpr std::uint32_t AxisHandle = 0x77;
constexpr char HomeRequest[] = "41 04 01 00 50 01";
// The byte 0E is 14, the number of bytes after the first six. The last twelve of them are what the
// test reads back: 01 00 is direction 1, 02 00 is limit switch 2, E8 03 00 00 is 1000, and F6 FF
// FF FF is -10, with the low byte first.
constexpr char HomeReply[] = "42 04 0E 00 81 50 01 00 01 00 02 00 E8 03 00 00 F6 FF FF FF";
constexpr char EnableSet[] = "10 02 01 01 50 01";
// Reads the state back. It is a separate message from the one that sets it, so the tests can tell
// whether an export verified its change.
constexpr char EnableRequest[] = "11 02 01 00 50 01";

// Runs exports against a real channel with real features and a scripted controller, where the
// fixture above stops at the feature lookup. Requests are checked as bytes, and answers are
// scripted before the export is called.
class ParameterExportBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets the channel number before the channel is initialized, so that it is in place once
        // the features begin to work with it.
        axis_->SetRemoteChannel(std::byte{0x01});
        // The channel works on the log and stream of the bed, which therefore has to outlive it;
        // the order of the members below sees to that.
        axis_->InitializeChannel(std::byte{ScriptedDeviceBed::Address}, bed_.log, bed_.stream, bed_.stream);
        api_.finder.Add(AxisHandle, axis_);
    }

    // Same rule as in the other fixture: the text of an address is known just at run time, so it
    // is made with the formatter and pasted into the expected line.
    std::string Pointer(const void* pointer) const {
        std::string text;
        NativeApi::GetDisplayText_Pointer(pointer, text);
        return text;
    }

    // Members are destroyed in reverse order, so being declared first makes the bed go last.
    // Moving it down would leave the channel's shutdown with a stream and a log that no longer
    // exist.
    ScriptedDeviceBed bed_;
    NativeApiBed api_;  // holds the axis; goes before the bed
    // Goes before the finder's own reference, so the axis lives on until api_ is destroyed, and
    // its shutdown runs while the bed is still there.
    std::shared_ptr<ParameterAxis> axis_ = std::make_shared<ParameterAxis>();
};

TEST_F(ParameterExportBytesTest, GetHomeParamsAsksAndCopiesTheReply) {
    // Scripted before the call: with an infinite wait the export does not come back until the
    // answer has arrived.
    bed_.controller.Expect(HomeRequest).Reply(HomeReply);
    // Cleared first, so the non-zero values checked below can have come from the reply alone.
    ZORV_HomeParams params{};
    EXPECT_EQ(ZORV_GetHomeParams(AxisHandle, &params, -1), 0u);
    EXPECT_THAT(api_.log.Texts(), ::testing::ElementsAre("[] ZORV_GetHomeParams(hDevice=0x77, pParams=" +
                                                     Pointer(&params) +
                                                     ", maxWaitInMilliseconds=ZORV_InfiniteWait(-1))"));
    // Shows that the request really went out as scripted. The text of Describe() tells on failure
    // what the controller saw.
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    const ZORV_HomeParams copy = params;
    // The unary plus turns the field into a temporary value. EXPECT_EQ takes its arguments by
    // reference, which a field of a packed record does not allow, and small integers are printed
    // as numbers this way.
    EXPECT_EQ(+copy.direction, 1);
    EXPECT_EQ(+copy.limitSwitch, 2);
    EXPECT_EQ(+copy.velocity, 1000u);
    // The offset is signed: F6 FF FF FF read as an unsigned number would be 4294967286.
    EXPECT_EQ(+copy.offsetDistance, -10);
}

TEST_F(ParameterExportBytesTest, GetHomeParamsWithoutWaitingReadsTheCacheOrOnlyAsks) {
    ZORV_HomeParams params{};
    // A wait of 0 with a record asks for what is already known. Nothing has been received yet, so
    // the answer is 22, the code of DataNotLoaded, and the check below shows that no request was
    // sent for it.
    EXPECT_EQ(ZORV_GetHomeParams(AxisHandle, &params, 0), 22u);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    // A NULL record is a bare request: it goes out and the call returns at
    // once, copying nothing.
    EXPECT_EQ(ZORV_GetHomeParams(AxisHandle, nullptr, 0), 0u);
    // Exactly one request in total, which also confirms that the first call added none.
    EXPECT_THAT(bed_.controller.Requests(), ::testing::ElementsAre(Hex(HomeRequest)));
    EXPECT_EQ(api_.log.Texts().back(),
              "[] ZORV_GetHomeParams(hDevice=0x77, pParams=NULL, maxWaitInMilliseconds=ZORV_NoWait(0))");
}

TEST_F(ParameterExportBytesTest, SetHomeParamsWritesTheRecordAndRefusesNull) {
    // The axis has the home feature, so 12 comes from the null check and not from a missing
    // feature. The line is still written and nothing goes to the controller.
    EXPECT_EQ(ZORV_SetHomeParams(AxisHandle, nullptr), 12u);
    EXPECT_EQ(api_.log.Texts().back(), "[] ZORV_SetHomeParams(hDevice=0x77, pParams=NULL)");
    EXPECT_TRUE(bed_.controller.Requests().empty());

    ZORV_HomeParams params{};
    params.direction = 2;
    params.limitSwitch = 1;
    // Four different bytes, so a wrong byte order would show: they must leave as 04 03 02 01.
    // Direction 2 and limit switch 1 differ for the same reason, as swapped fields would otherwise
    // look right.
    params.velocity = 0x01020304;
    params.offsetDistance = -2;
    // The record follows the first eight bytes in the order direction, limit switch, velocity,
    // offset; -2 becomes FE FF FF FF. No reply is scripted, so the setter must return 0 without
    // waiting for one.
    bed_.controller.Expect("40 04 0E 00 D0 01 01 00 02 00 01 00 04 03 02 01 FE FF FF FF");
    EXPECT_EQ(ZORV_SetHomeParams(AxisHandle, &params), 0u);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(ParameterExportBytesTest, SetEnableStateSendsAndReadsBackOnlyWhenAskedTo) {
    bed_.controller.Expect(EnableSet);
    // With a verification wait of 0 the export sends the change and returns. No state is read
    // back, so 0 here says that the message was sent, not that the controller took it over.
    EXPECT_EQ(ZORV_SetEnableState(AxisHandle, 1, 0), 0u);
    EXPECT_EQ(api_.log.Texts().back(),
              "[] ZORV_SetEnableState(hDevice=0x77, newEnableState=ZORV_Enabled(1), "
              "verificationMaxWaitInMilliseconds=ZORV_NoWait(0))");
    // The list has to match in full, so a read-back request would fail the test here.
    EXPECT_THAT(bed_.controller.Requests(), ::testing::ElementsAre(Hex(EnableSet)));

    // The three ways a read-back can end: the wanted state, another state, and no answer.
    struct Case {
        const char* reply;  // to the read-back; none when null
        std::uint32_t expected;
    };
    // The replies differ in their fourth byte, 01 against 02. The call asks for state 1, so the
    // first gives 0 and the second 5, since the controller reports another state than the one
    // asked for. Without a reply the wait runs out and the result is 21.
    for (const Case& testCase : {Case{"12 02 01 01 01 50", 0}, Case{"12 02 01 02 01 50", 5}, Case{nullptr, 21}}) {
        bed_.controller.Expect(EnableSet);
        // Kept as a reference because the reply is added just in some cases; the request itself is
        // expected in all three, also when it stays unanswered.
        auto& readBack = bed_.controller.Expect(EnableRequest);
        if (testCase.reply != nullptr) {
            readBack.Reply(testCase.reply);
        }
        // The case without a reply uses up its whole wait, so it gets 100 ms. The others get 500
        // ms, which leaves the reply time to arrive and costs nothing when it comes early.
        EXPECT_EQ(ZORV_SetEnableState(AxisHandle, 1, testCase.reply != nullptr ? 500 : 100), testCase.expected);
        EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    }
}

// The two action kinds, which no general feature uses yet: a row of each
// on a feature of a test device.
class ITestActionFeature {
public:
    // Virtual because the device below is used through base classes; its destruction must reach
    // the full object whichever base it goes through.
    virtual ~ITestActionFeature() = default;
    // The shape of a plain action: no arguments, and a result code that becomes the export's
    // result.
    virtual ResultCode Reset() = 0;
    // The shape of an action with a wait. The export takes the wait as a number of milliseconds
    // and passes it on as a duration.
    virtual ResultCode Settle(std::chrono::milliseconds wait) = 0;
};

// Implements the feature itself and counts what reaches it, so the test can see both that a call
// arrived and with which wait.
class ActionDevice : public TestDevice, public ITestActionFeature {
public:
    ResultCode Reset() override {
        ++resets;
        // Not a success code on purpose: the export has to hand on the feature's own answer, and
        // 22 cannot be mistaken for a 0 that the export might give by itself.
        return ResultCode::DataNotLoaded;
    }
    ResultCode Settle(std::chrono::milliseconds wait) override {
        waits.push_back(wait);
        // Differs from the code of Reset(), so mixing up the two actions would show in the result
        // as well as in the counters.
        return ResultCode::Timeout;
    }

    int resets = 0;
    std::vector<std::chrono::milliseconds> waits;
};

// Constant expressions, so a row that does not fit together fails to compile. The kind comes
// first, then the name for the line; the member function at the end has to match the kind, with no
// argument for Action and a wait for ActionWithWait.
constexpr ParameterExport testReset{Action, "ZORV_TestReset", "", &ITestActionFeature::Reset};
constexpr ParameterExport testSettle{ActionWithWait, "ZORV_TestSettle", "", &ITestActionFeature::Settle};

// Calls the rows directly as function objects, since no exported function stands in front of them
// here.
TEST(ParameterExportActionTest, ActionsLogTheirWaitAndPassTheFeaturesCode) {
    NativeApiBed api;
    auto device = std::make_shared<ActionDevice>();
    device->SetUniqueId("27000124");
    api.finder.Add(ParameterDevice, device);
    // This channel does not implement the interface, which gives the third call below its result
    // of 1.
    api.finder.Add(ParameterChannel, std::make_shared<TestSubchannel>(device->Journal(), "axis"));

    EXPECT_EQ(testReset(ParameterDevice), 22u);
    // The negative wait of -5 goes through unchanged and the feature decides what to do with it; 4
    // is the code of Timeout.
    EXPECT_EQ(testSettle(ParameterDevice, -5), 4u);
    EXPECT_EQ(testSettle(ParameterChannel, 0), 1u);

    EXPECT_EQ(+device->resets, 1);
    // One entry, although testSettle was called twice: the call on the channel did not reach the
    // device.
    EXPECT_THAT(device->waits, ::testing::ElementsAre(-5ms));
    // One line per call, in order. The action with a wait shows its wait without having a key for
    // it in its row above, and the failed call on the channel is logged like the others.
    EXPECT_THAT(api.log.Texts(), ::testing::ElementsAre("[27000124] ZORV_TestReset(hDevice=0x1A2B)",
                                                    "[27000124] ZORV_TestSettle(hDevice=0x1A2B, "
                                                    "maxWaitInMilliseconds=-5)",
                                                    "[] ZORV_TestSettle(hDevice=0x1A2C, "
                                                    "maxWaitInMilliseconds=ZORV_NoWait(0))"));
    // Info() describes a row as the tables do, so the wait's key has to appear there too, added by
    // the kind. This is what lets the key comparison of the parameterized tests work for such
    // rows.
    const ParameterExportInfo info = testSettle.Info();
    EXPECT_EQ(info.kind, ParameterExportKind::ActionWithWait);
    EXPECT_EQ(info.keys[0], "maxWaitInMilliseconds=");
    // An action without a wait has no key at all, and the empty first place is what the key test
    // skips.
    EXPECT_TRUE(testReset.Info().keys[0].empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl
