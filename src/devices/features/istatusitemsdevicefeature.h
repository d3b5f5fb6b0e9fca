#pragma once

#include "devices/features/igetstatusitem.h"
#include "devices/features/igetstatusitemcount.h"
#include "devices/features/igetstatusitems.h"

namespace Corvelin::MotionControl::Devices::Features {

// The application's read access to a device's status items.
class IStatusItemsDeviceFeature : public IGetStatusItem, public IGetStatusItemCount, public IGetStatusItems {
public:
    ~IStatusItemsDeviceFeature() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
