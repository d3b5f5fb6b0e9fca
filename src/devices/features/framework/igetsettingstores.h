#pragma once

#include <memory>
#include <vector>

#include "devices/features/framework/isettingstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// Lists a settings provider's settings.
class IGetSettingStores {
public:
    virtual ~IGetSettingStores() = default;

    // Appends every setting of the provider, in ascending key order; the list
    // is not cleared first. The stores are shared with the provider; any
    // thread, never blocks beyond the provider's lock.
    virtual void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
