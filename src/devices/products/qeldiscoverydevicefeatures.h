#pragma once

#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/devicefeatureroles.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Products {

// The discovery probe's features in construction order, each with a command
// object of its own and no firmware requirement. The load-parameters
// feature has no providers: the probe loads nothing.
struct QelDiscoveryDeviceFeatures {
    // `seed` seeds the hardware-information cache; may be null.
    explicit QelDiscoveryDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> seed);

    QelDiscoveryDeviceFeatures(const QelDiscoveryDeviceFeatures&) = delete;
    QelDiscoveryDeviceFeatures& operator=(const QelDiscoveryDeviceFeatures&) = delete;

    // Message processors: disconnect, then hardware information. No
    // notification provider: nobody listens to a probe.
    DeviceFeatureRoles Roles();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::DisconnectDeviceFeature disconnect;
    Features::LoadParamsDeviceFeature loadParams;
};

}  // namespace Corvelin::MotionControl::Devices::Products
