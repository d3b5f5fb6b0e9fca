#pragma once

#include "devices/iregisterpackethandler.h"
#include "devices/iunregisterpackethandler.h"

namespace Corvelin::MotionControl::Devices {

// The application's packet callbacks of one device or channel.
class IPacketHandlerRegistration : public IRegisterPacketHandler, public IUnregisterPacketHandler {
public:
    ~IPacketHandlerRegistration() override = default;
};

}  // namespace Corvelin::MotionControl::Devices
