#pragma once

#include <cstdint>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Opens a device by its identifier ("<device string>[-<logical channel>]")
// on the transport where discovery listed it, or, for an identifier without
// a device part, an anonymous device directly on `transport`.
//
// Application threads. Blocks: it may run a foreground discovery pass and
// the device's connect sequence, each bounded by its own time limits.
class IOpen {
public:
    virtual ~IOpen() = default;

    // Returns the new handle (never 0 on success) and sets `result` to 0; on
    // failure returns 0 and sets `result`: 8 (StartRequired) unless started,
    // 2 (DeviceNotFound), 12 (InvalidParameter) for a malformed identifier or
    // transport, 5 (Fail) for a logical channel the device lacks, or
    // the code of the step that failed (stream, factory, operating modes).
    virtual std::uint32_t Open(const std::string& device, const std::string& transport, ZORV_OperatingMode modes,
                               ResultCode& result) = 0;
};

}  // namespace Corvelin::MotionControl
