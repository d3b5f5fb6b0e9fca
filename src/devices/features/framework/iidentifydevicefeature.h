#pragma once

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class IIdentifyDeviceFeature {
public:
    virtual ~IIdentifyDeviceFeature() = default;

    // Asks the controller (or, for a rack bay, the rack on the bay's behalf)
    // to identify itself, typically by flashing its display. No reply is
    // awaited.
    virtual ResultCode Identify() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetIdentifyDeviceFeature = IGetFeature<IIdentifyDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
