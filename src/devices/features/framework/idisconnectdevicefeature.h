#pragma once

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class IDisconnectDeviceFeature {
public:
    virtual ~IDisconnectDeviceFeature() = default;

    // Tells the controller that the host disconnects. No reply is awaited.
    virtual ResultCode Disconnect() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetDisconnectDeviceFeature = IGetFeature<IDisconnectDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
