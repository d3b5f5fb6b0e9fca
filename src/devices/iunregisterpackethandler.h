#pragma once

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

class IUnregisterPacketHandler {
public:
    virtual ~IUnregisterPacketHandler() = default;

    // 12 for a null callback, else 0 (also when it was not registered).
    virtual ResultCode UnregisterPacketHandler(ZORV_PacketCallback callback) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
