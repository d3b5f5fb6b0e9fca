/*
 * Maps result codes to their names for display, using the numeric value as the index into one
 * table.
 */
#include "utilities/resultcode.h"

#include <array>
#include <ostream>

namespace Corvelin::MotionControl {

namespace {

// Order and length must match the enumerators, which run from 0 to 26 without gaps. A size larger
// than the list would leave null pointers at the end, from which no std::string may be built.
constexpr std::array<const char*, 27> kNames = {
    "Success",
    "FunctionNotSupported",
    "DeviceNotFound",
    "DeviceNotSupported",
    "Timeout",
    "Fail",
    "InsufficientFirmware",
    "AlreadyStarted",
    "StartRequired",
    "AllocationError",
    "InternalError",
    "InvalidHandle",
    "InvalidArgument",
    "ItemIsReadOnly",
    "LoadParamsError",
    "TransportError",
    "TransportClosed",
    "TransportNotAvailable",
    "SharingModeNotAvailable",
    "NotInitialized",
    "NoFreeHandles",
    "VerificationFailure",
    "DataNotLoaded",
    "ConnectedProductNotSupported",
    "SimulationCreationError",
    "ConnectedProductNotSet",
    "CalibrationFileNotPresent",
};

}  // namespace

std::string GetResultCodeDisplayText(ResultCode code) {
    const std::uint32_t value = ToUnderlying(code);
    if (value < kNames.size()) {
        return kNames[value];
    }
    // The first value past the table, 27, gives <Unknown(27)>, and the stream operator then prints
    // <Unknown(27)>(27).
    return "<Unknown(" + std::to_string(value) + ")>";
}

std::ostream& operator<<(std::ostream& out, ResultCode code) {
    return out << GetResultCodeDisplayText(code) << '(' << ToUnderlying(code) << ')';
}

}  // namespace Corvelin::MotionControl
