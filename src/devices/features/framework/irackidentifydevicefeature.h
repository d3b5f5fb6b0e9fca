#pragma once

#include <cstddef>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class IRackIdentifyDeviceFeature {
public:
    virtual ~IRackIdentifyDeviceFeature() = default;

    // Sends the identify message for `channel` (a bay's logical channel
    // number on a rack, 0 otherwise). No reply is awaited.
    virtual ResultCode RackIdentify(const std::byte& channel) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetRackIdentifyDeviceFeature = IGetFeature<IRackIdentifyDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
