#pragma once

#include "devices/features/framework/irequeststatus.h"
#include "devices/igetfeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The one place through which a device is asked for status: it asks every
// status source of the device within one wait: the sources in the product's
// order, stopping at the first failure, and 4 when the wait runs out between
// two of them. The sources are not owned; they belong to the same group.
class IStatusRequestDeviceFeature : public IRequestStatus {
public:
    ~IStatusRequestDeviceFeature() override = default;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetStatusRequestDeviceFeature = IGetFeature<IStatusRequestDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
