#pragma once

#include "devices/features/framework/igetstatusitem.h"
#include "devices/features/framework/igetstatusitemcount.h"
#include "devices/features/framework/igetstatusitems.h"

namespace Corvelin::MotionControl::Devices::Features {

// The application's read access to a device's status items.
class IStatusItemsDeviceFeature : public IGetStatusItem, public IGetStatusItemCount, public IGetStatusItems {
public:
    ~IStatusItemsDeviceFeature() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
