#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

class IRegisterPacketsTransceivedHandler {
public:
    virtual ~IRegisterPacketsTransceivedHandler() = default;

    // Calls `callback` for every packet received on the device's stream
    // (direction 1) and every packet written to it (direction 2). 12 for a
    // null callback, 9 when the entry cannot be made, else 0. Registering a
    // callback again replaces its user data.
    virtual ResultCode RegisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback,
                                                         std::uint32_t userData) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
