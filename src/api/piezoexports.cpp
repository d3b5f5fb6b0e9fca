// The ZORV_PZ_ functions of the piezo amplifier channels: one row each on
// the parameter export frame (parameterexport.h), and the C function that
// runs it.
#include "api/piezoexports.h"

#include <array>

#include "api/parameterexport.h"
#include "zorv_qv_native_exports.h"
#include "devices/features/piezo/imaxoutputvoltageparamsdevicefeature.h"
#include "devices/features/piezo/imaxtraveldevicefeature.h"
#include "devices/features/piezo/ioutputvoltagecontrolsourceparamsdevicefeature.h"
#include "devices/features/piezo/ioutputvoltagedevicefeature.h"
#include "devices/features/piezo/ioutputwaveformparamsgetterdevicefeature.h"
#include "devices/features/piezo/ioutputwaveformsetterdevicefeature.h"
#include "devices/features/piezo/ipiezopositionloopparamsdevicefeature.h"
#include "devices/features/piezo/ipiezostatusbitsdevicefeature.h"
#include "devices/features/piezo/ipiezostatusdevicefeature.h"
#include "devices/features/piezo/ipositioncontrolmodedevicefeature.h"
#include "devices/features/piezo/ipositiondevicefeature.h"
#include "devices/features/piezo/ipreweniosettingsparamsdevicefeature.h"
#include "devices/features/piezo/ipreweniotriggerparamsdevicefeature.h"
#include "devices/features/piezo/iprewenmmiparamsdevicefeature.h"
#include "devices/features/piezo/islewrateparamsdevicefeature.h"
#include "devices/features/piezo/izerodevicefeature.h"

using namespace Corvelin::MotionControl;
// An alias, not a using-directive: the piezo interfaces share names with
// the motion ones of the files compiled beside this one.
namespace PiezoFeatures = Corvelin::MotionControl::Devices::Features::Piezo;

namespace {

// clang-format off: a table, one row per export (kind, name, key, operation)
constexpr ParameterExport pzGetPrewenMmiParams{GetterWithWait, "ZORV_PZ_GetPrewenMmiParams", "pParams=",
    &PiezoFeatures::IPrewenMmiParamsDeviceFeature::GetPrewenMmiParams};
// A RecordSetter row is called with the handle and a pointer to a const record and takes no wait,
// unlike the getter above it. The class in the member pointer decides which interface the export
// works on, so both rows of a pair must name the same class to reach the same feature. The
// compiler does not compare the two rows.
constexpr ParameterExport pzSetPrewenMmiParams{RecordSetter, "ZORV_PZ_SetPrewenMmiParams", "pParams=",
    &PiezoFeatures::IPrewenMmiParamsDeviceFeature::SetPrewenMmiParams};
// The interface leaves Prewen out of these two method names while the export names keep it. The
// name string and the member pointer are independent of each other, so a row that points at
// another method of the same shape still compiles; check both when copying a row.
constexpr ParameterExport pzGetPrewenIoSettingsParams{GetterWithWait, "ZORV_PZ_GetPrewenIoSettingsParams", "pParams=",
    &PiezoFeatures::IPrewenIoSettingsParamsDeviceFeature::GetIoSettingsParams};
constexpr ParameterExport pzSetPrewenIoSettingsParams{RecordSetter, "ZORV_PZ_SetPrewenIoSettingsParams", "pParams=",
    &PiezoFeatures::IPrewenIoSettingsParamsDeviceFeature::SetIoSettingsParams};
// Trigger parameters have their own record and their own interface, apart from the I/O settings
// above, so changing one pair leaves the other alone.
constexpr ParameterExport pzGetPrewenIoTriggerParams{GetterWithWait, "ZORV_PZ_GetPrewenIoTriggerParams", "pParams=",
    &PiezoFeatures::IPrewenIoTriggerParamsDeviceFeature::GetPrewenIoTriggerParams};
constexpr ParameterExport pzSetPrewenIoTriggerParams{RecordSetter, "ZORV_PZ_SetPrewenIoTriggerParams", "pParams=",
    &PiezoFeatures::IPrewenIoTriggerParamsDeviceFeature::SetPrewenIoTriggerParams};
// Reads a whole record, although the setter below takes a single number. The pair shares one
// interface but not one argument shape, hence two different kinds of row.
constexpr ParameterExport pzGetMaxOutputVoltageParams{GetterWithWait, "ZORV_PZ_GetMaxOutputVoltageParams", "pParams=",
    &PiezoFeatures::IMaxOutputVoltageParamsDeviceFeature::GetMaxOutputVoltageParams};
// The value's key keeps the record's name.
constexpr ParameterExport pzSetMaxOutputVoltage{ValueSetter, "ZORV_PZ_SetMaxOutputVoltage",
    "newMaxOutputVoltageParams=", &PiezoFeatures::IMaxOutputVoltageParamsDeviceFeature::SetMaxOutputVoltage,
    &NativeApi::GetDisplayText_UnsignedDecimal};
// The output here is a plain uint16_t rather than a record. GetterWithWait serves both, because
// the call has the same order either way: handle, destination pointer, wait.
constexpr ParameterExport pzGetMaxTravel{GetterWithWait, "ZORV_PZ_GetMaxTravel", "pMaxTravel=",
    &PiezoFeatures::IMaxTravelDeviceFeature::GetMaxTravel};
// A ValueSetter row needs a display function as its last item, since the argument arrives by value
// and has to be turned into text for the call line. Unsigned decimal matches the uint16_t of the C
// function, whose range is 0 to 65535.
constexpr ParameterExport pzSetMaxTravel{ValueSetter, "ZORV_PZ_SetMaxTravel", "newMaxTravel=",
    &PiezoFeatures::IMaxTravelDeviceFeature::SetMaxTravel, &NativeApi::GetDisplayText_UnsignedDecimal};
constexpr ParameterExport pzGetOutputVoltage{GetterWithWait, "ZORV_PZ_GetOutputVoltage", "pOutputVoltage=",
    &PiezoFeatures::IOutputVoltageDeviceFeature::GetOutputVoltage};
// Signed decimal, because the C function takes an int16_t. A voltage of -250 has to read as -250,
// not as 65286, which is what the same sixteen bits give when taken as unsigned.
constexpr ParameterExport pzSetOutputVoltage{ValueSetter, "ZORV_PZ_SetOutputVoltage", "newOutputVoltage=",
    &PiezoFeatures::IOutputVoltageDeviceFeature::SetOutputVoltage, &NativeApi::GetDisplayText_SignedDecimal};
constexpr ParameterExport pzGetOutputVoltageControlSourceParams{GetterWithWait,
    "ZORV_PZ_GetOutputVoltageControlSourceParams", "pParams=",
    &PiezoFeatures::IOutputVoltageControlSourceParamsDeviceFeature::GetOutputVoltageControlSourceParams};
// The record goes in as a whole, so a caller who wants to change one field has to fill in the
// others too, for example by calling the getter first.
constexpr ParameterExport pzSetOutputVoltageControlSourceParams{RecordSetter,
    "ZORV_PZ_SetOutputVoltageControlSourceParams", "pParams=",
    &PiezoFeatures::IOutputVoltageControlSourceParamsDeviceFeature::SetOutputVoltageControlSourceParams};
// One call carries one sample, so filling a table takes a call per entry. The row uses the setter
// interface that also holds the waveform parameters, start and stop, and its key is pSample=
// because keys follow the parameter names of the C functions.
constexpr ParameterExport pzSetOutputWaveformLookupTableSample{RecordSetter,
    "ZORV_PZ_SetOutputWaveformLookupTableSample", "pSample=",
    &PiezoFeatures::IOutputWaveformSetterDeviceFeature::SetOutputWaveformLookupTableSample};
// Reading the waveform parameters goes through a getter interface of its own, while the setter,
// the sample, start and stop share another. The two rows of this pair therefore name different
// classes on purpose; do not align them.
constexpr ParameterExport pzGetOutputWaveformParams{GetterWithWait, "ZORV_PZ_GetOutputWaveformParams", "pParams=",
    &PiezoFeatures::IOutputWaveformParamsGetterDeviceFeature::GetOutputWaveformParams};
constexpr ParameterExport pzSetOutputWaveformParams{RecordSetter, "ZORV_PZ_SetOutputWaveformParams", "pParams=",
    &PiezoFeatures::IOutputWaveformSetterDeviceFeature::SetOutputWaveformParams};
constexpr ParameterExport pzGetPosition{GetterWithWait, "ZORV_PZ_GetPosition", "pPosition=",
    &PiezoFeatures::IPositionDeviceFeature::GetPosition};
// The position is signed like the output voltage, so it needs the signed display function as well;
// -1 would otherwise show as 65535.
constexpr ParameterExport pzSetPosition{ValueSetter, "ZORV_PZ_SetPosition", "newPosition=",
    &PiezoFeatures::IPositionDeviceFeature::SetPosition, &NativeApi::GetDisplayText_SignedDecimal};
constexpr ParameterExport pzGetPositionControlMode{GetterWithWait, "ZORV_PZ_GetPositionControlMode",
    "pPositionControlMode=", &PiezoFeatures::IPositionControlModeDeviceFeature::GetPositionControlMode};
// The one VerifiedSetter in the table. Its call takes a third argument, the verification wait,
// which the ValueSetter rows do not have, and its display function is the one for this enum
// instead of a decimal one.
constexpr ParameterExport pzSetPositionControlMode{VerifiedSetter, "ZORV_PZ_SetPositionControlMode",
    "newPositionControlMode=", &PiezoFeatures::IPositionControlModeDeviceFeature::SetPositionControlMode,
    &NativeApi::GetDisplayText_PositionControlMode};
// Here the interface methods carry an extra Piezo that the export names lack. The text shown to
// the caller comes from the string, so renaming the method does not change it.
constexpr ParameterExport pzGetPositionLoopParams{GetterWithWait, "ZORV_PZ_GetPositionLoopParams", "pParams=",
    &PiezoFeatures::IPiezoPositionLoopParamsDeviceFeature::GetPiezoPositionLoopParams};
constexpr ParameterExport pzSetPositionLoopParams{RecordSetter, "ZORV_PZ_SetPositionLoopParams", "pParams=",
    &PiezoFeatures::IPiezoPositionLoopParamsDeviceFeature::SetPiezoPositionLoopParams};
constexpr ParameterExport pzGetSlewRateParams{GetterWithWait, "ZORV_PZ_GetSlewRateParams", "pParams=",
    &PiezoFeatures::ISlewRateParamsDeviceFeature::GetSlewRateParams};
constexpr ParameterExport pzSetSlewRateParams{RecordSetter, "ZORV_PZ_SetSlewRateParams", "pParams=",
    &PiezoFeatures::ISlewRateParamsDeviceFeature::SetSlewRateParams};
// The key is pPiezoStatus= although the export is called GetStatus, because the C parameter has
// that name. If the parameter is renamed, the key has to be changed by hand.
constexpr ParameterExport pzGetStatus{GetterWithWait, "ZORV_PZ_GetStatus", "pPiezoStatus=",
    &PiezoFeatures::IPiezoStatusDeviceFeature::GetPiezoStatus};
constexpr ParameterExport pzGetStatusBits{GetterWithWait, "ZORV_PZ_GetStatusBits", "pPiezoStatusBits=",
    &PiezoFeatures::IPiezoStatusBitsDeviceFeature::GetPiezoStatusBits};
// An action has no value or record to pass: the C function hands over the handle and the wait
// alone, so the row needs no display function either.
constexpr ParameterExport pzSetZero{ActionWithWait, "ZORV_PZ_SetZero", "",
    &PiezoFeatures::IZeroDeviceFeature::SetZero};
// clang-format on

// Start and stop show the handle without its key.
constexpr ParameterExportInfo StartOutputWaveformInfo{"ZORV_PZ_StartOutputWaveform", ParameterExportKind::Action, {}};
// Holds a name and a kind but no operation, so it cannot be called the way the ParameterExport
// constants can. The C function passes it to RunWaveformAction together with the member pointer,
// and PiezoRows lists the same constant, which keeps the name in the table and the name in the
// call identical.
constexpr ParameterExportInfo StopOutputWaveformInfo{"ZORV_PZ_StopOutputWaveform", ParameterExportKind::Action, {}};

// Runs start and stop, which differ only in their row and in the method they call. Operation is
// deduced from the member pointer at the call, and the pointer must belong to
// IOutputWaveformSetterDeviceFeature, because the lambda below applies it to a feature of that
// type.
template <typename Operation>
std::uint32_t RunWaveformAction(const ParameterExportInfo& info, std::uint32_t hDevice, Operation operation) {
    // The name goes on as a bare pointer without its length, so it must be null-terminated; both
    // rows satisfy this by using string literals. The literal true stands where other exports pass
    // the result of their pointer check, as these two functions have no pointer to check.
    return g_nativeApi.DeviceExport(
        info.name.data(), hDevice, NativeApi::NoArguments, true,
        [&](PiezoFeatures::IOutputWaveformSetterDeviceFeature& feature) -> ResultCode {
            // The brackets are required: the call operator binds tighter than .*, so without them
            // the compiler would try to call the member pointer itself.
            return (feature.*operation)();
        },
        "");
}

// The element type and the size are deduced from the list, so Info() and the two waveform
// constants must share one type, and a new entry needs no count to be updated. The order is the
// one callers see through the span. A constant left out of this list still compiles and its C
// function still works, but its row is missing from the table.
constexpr std::array PiezoRows{
    pzGetPrewenMmiParams.Info(),
    pzSetPrewenMmiParams.Info(),
    pzGetPrewenIoSettingsParams.Info(),
    pzSetPrewenIoSettingsParams.Info(),
    pzGetPrewenIoTriggerParams.Info(),
    pzSetPrewenIoTriggerParams.Info(),
    pzGetMaxOutputVoltageParams.Info(),
    pzSetMaxOutputVoltage.Info(),
    pzGetMaxTravel.Info(),
    pzSetMaxTravel.Info(),
    pzGetOutputVoltage.Info(),
    pzSetOutputVoltage.Info(),
    pzGetOutputVoltageControlSourceParams.Info(),
    pzSetOutputVoltageControlSourceParams.Info(),
    pzSetOutputWaveformLookupTableSample.Info(),
    pzGetOutputWaveformParams.Info(),
    pzSetOutputWaveformParams.Info(),
    StartOutputWaveformInfo,
    StopOutputWaveformInfo,
    pzGetPosition.Info(),
    pzSetPosition.Info(),
    pzGetPositionControlMode.Info(),
    pzSetPositionControlMode.Info(),
    pzGetPositionLoopParams.Info(),
    pzSetPositionLoopParams.Info(),
    pzGetSlewRateParams.Info(),
    pzSetSlewRateParams.Info(),
    pzGetStatus.Info(),
    pzGetStatusBits.Info(),
    pzSetZero.Info(),
};

}  // namespace

namespace Corvelin::MotionControl {

// The span points into a constexpr array at namespace scope, which lives as long as the program,
// so callers may keep it without copying the rows.
std::span<const ParameterExportInfo> PiezoParameterExports() { return PiezoRows; }

}  // namespace Corvelin::MotionControl

extern "C" {

// Like the functions after it, apart from waveform start and stop, this only forwards to its row
// constant. The pointer is not examined or dereferenced here, so handling of null belongs to the
// row's call operator.
ZORV_API ZORV_ResultCode ZORV_PZ_GetPrewenMmiParams(uint32_t hDevice, ZORV_PZ_PrewenMmiParams* pParams,
                                                    int64_t maxWaitInMilliseconds) {
    return pzGetPrewenMmiParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetPrewenMmiParams(uint32_t hDevice, const ZORV_PZ_PrewenMmiParams* pParams) {
    return pzSetPrewenMmiParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetPrewenIoSettingsParams(uint32_t hDevice, ZORV_PZ_PrewenIoSettingsParams* pParams,
                                                           int64_t maxWaitInMilliseconds) {
    return pzGetPrewenIoSettingsParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetPrewenIoSettingsParams(uint32_t hDevice,
                                                           const ZORV_PZ_PrewenIoSettingsParams* pParams) {
    return pzSetPrewenIoSettingsParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetPrewenIoTriggerParams(uint32_t hDevice, ZORV_PZ_PrewenIoTriggerParams* pParams,
                                                          int64_t maxWaitInMilliseconds) {
    return pzGetPrewenIoTriggerParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetPrewenIoTriggerParams(uint32_t hDevice,
                                                          const ZORV_PZ_PrewenIoTriggerParams* pParams) {
    return pzSetPrewenIoTriggerParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetMaxOutputVoltageParams(uint32_t hDevice, ZORV_PZ_MaxOutputVoltageParams* pParams,
                                                           int64_t maxWaitInMilliseconds) {
    return pzGetMaxOutputVoltageParams(hDevice, pParams, maxWaitInMilliseconds);
}

// Takes the bare number, not the record that the matching getter fills, despite the Params in the
// parameter name.
ZORV_API ZORV_ResultCode ZORV_PZ_SetMaxOutputVoltage(uint32_t hDevice, uint16_t newMaxOutputVoltageParams) {
    return pzSetMaxOutputVoltage(hDevice, newMaxOutputVoltageParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetMaxTravel(uint32_t hDevice, uint16_t* pMaxTravel, int64_t maxWaitInMilliseconds) {
    return pzGetMaxTravel(hDevice, pMaxTravel, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetMaxTravel(uint32_t hDevice, uint16_t newMaxTravel) {
    return pzSetMaxTravel(hDevice, newMaxTravel);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOutputVoltage(uint32_t hDevice, int16_t* pOutputVoltage,
                                                  int64_t maxWaitInMilliseconds) {
    return pzGetOutputVoltage(hDevice, pOutputVoltage, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputVoltage(uint32_t hDevice, int16_t newOutputVoltage) {
    return pzSetOutputVoltage(hDevice, newOutputVoltage);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOutputVoltageControlSourceParams(
    uint32_t hDevice, ZORV_PZ_OutputVoltageControlSourceParams* pParams, int64_t maxWaitInMilliseconds) {
    return pzGetOutputVoltageControlSourceParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputVoltageControlSourceParams(
    uint32_t hDevice, const ZORV_PZ_OutputVoltageControlSourceParams* pParams) {
    return pzSetOutputVoltageControlSourceParams(hDevice, pParams);
}

// pSample is const and stays owned by the caller; nothing is written back through it.
ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputWaveformLookupTableSample(
    uint32_t hDevice, const ZORV_PZ_OutputWaveformLookupTableSample* pSample) {
    return pzSetOutputWaveformLookupTableSample(hDevice, pSample);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetOutputWaveformParams(uint32_t hDevice, ZORV_PZ_OutputWaveformParams* pParams,
                                                         int64_t maxWaitInMilliseconds) {
    return pzGetOutputWaveformParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputWaveformParams(uint32_t hDevice,
                                                         const ZORV_PZ_OutputWaveformParams* pParams) {
    return pzSetOutputWaveformParams(hDevice, pParams);
}

// Row and member pointer are given separately, so they have to be kept matched by hand: pairing
// the start row with the stop method would compile and run under the wrong name.
ZORV_API ZORV_ResultCode ZORV_PZ_StartOutputWaveform(uint32_t hDevice) {
    return RunWaveformAction(StartOutputWaveformInfo, hDevice,
                             &PiezoFeatures::IOutputWaveformSetterDeviceFeature::StartOutputWaveform);
}

ZORV_API ZORV_ResultCode ZORV_PZ_StopOutputWaveform(uint32_t hDevice) {
    return RunWaveformAction(StopOutputWaveformInfo, hDevice,
                             &PiezoFeatures::IOutputWaveformSetterDeviceFeature::StopOutputWaveform);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetPosition(uint32_t hDevice, int16_t* pPosition, int64_t maxWaitInMilliseconds) {
    return pzGetPosition(hDevice, pPosition, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetPosition(uint32_t hDevice, int16_t newPosition) {
    return pzSetPosition(hDevice, newPosition);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetPositionControlMode(uint32_t hDevice,
                                                        ZORV_PZ_PositionControlMode* pPositionControlMode,
                                                        int64_t maxWaitInMilliseconds) {
    return pzGetPositionControlMode(hDevice, pPositionControlMode, maxWaitInMilliseconds);
}

// The wait comes last and belongs to the verification, not to a read; leaving it out of the
// forwarding call would not match the VerifiedSetter shape.
ZORV_API ZORV_ResultCode ZORV_PZ_SetPositionControlMode(uint32_t hDevice,
                                                        ZORV_PZ_PositionControlMode newPositionControlMode,
                                                        int64_t verificationMaxWaitInMilliseconds) {
    return pzSetPositionControlMode(hDevice, newPositionControlMode, verificationMaxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetPositionLoopParams(uint32_t hDevice, ZORV_PZ_PositionLoopParams* pParams,
                                                       int64_t maxWaitInMilliseconds) {
    return pzGetPositionLoopParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetPositionLoopParams(uint32_t hDevice, const ZORV_PZ_PositionLoopParams* pParams) {
    return pzSetPositionLoopParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetSlewRateParams(uint32_t hDevice, ZORV_PZ_SlewRateParams* pParams,
                                                   int64_t maxWaitInMilliseconds) {
    return pzGetSlewRateParams(hDevice, pParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_SetSlewRateParams(uint32_t hDevice, const ZORV_PZ_SlewRateParams* pParams) {
    return pzSetSlewRateParams(hDevice, pParams);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetStatus(uint32_t hDevice, ZORV_PZ_Status* pPiezoStatus,
                                           int64_t maxWaitInMilliseconds) {
    return pzGetStatus(hDevice, pPiezoStatus, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZ_GetStatusBits(uint32_t hDevice, ZORV_PZ_StatusBit* pPiezoStatusBits,
                                               int64_t maxWaitInMilliseconds) {
    return pzGetStatusBits(hDevice, pPiezoStatusBits, maxWaitInMilliseconds);
}

// Has a wait although it returns no value, because its row is an ActionWithWait; waveform start
// and stop take the handle alone.
ZORV_API ZORV_ResultCode ZORV_PZ_SetZero(uint32_t hDevice, int64_t maxWaitInMilliseconds) {
    return pzSetZero(hDevice, maxWaitInMilliseconds);
}

}  // extern "C"
