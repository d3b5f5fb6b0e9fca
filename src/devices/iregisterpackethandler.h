#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

class IRegisterPacketHandler {
public:
    virtual ~IRegisterPacketHandler() = default;

    // Calls `callback` for every packet received on the device's stream.
    // 12 for a null callback, 9 when the entry cannot be made, else 0.
    // Registering a callback again replaces its user data.
    virtual ResultCode RegisterPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
