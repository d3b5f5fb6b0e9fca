#pragma once

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class IDisconnectDeviceFeature {
public:
    virtual ~IDisconnectDeviceFeature() = default;

    // Tells the controller that the host disconnects. No reply is awaited.
    virtual ResultCode Disconnect() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
