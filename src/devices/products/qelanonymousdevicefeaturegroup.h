#pragma once

#include "devices/devicefeaturegroupof.h"
#include "devices/devicefeatureroles.h"
#include "devices/products/iqelanonymouspublisheddevicefeaturegroup.h"

namespace Corvelin::MotionControl::Devices::Products {

// The anonymous device has no features: its set is empty and its roles are
// empty lists.
struct QelAnonymousDeviceFeatures {
    DeviceFeatureRoles Roles() { return {}; }
};

// The anonymous device's feature group. Initialize registers nothing, since
// there is nothing to register. Built and dropped on the opening thread.
class QelAnonymousDeviceFeatureGroup : public DeviceFeatureGroupOf<QelAnonymousDeviceFeatures>,
                                       public IQelAnonymousPublishedDeviceFeatureGroup {
public:
    QelAnonymousDeviceFeatureGroup() = default;
};

}  // namespace Corvelin::MotionControl::Devices::Products
