#include "devices/products/qeldiscoverydevicefeatures.h"

#include <utility>

#include "protocol/standardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Products {

QelDiscoveryDeviceFeatures::QelDiscoveryDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> seed)
    : hardwareInfo(FirmwareVersion(), std::move(seed),
                   std::make_shared<Protocol::Qel::StandardQelCommand>()),
      disconnect(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()) {}

DeviceFeatureRoles QelDiscoveryDeviceFeatures::Roles() {
    DeviceFeatureRoles roles;
    roles.messageProcessors = {&disconnect, &hardwareInfo};
    roles.loadParams = &loadParams;
    roles.published = {PublishedFeature::As<Features::IDisconnectDeviceFeature>(disconnect),
                       PublishedFeature::As<Features::IHardwareInfoDeviceFeature>(hardwareInfo),
                       PublishedFeature::As<Features::ILoadParamsDeviceFeature>(loadParams)};
    return roles;
}

}  // namespace Corvelin::MotionControl::Devices::Products
