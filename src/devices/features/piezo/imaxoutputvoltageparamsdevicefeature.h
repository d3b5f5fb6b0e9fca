#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_piezo.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The output voltage range of a piezo amplifier channel.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (it waits for what that thread receives); Get blocks
// up to the wait, Set does not wait for the controller. Both give 19 before
// the device has bound the feature's command. The out-pointer is the
// caller's and is written only during the call.
class IMaxOutputVoltageParamsDeviceFeature {
public:
    virtual ~IMaxOutputVoltageParamsDeviceFeature() = default;

    // Asks the controller and waits up to `wait` for its answer, then copies
    // the cached record: 19 before the feature is bound, 4 when the answer
    // does not come in time, 22 when nothing is cached.
    virtual ResultCode GetMaxOutputVoltageParams(ZORV_PZ_MaxOutputVoltageParams* params,
                                                 std::chrono::milliseconds wait) = 0;
    // Writes the range in tenths of a volt, unchecked, as a record whose
    // other word is 0, and caches that record; a failed send's code leaves
    // the cache as it was. No reply is awaited.
    virtual ResultCode SetMaxOutputVoltage(const std::uint16_t& voltageRange) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMaxOutputVoltageParamsDeviceFeature = IGetFeature<IMaxOutputVoltageParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
