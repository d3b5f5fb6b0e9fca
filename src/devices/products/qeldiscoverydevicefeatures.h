#pragma once

#include <memory>

#include "zorv_qv_native_base.h"
#include "devices/featuretable.h"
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

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::DisconnectDeviceFeature disconnect;
    Features::LoadParamsDeviceFeature loadParams;
};

// Message processors: disconnect, then hardware information. No
// notification provider: nobody listens to a probe. The load-parameters
// feature has no loaders.
constexpr auto QelDiscoveryDeviceFeatures::Table() {
    using F = QelDiscoveryDeviceFeatures;
    constexpr LeftOut nobodyListens{FeatureRole::NotificationProvider};
    return std::tuple{
        MemberRow(&F::disconnect, FeatureRole::MessageProcessor, nobodyListens,
                  PublishedAs<Features::IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, FeatureRole::MessageProcessor, nobodyListens,
                  PublishedAs<Features::IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<Features::ILoadParamsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
