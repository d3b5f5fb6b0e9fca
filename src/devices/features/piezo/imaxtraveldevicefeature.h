#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The travel range of a piezo channel's actuator, in tenths of a
// micrometre.
//
// Called on application threads and the thread that opens the device, never
// the stream's reader (it waits for what that thread receives); Get blocks
// up to the wait, Set does not wait for the controller. Both give 19 before
// the device has bound the feature's command. The out-pointer is the
// caller's and is written only during the call.
class IMaxTravelDeviceFeature {
public:
    virtual ~IMaxTravelDeviceFeature() = default;

    // Asks the controller and waits up to `wait` for its answer, then copies
    // the cached value: 19 before the feature is bound, 4 when the answer does
    // not come in time, 22 when nothing is cached.
    virtual ResultCode GetMaxTravel(std::uint16_t* travel, std::chrono::milliseconds wait) = 0;
    // Writes the travel as given and caches it; a failed send's code leaves
    // the cache as it was. No reply is awaited.
    virtual ResultCode SetMaxTravel(const std::uint16_t& travel) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMaxTravelDeviceFeature = IGetFeature<IMaxTravelDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
