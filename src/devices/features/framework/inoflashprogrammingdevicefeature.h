#pragma once

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class INoFlashProgrammingDeviceFeature {
public:
    virtual ~INoFlashProgrammingDeviceFeature() = default;

    // Tells the controller that the host will not program its flash memory.
    // 19 while the controller's address is unknown. No reply is awaited.
    virtual ResultCode SendNoFlashProgramming() = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetNoFlashProgrammingDeviceFeature = IGetFeature<INoFlashProgrammingDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
