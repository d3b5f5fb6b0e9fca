#pragma once

#include "utilities/resultcode.h"
#include "devices/features/framework/automaticstatusupdatetypes.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class IAutomaticStatusUpdatesDeviceFeature {
public:
    virtual ~IAutomaticStatusUpdatesDeviceFeature() = default;

    // Starts or stops the status messages the controller pushes by itself;
    // 12 for any other mode. No reply is awaited.
    virtual ResultCode SetAutomaticStatusUpdateMode(AutomaticStatusUpdateMode mode) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
