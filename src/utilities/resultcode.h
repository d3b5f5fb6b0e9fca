#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Corvelin::MotionControl {

// The outcome of nearly every operation. The values are part of the C
// interface, which returns them as unsigned 32-bit numbers.
//
// No code is dropped silently: the type is [[nodiscard]], so a caller acts
// on it, passes it on, logs it (IAddTextToLog::LogLine, LogIfFailed) or,
// rarely, names why it does not care with IgnoreResult.
//
// Exceptions: only the C export frame, thread entry points (WorkerThread's
// body runner, the background timer's callback, the logging thread's
// output) and the device factory catch everything; they turn an exception
// into 9 (allocation failure) or 5 or a lost line. Below them an exception
// is caught only where it becomes a code on the spot (std::bad_alloc as 9,
// a thread that cannot start), at the JSON parser's seam, or in a
// destructor, which must not throw.
enum class [[nodiscard]] ResultCode : std::uint32_t {
    Success = 0,
    FunctionNotSupported = 1,
    DeviceNotFound = 2,
    DeviceNotSupported = 3,
    Timeout = 4,
    Fail = 5,
    InsufficientFirmware = 6,
    AlreadyStarted = 7,
    StartRequired = 8,
    AllocationError = 9,
    InternalError = 10,
    InvalidHandle = 11,
    InvalidArgument = 12,
    ItemIsReadOnly = 13,
    LoadParamsError = 14,
    TransportError = 15,
    TransportClosed = 16,
    TransportNotAvailable = 17,
    SharingModeNotAvailable = 18,
    NotInitialized = 19,
    NoFreeHandles = 20,
    VerificationFailure = 21,
    DataNotLoaded = 22,
    ConnectedProductNotSupported = 23,
    SimulationCreationError = 24,
    ConnectedProductNotSet = 25,
    CalibrationFileNotPresent = 26,
};

constexpr std::uint32_t ToUnderlying(ResultCode code) { return static_cast<std::uint32_t>(code); }

// A result the caller deliberately does not act on; `why` says why at the
// call site (keep such calls rare).
constexpr void IgnoreResult(ResultCode /*code*/, const char* /*why*/) {}

// The enumerator's name, or "<Unknown(n)>" for any value outside the table.
std::string GetResultCodeDisplayText(ResultCode code);

// Lets test frameworks and diagnostics print a code as "Timeout(4)".
std::ostream& operator<<(std::ostream& out, ResultCode code);

}  // namespace Corvelin::MotionControl
