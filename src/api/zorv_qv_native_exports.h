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

/* ---- Device list, open, close, channels and device information ---- */

/* The number of devices in the device list, after a discovery pass over the
   configured connections (which may wait for a pass already running). 12 for
   NULL, 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_GetDeviceListItemCount(uint16_t* pCount);

/* Copies up to numberOfItems records of the device list, from
   sourceStartIndex on, to the caller's array (525 bytes apart) and writes how
   many were copied. Runs no discovery. 12 for a NULL pointer (also when
   numberOfItems is 0), 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_GetDeviceListItems(uint16_t sourceStartIndex, uint16_t numberOfItems,
                                                 ZORV_DeviceInfo* pDestination, uint16_t* pNumberOfItemsCopied);

/* Opens the device named by pDevice (its serial number, optionally followed
   by "-" and a logical channel number; NULL or empty opens the transport as
   an anonymous device) on the transport where discovery listed it, and
   writes its handle, or 0 when the open fails. 12 for a NULL pDeviceHandle,
   8 unless started (the handle is then 0), 2 for a device that was not
   found; other codes come from the open. Blocks for discovery and the
   device's connect sequence. */
ZORV_API ZORV_ResultCode ZORV_Open(const char* pDevice, const char* pTransport, ZORV_OperatingMode operatingModes,
                                   uint32_t* pDeviceHandle);

/* Closes one handle; the device shuts down with its last handle. 11 for a
   handle that is not open, 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_Close(uint32_t hDevice);

/* Writes the handle of logical channel channelNumber of an open device.
   12 for NULL or a channel the device lacks, 11 or 8 as for every handle. */
ZORV_API ZORV_ResultCode ZORV_GetChannel(uint32_t hDevice, uint8_t channelNumber, uint32_t* pChannelHandle);

/* Fills the caller's record with the named detail ("logicalChannel", in any
   case). 12 for a NULL pointer or a name the device does not know (the record
   is then untouched), 10 when the device cannot tell its channel. */
ZORV_API ZORV_ResultCode ZORV_GetDeviceDetail(uint32_t hDevice, const char* pDetailName,
                                              ZORV_DeviceDetail* pDestination);

/* Copies the device's 525-byte information record. 12 for NULL, 1 for a
   channel handle, 22 when the device holds no record. */
ZORV_API ZORV_ResultCode ZORV_GetDeviceInfo(uint32_t hDevice, ZORV_DeviceInfo* pDeviceInfo);

/* Probes the IPv4 addresses pHost1 to pHost2 on portNumber for controllers,
   each connect limited to openTimeoutMicroseconds, and writes at most
   deviceInfoArrayLength records and their number. Lists nothing. 12 for a
   NULL pointer, 8 unless started, 5 when the scan cannot run. */
ZORV_API ZORV_ResultCode ZORV_DiscoverEthernetDeviceInfo(const char* pHost1, const char* pHost2, int32_t portNumber,
                                                         uint32_t openTimeoutMicroseconds,
                                                         ZORV_DeviceInfo* pDeviceInfoArray,
                                                         uint16_t deviceInfoArrayLength,
                                                         uint16_t* pNumberOfItemsDiscovered);

/* ---- Log text, callbacks and raw packets ---- */

/* Writes the application's text to the log at level Information in category
   "User". 12 for NULL, 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_AddUserMessageToLog(const char* pLogMessage);

/* Calls handlerFn with each log item (JSON form) whose level is at most
   level and whose category is in categoryFilter, on the logging worker.
   Registering a function again replaces its entry. 12 for NULL, 9 when the
   entry cannot be made, 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_RegisterLoggingHandler(ZORV_LoggingCallback handlerFn, ZORV_LogLevel level,
                                                     ZORV_LogCategoryFilter categoryFilter, unsigned userData);
/* 0 also for a function that is not registered; 12 for NULL. */
ZORV_API ZORV_ResultCode ZORV_UnregisterLoggingHandler(ZORV_LoggingCallback handlerFn);

/* Calls handlerFn with "added" for every listed device before it returns
   (on this thread), then for every later change on the library's
   notification worker. Registering a function again replaces its user data.
   12 for NULL, 9, 8 as above. */
ZORV_API ZORV_ResultCode ZORV_RegisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback handlerFn,
                                                              unsigned userData);
ZORV_API ZORV_ResultCode ZORV_UnregisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback handlerFn);

/* The callbacks of one open device or channel, which end with it: its
   notifications (on the thread that raises them), the packets it receives
   (on its stream's reader, before they are processed), and those packets
   with direction 1 together with the bytes it writes with direction 2 (on
   the writing thread). A callback runs with its registry locked: it must
   return promptly and may unregister itself. Registering a function again
   replaces its user data; unregistering one that is not registered gives 0.
   12 for NULL, 9 when the entry cannot be made, 11 or 8 as for every
   handle. */
ZORV_API ZORV_ResultCode ZORV_RegisterNotificationHandler(uint32_t hDevice, ZORV_NotificationCallback handlerFn,
                                                          unsigned userData);
ZORV_API ZORV_ResultCode ZORV_UnregisterNotificationHandler(uint32_t hDevice, ZORV_NotificationCallback handlerFn);
ZORV_API ZORV_ResultCode ZORV_RegisterPacketHandler(uint32_t hDevice, ZORV_PacketCallback handlerFn,
                                                    unsigned userData);
ZORV_API ZORV_ResultCode ZORV_UnregisterPacketHandler(uint32_t hDevice, ZORV_PacketCallback handlerFn);
ZORV_API ZORV_ResultCode ZORV_RegisterPacketsTransceivedHandler(uint32_t hDevice,
                                                                ZORV_PacketsTransceivedCallback handlerFn,
                                                                unsigned userData);
ZORV_API ZORV_ResultCode ZORV_UnregisterPacketsTransceivedHandler(uint32_t hDevice,
                                                                  ZORV_PacketsTransceivedCallback handlerFn);

/* Writes count bytes of a whole packet, header included, to the device's
   stream as they are. The stream's result; 12 for NULL (nothing written). */
ZORV_API ZORV_ResultCode ZORV_WritePacket(uint32_t hDevice, const unsigned char* pBuffer, uint32_t count);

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
/* ---- Device settings, status, firmware and conversion ---- */

/* Every call below takes the handle of an open device or channel first and
   gives 8 before start-up, 11 for a handle nothing open has, 1 when the
   device lacks the feature, and 12 for a NULL required pointer (after the
   call line). Waits are milliseconds: ZORV_NoWait (0) does not wait,
   ZORV_InfiniteWait (-1) waits without limit.

   Text results follow one convention (pBuffer, bufferLength, pResultLength):
   pResultLength is required and receives the text's length without its zero
   whenever the text could be made; pBuffer may be NULL to ask for the length
   alone; a buffer shorter than the length plus one gives 12 and is left as
   it was. */

/* One named setting; a wait above 0 loads its feature's parameters first. */
ZORV_API ZORV_ResultCode ZORV_GetSetting(uint32_t hDevice, const char* pSettingName, ZORV_Setting* pDestination,
                                         int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_GetSettingCount(uint32_t hDevice, uint16_t* pCount);
/* The setting's named values as a JSON object (text result). */
ZORV_API ZORV_ResultCode ZORV_GetSettingDiscreteValues(uint32_t hDevice, const char* pSettingName, char* pBuffer,
                                                       uint32_t bufferLength, uint32_t* pResultLength);
/* The character between the parts of a setting's display name: '|'. Needs
   no start-up. */
ZORV_API char ZORV_GetSettingDisplayNamePathSeparator(void);
/* Up to numberOfItems records from sourceStartIndex on; a start past the end
   copies none. */
ZORV_API ZORV_ResultCode ZORV_GetSettings(uint32_t hDevice, uint16_t sourceStartIndex, uint16_t numberOfItems,
                                          ZORV_Setting* pDestination, uint16_t* pNumberOfItemsCopied);
/* Every setting as name=value lines or JSON (text result). */
ZORV_API ZORV_ResultCode ZORV_GetSettingsAsString(uint32_t hDevice, char* pBuffer, uint32_t bufferLength,
                                                  uint32_t* pResultLength, ZORV_SettingStringFormat requiredFormat,
                                                  uint8_t includeReadOnlyItems);
ZORV_API ZORV_ResultCode ZORV_SetSetting(uint32_t hDevice, const char* pSettingName, const ZORV_Value* pNewValue);
/* A settings text (JSON object or name=value lines), applied as one batch. */
ZORV_API ZORV_ResultCode ZORV_SetSettingsFromString(uint32_t hDevice, const char* pBuffer);
ZORV_API ZORV_ResultCode ZORV_GetStatusItem(uint32_t hDevice, ZORV_StatusItemId statusItemId,
                                            ZORV_StatusItem* pDestination);
ZORV_API ZORV_ResultCode ZORV_GetStatusItemCount(uint32_t hDevice, uint16_t* pCount);
ZORV_API ZORV_ResultCode ZORV_GetStatusItems(uint32_t hDevice, uint16_t sourceStartIndex, uint16_t numberOfItems,
                                             ZORV_StatusItem* pDestination, uint16_t* pNumberOfItemsCopied);
/* How status reaches the device (the low three bits of a ZORV_OperatingMode). */
ZORV_API ZORV_ResultCode ZORV_SetStatusMode(uint32_t hDevice, ZORV_OperatingMode newMode);
ZORV_API ZORV_ResultCode ZORV_SetEndOfMoveMessagesMode(uint32_t hDevice, ZORV_EndOfMoveMessagesMode newMode);
ZORV_API ZORV_ResultCode ZORV_RequestStatus(uint32_t hDevice, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_LoadParams(uint32_t hDevice);
ZORV_API ZORV_ResultCode ZORV_PersistParams(uint32_t hDevice, ZORV_ParameterGroupId parameterGroupId);
ZORV_API ZORV_ResultCode ZORV_RestoreFactoryDefaults(uint32_t hDevice);
/* The firmware the device reports and the least its product needs; both
   records are left as they were on any failure. */
ZORV_API ZORV_ResultCode ZORV_GetFirmwareVersionInfo(uint32_t hDevice, ZORV_FirmwareVersion* pDeviceFirmwareVersion,
                                                     ZORV_FirmwareVersion* pRequiredFirmwareVersion);
ZORV_API ZORV_ResultCode ZORV_GetRichResponse(uint32_t hDevice, ZORV_RichResponse* pRichResponse);
ZORV_API ZORV_ResultCode ZORV_Disconnect(uint32_t hDevice);
ZORV_API ZORV_ResultCode ZORV_SendNoFlashProgramming(uint32_t hDevice);
ZORV_API ZORV_ResultCode ZORV_SendYesFlashProgramming(uint32_t hDevice);
/* Unit conversions; the unit is written only on success. */
ZORV_API ZORV_ResultCode ZORV_ConvertFromDeviceToPhysical(uint32_t hDevice, ZORV_ScaleType scaleType,
                                                          int64_t deviceValue, double* pPhysicalValue,
                                                          ZORV_Unit* pUnit);
ZORV_API ZORV_ResultCode ZORV_ConvertFromPhysicalToDevice(uint32_t hDevice, ZORV_ScaleType scaleType, ZORV_Unit unit,
                                                          double physicalValue, int64_t* pDeviceValue);
ZORV_API ZORV_ResultCode ZORV_GetPreferredPhysicalUnit(uint32_t hDevice, ZORV_ScaleType scaleType, ZORV_Unit* pUnit);

/* ---- Motion, stage and calibration ---- */

/* Moves answer 25 while no stage (connected product) is set, and 4 when
   their wait runs out; the move goes on in the controller. */
ZORV_API ZORV_ResultCode ZORV_Home(uint32_t hDevice, int64_t maxWaitInMilliseconds);
/* param is the position (mode 0) or distance (mode 2) in device units and
   is ignored otherwise; continuous moves (4, 5) never wait. 12 for a mode
   above 7. */
ZORV_API ZORV_ResultCode ZORV_Move(uint32_t hDevice, ZORV_MoveMode mode, int32_t param, int64_t maxWaitInMilliseconds);
/* Sent whether or not a stage is set. */
ZORV_API ZORV_ResultCode ZORV_Stop(uint32_t hDevice, ZORV_StopMode mode, int64_t maxWaitInMilliseconds);
ZORV_API ZORV_ResultCode ZORV_SetMoveSyncArray(uint32_t hDevice, const ZORV_MoveSyncArray* pParams);
ZORV_API ZORV_ResultCode ZORV_SetMoveSyncParams(uint32_t hDevice, const ZORV_MoveSyncParams* pParams);
ZORV_API ZORV_ResultCode ZORV_MoveSyncStart(uint32_t hDevice, const ZORV_MoveSyncStartParams* pParams);
ZORV_API ZORV_ResultCode ZORV_Identify(uint32_t hDevice);
/* Makes the bay at channelNumber of a rack identify itself. */
ZORV_API ZORV_ResultCode ZORV_RackIdentify(uint32_t hDevice, uint8_t channelNumber);
ZORV_API ZORV_ResultCode ZORV_ActivateCalibration(uint32_t hDevice);
ZORV_API ZORV_ResultCode ZORV_DeactivateCalibration(uint32_t hDevice);
ZORV_API ZORV_ResultCode ZORV_GetCalibrationState(uint32_t hDevice, ZORV_CalibrationState* pState);
/* The stage's name. A rule of its own: no length is returned; a buffer
   shorter than the name plus one gives 12 (also when no stage is set);
   otherwise the name is copied ("" without a stage) and the answer is the
   name's (25 without a stage). */
ZORV_API ZORV_ResultCode ZORV_GetConnectedProduct(uint32_t hDevice, char* pBuffer, uint32_t bufferLength);
ZORV_API ZORV_ResultCode ZORV_GetConnectedProductInfo(uint32_t hDevice, ZORV_ConnectedProductInfo* pProductInfo);
/* The names of the stages the device supports, joined by "," (text
   result). */
ZORV_API ZORV_ResultCode ZORV_GetConnectedProductsSupported(uint32_t hDevice, char* pBuffer, uint32_t bufferLength,
                                                            uint32_t* pResultLength);
/* Selects a stage by its exact name; 23 for a name the device does not
   support. */
ZORV_API ZORV_ResultCode ZORV_SetConnectedProduct(uint32_t hDevice, const char* pProductName);
ZORV_API ZORV_ResultCode ZORV_SetConnectedProductInfo(uint32_t hDevice, const ZORV_ConnectedProductInfo* pProductInfo);
ZORV_API ZORV_ResultCode ZORV_SetActuatorType(uint32_t hDevice, uint16_t actuatorType);

/* ---- Simulations ---- */

/* Creates the simulated controller a JSON description names (for example
   {"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})
   and adds it, with its channels, to the device list. 24 when the text is
   not a JSON object or describes no controller that can be simulated
   (nothing is added), 12 for NULL, 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_CreateSimulation(const char* pDescription);

/* Removes the simulation whose "SerialNumber" the JSON description gives,
   with its channels, from the device list. 12 for NULL, for a text that is
   not a JSON object and when no simulation has that serial number; 8 unless
   started. */
ZORV_API ZORV_ResultCode ZORV_RemoveSimulation(const char* pDescription);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_EXPORTS_H */
