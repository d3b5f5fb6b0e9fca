// The ZORV_PZIM_ functions of the inertial motor channels: one row each on
// the parameter export frame (parameterexport.h), and the C function that
// runs it.
#include "api/parameterexport.h"
#include "api/zorv_qv_native_exports.h"
#include "devices/features/piezoinertialmotor/iconversionfactorsdevicefeature.h"
#include "devices/features/piezoinertialmotor/icurrentpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/idriveoperationsparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ipiezoinertialmotorstatusdevicefeature.h"

using namespace Corvelin::MotionControl;
using namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor;

namespace {

// clang-format off: a table, one row per export (kind, name, key, operation)
constexpr ParameterExport pzimGetStatus{GetterWithWait, "ZORV_PZIM_GetStatus", "pPiezoInertialMotorStatus=",
    &IPiezoInertialMotorStatusDeviceFeature::GetPiezoInertialMotorStatus};
constexpr ParameterExport pzimGetConversionFactors{GetterWithWait, "ZORV_PZIM_GetConversionFactors",
    "pPiezoInertialMotorConversionFactors=", &IConversionFactorsDeviceFeature::GetConversionFactors};
constexpr ParameterExport pzimGetCurrentPosition{GetterWithWait, "ZORV_PZIM_GetCurrentPosition", "pCurrentPosition=",
    &ICurrentPositionDeviceFeature::GetCurrentPosition};
constexpr ParameterExport pzimGetDriveOperationsParams{GetterWithWait, "ZORV_PZIM_GetDriveOperationsParams",
    "pPiezoInertialMotorDriveOperationsParams=", &IDriveOperationsParamsDeviceFeature::GetDriveOperationsParams};
constexpr ParameterExport pzimSetDriveOperationsParams{RecordSetter, "ZORV_PZIM_SetDriveOperationsParams",
    "pPiezoInertialMotorDriveOperationsParams=", &IDriveOperationsParamsDeviceFeature::SetDriveOperationsParams};
// clang-format on

}  // namespace

ZORV_API ZORV_ResultCode ZORV_PZIM_GetStatus(uint32_t hDevice, ZORV_PZIM_Status* pPiezoInertialMotorStatus,
                                             int64_t maxWaitInMilliseconds) {
    return pzimGetStatus(hDevice, pPiezoInertialMotorStatus, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetConversionFactors(uint32_t hDevice,
                                                        uint32_t* pPiezoInertialMotorConversionFactors,
                                                        int64_t maxWaitInMilliseconds) {
    return pzimGetConversionFactors(hDevice, pPiezoInertialMotorConversionFactors, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetCurrentPosition(uint32_t hDevice, int32_t* pCurrentPosition,
                                                      int64_t maxWaitInMilliseconds) {
    return pzimGetCurrentPosition(hDevice, pCurrentPosition, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetDriveOperationsParams(
    uint32_t hDevice, ZORV_PZIM_DriveOperationsParams* pPiezoInertialMotorDriveOperationsParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetDriveOperationsParams(hDevice, pPiezoInertialMotorDriveOperationsParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetDriveOperationsParams(
    uint32_t hDevice, const ZORV_PZIM_DriveOperationsParams* pPiezoInertialMotorDriveOperationsParams) {
    return pzimSetDriveOperationsParams(hDevice, pPiezoInertialMotorDriveOperationsParams);
}
