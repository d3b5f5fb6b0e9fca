#pragma once

#include "devices/features/framework/irequeststatus.h"

namespace Corvelin::MotionControl::Devices::Features {

// The one place through which a device is asked for status: it asks every
// status source of the device within one wait.
class IStatusRequestDeviceFeature : public IRequestStatus {
public:
    ~IStatusRequestDeviceFeature() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
