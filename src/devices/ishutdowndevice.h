#pragma once

namespace Corvelin::MotionControl::Devices {

class IShutdownDevice {
public:
    virtual ~IShutdownDevice() = default;

    // Detaches the device from its transport; `finalClose` tells whether the
    // application is done with the controller (it may then be told so).
    virtual void ShutdownDevice(bool finalClose) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
