#pragma once

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Any thread; never blocks and sends nothing.
class IResponseDeviceFeature {
public:
    virtual ~IResponseDeviceFeature() = default;

    // The latest short response the controller sent; nothing is asked. 19
    // before the command is bound, 22 before any response has arrived.
    virtual ResultCode GetResponse(ZORV_Response& response) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
