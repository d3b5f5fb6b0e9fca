#pragma once

#include "devices/features/framework/automaticstatusupdatetypes.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class IAutomaticStatusUpdatesDeviceFeature {
public:
    virtual ~IAutomaticStatusUpdatesDeviceFeature() = default;

    // Starts or stops the status messages the controller pushes by itself;
    // 12 for any other mode. No reply is awaited.
    virtual ResultCode SetAutomaticStatusUpdateMode(AutomaticStatusUpdateMode mode) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetAutomaticStatusUpdatesDeviceFeature = IGetFeature<IAutomaticStatusUpdatesDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
