#pragma once

#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/products/qeldiscoverydevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The discovery probe's feature group (see QelDiscoveryDeviceFeatures).
// Built and dropped on the discovering thread; the lookup may be asked from
// any thread.
class QelDiscoveryDeviceFeatureGroup : public DeviceFeatureGroupOf<QelDiscoveryDeviceFeatures> {
public:
    // `hardwareInfo` seeds the hardware-information cache; the device
    // factory gives none.
    explicit QelDiscoveryDeviceFeatureGroup(std::shared_ptr<ZORV_HardwareInfo> hardwareInfo = nullptr);
};

}  // namespace Corvelin::MotionControl::Devices::Products
