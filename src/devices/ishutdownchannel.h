#pragma once

namespace Corvelin::MotionControl::Devices {

class IShutdownChannel {
public:
    virtual ~IShutdownChannel() = default;

    // Detaches the channel from its transport; sends nothing.
    virtual void ShutdownChannel() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
