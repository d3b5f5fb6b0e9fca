#pragma once

namespace Corvelin::MotionControl::Devices::Features {

// Whether a device knows the stage or actuator attached to it. Moves are
// refused while it does not, as their distances would mean nothing.
class IIsConnectedProductSet {
public:
    virtual ~IIsConnectedProductSet() = default;

    virtual bool IsConnectedProductSet() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
