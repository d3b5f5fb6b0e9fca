/* The ZORV_ functions of libzorv_qv_native.so. Include zorv_qv_native.h
   rather than this header.

   Every function but the version call returns a ZORV_ResultCode. All calls
   but ZORV_GetApiVersion, ZORV_Startup and ZORV_UpdateSystemSettings write a
   call line (category "Native API") before they check their arguments.
   ZORV_Startup and ZORV_Shutdown must not run at the same time as any other
   call; every other call may run on any thread at any time. The library
   exports exactly the functions declared here. */
#ifndef ZORV_QV_NATIVE_EXPORTS_H
#define ZORV_QV_NATIVE_EXPORTS_H

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_io.h"
#include "zorv_qv_native_motion.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Start-up, shutdown and version ---- */

/* Fills the caller's record with the library's version. 12 for NULL. Works
   whether the library is started or not; never logged. */
ZORV_API ZORV_ResultCode ZORV_GetApiVersion(ZORV_ApiVersion* pApiVersion);

/* Starts the library with an optional settings text (a JSON object, or
   name=value lines; NULL keeps the defaults). 0 when started, 7 when already
   started, 9 when the library's objects cannot be made, 5 when the start
   fails. */
ZORV_API ZORV_ResultCode ZORV_Startup(const char* pSettings);

/* Applies a settings text, in the form ZORV_Startup takes, to the running
   library. 12 for NULL, 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_UpdateSystemSettings(const char* pSettings);

/* Closes every open device and stops the library. 0, also when not
   started. Unloading the library without calling it shuts down as well. */
ZORV_API ZORV_ResultCode ZORV_Shutdown(void);

/* ---- Parameters and states of the general features, A to K ---- */

/* Each call writes its line, then looks up the device's feature and returns
   that feature's code unchanged: 8 before ZORV_Startup (no line), 11 for an
   unknown handle, 1 when the device has no such feature.
   Getters: with a record and a wait of 0 they copy the cached value (22
   while none was received); otherwise they ask the device and wait
   (0 = ZORV_NoWait, -1 = ZORV_InfiniteWait, else 4 when it passes); a NULL
   pointer only asks. Record setters give 12 for a NULL record (before the
   lookup); setters write and cache without reading back, except
   ZORV_SetEnableState, which reads the state back within its verification
   wait (21 when it cannot, 5 when it differs). Selectors (monitor, port,
   scenario) and values go to the feature unchecked. */
ZORV_API ZORV_ResultCode ZORV_GetAdcInputs(uint32_t hDevice, ZORV_AdcInputs* pStates, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_GetAnalogMonitorConfigurationParams(uint32_t hDevice, ZORV_AnalogMonitorNumber monitorNumber, ZORV_AnalogMonitorConfigurationParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetAnalogMonitorConfigurationParams(uint32_t hDevice, ZORV_AnalogMonitorNumber monitorNumber, const ZORV_AnalogMonitorConfigurationParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumber, ZORV_AuxIoPortMode* pMode, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumbers, ZORV_AuxIoPortMode newMode);
ZORV_API ZORV_ResultCode ZORV_GetAuxIoSoftwareStates(uint32_t hDevice, uint16_t* pSoftwareStates, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetAuxIoSoftwareStates(uint32_t hDevice, uint16_t newSoftwareStates);
ZORV_API ZORV_ResultCode ZORV_GetAvModes(uint32_t hDevice, ZORV_AvMode* pAvModes, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetAvModes(uint32_t hDevice, ZORV_AvMode newAvModes);
ZORV_API ZORV_ResultCode ZORV_GetBowIndex(uint32_t hDevice, ZORV_BowIndex* pBowIndex, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetBowIndex(uint32_t hDevice, ZORV_BowIndex newBowIndex);
ZORV_API ZORV_ResultCode ZORV_GetButtonParams(uint32_t hDevice, ZORV_ButtonParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetButtonParams(uint32_t hDevice, const ZORV_ButtonParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario, ZORV_CurrentLoopParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario, const ZORV_CurrentLoopParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetDcPidParams(uint32_t hDevice, ZORV_DcPidParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetDcPidParams(uint32_t hDevice, const ZORV_DcPidParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetDigitalInputStates(uint32_t hDevice, ZORV_DigitalInput* pStates, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_GetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput* pStates, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput newStates);
ZORV_API ZORV_ResultCode ZORV_GetEnableState(uint32_t hDevice, ZORV_EnableState* pEnableState, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetEnableState(uint32_t hDevice, ZORV_EnableState newEnableState, int64_t verificationMaxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_GetEncoderCounter(uint32_t hDevice, int32_t* pEncoderCounter, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetEncoderCounter(uint32_t hDevice, int32_t newEncoderCounter);
ZORV_API ZORV_ResultCode ZORV_GetGeneralMoveParams(uint32_t hDevice, ZORV_GeneralMoveParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetGeneralMoveParams(uint32_t hDevice, const ZORV_GeneralMoveParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetHardwareInfo(uint32_t hDevice, ZORV_HardwareInfo* pInfo, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_GetHomeParams(uint32_t hDevice, ZORV_HomeParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetHomeParams(uint32_t hDevice, const ZORV_HomeParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationNumberOfPortsSupported(uint32_t hDevice, uint8_t* pNumberOfPorts);
ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber, ZORV_IoConfigurationParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber, const ZORV_IoConfigurationParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetIoPositionTriggerEnableState(uint32_t hDevice, ZORV_IoPositionTriggerEnableState* pIoPositionTriggerEnableState, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetIoPositionTriggerEnableState(uint32_t hDevice, ZORV_IoPositionTriggerEnableState newIoPositionTriggerEnableState, int64_t verificationMaxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_GetIoTriggerParams(uint32_t hDevice, ZORV_IoTriggerParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetIoTriggerParams(uint32_t hDevice, const ZORV_IoTriggerParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetJogParams(uint32_t hDevice, ZORV_JogParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetJogParams(uint32_t hDevice, const ZORV_JogParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetJoystickParams(uint32_t hDevice, ZORV_JoystickParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetJoystickParams(uint32_t hDevice, const ZORV_JoystickParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetTesselIoTriggerParams(uint32_t hDevice, ZORV_TesselIoTriggerParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetTesselIoTriggerParams(uint32_t hDevice, const ZORV_TesselIoTriggerParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState* pLockState, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState newLockState);
ZORV_API ZORV_ResultCode ZORV_GetTesselMmiParams(uint32_t hDevice, ZORV_TesselMmiParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetTesselMmiParams(uint32_t hDevice, const ZORV_TesselMmiParams* pParams);
ZORV_API ZORV_ResultCode ZORV_GetTesselPositionTriggerParams(uint32_t hDevice, ZORV_TesselPositionTriggerParams* pParams, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetTesselPositionTriggerParams(uint32_t hDevice, const ZORV_TesselPositionTriggerParams* pParams);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_EXPORTS_H */
