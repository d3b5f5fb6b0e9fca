#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The output voltage of a piezo amplifier channel, the drive of open-loop
// operation, in device units (32767 stands for the channel's maximum output
// voltage).
//
// Called on application threads; Get may block for up to its wait, Set does
// not wait for the controller. Both give 19 before the device has bound the
// feature's command, and a failed send's code with the cache unchanged. The
// out-pointer is the caller's and is written only during the call.
class IOutputVoltageDeviceFeature {
public:
    virtual ~IOutputVoltageDeviceFeature() = default;

    // With a value pointer and no wait, the cached value (22 while none was
    // received or set); otherwise asks the controller and waits up to `wait`
    // (4 when it passes), then copies the cache when a pointer was given.
    virtual ResultCode GetOutputVoltage(std::int16_t* voltage, std::chrono::milliseconds wait) = 0;
    // Writes the value unchecked and caches it; no reply is awaited.
    virtual ResultCode SetOutputVoltage(const std::int16_t& voltage) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetOutputVoltageDeviceFeature = IGetFeature<IOutputVoltageDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
