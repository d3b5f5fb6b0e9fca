#pragma once

#include "devices/features/framework/igetstatusitem.h"
#include "devices/features/framework/igetstatusitemcount.h"
#include "devices/features/framework/igetstatusitems.h"
#include "devices/igetfeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The application's read access to a device's status items. Any thread;
// never blocks beyond the store's lock; nothing is asked of the controller.
class IStatusItemsDeviceFeature : public IGetStatusItem, public IGetStatusItemCount, public IGetStatusItems {
public:
    ~IStatusItemsDeviceFeature() override = default;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetStatusItemsDeviceFeature = IGetFeature<IStatusItemsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
