#pragma once

#include "devices/devicefeaturegroupof.h"
#include "devices/devicefeatureroles.h"

namespace Corvelin::MotionControl::Devices::Products {

// The anonymous device has no features: its set is empty and its roles are
// empty lists, so every feature lookup on it answers 1 (FunctionNotSupported).
struct QelAnonymousDeviceFeatures {
    DeviceFeatureRoles Roles() { return {}; }
};

// The anonymous device's feature group. Initialize registers nothing, since
// there is nothing to register. Built and dropped on the opening thread.
class QelAnonymousDeviceFeatureGroup : public DeviceFeatureGroupOf<QelAnonymousDeviceFeatures> {
public:
    QelAnonymousDeviceFeatureGroup() = default;
};

}  // namespace Corvelin::MotionControl::Devices::Products
