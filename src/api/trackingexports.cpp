// The ZORV_PZ_ functions of the beam-tracking features: one row each on
// the parameter export frame (parameterexport.h), and the C function that
// runs it.
#include "api/trackingexports.h"

#include <array>

#include "api/parameterexport.h"
#include "zorv_qv_native_exports.h"
#include "devices/features/piezo/iorbisensecircleparamsdevicefeature.h"
#include "devices/features/tracking/inesbiniotriggerparamsdevicefeature.h"
#include "devices/features/tracking/inesbinmmiparamsdevicefeature.h"
#include "devices/features/tracking/inesbinscandevicefeature.h"
#include "devices/features/tracking/iorbisensecirclediameterdevicefeature.h"
#include "devices/features/tracking/iorbisensecirclediameterlookuptabledevicefeature.h"
#include "devices/features/tracking/iorbisensecirclehomepositionparamsdevicefeature.h"
#include "devices/features/tracking/iorbisensecircletohomepositiondevicefeature.h"
#include "devices/features/tracking/iorbisenseeepromparamsdevicefeature.h"
#include "devices/features/tracking/iorbisensefeedbacksourcedevicefeature.h"
#include "devices/features/tracking/iorbisensegainparamsdevicefeature.h"
#include "devices/features/tracking/iorbisensemodedevicefeature.h"
#include "devices/features/tracking/iorbisensephasecompensationparamsdevicefeature.h"
#include "devices/features/tracking/iorbisensestatusbitsparamsdevicefeature.h"
#include "devices/features/tracking/iorbisensestatusdevicefeature.h"
#include "devices/features/tracking/iorbisensetiarangeparamsdevicefeature.h"
#include "devices/features/tracking/iorbisensetrackthresholddevicefeature.h"
#include "devices/features/tracking/iorbisenseulvaroiosettingsdevicefeature.h"

using namespace Corvelin::MotionControl;
// An alias, not a using-directive: the tracking interfaces share their
// namespace with the piezo ones, whose names the motion interfaces of the
// files compiled beside this one repeat.
namespace TrackingFeatures = Corvelin::MotionControl::Devices::Features::Piezo;

namespace {

// clang-format off
// A table, one row per export (kind, name, key, operation).
constexpr ParameterExport tkGetOrbisenseMode{GetterWithWait, "ZORV_PZ_GetOrbisenseMode", "pParams=",
    &TrackingFeatures::IOrbisenseModeDeviceFeature::GetOrbisenseMode};
// The mode's key is not the parameter's name.
constexpr ParameterExport tkSetOrbisenseMode{ValueSetter, "ZORV_PZ_SetOrbisenseMode", "typeDisplayText=",
    &TrackingFeatures::IOrbisenseModeDeviceFeature::SetOrbisenseMode,
    &NativeApi::GetDisplayText_PZ_OrbisenseModeSetType};
// Like the other rows, this one is constexpr, so it is ready before any code runs and cannot
// change between calls. Getters, record setters and actions have four entries; the fifth, a
// display-text function, appears just on the ValueSetter rows.
constexpr ParameterExport tkGetOrbisenseStatus{GetterWithWait, "ZORV_PZ_GetOrbisenseStatus", "pParams=",
    &TrackingFeatures::IOrbisenseStatusDeviceFeature::GetOrbisenseStatus};
// The member pointer is the one entry that names a device feature. The status bits come from an
// interface of their own, not from the one in the status row above, so pointing a row at another
// interface's method changes which feature is asked while the exported name stays the same.
constexpr ParameterExport tkGetOrbisenseStatusBitsParams{GetterWithWait,
    "ZORV_PZ_GetOrbisenseStatusBitsParams", "pParams=",
    &TrackingFeatures::IOrbisenseStatusBitsParamsDeviceFeature::GetOrbisenseStatusBitsParams};
// This interface's header is in the piezo directory, while those of the other rows are in the
// tracking one. The alias reaches it all the same, since they share a namespace.
constexpr ParameterExport tkGetOrbisenseCircleParams{GetterWithWait, "ZORV_PZ_GetOrbisenseCircleParams", "pParams=",
    &TrackingFeatures::IOrbisenseCircleParamsDeviceFeature::GetOrbisenseCircleParams};
// A RecordSetter, because the C function receives a pointer to a const record. It names the same
// interface as the getter above, so a feature that implements one has the other too.
constexpr ParameterExport tkSetOrbisenseCircleParams{RecordSetter, "ZORV_PZ_SetOrbisenseCircleParams", "pParams=",
    &TrackingFeatures::IOrbisenseCircleParamsDeviceFeature::SetOrbisenseCircleParams};
// The key follows the C parameter's name, which here is not pParams: the target is a single value
// of the type that the setter below takes by value.
constexpr ParameterExport tkGetOrbisenseFeedbackSource{GetterWithWait,
    "ZORV_PZ_GetOrbisenseFeedbackSource", "pOrbisenseFeedbackSource=",
    &TrackingFeatures::IOrbisenseFeedbackSourceDeviceFeature::GetOrbisenseFeedbackSource};
// The source arrives by value, so the row is a ValueSetter and brings the function that gives the
// text to go with the key. That function has to suit the value's type, which is why the mode row
// names a different one.
constexpr ParameterExport tkSetOrbisenseFeedbackSource{ValueSetter,
    "ZORV_PZ_SetOrbisenseFeedbackSource", "newOrbisenseFeedbackSource=",
    &TrackingFeatures::IOrbisenseFeedbackSourceDeviceFeature::SetOrbisenseFeedbackSource,
    &NativeApi::GetDisplayText_OrbisenseFeedbackSource};
constexpr ParameterExport tkGetOrbisenseTiaRangeParams{GetterWithWait, "ZORV_PZ_GetOrbisenseTiaRangeParams", "pParams=",
    &TrackingFeatures::IOrbisenseTiaRangeParamsDeviceFeature::GetOrbisenseTiaRangeParams};
// The record is handed over whole. To change one field, a caller can read the record with the
// getter above, edit it and send it back, so that the other fields keep the values read.
constexpr ParameterExport tkSetOrbisenseTiaRangeParams{RecordSetter, "ZORV_PZ_SetOrbisenseTiaRangeParams", "pParams=",
    &TrackingFeatures::IOrbisenseTiaRangeParamsDeviceFeature::SetOrbisenseTiaRangeParams};
constexpr ParameterExport tkGetOrbisensePhaseCompensationParams{GetterWithWait,
    "ZORV_PZ_GetOrbisensePhaseCompensationParams", "pParams=",
    &TrackingFeatures::IOrbisensePhaseCompensationParamsDeviceFeature::GetOrbisensePhaseCompensationParams};
constexpr ParameterExport tkSetOrbisensePhaseCompensationParams{RecordSetter,
    "ZORV_PZ_SetOrbisensePhaseCompensationParams", "pParams=",
    &TrackingFeatures::IOrbisensePhaseCompensationParamsDeviceFeature::SetOrbisensePhaseCompensationParams};
constexpr ParameterExport tkGetNesbinIoTriggerParams{GetterWithWait, "ZORV_PZ_GetNesbinIoTriggerParams", "pParams=",
    &TrackingFeatures::INesbinIoTriggerParamsDeviceFeature::GetNesbinIoTriggerParams};
// When a pair like this is copied for a new feature, the variable, the exported name, the
// interface and the method change together. The name is a plain string that the language does not
// compare with the method, so a leftover one still compiles.
constexpr ParameterExport tkSetNesbinIoTriggerParams{RecordSetter, "ZORV_PZ_SetNesbinIoTriggerParams", "pParams=",
    &TrackingFeatures::INesbinIoTriggerParamsDeviceFeature::SetNesbinIoTriggerParams};
// This pair carries the parameters of the home position; the move itself is the separate Action
// row after it, on another interface.
constexpr ParameterExport tkGetOrbisenseCircleHomePositionParams{GetterWithWait,
    "ZORV_PZ_GetOrbisenseCircleHomePositionParams", "pParams=",
    &TrackingFeatures::IOrbisenseCircleHomePositionParamsDeviceFeature::GetOrbisenseCircleHomePositionParams};
constexpr ParameterExport tkSetOrbisenseCircleHomePositionParams{RecordSetter,
    "ZORV_PZ_SetOrbisenseCircleHomePositionParams", "pParams=",
    &TrackingFeatures::IOrbisenseCircleHomePositionParamsDeviceFeature::SetOrbisenseCircleHomePositionParams};
// The exported name and the method differ here: ZORV_PZ_OrbisenseMoveToCircleHomePosition runs
// OrbisenseCircleToHomePosition. In the other rows the method is the exported name without
// ZORV_PZ_, so a search by that rule misses this one. The key is empty because an action takes
// nothing but the device handle.
constexpr ParameterExport tkOrbisenseMoveToCircleHomePosition{Action, "ZORV_PZ_OrbisenseMoveToCircleHomePosition", "",
    &TrackingFeatures::IOrbisenseCircleToHomePositionDeviceFeature::OrbisenseCircleToHomePosition};
constexpr ParameterExport tkGetOrbisenseGainParams{GetterWithWait, "ZORV_PZ_GetOrbisenseGainParams", "pParams=",
    &TrackingFeatures::IOrbisenseGainParamsDeviceFeature::GetOrbisenseGainParams};
constexpr ParameterExport tkSetOrbisenseGainParams{RecordSetter, "ZORV_PZ_SetOrbisenseGainParams", "pParams=",
    &TrackingFeatures::IOrbisenseGainParamsDeviceFeature::SetOrbisenseGainParams};
// The record type ends in Params although the exported name does not; the key follows the
// parameter's name, so it is still pParams=.
constexpr ParameterExport tkGetOrbisenseTrackThreshold{GetterWithWait, "ZORV_PZ_GetOrbisenseTrackThreshold", "pParams=",
    &TrackingFeatures::IOrbisenseTrackThresholdDeviceFeature::GetOrbisenseTrackThreshold};
constexpr ParameterExport tkSetOrbisenseTrackThreshold{RecordSetter, "ZORV_PZ_SetOrbisenseTrackThreshold", "pParams=",
    &TrackingFeatures::IOrbisenseTrackThresholdDeviceFeature::SetOrbisenseTrackThreshold};
constexpr ParameterExport tkGetOrbisenseUlvaroIoSettings{GetterWithWait,
    "ZORV_PZ_GetOrbisenseUlvaroIoSettings", "pParams=",
    &TrackingFeatures::IOrbisenseUlvaroIoSettingsDeviceFeature::GetOrbisenseUlvaroIoSettings};
constexpr ParameterExport tkSetOrbisenseUlvaroIoSettings{RecordSetter,
    "ZORV_PZ_SetOrbisenseUlvaroIoSettings", "pParams=",
    &TrackingFeatures::IOrbisenseUlvaroIoSettingsDeviceFeature::SetOrbisenseUlvaroIoSettings};
constexpr ParameterExport tkGetNesbinMmiParams{GetterWithWait, "ZORV_PZ_GetNesbinMmiParams", "pParams=",
    &TrackingFeatures::INesbinMmiParamsDeviceFeature::GetNesbinMmiParams};
constexpr ParameterExport tkSetNesbinMmiParams{RecordSetter, "ZORV_PZ_SetNesbinMmiParams", "pParams=",
    &TrackingFeatures::INesbinMmiParamsDeviceFeature::SetNesbinMmiParams};
// Start, stop and the data getter below name one interface, so a scan is started, stopped and read
// through the same feature of a device.
constexpr ParameterExport tkStartNesbinScan{Action, "ZORV_PZ_StartNesbinScan", "",
    &TrackingFeatures::INesbinScanDeviceFeature::StartNesbinScan};
constexpr ParameterExport tkStopNesbinScan{Action, "ZORV_PZ_StopNesbinScan", "",
    &TrackingFeatures::INesbinScanDeviceFeature::StopNesbinScan};
// A NULL record is the scan feature's to refuse: it gives InvalidArgument and
// keeps the queue.
constexpr ParameterExport tkGetNesbinScanData{GetterWithWait, "ZORV_PZ_GetNesbinScanData", "pParams=",
    &TrackingFeatures::INesbinScanDeviceFeature::GetNesbinScanData};
// The lookup table, the single diameter further down and the circle parameters above belong to
// three separate interfaces. Nothing in these rows makes a feature that implements one implement
// the others.
constexpr ParameterExport tkGetOrbisenseCircleDiameterLookupTable{GetterWithWait,
    "ZORV_PZ_GetOrbisenseCircleDiameterLookupTable", "pParams=",
    &TrackingFeatures::IOrbisenseCircleDiameterLookupTableDeviceFeature::GetOrbisenseCircleDiameterLookupTable};
constexpr ParameterExport tkSetOrbisenseCircleDiameterLookupTable{RecordSetter,
    "ZORV_PZ_SetOrbisenseCircleDiameterLookupTable", "pParams=",
    &TrackingFeatures::IOrbisenseCircleDiameterLookupTableDeviceFeature::SetOrbisenseCircleDiameterLookupTable};
// This table has no getter row for the EEPROM parameters, so the record cannot be read back
// through these exports.
constexpr ParameterExport tkSetOrbisenseEEPROMParams{RecordSetter, "ZORV_PZ_SetOrbisenseEEPROMParams", "pParams=",
    &TrackingFeatures::IOrbisenseEEPROMParamsDeviceFeature::SetOrbisenseEEPROMParams};
// No getter row here either. The C function takes the diameter as a uint16_t, hence a text
// function for unsigned numbers and not one for an enumeration.
constexpr ParameterExport tkSetOrbisenseCircleDiameter{ValueSetter,
    "ZORV_PZ_SetOrbisenseCircleDiameter", "newCircleDiameter=",
    &TrackingFeatures::IOrbisenseCircleDiameterDeviceFeature::SetOrbisenseCircleDiameter,
    &NativeApi::GetDisplayText_UnsignedDecimal};
// clang-format on

constexpr std::array TrackingRows{
    tkGetOrbisenseMode.Info(),
    tkSetOrbisenseMode.Info(),
    tkGetOrbisenseStatus.Info(),
    tkGetOrbisenseStatusBitsParams.Info(),
    tkGetOrbisenseCircleParams.Info(),
    tkSetOrbisenseCircleParams.Info(),
    tkGetOrbisenseFeedbackSource.Info(),
    tkSetOrbisenseFeedbackSource.Info(),
    tkGetOrbisenseTiaRangeParams.Info(),
    tkSetOrbisenseTiaRangeParams.Info(),
    tkGetOrbisensePhaseCompensationParams.Info(),
    tkSetOrbisensePhaseCompensationParams.Info(),
    tkGetNesbinIoTriggerParams.Info(),
    tkSetNesbinIoTriggerParams.Info(),
    tkGetOrbisenseCircleHomePositionParams.Info(),
    tkSetOrbisenseCircleHomePositionParams.Info(),
    tkOrbisenseMoveToCircleHomePosition.Info(),
    tkGetOrbisenseGainParams.Info(),
    tkSetOrbisenseGainParams.Info(),
    tkGetOrbisenseTrackThreshold.Info(),
    tkSetOrbisenseTrackThreshold.Info(),
    tkGetOrbisenseUlvaroIoSettings.Info(),
    tkSetOrbisenseUlvaroIoSettings.Info(),
    tkGetNesbinMmiParams.Info(),
    tkSetNesbinMmiParams.Info(),
    tkStartNesbinScan.Info(),
    tkStopNesbinScan.Info(),
    tkGetNesbinScanData.Info(),
    tkGetOrbisenseCircleDiameterLookupTable.Info(),
    tkSetOrbisenseCircleDiameterLookupTable.Info(),
    tkSetOrbisenseEEPROMParams.Info(),
    tkSetOrbisenseCircleDiameter.Info(),
};

}  // namespace

namespace Corvelin::MotionControl {

// The span points into a constexpr array that lasts as long as the library is loaded, so a caller
// may keep it and frees nothing. The array's size is deduced from its list, 32 rows as it stands,
// with no count to adjust. A new export needs a row, its Info() in the list and a C function;
// without the Info() it still compiles and the function still runs, but the export is absent from
// this span.
std::span<const ParameterExportInfo> TrackingParameterExports() { return TrackingRows; }

}  // namespace Corvelin::MotionControl

extern "C" {

// The C functions below share this shape: they pass their arguments unchanged to the row of the
// same name and return its result. Nothing is inspected at this level, so null pointers and
// unknown handles are answered behind the row. C linkage allows no overloads, so a changed
// parameter list has to be changed in the public declaration as well.
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseMode(uint32_t hDevice, ZORV_PZ_OrbisenseMode* pParams,
                                                  int64_t maxWaitInMilliseconds) {
    // The wait is a signed count of milliseconds, so 1500 stands for a second and a half; zero and
    // negative values reach the row as they are.
    return tkGetOrbisenseMode(hDevice, pParams, maxWaitInMilliseconds);
}

// Takes ZORV_PZ_SetOrbisenseModeType, while the getter fills a ZORV_PZ_OrbisenseMode, so a mode
// that was read is not of the type to be set.
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseMode(uint32_t hDevice, ZORV_PZ_SetOrbisenseModeType type) {
    return tkSetOrbisenseMode(hDevice, type);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseStatus(uint32_t hDevice, ZORV_PZ_OrbisenseStatus* pParams,
                                                    int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseStatus(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseStatusBitsParams(uint32_t hDevice,
                                                              ZORV_PZ_OrbisenseStatusBitsParams* pParams,
                                                              int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseStatusBitsParams(hDevice, pParams, maxWaitInMilliseconds);
}

// The record is the caller's memory; nothing is allocated here, so nothing has to be freed
// afterwards.
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseCircleParams(uint32_t hDevice, ZORV_PZ_OrbisenseCircleParams* pParams,
                                                          int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseCircleParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleParams(uint32_t hDevice,
                                                          const ZORV_PZ_OrbisenseCircleParams* pParams) {
    return tkSetOrbisenseCircleParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseFeedbackSource(uint32_t hDevice,
                                                            ZORV_PZ_OrbisenseFeedbackSource* pOrbisenseFeedbackSource,
                                                            int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseFeedbackSource(hDevice, pOrbisenseFeedbackSource, maxWaitInMilliseconds);
}

// The value is passed directly, so unlike the record setters this call has no null case.
ZORV_API ZORV_ResultCode
ZORV_PZ_SetOrbisenseFeedbackSource(uint32_t hDevice, ZORV_PZ_OrbisenseFeedbackSource newOrbisenseFeedbackSource) {
    return tkSetOrbisenseFeedbackSource(hDevice, newOrbisenseFeedbackSource);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseTiaRangeParams(uint32_t hDevice, ZORV_PZ_OrbisenseTiaRangeParams* pParams,
                                                            int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseTiaRangeParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseTiaRangeParams(uint32_t hDevice,
                                                            const ZORV_PZ_OrbisenseTiaRangeParams* pParams) {
    return tkSetOrbisenseTiaRangeParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisensePhaseCompensationParams(uint32_t hDevice,
                                                                     ZORV_PZ_OrbisensePhaseCompensationParams* pParams,
                                                                     int64_t maxWaitInMilliseconds) {
    return tkGetOrbisensePhaseCompensationParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode
ZORV_PZ_SetOrbisensePhaseCompensationParams(uint32_t hDevice, const ZORV_PZ_OrbisensePhaseCompensationParams* pParams) {
    return tkSetOrbisensePhaseCompensationParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetNesbinIoTriggerParams(uint32_t hDevice, ZORV_PZ_NesbinIoTriggerParams* pParams,
                                                          int64_t maxWaitInMilliseconds) {
    return tkGetNesbinIoTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetNesbinIoTriggerParams(uint32_t hDevice,
                                                          const ZORV_PZ_NesbinIoTriggerParams* pParams) {
    return tkSetNesbinIoTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseCircleHomePositionParams(
    uint32_t hDevice, ZORV_PZ_OrbisenseCircleHomePositionParams* pParams, int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseCircleHomePositionParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleHomePositionParams(
    uint32_t hDevice, const ZORV_PZ_OrbisenseCircleHomePositionParams* pParams) {
    return tkSetOrbisenseCircleHomePositionParams(hDevice, pParams);
}

// Takes no wait limit, unlike the getters: the handle is all that the row's operation is given
// from here.
ZORV_API ZORV_ResultCode ZORV_PZ_OrbisenseMoveToCircleHomePosition(uint32_t hDevice) {
    return tkOrbisenseMoveToCircleHomePosition(hDevice);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseGainParams(uint32_t hDevice, ZORV_PZ_OrbisenseGainParams* pParams,
                                                        int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseGainParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseGainParams(uint32_t hDevice, const ZORV_PZ_OrbisenseGainParams* pParams) {
    return tkSetOrbisenseGainParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseTrackThreshold(uint32_t hDevice,
                                                            ZORV_PZ_OrbisenseTrackThresholdParams* pParams,
                                                            int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseTrackThreshold(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseTrackThreshold(uint32_t hDevice,
                                                            const ZORV_PZ_OrbisenseTrackThresholdParams* pParams) {
    return tkSetOrbisenseTrackThreshold(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseUlvaroIoSettings(uint32_t hDevice,
                                                              ZORV_PZ_OrbisenseUlvaroIoSettings* pParams,
                                                              int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseUlvaroIoSettings(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseUlvaroIoSettings(uint32_t hDevice,
                                                              const ZORV_PZ_OrbisenseUlvaroIoSettings* pParams) {
    return tkSetOrbisenseUlvaroIoSettings(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetNesbinMmiParams(uint32_t hDevice, ZORV_PZ_NesbinMmiParams* pParams,
                                                    int64_t maxWaitInMilliseconds) {
    return tkGetNesbinMmiParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetNesbinMmiParams(uint32_t hDevice, const ZORV_PZ_NesbinMmiParams* pParams) {
    return tkSetNesbinMmiParams(hDevice, pParams);
}

// Just the handle is passed, so no scan setting can be chosen in the call itself.
ZORV_API ZORV_ResultCode ZORV_PZ_StartNesbinScan(uint32_t hDevice) { return tkStartNesbinScan(hDevice); }

ZORV_API ZORV_ResultCode ZORV_PZ_StopNesbinScan(uint32_t hDevice) { return tkStopNesbinScan(hDevice); }

// A null pParams has to pass through here untouched. A check added in this function would answer
// before the scan feature does and take over a decision that the row leaves to it.
ZORV_API ZORV_ResultCode ZORV_PZ_GetNesbinScanData(uint32_t hDevice, ZORV_PZ_NesbinScanData* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return tkGetNesbinScanData(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseCircleDiameterLookupTable(
    uint32_t hDevice, ZORV_PZ_OrbisenseCircleDiameterLookupTable* pParams, int64_t maxWaitInMilliseconds) {
    return tkGetOrbisenseCircleDiameterLookupTable(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleDiameterLookupTable(
    uint32_t hDevice, const ZORV_PZ_OrbisenseCircleDiameterLookupTable* pParams) {
    return tkSetOrbisenseCircleDiameterLookupTable(hDevice, pParams);
}

// The capitals of EEPROM are part of the exported symbol, so a program that looks the function up
// by name must spell it in the same way.
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseEEPROMParams(uint32_t hDevice,
                                                          const ZORV_PZ_OrbisenseEEPROMParams* pParams) {
    return tkSetOrbisenseEEPROMParams(hDevice, pParams);
}

// The parameter's range is 0 to 65535, and a wider integer is converted before this function sees
// it: 70000 arrives as 70000 - 65536 = 4464. A range check placed here or behind the row would
// therefore see 4464, so callers have to check wider values themselves.
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleDiameter(uint32_t hDevice, uint16_t newCircleDiameter) {
    return tkSetOrbisenseCircleDiameter(hDevice, newCircleDiameter);
}

}  // extern "C"
