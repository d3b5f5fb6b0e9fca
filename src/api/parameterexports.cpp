// The parameter and state exports of the general features, ADC inputs to
// the compact housing's position trigger: one row each on the parameter
// export frame (parameterexport.h), and the C function that runs it.
#include "api/parameterexports.h"

#include <array>

#include "api/parameterexport.h"
#include "api/zorv_qv_native_exports.h"
#include "devices/features/drive/icurrentloopparamsdevicefeature.h"
#include "devices/features/framework/ichannelenablestatedevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/io/iadcinputsdevicefeature.h"
#include "devices/features/io/ianalogmonitorconfigurationparamsdevicefeature.h"
#include "devices/features/io/iauxioconfigurationparamsdevicefeature.h"
#include "devices/features/io/iavmodesdevicefeature.h"
#include "devices/features/io/ibuttonparamsdevicefeature.h"
#include "devices/features/io/idigitalinputsdevicefeature.h"
#include "devices/features/io/idigitaloutputsdevicefeature.h"
#include "devices/features/io/iencodercounterdevicefeature.h"
#include "devices/features/io/iioconfigurationparamsdevicefeature.h"
#include "devices/features/io/iiopositiontriggerenablestatedevicefeature.h"
#include "devices/features/io/iiotriggerparamsdevicefeature.h"
#include "devices/features/io/ijoystickparamsdevicefeature.h"
#include "devices/features/io/itesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/itesselmmilockdevicefeature.h"
#include "devices/features/io/itesselmmiparamsdevicefeature.h"
#include "devices/features/io/itesselpositiontriggerparamsdevicefeature.h"
#include "devices/features/motion/ibowindexdevicefeature.h"
#include "devices/features/motion/idcpidparamsdevicefeature.h"
#include "devices/features/motion/igeneralmoveparamsdevicefeature.h"
#include "devices/features/motion/ihomeparamsdevicefeature.h"
#include "devices/features/motion/ijogparamsdevicefeature.h"

using namespace Corvelin::MotionControl;
using namespace Corvelin::MotionControl::Devices::Features;

namespace {

// clang-format off: a table, one row per export (kind, name, keys, operation, formatter)
constexpr ParameterExport getAdcInputs{GetterWithWait, "ZORV_GetAdcInputs", "pStates=",
    &IAdcInputsDeviceFeature::GetAdcInputs};
constexpr ParameterExport getAnalogMonitorConfigurationParams{IndexedGetter, "ZORV_GetAnalogMonitorConfigurationParams",
    "monitorNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IAnalogMonitorConfigurationParamsDeviceFeature::GetAnalogMonitorConfigurationParams};
constexpr ParameterExport setAnalogMonitorConfigurationParams{IndexedRecordSetter, "ZORV_SetAnalogMonitorConfigurationParams",
    "monitorNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IAnalogMonitorConfigurationParamsDeviceFeature::SetAnalogMonitorConfigurationParams};
constexpr ParameterExport getAuxIoPortMode{IndexedGetter, "ZORV_GetAuxIoPortMode",
    "portNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pMode=",
    &IAuxIoConfigurationParamsDeviceFeature::GetAuxIoPortMode};
constexpr ParameterExport getAuxIoSoftwareStates{GetterWithWait, "ZORV_GetAuxIoSoftwareStates", "pSoftwareStates=",
    &IAuxIoConfigurationParamsDeviceFeature::GetAuxIoSoftwareStates};
constexpr ParameterExport setAuxIoSoftwareStates{ValueSetter, "ZORV_SetAuxIoSoftwareStates", "newSoftwareStates=",
    &IAuxIoConfigurationParamsDeviceFeature::SetAuxIoSoftwareStates,
    &NativeApi::GetDisplayText_BitSet};
constexpr ParameterExport getAvModes{GetterWithWait, "ZORV_GetAvModes", "pAvModes=",
    &IAvModesDeviceFeature::GetAvModes};
constexpr ParameterExport setAvModes{ValueSetter, "ZORV_SetAvModes", "newAvModes=",
    &IAvModesDeviceFeature::SetAvModes,
    &NativeApi::GetDisplayText_AvModes};
constexpr ParameterExport getBowIndex{GetterWithWait, "ZORV_GetBowIndex", "pBowIndex=",
    &IBowIndexDeviceFeature::GetBowIndex};
constexpr ParameterExport setBowIndex{ValueSetter, "ZORV_SetBowIndex", "newBowIndex=",
    &IBowIndexDeviceFeature::SetBowIndex,
    &NativeApi::GetDisplayText_BowIndex};
constexpr ParameterExport getButtonParams{GetterWithWait, "ZORV_GetButtonParams", "pParams=",
    &IButtonParamsDeviceFeature::GetButtonParams};
constexpr ParameterExport setButtonParams{RecordSetter, "ZORV_SetButtonParams", "pParams=",
    &IButtonParamsDeviceFeature::SetButtonParams};
constexpr ParameterExport getCurrentLoopParams{IndexedGetter, "ZORV_GetCurrentLoopParams",
    "scenario=", &NativeApi::GetDisplayText_CurrentLoopScenario, "pParams=",
    &ICurrentLoopParamsDeviceFeature::GetCurrentLoopParams};
constexpr ParameterExport setCurrentLoopParams{IndexedRecordSetter, "ZORV_SetCurrentLoopParams",
    "scenario=", &NativeApi::GetDisplayText_CurrentLoopScenario, "pParams=",
    &ICurrentLoopParamsDeviceFeature::SetCurrentLoopParams};
constexpr ParameterExport getDcPidParams{GetterWithWait, "ZORV_GetDcPidParams", "pParams=",
    &IDcPidParamsDeviceFeature::GetDcPidParams};
constexpr ParameterExport setDcPidParams{RecordSetter, "ZORV_SetDcPidParams", "pParams=",
    &IDcPidParamsDeviceFeature::SetDcPidParams};
constexpr ParameterExport getDigitalInputStates{GetterWithWait, "ZORV_GetDigitalInputStates", "pStates=",
    &IDigitalInputsDeviceFeature::GetDigitalInputs};
constexpr ParameterExport getDigitalOutputStates{GetterWithWait, "ZORV_GetDigitalOutputStates", "pStates=",
    &IDigitalOutputsDeviceFeature::GetDigitalOutputs};
constexpr ParameterExport setDigitalOutputStates{ValueSetter, "ZORV_SetDigitalOutputStates", "newStates=",
    &IDigitalOutputsDeviceFeature::SetDigitalOutputs,
    &NativeApi::GetDisplayText_DigitalOutput};
constexpr ParameterExport getEnableState{GetterWithWait, "ZORV_GetEnableState", "pEnableState=",
    &IChannelEnableStateDeviceFeature::GetChannelEnableState};
constexpr ParameterExport setEnableState{VerifiedSetter, "ZORV_SetEnableState", "newEnableState=",
    &IChannelEnableStateDeviceFeature::SetChannelEnableState,
    &NativeApi::GetDisplayText_EnableState};
constexpr ParameterExport getEncoderCounter{GetterWithWait, "ZORV_GetEncoderCounter", "pEncoderCounter=",
    &IEncoderCounterDeviceFeature::GetEncoderCounter};
constexpr ParameterExport setEncoderCounter{ValueSetter, "ZORV_SetEncoderCounter", "newEncoderCounter=",
    &IEncoderCounterDeviceFeature::SetEncoderCounter,
    &NativeApi::GetDisplayText_SignedDecimal};
constexpr ParameterExport getGeneralMoveParams{GetterWithWait, "ZORV_GetGeneralMoveParams", "pParams=",
    &IGeneralMoveParamsDeviceFeature::GetGeneralMoveParams};
constexpr ParameterExport setGeneralMoveParams{RecordSetter, "ZORV_SetGeneralMoveParams", "pParams=",
    &IGeneralMoveParamsDeviceFeature::SetGeneralMoveParams};
constexpr ParameterExport getHardwareInfo{GetterWithWait, "ZORV_GetHardwareInfo", "pInfo=",
    &IHardwareInfoDeviceFeature::GetHardwareInfo};
constexpr ParameterExport getHomeParams{GetterWithWait, "ZORV_GetHomeParams", "pParams=",
    &IHomeParamsDeviceFeature::GetHomeParams};
constexpr ParameterExport setHomeParams{RecordSetter, "ZORV_SetHomeParams", "pParams=",
    &IHomeParamsDeviceFeature::SetHomeParams};
constexpr ParameterExport getIoConfigurationParams{IndexedGetter, "ZORV_GetIoConfigurationParams",
    "portNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IIoConfigurationParamsDeviceFeature::GetIoConfigurationParams};
constexpr ParameterExport setIoConfigurationParams{IndexedRecordSetter, "ZORV_SetIoConfigurationParams",
    "portNumber=", &NativeApi::GetDisplayText_UnsignedDecimal, "pParams=",
    &IIoConfigurationParamsDeviceFeature::SetIoConfigurationParams};
constexpr ParameterExport getIoPositionTriggerEnableState{GetterWithWait, "ZORV_GetIoPositionTriggerEnableState",
    "pIoPositionTriggerEnableState=",
    &IIoPositionTriggerEnableStateDeviceFeature::GetIoPositionTriggerEnableState};
constexpr ParameterExport setIoPositionTriggerEnableState{VerifiedSetter, "ZORV_SetIoPositionTriggerEnableState",
    "newIoPositionTriggerEnableState=",
    &IIoPositionTriggerEnableStateDeviceFeature::SetIoPositionTriggerEnableState,
    &NativeApi::GetDisplayText_IoPositionTriggerEnableState};
constexpr ParameterExport getIoTriggerParams{GetterWithWait, "ZORV_GetIoTriggerParams", "pParams=",
    &IIoTriggerParamsDeviceFeature::GetIoTriggerParams};
constexpr ParameterExport setIoTriggerParams{RecordSetter, "ZORV_SetIoTriggerParams", "pParams=",
    &IIoTriggerParamsDeviceFeature::SetIoTriggerParams};
constexpr ParameterExport getJogParams{GetterWithWait, "ZORV_GetJogParams", "pParams=",
    &IJogParamsDeviceFeature::GetJogParams};
constexpr ParameterExport setJogParams{RecordSetter, "ZORV_SetJogParams", "pParams=",
    &IJogParamsDeviceFeature::SetJogParams};
constexpr ParameterExport getJoystickParams{GetterWithWait, "ZORV_GetJoystickParams", "pParams=",
    &IJoystickParamsDeviceFeature::GetJoystickParams};
constexpr ParameterExport setJoystickParams{RecordSetter, "ZORV_SetJoystickParams", "pParams=",
    &IJoystickParamsDeviceFeature::SetJoystickParams};
constexpr ParameterExport getTesselIoTriggerParams{GetterWithWait, "ZORV_GetTesselIoTriggerParams", "pParams=",
    &ITesselIoTriggerParamsDeviceFeature::GetTesselIoTriggerParams};
constexpr ParameterExport setTesselIoTriggerParams{RecordSetter, "ZORV_SetTesselIoTriggerParams", "pParams=",
    &ITesselIoTriggerParamsDeviceFeature::SetTesselIoTriggerParams};
constexpr ParameterExport getTesselMmiLockState{GetterWithWait, "ZORV_GetTesselMmiLockState", "pLockState=",
    &ITesselMmiLockDeviceFeature::GetTesselMmiLockState};
constexpr ParameterExport setTesselMmiLockState{ValueSetter, "ZORV_SetTesselMmiLockState", "newLockState=",
    &ITesselMmiLockDeviceFeature::SetTesselMmiLockState,
    &NativeApi::GetDisplayText_TesselMmiLockState};
constexpr ParameterExport getTesselMmiParams{GetterWithWait, "ZORV_GetTesselMmiParams", "pParams=",
    &ITesselMmiParamsDeviceFeature::GetTesselMmiParams};
constexpr ParameterExport setTesselMmiParams{RecordSetter, "ZORV_SetTesselMmiParams", "pParams=",
    &ITesselMmiParamsDeviceFeature::SetTesselMmiParams};
constexpr ParameterExport getTesselPositionTriggerParams{GetterWithWait, "ZORV_GetTesselPositionTriggerParams",
    "pParams=",
    &ITesselPositionTriggerParamsDeviceFeature::GetTesselPositionTriggerParams};
constexpr ParameterExport setTesselPositionTriggerParams{RecordSetter, "ZORV_SetTesselPositionTriggerParams",
    "pParams=",
    &ITesselPositionTriggerParamsDeviceFeature::SetTesselPositionTriggerParams};
// clang-format on

// The two shapes of their own: a port bit set by value and a mode by
// reference to the export's copy; a port count written through a pointer
// that is checked but not logged.
constexpr ParameterExportInfo SetAuxIoPortModeInfo{
    "ZORV_SetAuxIoPortMode", ParameterExportKind::OwnShape, {"portNumbers=", "newMode="}};
constexpr ParameterExportInfo GetIoConfigurationNumberOfPortsSupportedInfo{
    "ZORV_GetIoConfigurationNumberOfPortsSupported", ParameterExportKind::OwnShape, {}};

constexpr std::array Rows{
    getAdcInputs.Info(),
    getAnalogMonitorConfigurationParams.Info(),
    setAnalogMonitorConfigurationParams.Info(),
    getAuxIoPortMode.Info(),
    getAuxIoSoftwareStates.Info(),
    setAuxIoSoftwareStates.Info(),
    getAvModes.Info(),
    setAvModes.Info(),
    getBowIndex.Info(),
    setBowIndex.Info(),
    getButtonParams.Info(),
    setButtonParams.Info(),
    getCurrentLoopParams.Info(),
    setCurrentLoopParams.Info(),
    getDcPidParams.Info(),
    setDcPidParams.Info(),
    getDigitalInputStates.Info(),
    getDigitalOutputStates.Info(),
    setDigitalOutputStates.Info(),
    getEnableState.Info(),
    setEnableState.Info(),
    getEncoderCounter.Info(),
    setEncoderCounter.Info(),
    getGeneralMoveParams.Info(),
    setGeneralMoveParams.Info(),
    getHardwareInfo.Info(),
    getHomeParams.Info(),
    setHomeParams.Info(),
    getIoConfigurationParams.Info(),
    setIoConfigurationParams.Info(),
    getIoPositionTriggerEnableState.Info(),
    setIoPositionTriggerEnableState.Info(),
    getIoTriggerParams.Info(),
    setIoTriggerParams.Info(),
    getJogParams.Info(),
    setJogParams.Info(),
    getJoystickParams.Info(),
    setJoystickParams.Info(),
    getTesselIoTriggerParams.Info(),
    setTesselIoTriggerParams.Info(),
    getTesselMmiLockState.Info(),
    setTesselMmiLockState.Info(),
    getTesselMmiParams.Info(),
    setTesselMmiParams.Info(),
    getTesselPositionTriggerParams.Info(),
    setTesselPositionTriggerParams.Info(),
    SetAuxIoPortModeInfo,
    GetIoConfigurationNumberOfPortsSupportedInfo,
};

}  // namespace

namespace Corvelin::MotionControl {

std::span<const ParameterExportInfo> GeneralParameterExportsAToK() { return Rows; }

}  // namespace Corvelin::MotionControl

extern "C" {

ZORV_API ZORV_ResultCode ZORV_GetAdcInputs(uint32_t hDevice, ZORV_AdcInputs* pStates, int64_t maxWaitInMilliseconds) {
    return getAdcInputs(hDevice, pStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetAnalogMonitorConfigurationParams(uint32_t hDevice,
                                                                  ZORV_AnalogMonitorNumber monitorNumber,
                                                                  ZORV_AnalogMonitorConfigurationParams* pParams,
                                                                  int64_t maxWaitInMilliseconds) {
    return getAnalogMonitorConfigurationParams(hDevice, monitorNumber, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetAnalogMonitorConfigurationParams(
    uint32_t hDevice, ZORV_AnalogMonitorNumber monitorNumber, const ZORV_AnalogMonitorConfigurationParams* pParams) {
    return setAnalogMonitorConfigurationParams(hDevice, monitorNumber, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumber,
                                               ZORV_AuxIoPortMode* pMode, int64_t maxWaitInMilliseconds) {
    return getAuxIoPortMode(hDevice, portNumber, pMode, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetAuxIoSoftwareStates(uint32_t hDevice, uint16_t* pSoftwareStates,
                                                     int64_t maxWaitInMilliseconds) {
    return getAuxIoSoftwareStates(hDevice, pSoftwareStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetAuxIoSoftwareStates(uint32_t hDevice, uint16_t newSoftwareStates) {
    return setAuxIoSoftwareStates(hDevice, newSoftwareStates);
}

ZORV_API ZORV_ResultCode ZORV_GetAvModes(uint32_t hDevice, ZORV_AvMode* pAvModes, int64_t maxWaitInMilliseconds) {
    return getAvModes(hDevice, pAvModes, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetAvModes(uint32_t hDevice, ZORV_AvMode newAvModes) {
    return setAvModes(hDevice, newAvModes);
}

ZORV_API ZORV_ResultCode ZORV_GetBowIndex(uint32_t hDevice, ZORV_BowIndex* pBowIndex, int64_t maxWaitInMilliseconds) {
    return getBowIndex(hDevice, pBowIndex, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetBowIndex(uint32_t hDevice, ZORV_BowIndex newBowIndex) {
    return setBowIndex(hDevice, newBowIndex);
}

ZORV_API ZORV_ResultCode ZORV_GetButtonParams(uint32_t hDevice, ZORV_ButtonParams* pParams,
                                              int64_t maxWaitInMilliseconds) {
    return getButtonParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetButtonParams(uint32_t hDevice, const ZORV_ButtonParams* pParams) {
    return setButtonParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario,
                                                   ZORV_CurrentLoopParams* pParams, int64_t maxWaitInMilliseconds) {
    return getCurrentLoopParams(hDevice, scenario, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario,
                                                   const ZORV_CurrentLoopParams* pParams) {
    return setCurrentLoopParams(hDevice, scenario, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetDcPidParams(uint32_t hDevice, ZORV_DcPidParams* pParams,
                                             int64_t maxWaitInMilliseconds) {
    return getDcPidParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetDcPidParams(uint32_t hDevice, const ZORV_DcPidParams* pParams) {
    return setDcPidParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetDigitalInputStates(uint32_t hDevice, ZORV_DigitalInput* pStates,
                                                    int64_t maxWaitInMilliseconds) {
    return getDigitalInputStates(hDevice, pStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput* pStates,
                                                     int64_t maxWaitInMilliseconds) {
    return getDigitalOutputStates(hDevice, pStates, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput newStates) {
    return setDigitalOutputStates(hDevice, newStates);
}

ZORV_API ZORV_ResultCode ZORV_GetEnableState(uint32_t hDevice, ZORV_EnableState* pEnableState,
                                             int64_t maxWaitInMilliseconds) {
    return getEnableState(hDevice, pEnableState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetEnableState(uint32_t hDevice, ZORV_EnableState newEnableState,
                                             int64_t verificationMaxWaitInMilliseconds) {
    return setEnableState(hDevice, newEnableState, verificationMaxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetEncoderCounter(uint32_t hDevice, int32_t* pEncoderCounter,
                                                int64_t maxWaitInMilliseconds) {
    return getEncoderCounter(hDevice, pEncoderCounter, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetEncoderCounter(uint32_t hDevice, int32_t newEncoderCounter) {
    return setEncoderCounter(hDevice, newEncoderCounter);
}

ZORV_API ZORV_ResultCode ZORV_GetGeneralMoveParams(uint32_t hDevice, ZORV_GeneralMoveParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return getGeneralMoveParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetGeneralMoveParams(uint32_t hDevice, const ZORV_GeneralMoveParams* pParams) {
    return setGeneralMoveParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetHardwareInfo(uint32_t hDevice, ZORV_HardwareInfo* pInfo,
                                              int64_t maxWaitInMilliseconds) {
    return getHardwareInfo(hDevice, pInfo, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetHomeParams(uint32_t hDevice, ZORV_HomeParams* pParams, int64_t maxWaitInMilliseconds) {
    return getHomeParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetHomeParams(uint32_t hDevice, const ZORV_HomeParams* pParams) {
    return setHomeParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber,
                                                       ZORV_IoConfigurationParams* pParams,
                                                       int64_t maxWaitInMilliseconds) {
    return getIoConfigurationParams(hDevice, portNumber, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber,
                                                       const ZORV_IoConfigurationParams* pParams) {
    return setIoConfigurationParams(hDevice, portNumber, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetIoPositionTriggerEnableState(
    uint32_t hDevice, ZORV_IoPositionTriggerEnableState* pIoPositionTriggerEnableState, int64_t maxWaitInMilliseconds) {
    return getIoPositionTriggerEnableState(hDevice, pIoPositionTriggerEnableState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetIoPositionTriggerEnableState(
    uint32_t hDevice, ZORV_IoPositionTriggerEnableState newIoPositionTriggerEnableState,
    int64_t verificationMaxWaitInMilliseconds) {
    return setIoPositionTriggerEnableState(hDevice, newIoPositionTriggerEnableState, verificationMaxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_GetIoTriggerParams(uint32_t hDevice, ZORV_IoTriggerParams* pParams,
                                                 int64_t maxWaitInMilliseconds) {
    return getIoTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetIoTriggerParams(uint32_t hDevice, const ZORV_IoTriggerParams* pParams) {
    return setIoTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetJogParams(uint32_t hDevice, ZORV_JogParams* pParams, int64_t maxWaitInMilliseconds) {
    return getJogParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetJogParams(uint32_t hDevice, const ZORV_JogParams* pParams) {
    return setJogParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetJoystickParams(uint32_t hDevice, ZORV_JoystickParams* pParams,
                                                int64_t maxWaitInMilliseconds) {
    return getJoystickParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetJoystickParams(uint32_t hDevice, const ZORV_JoystickParams* pParams) {
    return setJoystickParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselIoTriggerParams(uint32_t hDevice, ZORV_TesselIoTriggerParams* pParams,
                                                       int64_t maxWaitInMilliseconds) {
    return getTesselIoTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselIoTriggerParams(uint32_t hDevice, const ZORV_TesselIoTriggerParams* pParams) {
    return setTesselIoTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState* pLockState,
                                                    int64_t maxWaitInMilliseconds) {
    return getTesselMmiLockState(hDevice, pLockState, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState newLockState) {
    return setTesselMmiLockState(hDevice, newLockState);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselMmiParams(uint32_t hDevice, ZORV_TesselMmiParams* pParams,
                                                 int64_t maxWaitInMilliseconds) {
    return getTesselMmiParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselMmiParams(uint32_t hDevice, const ZORV_TesselMmiParams* pParams) {
    return setTesselMmiParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_GetTesselPositionTriggerParams(uint32_t hDevice,
                                                             ZORV_TesselPositionTriggerParams* pParams,
                                                             int64_t maxWaitInMilliseconds) {
    return getTesselPositionTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_SetTesselPositionTriggerParams(uint32_t hDevice,
                                                             const ZORV_TesselPositionTriggerParams* pParams) {
    return setTesselPositionTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_SetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumbers,
                                               ZORV_AuxIoPortMode newMode) {
    return RunParameterExport<IAuxIoConfigurationParamsDeviceFeature>(
        SetAuxIoPortModeInfo.name.data(), hDevice,
        [&](CallArguments& line) {
            line.Add(SetAuxIoPortModeInfo.keys[0], NativeApi::GetDisplayText_AuxIoPortNumbers, portNumbers)
                .Add(SetAuxIoPortModeInfo.keys[1], NativeApi::GetDisplayText_AuxIoPortMode, newMode);
        },
        true, [&](IAuxIoConfigurationParamsDeviceFeature& feature) {
            return feature.SetAuxIoPortMode(portNumbers, newMode);
        });
}

ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationNumberOfPortsSupported(uint32_t hDevice, uint8_t* pNumberOfPorts) {
    return RunParameterExport<IIoConfigurationParamsDeviceFeature>(
        GetIoConfigurationNumberOfPortsSupportedInfo.name.data(), hDevice, NativeApi::NoArguments,
        pNumberOfPorts != nullptr, [&](IIoConfigurationParamsDeviceFeature& feature) {
            *pNumberOfPorts = feature.GetNumberOfIoPorts();
            return ResultCode::Success;
        });
}

}  // extern "C"
