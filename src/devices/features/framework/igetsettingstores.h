#pragma once

#include <functional>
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

    // Runs `read` on the calling thread while no record of the provider is
    // being stored: a stored record updates its settings one store at a
    // time, so an export reads the provider's stores inside `read` to see
    // each record whole. Any thread; blocks while a record is stored, under
    // the lock that stores it (which its setting updates hold), so `read`
    // only reads stores and calls nothing that waits or sets.
    virtual void ReadSettingStoresWhole(const std::function<void()>& read) const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
