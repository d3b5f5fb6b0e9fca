#include "devices/products/qeldiscoverydevicefeaturegroup.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

QelDiscoveryDeviceFeatureGroup::QelDiscoveryDeviceFeatureGroup(std::shared_ptr<ZORV_HardwareInfo> hardwareInfo)
    : DeviceFeatureGroupOf(std::move(hardwareInfo)) {}

Features::IDisconnectDeviceFeature* QelDiscoveryDeviceFeatureGroup::GetDisconnectDeviceFeature() {
    return &GetFeatures().disconnect;
}

Features::IHardwareInfoDeviceFeature* QelDiscoveryDeviceFeatureGroup::GetHardwareInfoDeviceFeature() {
    return &GetFeatures().hardwareInfo;
}

Features::ILoadParamsDeviceFeature* QelDiscoveryDeviceFeatureGroup::GetLoadParamsDeviceFeature() {
    return &GetFeatures().loadParams;
}

}  // namespace Corvelin::MotionControl::Devices::Products
