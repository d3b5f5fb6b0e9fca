#pragma once

#include "devices/ipackethandlerregistration.h"

namespace Corvelin::MotionControl::Devices {

class IGetIPacketHandlerRegistration {
public:
    virtual ~IGetIPacketHandlerRegistration() = default;

    // The unit's packet-callback registration, or null.
    virtual IPacketHandlerRegistration* GetIPacketHandlerRegistration() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
