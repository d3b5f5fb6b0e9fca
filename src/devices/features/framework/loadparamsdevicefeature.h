#pragma once

#include <mutex>
#include <vector>

#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Loads every parameter feature of a device from the controller, one after
// the other on the caller's thread, each with DefaultInitialMaxWait. A
// provider that needs newer firmware (6) is passed over; any other failure
// ends the load.
//
// The providers are not owned: the product's feature group registers its
// parameter features when it is built and unregisters them all before it is
// destroyed. Unregistering waits for a load in progress on another thread.
class LoadParamsDeviceFeature : public ILoadParamsDeviceFeature {
public:
    LoadParamsDeviceFeature() = default;
    ~LoadParamsDeviceFeature() override = default;

    LoadParamsDeviceFeature(const LoadParamsDeviceFeature&) = delete;
    LoadParamsDeviceFeature& operator=(const LoadParamsDeviceFeature&) = delete;

    // Null entries are skipped.
    ResultCode LoadParams() override;

    // Replaces the list by a copy of `providers`, kept in this order.
    void RegisterProviders(const std::vector<ILoadParams*>& providers);
    void UnregisterAllProviders();

private:
    std::recursive_mutex providersMutex_;
    std::vector<ILoadParams*> providers_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
