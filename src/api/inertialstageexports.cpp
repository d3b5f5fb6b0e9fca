// The ZORV_PZIM_ functions of the inertial stage controllers' own parameter
// blocks: one row each on the parameter export frame (parameterexport.h),
// and the C function that runs it.
#include "api/parameterexport.h"
#include "zorv_qv_native_exports.h"
#include "devices/features/piezoinertialmotor/iabnormalmovedetectionparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/iamplifieroutputparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/iclosedloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/iclosedloopparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/iethernetparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/iexternaltriggerconfigdevicefeature.h"
#include "devices/features/piezoinertialmotor/iexternaltriggerparamsdevicefeature.h"

using namespace Corvelin::MotionControl;
// An alias, not a using-directive: the inertial interfaces share names with
// the motion ones of the files compiled beside this one.
namespace InertialStageFeatures = Corvelin::MotionControl::Devices::Features::PiezoInertialMotor;

namespace {

// clang-format off: a table, one row per export (kind, name, key, operation)
constexpr ParameterExport pzimGetAbnormalMoveDetectionParams{GetterWithWait,
    "ZORV_PZIM_GetAbnormalMoveDetectionParams", "pAbnormalMoveDetectionParams=",
    &InertialStageFeatures::IAbnormalMoveDetectionParamsDeviceFeature::GetAbnormalMoveDetectionParams};
// Getter and setter share the key, because both C functions name their parameter
// pAbnormalMoveDetectionParams. This block's key has no PiezoInertialMotor prefix, unlike the rows
// that follow.
constexpr ParameterExport pzimSetAbnormalMoveDetectionParams{RecordSetter,
    "ZORV_PZIM_SetAbnormalMoveDetectionParams", "pAbnormalMoveDetectionParams=",
    &InertialStageFeatures::IAbnormalMoveDetectionParamsDeviceFeature::SetAbnormalMoveDetectionParams};
// The member pointer decides which feature interface the row asks the device for, so pointing a
// row at another interface also changes which devices can answer the export.
constexpr ParameterExport pzimGetAmplifierOutputParams{GetterWithWait, "ZORV_PZIM_GetAmplifierOutputParams",
    "pPiezoInertialMotorAmplifierOutputParams=", &InertialStageFeatures::IAmplifierOutputParamsDeviceFeature::GetAmplifierOutputParams};
constexpr ParameterExport pzimSetAmplifierOutputParams{RecordSetter, "ZORV_PZIM_SetAmplifierOutputParams",
    "pPiezoInertialMotorAmplifierOutputParams=", &InertialStageFeatures::IAmplifierOutputParamsDeviceFeature::SetAmplifierOutputParams};
// ClosedLoopMoveParams and the ClosedLoopParams two rows down are different blocks with their own
// interfaces and records. The names differ by one word, so a mixed-up string is easy to overlook
// and still compiles.
constexpr ParameterExport pzimGetClosedLoopMoveParams{GetterWithWait, "ZORV_PZIM_GetClosedLoopMoveParams",
    "pPiezoInertialMotorClosedLoopMoveParams=", &InertialStageFeatures::IClosedLoopMoveParamsDeviceFeature::GetClosedLoopMoveParams};
constexpr ParameterExport pzimSetClosedLoopMoveParams{RecordSetter, "ZORV_PZIM_SetClosedLoopMoveParams",
    "pPiezoInertialMotorClosedLoopMoveParams=", &InertialStageFeatures::IClosedLoopMoveParamsDeviceFeature::SetClosedLoopMoveParams};
constexpr ParameterExport pzimGetClosedLoopParams{GetterWithWait, "ZORV_PZIM_GetClosedLoopParams",
    "pPiezoInertialMotorClosedLoopParams=", &InertialStageFeatures::IClosedLoopParamsDeviceFeature::GetClosedLoopParams};
constexpr ParameterExport pzimSetClosedLoopParams{RecordSetter, "ZORV_PZIM_SetClosedLoopParams",
    "pPiezoInertialMotorClosedLoopParams=", &InertialStageFeatures::IClosedLoopParamsDeviceFeature::SetClosedLoopParams};
// Although the block is about the network connection and not about motion, it runs on the same
// frame and its interface sits in the same namespace as the motor blocks.
constexpr ParameterExport pzimGetEthernetParams{GetterWithWait, "ZORV_PZIM_GetEthernetParams",
    "pPiezoInertialMotorEthernetParams=", &InertialStageFeatures::IEthernetParamsDeviceFeature::GetEthernetParams};
constexpr ParameterExport pzimSetEthernetParams{RecordSetter, "ZORV_PZIM_SetEthernetParams",
    "pPiezoInertialMotorEthernetParams=", &InertialStageFeatures::IEthernetParamsDeviceFeature::SetEthernetParams};
// This getter has no setter row beside it. The write side is described by
// SetExternalTriggerConfigInfo below the table and is run by ZORV_PZIM_SetExternalTriggerConfig
// itself.
constexpr ParameterExport pzimGetExternalTriggerConfig{GetterWithWait, "ZORV_PZIM_GetExternalTriggerConfig",
    "pPiezoInertialMotorExternalTriggerConfig=", &InertialStageFeatures::IExternalTriggerConfigDeviceFeature::GetExternalTriggerConfig};
// The trigger parameters are a block apart from the trigger config above, and here both directions
// fit the table, since the setter is an ordinary RecordSetter.
constexpr ParameterExport pzimGetExternalTriggerParams{GetterWithWait, "ZORV_PZIM_GetExternalTriggerParams",
    "pPiezoInertialMotorExternalTriggerParams=", &InertialStageFeatures::IExternalTriggerParamsDeviceFeature::GetExternalTriggerParams};
constexpr ParameterExport pzimSetExternalTriggerParams{RecordSetter, "ZORV_PZIM_SetExternalTriggerParams",
    "pPiezoInertialMotorExternalTriggerParams=", &InertialStageFeatures::IExternalTriggerParamsDeviceFeature::SetExternalTriggerParams};
// clang-format on

// The trigger mode's setter logs the record's mode by name rather than its
// address.
constexpr ParameterExportInfo SetExternalTriggerConfigInfo{
    "ZORV_PZIM_SetExternalTriggerConfig", ParameterExportKind::OwnShape, {"newExternalTriggerConfig="}};

}  // namespace

// The caller owns the record and passes its address; the function hands it straight to the row.
// The wait is counted in milliseconds, as the parameter's name says, and goes on unchanged.
ZORV_API ZORV_ResultCode ZORV_PZIM_GetAbnormalMoveDetectionParams(
    uint32_t hDevice, ZORV_PZIM_AbnormalMoveDetectionParams* pAbnormalMoveDetectionParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetAbnormalMoveDetectionParams(hDevice, pAbnormalMoveDetectionParams, maxWaitInMilliseconds);
}

// The row, not this function, refuses a NULL record, so the body can pass the pointer on untested.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetAbnormalMoveDetectionParams(
    uint32_t hDevice, const ZORV_PZIM_AbnormalMoveDetectionParams* pAbnormalMoveDetectionParams) {
    return pzimSetAbnormalMoveDetectionParams(hDevice, pAbnormalMoveDetectionParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetAmplifierOutputParams(
    uint32_t hDevice, ZORV_PZIM_AmplifierOutputParams* pPiezoInertialMotorAmplifierOutputParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetAmplifierOutputParams(hDevice, pPiezoInertialMotorAmplifierOutputParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetAmplifierOutputParams(
    uint32_t hDevice, const ZORV_PZIM_AmplifierOutputParams* pPiezoInertialMotorAmplifierOutputParams) {
    return pzimSetAmplifierOutputParams(hDevice, pPiezoInertialMotorAmplifierOutputParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetClosedLoopMoveParams(
    uint32_t hDevice, ZORV_PZIM_ClosedLoopMoveParams* pPiezoInertialMotorClosedLoopMoveParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetClosedLoopMoveParams(hDevice, pPiezoInertialMotorClosedLoopMoveParams, maxWaitInMilliseconds);
}

// The record is replaced as a whole: a caller who wants to keep the other fields starts from what
// ZORV_PZIM_GetClosedLoopMoveParams returned.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetClosedLoopMoveParams(
    uint32_t hDevice, const ZORV_PZIM_ClosedLoopMoveParams* pPiezoInertialMotorClosedLoopMoveParams) {
    return pzimSetClosedLoopMoveParams(hDevice, pPiezoInertialMotorClosedLoopMoveParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetClosedLoopParams(uint32_t hDevice,
                                                       ZORV_PZIM_ClosedLoopParams* pPiezoInertialMotorClosedLoopParams,
                                                       int64_t maxWaitInMilliseconds) {
    return pzimGetClosedLoopParams(hDevice, pPiezoInertialMotorClosedLoopParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetClosedLoopParams(
    uint32_t hDevice, const ZORV_PZIM_ClosedLoopParams* pPiezoInertialMotorClosedLoopParams) {
    return pzimSetClosedLoopParams(hDevice, pPiezoInertialMotorClosedLoopParams);
}

// A read leaves the settings alone, but it still takes a wait, which the setter below does not.
ZORV_API ZORV_ResultCode ZORV_PZIM_GetEthernetParams(uint32_t hDevice,
                                                     ZORV_PZIM_EthernetParams* pPiezoInertialMotorEthernetParams,
                                                     int64_t maxWaitInMilliseconds) {
    return pzimGetEthernetParams(hDevice, pPiezoInertialMotorEthernetParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetEthernetParams(
    uint32_t hDevice, const ZORV_PZIM_EthernetParams* pPiezoInertialMotorEthernetParams) {
    return pzimSetEthernetParams(hDevice, pPiezoInertialMotorEthernetParams);
}

// The log shows this parameter under the getter's own key,
// pPiezoInertialMotorExternalTriggerConfig, while the setter's key is newExternalTriggerConfig.
// Searching a log for one spelling does not find the other call.
ZORV_API ZORV_ResultCode ZORV_PZIM_GetExternalTriggerConfig(
    uint32_t hDevice, ZORV_PZIM_ExternalTriggerConfig* pPiezoInertialMotorExternalTriggerConfig,
    int64_t maxWaitInMilliseconds) {
    return pzimGetExternalTriggerConfig(hDevice, pPiezoInertialMotorExternalTriggerConfig, maxWaitInMilliseconds);
}

// Does by hand what a RecordSetter row does: it gives the frame the name, the handle, a function
// that logs the argument, the condition for going on, and the call on the feature. The interface
// is named as a template argument, because SetExternalTriggerConfigInfo holds no member pointer to
// take it from. Both lambdas capture by reference, so they have to run before this function
// returns.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetExternalTriggerConfig(
    uint32_t hDevice, const ZORV_PZIM_ExternalTriggerConfig* newExternalTriggerConfig) {
    // A NULL record is logged as NULL and refused, as every record setter's.
    return RunParameterExport<InertialStageFeatures::IExternalTriggerConfigDeviceFeature>(
        SetExternalTriggerConfigInfo.name.data(), hDevice,
        [&](CallArguments& line) {
            // The formatter gets the pointer and not the mode, so that it can also be given a NULL
            // record; reading a field here would fail on NULL. The cast drops the record's type,
            // so the display function must itself know which record it is handed. keys[0] is the
            // single key listed in the Info.
            line.Add(SetExternalTriggerConfigInfo.keys[0], NativeApi::GetDisplayText_ExternalTriggerConfig,
                     static_cast<const void*>(newExternalTriggerConfig));
        },
        newExternalTriggerConfig != nullptr, [&](InertialStageFeatures::IExternalTriggerConfigDeviceFeature& feature) {
            // The dereference relies on the condition passed just before this lambda: with a NULL
            // record it is false and the feature must not be called. Keep the two together when
            // changing either.
            return feature.SetExternalTriggerConfig(*newExternalTriggerConfig);
        });
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetExternalTriggerParams(
    uint32_t hDevice, ZORV_PZIM_ExternalTriggerParams* pPiezoInertialMotorExternalTriggerParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetExternalTriggerParams(hDevice, pPiezoInertialMotorExternalTriggerParams, maxWaitInMilliseconds);
}

// Back on the plain pattern: the record is logged by address and its fields are not spelled out,
// in contrast to the config setter above.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetExternalTriggerParams(
    uint32_t hDevice, const ZORV_PZIM_ExternalTriggerParams* pPiezoInertialMotorExternalTriggerParams) {
    return pzimSetExternalTriggerParams(hDevice, pPiezoInertialMotorExternalTriggerParams);
}
