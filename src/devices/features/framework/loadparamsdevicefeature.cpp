/*
 * Loads the parameters of the registered providers one after another in list order, holding one
 * lock throughout, so registering or unregistering from another thread waits until the load ends.
 */
#include "devices/features/framework/loadparamsdevicefeature.h"

#include <algorithm>

#include "devices/features/framework/defaultinitialmaxwait.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode LoadParamsDeviceFeature::LoadParams() {
    Threading::LockGuard lock(providersMutex_);
    // Iterating over a copy keeps the loop's iterators valid when a provider's load changes
    // providers_.
    const std::vector<ILoadParams*> snapshot = providers_;
    for (ILoadParams* provider : snapshot) {
        // A provider may have been unregistered by one loaded before it.
        if (provider == nullptr || std::find(providers_.begin(), providers_.end(), provider) == providers_.end()) {
            continue;
        }
        // Each provider gets the full wait, so three providers may block for up to three times
        // DefaultInitialMaxWait.
        const ResultCode result = provider->LoadParams(DefaultInitialMaxWait);
        // InsufficientFirmware doesn't stop the loop; another failure does, leaving later
        // providers unloaded.
        if (result != ResultCode::Success && result != ResultCode::InsufficientFirmware) {
            return result;
        }
    }
    return ResultCode::Success;
}

void LoadParamsDeviceFeature::RegisterProviders(const std::vector<ILoadParams*>& providers) {
    Threading::LockGuard lock(providersMutex_);
    // Replaces the earlier list; the pointers aren't owned.
    providers_ = providers;
}

void LoadParamsDeviceFeature::UnregisterAllProviders() {
    Threading::LockGuard lock(providersMutex_);
    providers_.clear();
}

}  // namespace Corvelin::MotionControl::Devices::Features
