// The ZORV_ functions that move and stop an axis, run synchronised moves,
// make a device or a rack bay identify itself, choose and describe the
// connected stage, set the actuator type and switch the calibration. Each is
// one row on the export frame.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "devices/features/framework/iidentifydevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/features/motion/imoveabsolutedevicefeature.h"
#include "devices/features/motion/imoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/imovehomedevicefeature.h"
#include "devices/features/motion/imovejogdevicefeature.h"
#include "devices/features/motion/imoverelativedevicefeature.h"
#include "devices/features/motion/imovestopdevicefeature.h"
#include "devices/features/motion/imovesyncarraydevicefeature.h"
#include "devices/features/motion/imovesyncparamsdevicefeature.h"
#include "devices/features/motion/imovesyncstartdevicefeature.h"
#include "devices/features/motion/imovevelocitydevicefeature.h"
#include "devices/features/motion/movestopmode.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "devices/features/stage/ipresetconnectedproductdevicefeature.h"
#include "devices/features/stage/isetactuatortypedevicefeature.h"
#include "protocol/movedirections.h"
#include "utilities/stringutilities.h"

using namespace Corvelin::MotionControl;
using namespace Corvelin::MotionControl::Devices::Features;
using Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::JogMoveDirection;
using Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::VelocityMoveDirection;

namespace {

using Api = NativeApi;

// Shared by the exports that can wait, so that their log lines spell the key and the value alike.
// Callers add it last, which keeps the logged order the same as the order of the C parameters.
void WaitArgument(CallArguments& line, std::int64_t maxWaitInMilliseconds) {
    line.Add("maxWaitInMilliseconds=", Api::GetDisplayText_MaxWait, maxWaitInMilliseconds);
}

// The move `mode` asks for, on the feature that makes it; 12 for a mode
// with no move.
ResultCode MoveByMode(NativeApi& api, std::uint32_t hDevice, ZORV_MoveMode mode, std::int32_t param,
                      std::chrono::milliseconds wait) {
    // The continuous moves take a direction and nothing else. Neither param nor wait is handed on,
    // so a caller's wait has no effect on them, though ZORV_Move still logs it.
    const auto velocity = [&](VelocityMoveDirection direction) {
        return api.WithFeature(hDevice, [&](IMoveVelocityDeviceFeature& feature) { return feature.MoveVelocity(direction); });
    };
    // A jog has no distance argument either, so param is ignored, but unlike the continuous moves
    // it does pass the wait on.
    const auto jog = [&](JogMoveDirection direction) {
        return api.WithFeature(hDevice, [&](IMoveJogDeviceFeature& feature) { return feature.MoveJog(direction, wait); });
    };
    // Each case asks the device for the feature that its move needs, so the same device can accept
    // one mode and turn down another. Only Absolute and Relative read param; with JogForward and a
    // param of 500, the 500 is logged and then ignored.
    switch (mode) {
        case ZORV_MoveMode_Absolute:
            return api.WithFeature(
                hDevice, [&](IMoveAbsoluteDeviceFeature& feature) { return feature.MoveAbsolute(param, wait); });
        // The target is not an argument here: the method gets the wait alone, and param is
        // dropped.
        case ZORV_MoveMode_AbsoluteToProgrammedPosition:
            return api.WithFeature(hDevice, [&](IMoveAbsoluteToProgrammedPositionDeviceFeature& feature) {
                                       return feature.MoveAbsoluteToProgrammedPosition(wait);
                                   });
        case ZORV_MoveMode_Relative:
            return api.WithFeature(
                hDevice, [&](IMoveRelativeDeviceFeature& feature) { return feature.MoveRelative(param, wait); });
        // Uses the same interface as Relative, so both relative modes depend on one feature,
        // whereas the two absolute modes need two different ones.
        case ZORV_MoveMode_RelativeByProgrammedDistance:
            return api.WithFeature(
                hDevice, [&](IMoveRelativeDeviceFeature& feature) { return feature.MoveRelativeByProgrammedDistance(wait); });
        case ZORV_MoveMode_ContinuousForward:
            return velocity(VelocityMoveDirection::Forward);
        case ZORV_MoveMode_ContinuousReverse:
            return velocity(VelocityMoveDirection::Reverse);
        case ZORV_MoveMode_JogForward:
            return jog(JogMoveDirection::Forward);
        case ZORV_MoveMode_JogReverse:
            return jog(JogMoveDirection::Reverse);
        // An enumeration that comes from C can hold a number without a name. Such a mode ends here
        // before a feature is looked up, so no move is started.
        default:
            return ResultCode::InvalidArgument;
    }
}

}  // namespace

extern "C" {

// The pattern of the exports below: name and handle, a function that adds the arguments to the log
// line, the pointer check, and the operation. The type of the lambda's parameter tells
// DeviceExport which feature to ask for, so changing that type changes which devices support the
// call.
ZORV_API ZORV_ResultCode ZORV_Home(uint32_t hDevice, int64_t maxWaitInMilliseconds) {
    return g_nativeApi.DeviceExport(
        "ZORV_Home", hDevice, [&](CallArguments& line) { WaitArgument(line, maxWaitInMilliseconds); }, Api::AllSet(),
        [&](IMoveHomeDeviceFeature& feature) {
            // The number is taken as milliseconds without a range test: 5000 becomes five seconds,
            // and zero or a negative value is passed on as it is.
            return feature.MoveHome(std::chrono::milliseconds(maxWaitInMilliseconds));
        });
}

ZORV_API ZORV_ResultCode ZORV_Move(uint32_t hDevice, ZORV_MoveMode mode, int32_t param, int64_t maxWaitInMilliseconds) {
    NativeApi& api = g_nativeApi;
    // The operation here takes no feature, unlike in the other exports, because the feature is not
    // known until MoveByMode has looked at the mode. MoveByMode then finds it with WithFeature.
    return api.DeviceExport(
        "ZORV_Move", hDevice,
        [&](CallArguments& line) {
            // The mode is logged by its display function and param as a decimal number, before the
            // wait. param appears in the log for each mode, including those that do not use it.
            line.Add("mode=", Api::GetDisplayText_Move, mode).Add("param=", Api::GetDisplayText_Decimal, param);
            WaitArgument(line, maxWaitInMilliseconds);
        },
        Api::AllSet(),
        [&] { return MoveByMode(api, hDevice, mode, param, std::chrono::milliseconds(maxWaitInMilliseconds)); });
}

ZORV_API ZORV_ResultCode ZORV_Stop(uint32_t hDevice, ZORV_StopMode mode, int64_t maxWaitInMilliseconds) {
    return g_nativeApi.DeviceExport(
        "ZORV_Stop", hDevice,
        [&](CallArguments& line) {
            line.Add("mode=", Api::GetDisplayText_StopMode, mode);
            WaitArgument(line, maxWaitInMilliseconds);
        },
        Api::AllSet(), [&](IMoveStopDeviceFeature& feature) {
            // The cast keeps the number and does not translate it, so ZORV_StopMode and
            // MoveStopMode must agree value for value. A new stop mode has to be added to both
            // with the same number.
            return feature.MoveStop(static_cast<MoveStopMode>(mode), std::chrono::milliseconds(maxWaitInMilliseconds));
        });
}

// The lambda dereferences pParams to give the feature a reference, so it depends on
// AllSet(pParams) to hold a NULL back. An export that gains another pointer to dereference has to
// list it there too.
ZORV_API ZORV_ResultCode ZORV_SetMoveSyncArray(uint32_t hDevice, const ZORV_MoveSyncArray* pParams) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetMoveSyncArray", hDevice,
        [&](CallArguments& line) { line.Add("pParams=", Api::GetDisplayText_Pointer, pParams); }, Api::AllSet(pParams),
        [&](IMoveSyncArrayDeviceFeature& feature) { return feature.SetMoveSyncArray(*pParams); });
}

ZORV_API ZORV_ResultCode ZORV_SetMoveSyncParams(uint32_t hDevice, const ZORV_MoveSyncParams* pParams) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetMoveSyncParams", hDevice,
        [&](CallArguments& line) { line.Add("pParams=", Api::GetDisplayText_Pointer, pParams); }, Api::AllSet(pParams),
        [&](IMoveSyncParamsDeviceFeature& feature) { return feature.SetMoveSyncParams(*pParams); });
}

// Starting is a feature of its own, apart from those for the array and the parameters, so having
// one of the three does not imply the others.
ZORV_API ZORV_ResultCode ZORV_MoveSyncStart(uint32_t hDevice, const ZORV_MoveSyncStartParams* pParams) {
    return g_nativeApi.DeviceExport(
        "ZORV_MoveSyncStart", hDevice,
        [&](CallArguments& line) { line.Add("pParams=", Api::GetDisplayText_Pointer, pParams); }, Api::AllSet(pParams),
        [&](IMoveSyncStartDeviceFeature& feature) { return feature.MoveSyncStart(*pParams); });
}

// The lambda captures nothing because the call has no argument besides the handle, and the log
// line gets none either.
ZORV_API ZORV_ResultCode ZORV_Identify(uint32_t hDevice) {
    return g_nativeApi.DeviceExport("ZORV_Identify", hDevice, Api::NoArguments, Api::AllSet(),
                                    [](IIdentifyDeviceFeature& feature) { return feature.Identify(); });
}

// The channel number is not logged.
ZORV_API ZORV_ResultCode ZORV_RackIdentify(uint32_t hDevice, uint8_t channelNumber) {
    // std::byte does not convert from an integer implicitly, hence the braces. They keep the value
    // as it is: channel 2 becomes the byte 2. The number is not tested here, so a channel that the
    // rack lacks is for the feature to judge.
    return g_nativeApi.DeviceExport(
        "ZORV_RackIdentify", hDevice, Api::NoArguments, Api::AllSet(), [&](IRackIdentifyDeviceFeature& feature) { return feature.RackIdentify(std::byte{channelNumber}); });
}

ZORV_API ZORV_ResultCode ZORV_ActivateCalibration(uint32_t hDevice) {
    return g_nativeApi.DeviceExport("ZORV_ActivateCalibration", hDevice, Api::NoArguments, Api::AllSet(),
                                    [](ICalibrationDeviceFeature& feature) { return feature.Activate(); });
}

// Uses the same interface as ZORV_ActivateCalibration, with two methods in place of one method and
// a flag.
ZORV_API ZORV_ResultCode ZORV_DeactivateCalibration(uint32_t hDevice) {
    return g_nativeApi.DeviceExport("ZORV_DeactivateCalibration", hDevice, Api::NoArguments, Api::AllSet(),
                                    [](ICalibrationDeviceFeature& feature) { return feature.Deactivate(); });
}

// pState is passed on as a pointer and not dereferenced here; the feature writes the state through
// it.
ZORV_API ZORV_ResultCode ZORV_GetCalibrationState(uint32_t hDevice, ZORV_CalibrationState* pState) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetCalibrationState", hDevice,
        [&](CallArguments& line) { line.Add("pState=", Api::GetDisplayText_Pointer, pState); }, Api::AllSet(pState),
        [&](ICalibrationDeviceFeature& feature) { return feature.GetCalibrationState(pState); });
}

// A buffer rule of its own: no length is returned, a short buffer gives 12
// whatever the name's code, and otherwise the name is copied and its code
// returned (25 with "" while no stage is set).
ZORV_API ZORV_ResultCode ZORV_GetConnectedProduct(uint32_t hDevice, char* pBuffer, uint32_t bufferLength) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetConnectedProduct", hDevice,
        [&](CallArguments& line) {
            line.Add("pBuffer=", Api::GetDisplayText_Pointer, pBuffer)
                .Add("bufferLength=", Api::GetDisplayText_Decimal, bufferLength);
        },
        Api::AllSet(pBuffer), [&](IConnectedProductDeviceFeature& feature) {
            std::string name;
            const ResultCode named = feature.GetConnectedProductName(name);
            // The + 1 is for the terminating zero. A name of 7 characters needs 8 bytes: a length
            // of 7 gives 12 and a length of 8 passes. A length of 0 is refused whatever the name.
            // The sum is made in 64 bits, so it cannot wrap round to a small number.
            if (bufferLength < std::uint64_t{name.size()} + 1) {
                return ResultCode::InvalidArgument;
            }
            // Comes after the length test, so the name fits together with its terminator and is
            // not cut short.
            Utilities::StringUtilities().CopyString(pBuffer, name.c_str(), bufferLength);
            // The name's own code is returned after the copy, not tested before it, so the buffer
            // is filled even when that code is not success. Returning early on an error would
            // leave the caller's buffer untouched.
            return named;
        });
}

// The feature takes a reference and fills the caller's record in place, so pProductInfo must have
// passed the AllSet check first.
ZORV_API ZORV_ResultCode ZORV_GetConnectedProductInfo(uint32_t hDevice, ZORV_ConnectedProductInfo* pProductInfo) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetConnectedProductInfo", hDevice,
        [&](CallArguments& line) { line.Add("pProductInfo=", Api::GetDisplayText_Pointer, pProductInfo); },
        Api::AllSet(pProductInfo), [&](IConnectedProductDeviceFeature& feature) { return feature.GetConnectedProductInfo(*pProductInfo); });
}

// Only pResultLength is checked here. A NULL pBuffer is not refused at this point and goes on to
// ReturnText together with its length.
ZORV_API ZORV_ResultCode ZORV_GetConnectedProductsSupported(uint32_t hDevice, char* pBuffer, uint32_t bufferLength,
                                                            uint32_t* pResultLength) {
    NativeApi& api = g_nativeApi;
    return api.DeviceExport(
        "ZORV_GetConnectedProductsSupported", hDevice,
        [&](CallArguments& line) {
            line.Add("pBuffer=", Api::GetDisplayText_Pointer, pBuffer)
                .Add("bufferLength=", Api::GetDisplayText_Decimal, bufferLength)
                .Add("pResultLength=", Api::GetDisplayText_Pointer, pResultLength);
        },
        Api::AllSet(pResultLength), [&](IPresetConnectedProductDeviceFeature& feature) {
            // ReturnText is called inside the operation because its own lambda needs the feature
            // to fetch the text. This export leaves the buffer rule to ReturnText, in contrast to
            // ZORV_GetConnectedProduct, which applies one itself.
            return api.ReturnText(pBuffer, bufferLength, pResultLength,
                                  [&](std::string& text) { return feature.GetSupportedProducts(text); });
        });
}

// The name is logged as text, not as an address. Setting by name needs
// IPresetConnectedProductDeviceFeature, while ZORV_GetConnectedProduct reads through
// IConnectedProductDeviceFeature, so support for one does not imply support for the other.
ZORV_API ZORV_ResultCode ZORV_SetConnectedProduct(uint32_t hDevice, const char* pProductName) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetConnectedProduct", hDevice,
        [&](CallArguments& line) { line.Add("pProductName=", Api::GetDisplayText_CString, pProductName); },
        Api::AllSet(pProductName), [&](IPresetConnectedProductDeviceFeature& feature) { return feature.SetConnectedProduct(pProductName); });
}

// The write side of ZORV_GetConnectedProductInfo, on the same interface and with the same record
// type, so a record read there can be edited and passed back here.
ZORV_API ZORV_ResultCode ZORV_SetConnectedProductInfo(uint32_t hDevice, const ZORV_ConnectedProductInfo* pProductInfo) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetConnectedProductInfo", hDevice,
        [&](CallArguments& line) { line.Add("pProductInfo=", Api::GetDisplayText_Pointer, pProductInfo); },
        Api::AllSet(pProductInfo), [&](IConnectedProductDeviceFeature& feature) { return feature.SetConnectedProductInfo(*pProductInfo); });
}

// The type is a plain 16-bit number, not an enumeration. It is logged in decimal and handed on as
// given, so it is up to the feature to accept or refuse it.
ZORV_API ZORV_ResultCode ZORV_SetActuatorType(uint32_t hDevice, uint16_t actuatorType) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetActuatorType", hDevice,
        [&](CallArguments& line) { line.Add("actuatorType=", Api::GetDisplayText_Decimal, actuatorType); },
        Api::AllSet(), [&](ISetActuatorTypeDeviceFeature& feature) { return feature.SetActuatorType(actuatorType); });
}

}  // extern "C"
