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
    // is not cleared first.
    virtual void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
