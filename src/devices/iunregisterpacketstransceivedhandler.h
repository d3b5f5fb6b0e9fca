#pragma once

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

class IUnregisterPacketsTransceivedHandler {
public:
    virtual ~IUnregisterPacketsTransceivedHandler() = default;

    // 12 for a null callback, else 0 (also when it was not registered).
    virtual ResultCode UnregisterPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
