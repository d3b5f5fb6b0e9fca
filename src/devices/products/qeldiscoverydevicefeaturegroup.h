#pragma once

#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/products/iqeldiscoverypublisheddevicefeaturegroup.h"
#include "devices/products/qeldiscoverydevicefeatures.h"
#include "devices/publishingfeaturegroup.h"

namespace Corvelin::MotionControl::Devices::Products {

// The discovery probe's feature group (see QelDiscoveryDeviceFeatures).
// Built and dropped on the discovering thread; the accessors may be called
// from any thread.
class QelDiscoveryDeviceFeatureGroup
    : public PublishingFeatureGroup<QelDiscoveryDeviceFeatures, IQelDiscoveryPublishedDeviceFeatureGroup> {
public:
    // `hardwareInfo` seeds the hardware-information cache; the device
    // factory gives none.
    explicit QelDiscoveryDeviceFeatureGroup(std::shared_ptr<ZORV_HardwareInfo> hardwareInfo = nullptr);
};

}  // namespace Corvelin::MotionControl::Devices::Products
