#pragma once

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Tells the controller that the host allows flash programming again.
class IYesFlashProgrammingDeviceFeature {
public:
    virtual ~IYesFlashProgrammingDeviceFeature() = default;

    // Sends the header-only yes-flash-programming message without waiting:
    // 19 before the command is bound, else the result of the send.
    virtual ResultCode SendYesFlashProgramming() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetYesFlashProgrammingDeviceFeature = IGetFeature<IYesFlashProgrammingDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
