// The ZORV_PZIM_ functions of the inertial motor channels: one row each on
// the parameter export frame (parameterexport.h), and the C function that
// runs it.
#include "api/parameterexport.h"
#include "zorv_qv_native_exports.h"
#include "devices/features/piezoinertialmotor/iconversionfactorsdevicefeature.h"
#include "devices/features/piezoinertialmotor/icurrentpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/idriveoperationsparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ijogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ilimitswitchparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/iopenloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ipiezoinertialmotorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/ipositioncountsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ipulseparaacquiredevicefeature.h"
#include "devices/features/piezoinertialmotor/istageselectparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/itesselchannelenabledevicefeature.h"
#include "devices/features/piezoinertialmotor/itesselfeedbacksignalparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/itesseliotriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/itesseljogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/itesselmmiparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/itesseltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/itriggertargetpositiondevicefeature.h"

using namespace Corvelin::MotionControl;
// An alias, not a using-directive: the inertial interfaces share names with
// the motion ones of the files compiled beside this one.
namespace InertialFeatures = Corvelin::MotionControl::Devices::Features::PiezoInertialMotor;

namespace {

// clang-format off: a table, one row per export (kind, name, key, operation)
constexpr ParameterExport pzimGetStatus{GetterWithWait, "ZORV_PZIM_GetStatus", "pPiezoInertialMotorStatus=",
    &InertialFeatures::IPiezoInertialMotorStatusDeviceFeature::GetPiezoInertialMotorStatus};
// The name and the key are plain string literals, which the compiler does not compare with the C
// function further down. Renaming the export or its parameter therefore means editing both strings
// here by hand, or the logged text drifts away from the real signature. The output of this row is
// a uint32_t pointer, not a ZORV_PZIM_ record.
constexpr ParameterExport pzimGetConversionFactors{GetterWithWait, "ZORV_PZIM_GetConversionFactors",
    "pPiezoInertialMotorConversionFactors=", &InertialFeatures::IConversionFactorsDeviceFeature::GetConversionFactors};
// The key is spelled like the C parameter, pCurrentPosition, and so lacks the PiezoInertialMotor
// part that neighbouring keys carry. For a new row, copy the key from the function's signature and
// not from the row above.
constexpr ParameterExport pzimGetCurrentPosition{GetterWithWait, "ZORV_PZIM_GetCurrentPosition", "pCurrentPosition=",
    &InertialFeatures::ICurrentPositionDeviceFeature::GetCurrentPosition};
// This row and the next form a pair: same key, same feature interface, opposite directions. A
// device that offers the interface therefore has both the read and the write.
constexpr ParameterExport pzimGetDriveOperationsParams{GetterWithWait, "ZORV_PZIM_GetDriveOperationsParams",
    "pPiezoInertialMotorDriveOperationsParams=", &InertialFeatures::IDriveOperationsParamsDeviceFeature::GetDriveOperationsParams};
// The kind must fit the way the C function calls the row. A RecordSetter row is called with the
// handle and a const record pointer; a GetterWithWait row takes the wait as a third argument. A
// change of kind here needs the matching change in the call.
constexpr ParameterExport pzimSetDriveOperationsParams{RecordSetter, "ZORV_PZIM_SetDriveOperationsParams",
    "pPiezoInertialMotorDriveOperationsParams=", &InertialFeatures::IDriveOperationsParamsDeviceFeature::SetDriveOperationsParams};
// The blocks of the compact controllers and the stage jog.
constexpr ParameterExport pzimGetTesselMmiParams{GetterWithWait, "ZORV_PZIM_GetTesselMmiParams",
    "pPiezoInertialMotorTesselMmiParams=", &InertialFeatures::ITesselMmiParamsDeviceFeature::GetTesselMmiParams};
// Name, key and operation each spell out the block separately, so a row copied from another block
// needs all three changed. A leftover name or key still compiles and puts the wrong function or
// parameter in the log.
constexpr ParameterExport pzimSetTesselMmiParams{RecordSetter, "ZORV_PZIM_SetTesselMmiParams",
    "pPiezoInertialMotorTesselMmiParams=", &InertialFeatures::ITesselMmiParamsDeviceFeature::SetTesselMmiParams};
// Not interchangeable with pzimGetJogParams further down: this row goes through
// ITesselJogParamsDeviceFeature and serves ZORV_PZIM_TesselJogParams, while that one uses
// IJogParamsDeviceFeature and ZORV_PZIM_JogParams.
constexpr ParameterExport pzimGetTesselJogParams{GetterWithWait, "ZORV_PZIM_GetTesselJogParams",
    "pPiezoInertialMotorTesselJogParams=", &InertialFeatures::ITesselJogParamsDeviceFeature::GetTesselJogParams};
constexpr ParameterExport pzimSetTesselJogParams{RecordSetter, "ZORV_PZIM_SetTesselJogParams",
    "pPiezoInertialMotorTesselJogParams=", &InertialFeatures::ITesselJogParamsDeviceFeature::SetTesselJogParams};
// The exported name ends in ChannelEnableMode, but the feature's method is GetTesselChannelEnable.
// The strings follow the C side and the member pointer follows the interface, so the two spellings
// differ on purpose of use and must not be unified in one place alone.
constexpr ParameterExport pzimGetTesselChannelEnableMode{GetterWithWait, "ZORV_PZIM_GetTesselChannelEnableMode",
    "pPiezoInertialMotorTesselChannelEnableMode=", &InertialFeatures::ITesselChannelEnableDeviceFeature::GetTesselChannelEnable};
// The mode's key has neither the leading p nor the prefix "new".
constexpr ParameterExport pzimSetTesselChannelEnableMode{ValueSetter, "ZORV_PZIM_SetTesselChannelEnableMode",
    "PiezoInertialMotorTesselChannelEnableMode=", &InertialFeatures::ITesselChannelEnableDeviceFeature::SetTesselChannelEnable,
    &NativeApi::GetDisplayText_TesselChannelEnableMode};
// Name, key and method agree in spelling here, unlike the enable mode just above, where the method
// drops the word Mode.
constexpr ParameterExport pzimGetTesselFeedbackSignalParams{GetterWithWait, "ZORV_PZIM_GetTesselFeedbackSignalParams",
    "pPiezoInertialMotorTesselFeedbackSignalParams=",
    &InertialFeatures::ITesselFeedbackSignalParamsDeviceFeature::GetTesselFeedbackSignalParams};
constexpr ParameterExport pzimSetTesselFeedbackSignalParams{RecordSetter, "ZORV_PZIM_SetTesselFeedbackSignalParams",
    "pPiezoInertialMotorTesselFeedbackSignalParams=",
    &InertialFeatures::ITesselFeedbackSignalParamsDeviceFeature::SetTesselFeedbackSignalParams};
// The IoTrigger block and the Trigger block two rows down are separate: each has its own
// interface, record type and key. The names differ by two letters, so check all three parts when
// editing either pair.
constexpr ParameterExport pzimGetTesselIoTriggerParams{GetterWithWait, "ZORV_PZIM_GetTesselIoTriggerParams",
    "pPiezoInertialMotorTesselIoTriggerParams=", &InertialFeatures::ITesselIoTriggerParamsDeviceFeature::GetTesselIoTriggerParams};
constexpr ParameterExport pzimSetTesselIoTriggerParams{RecordSetter, "ZORV_PZIM_SetTesselIoTriggerParams",
    "pPiezoInertialMotorTesselIoTriggerParams=", &InertialFeatures::ITesselIoTriggerParamsDeviceFeature::SetTesselIoTriggerParams};
constexpr ParameterExport pzimGetTesselTriggerParams{GetterWithWait, "ZORV_PZIM_GetTesselTriggerParams",
    "pPiezoInertialMotorTesselTriggerParams=", &InertialFeatures::ITesselTriggerParamsDeviceFeature::GetTesselTriggerParams};
constexpr ParameterExport pzimSetTesselTriggerParams{RecordSetter, "ZORV_PZIM_SetTesselTriggerParams",
    "pPiezoInertialMotorTesselTriggerParams=", &InertialFeatures::ITesselTriggerParamsDeviceFeature::SetTesselTriggerParams};
// From here on the rows serve blocks without Tessel in their names, each through an interface of
// its own.
constexpr ParameterExport pzimGetJogParams{GetterWithWait, "ZORV_PZIM_GetJogParams",
    "pPiezoInertialMotorJogParams=", &InertialFeatures::IJogParamsDeviceFeature::GetJogParams};
constexpr ParameterExport pzimSetJogParams{RecordSetter, "ZORV_PZIM_SetJogParams",
    "pPiezoInertialMotorJogParams=", &InertialFeatures::IJogParamsDeviceFeature::SetJogParams};
constexpr ParameterExport pzimGetLimitSwitchParams{GetterWithWait, "ZORV_PZIM_GetLimitSwitchParams",
    "pPiezoInertialMotorLimitSwitchParams=", &InertialFeatures::ILimitSwitchParamsDeviceFeature::GetLimitSwitchParams};
constexpr ParameterExport pzimSetLimitSwitchParams{RecordSetter, "ZORV_PZIM_SetLimitSwitchParams",
    "pPiezoInertialMotorLimitSwitchParams=", &InertialFeatures::ILimitSwitchParamsDeviceFeature::SetLimitSwitchParams};
// The interface spells its methods with PiezoInertialMotor in the middle, which the exported name
// leaves out. The member pointer has to use the long form, in this row and in the setter after it.
constexpr ParameterExport pzimGetOpenLoopMoveParams{GetterWithWait, "ZORV_PZIM_GetOpenLoopMoveParams",
    "pPiezoInertialMotorOpenLoopMoveParams=",
    &InertialFeatures::IOpenLoopMoveParamsDeviceFeature::GetPiezoInertialMotorOpenLoopMoveParams};
constexpr ParameterExport pzimSetOpenLoopMoveParams{RecordSetter, "ZORV_PZIM_SetOpenLoopMoveParams",
    "pPiezoInertialMotorOpenLoopMoveParams=",
    &InertialFeatures::IOpenLoopMoveParamsDeviceFeature::SetPiezoInertialMotorOpenLoopMoveParams};
// Position counts are a record that can be read and written, whereas pzimGetCurrentPosition reads
// an int32_t through another interface and has no setter row.
constexpr ParameterExport pzimGetPositionCounts{GetterWithWait, "ZORV_PZIM_GetPositionCounts",
    "pPiezoInertialMotorPositionCounts=", &InertialFeatures::IPositionCountsDeviceFeature::GetPositionCounts};
constexpr ParameterExport pzimSetPositionCounts{RecordSetter, "ZORV_PZIM_SetPositionCounts",
    "pPiezoInertialMotorPositionCounts=", &InertialFeatures::IPositionCountsDeviceFeature::SetPositionCounts};
// The one record block in this table with a setter and no getter, so a caller cannot read the
// selection back through these exports and has to remember what was sent.
constexpr ParameterExport pzimSetStageSelectParams{RecordSetter, "ZORV_PZIM_SetStageSelectParams",
    "pPiezoInertialMotorStageSelectParams=", &InertialFeatures::IStageSelectParamsDeviceFeature::SetStageSelectParams};
// The exported name is shorter than the method's, as with the open loop move. The output is an
// int32_t, and there is no row to set it.
constexpr ParameterExport pzimGetTriggerTargetPosition{GetterWithWait, "ZORV_PZIM_GetTriggerTargetPosition",
    "pTriggerTargetPosition=", &InertialFeatures::ITriggerTargetPositionDeviceFeature::GetPiezoInertialMotorTriggerTargetPosition};
// The one ActionWithWait row in this table: its call carries the handle and the wait but no record
// or value. The operation is still a member pointer, so the feature is picked by its interface as
// in the other rows.
constexpr ParameterExport pzimPulseParaAcquire{ActionWithWait, "ZORV_PZIM_PulseParaAcquire", "",
    &InertialFeatures::IPulseParaAcquireDeviceFeature::PulseParaAcquire};
// clang-format on

}  // namespace

// The pattern of the getters below. The body adds no check or conversion of its own: handle,
// pointer and wait reach the row as the caller gave them, and the row's result code is returned
// unchanged. A rule meant for all getters therefore belongs in the frame, not in one of these
// functions.
ZORV_API ZORV_ResultCode ZORV_PZIM_GetStatus(uint32_t hDevice, ZORV_PZIM_Status* pPiezoInertialMotorStatus,
                                             int64_t maxWaitInMilliseconds) {
    return pzimGetStatus(hDevice, pPiezoInertialMotorStatus, maxWaitInMilliseconds);
}

// The signature has a bare uint32_t pointer and no length, so how much room the caller must
// provide is settled by the feature's GetConversionFactors and not by an argument.
ZORV_API ZORV_ResultCode ZORV_PZIM_GetConversionFactors(uint32_t hDevice,
                                                        uint32_t* pPiezoInertialMotorConversionFactors,
                                                        int64_t maxWaitInMilliseconds) {
    return pzimGetConversionFactors(hDevice, pPiezoInertialMotorConversionFactors, maxWaitInMilliseconds);
}

// Success or failure comes back as the return value and the position through the pointer. The
// position is signed, so it can lie below zero.
ZORV_API ZORV_ResultCode ZORV_PZIM_GetCurrentPosition(uint32_t hDevice, int32_t* pCurrentPosition,
                                                      int64_t maxWaitInMilliseconds) {
    return pzimGetCurrentPosition(hDevice, pCurrentPosition, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetDriveOperationsParams(
    uint32_t hDevice, ZORV_PZIM_DriveOperationsParams* pPiezoInertialMotorDriveOperationsParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetDriveOperationsParams(hDevice, pPiezoInertialMotorDriveOperationsParams, maxWaitInMilliseconds);
}

// The pattern of the record setters: no wait argument, and the record is const, so the caller's
// copy is input only. The NULL check is the frame's work, which is why the body has none.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetDriveOperationsParams(
    uint32_t hDevice, const ZORV_PZIM_DriveOperationsParams* pPiezoInertialMotorDriveOperationsParams) {
    return pzimSetDriveOperationsParams(hDevice, pPiezoInertialMotorDriveOperationsParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselMmiParams(uint32_t hDevice,
                                                      ZORV_PZIM_TesselMmiParams* pPiezoInertialMotorTesselMmiParams,
                                                      int64_t maxWaitInMilliseconds) {
    return pzimGetTesselMmiParams(hDevice, pPiezoInertialMotorTesselMmiParams, maxWaitInMilliseconds);
}

// The setter takes the whole record and has no way to name a single field. To change one field, a
// caller reads the record with ZORV_PZIM_GetTesselMmiParams, edits it and passes it back; a write
// by someone else between the two calls would be overwritten.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselMmiParams(
    uint32_t hDevice, const ZORV_PZIM_TesselMmiParams* pPiezoInertialMotorTesselMmiParams) {
    return pzimSetTesselMmiParams(hDevice, pPiezoInertialMotorTesselMmiParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselJogParams(uint32_t hDevice,
                                                      ZORV_PZIM_TesselJogParams* pPiezoInertialMotorTesselJogParams,
                                                      int64_t maxWaitInMilliseconds) {
    return pzimGetTesselJogParams(hDevice, pPiezoInertialMotorTesselJogParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselJogParams(
    uint32_t hDevice, const ZORV_PZIM_TesselJogParams* pPiezoInertialMotorTesselJogParams) {
    return pzimSetTesselJogParams(hDevice, pPiezoInertialMotorTesselJogParams);
}

// The getter returns the mode through a pointer to the enumeration, while the setter below takes
// the enumeration itself. That is why the pair needs two different keys.
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselChannelEnableMode(
    uint32_t hDevice, ZORV_PZIM_TesselChannelEnableMode* pPiezoInertialMotorTesselChannelEnableMode,
    int64_t maxWaitInMilliseconds) {
    return pzimGetTesselChannelEnableMode(hDevice, pPiezoInertialMotorTesselChannelEnableMode, maxWaitInMilliseconds);
}

// The mode arrives by value, so there is no pointer to test for NULL. The row is a ValueSetter
// with a display function, which gives the log a text for the mode where a record setter would
// show an address.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselChannelEnableMode(
    uint32_t hDevice, ZORV_PZIM_TesselChannelEnableMode PiezoInertialMotorTesselChannelEnableMode) {
    return pzimSetTesselChannelEnableMode(hDevice, PiezoInertialMotorTesselChannelEnableMode);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselFeedbackSignalParams(
    uint32_t hDevice, ZORV_PZIM_TesselFeedbackSignalParams* pPiezoInertialMotorTesselFeedbackSignalParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetTesselFeedbackSignalParams(hDevice, pPiezoInertialMotorTesselFeedbackSignalParams,
                                             maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselFeedbackSignalParams(
    uint32_t hDevice, const ZORV_PZIM_TesselFeedbackSignalParams* pPiezoInertialMotorTesselFeedbackSignalParams) {
    return pzimSetTesselFeedbackSignalParams(hDevice, pPiezoInertialMotorTesselFeedbackSignalParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselIoTriggerParams(
    uint32_t hDevice, ZORV_PZIM_TesselIoTriggerParams* pPiezoInertialMotorTesselIoTriggerParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetTesselIoTriggerParams(hDevice, pPiezoInertialMotorTesselIoTriggerParams, maxWaitInMilliseconds);
}

// The record type is what keeps the two trigger setters apart for the compiler: a
// ZORV_PZIM_TesselTriggerParams pointer does not convert to this parameter.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselIoTriggerParams(
    uint32_t hDevice, const ZORV_PZIM_TesselIoTriggerParams* pPiezoInertialMotorTesselIoTriggerParams) {
    return pzimSetTesselIoTriggerParams(hDevice, pPiezoInertialMotorTesselIoTriggerParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselTriggerParams(
    uint32_t hDevice, ZORV_PZIM_TesselTriggerParams* pPiezoInertialMotorTesselTriggerParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetTesselTriggerParams(hDevice, pPiezoInertialMotorTesselTriggerParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselTriggerParams(
    uint32_t hDevice, const ZORV_PZIM_TesselTriggerParams* pPiezoInertialMotorTesselTriggerParams) {
    return pzimSetTesselTriggerParams(hDevice, pPiezoInertialMotorTesselTriggerParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetJogParams(uint32_t hDevice, ZORV_PZIM_JogParams* pPiezoInertialMotorJogParams,
                                                int64_t maxWaitInMilliseconds) {
    return pzimGetJogParams(hDevice, pPiezoInertialMotorJogParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetJogParams(uint32_t hDevice,
                                                const ZORV_PZIM_JogParams* pPiezoInertialMotorJogParams) {
    return pzimSetJogParams(hDevice, pPiezoInertialMotorJogParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetLimitSwitchParams(
    uint32_t hDevice, ZORV_PZIM_LimitSwitchParams* pPiezoInertialMotorLimitSwitchParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetLimitSwitchParams(hDevice, pPiezoInertialMotorLimitSwitchParams, maxWaitInMilliseconds);
}

// Like the other functions here it has no channel parameter, so hDevice alone selects what the
// call acts on.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetLimitSwitchParams(
    uint32_t hDevice, const ZORV_PZIM_LimitSwitchParams* pPiezoInertialMotorLimitSwitchParams) {
    return pzimSetLimitSwitchParams(hDevice, pPiezoInertialMotorLimitSwitchParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetOpenLoopMoveParams(
    uint32_t hDevice, ZORV_PZIM_OpenLoopMoveParams* pPiezoInertialMotorOpenLoopMoveParams,
    int64_t maxWaitInMilliseconds) {
    return pzimGetOpenLoopMoveParams(hDevice, pPiezoInertialMotorOpenLoopMoveParams, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetOpenLoopMoveParams(
    uint32_t hDevice, const ZORV_PZIM_OpenLoopMoveParams* pPiezoInertialMotorOpenLoopMoveParams) {
    return pzimSetOpenLoopMoveParams(hDevice, pPiezoInertialMotorOpenLoopMoveParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetPositionCounts(uint32_t hDevice,
                                                     ZORV_PZIM_PositionCounts* pPiezoInertialMotorPositionCounts,
                                                     int64_t maxWaitInMilliseconds) {
    return pzimGetPositionCounts(hDevice, pPiezoInertialMotorPositionCounts, maxWaitInMilliseconds);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_SetPositionCounts(
    uint32_t hDevice, const ZORV_PZIM_PositionCounts* pPiezoInertialMotorPositionCounts) {
    return pzimSetPositionCounts(hDevice, pPiezoInertialMotorPositionCounts);
}

// Nothing in the signature reports what was selected before, and this group has no matching
// getter.
ZORV_API ZORV_ResultCode ZORV_PZIM_SetStageSelectParams(
    uint32_t hDevice, const ZORV_PZIM_StageSelectParams* pPiezoInertialMotorStageSelectParams) {
    return pzimSetStageSelectParams(hDevice, pPiezoInertialMotorStageSelectParams);
}

ZORV_API ZORV_ResultCode ZORV_PZIM_GetTriggerTargetPosition(uint32_t hDevice, int32_t* pTriggerTargetPosition,
                                                            int64_t maxWaitInMilliseconds) {
    return pzimGetTriggerTargetPosition(hDevice, pTriggerTargetPosition, maxWaitInMilliseconds);
}

// With no output parameter, the returned code is all the caller learns from the call.
ZORV_API ZORV_ResultCode ZORV_PZIM_PulseParaAcquire(uint32_t hDevice, int64_t maxWaitInMilliseconds) {
    return pzimPulseParaAcquire(hDevice, maxWaitInMilliseconds);
}
