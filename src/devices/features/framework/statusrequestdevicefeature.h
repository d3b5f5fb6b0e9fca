#pragma once

#include <chrono>
#include <vector>

#include "devices/features/framework/istatusrequestdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Asks a device's status sources one after the other within one shared wait.
//
// A positive wait fixes one deadline on the steady clock: each source is given
// the whole milliseconds that remain, and once none remain after a source
// (the last one included) the request ends with 4 (Timeout). A wait of 0 asks
// every source without waiting, -1 every source without limit. The first
// source that fails ends the request with its result; the later ones are not
// asked. Holds no lock: concurrent requests each run their own walk.
class StatusRequestDeviceFeature : public IStatusRequestDeviceFeature {
public:
    // The sources are not owned; they belong to the same feature group and
    // live as long as this feature. Null entries are passed over.
    explicit StatusRequestDeviceFeature(std::vector<IRequestStatus*> sources);
    ~StatusRequestDeviceFeature() override = default;

    ResultCode RequestStatus(std::chrono::milliseconds wait) override;

private:
    const std::vector<IRequestStatus*> sources_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
