#pragma once

#include "zorv_qv_native_base.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Any thread; never blocks and sends nothing.
class IRichResponseDeviceFeature {
public:
    virtual ~IRichResponseDeviceFeature() = default;

    // The latest rich response the controller sent for this channel; nothing
    // is asked. 19 before the command is bound, 22 before any rich response
    // has arrived.
    virtual ResultCode GetRichResponse(ZORV_RichResponse& response) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetRichResponseDeviceFeature = IGetFeature<IRichResponseDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
