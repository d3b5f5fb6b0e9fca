#include "devices/di/deviceproducts.h"

#include <memory>
#include <utility>
#include <vector>

#include "devices/products/dadaza.h"
#include "devices/products/feltra.h"
#include "devices/products/mirrea.h"
#include "devices/products/ottrea.h"
#include "devices/products/ottreb.h"
#include "devices/products/qelanonymous.h"
#include "devices/products/qeldiscovery.h"
#include "devices/products/rindea.h"

namespace Corvelin::MotionControl::DI {

DeviceProducts GetDeviceProducts() {
    DeviceProducts products;
    // Each product adds its creation function here under its device type:
    // its feature group from the parts its feature set takes, then the
    // product (a QelProduct instantiation, products/qelproduct.h).
    products.byDeviceType[8] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::DadazA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::DadazADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(),
                DeviceRootModule::GetConnectedProductFactory(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[7] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::FeltrA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::FeltrADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[12] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::RindeA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::RindeADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[25] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::MirreA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::MirreADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // The compact inertial motor controllers: single-channel, then the
    // four-channel main unit with its four axes, each axis with its own
    // group and status-item store, all sharing the device's unit provider.
    products.byDeviceType[24] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::OttreA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::OttreADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[26] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        std::vector<std::shared_ptr<Devices::QelSubchannel>> axes;
        for (int axis = 0; axis < 4; ++axis) {
            axes.push_back(std::make_shared<Devices::Products::OttreBSubchannel>(
                DeviceRootModule::GetUnitProvider(),
                std::make_shared<Devices::Products::OttreBSubchannelDeviceFeatureGroup>(
                    module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider())));
        }
        return std::make_shared<Devices::Products::OttreB>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::OttreBDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes(), std::move(axes));
    };
    products.byDeviceType[AnonymousDeviceType] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::QelAnonymous>(
            module.GetDeviceInfo(), std::make_shared<Devices::Products::QelAnonymous::Group>(),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.discoveryDevice = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::QelDiscovery>(
            std::make_shared<Devices::Products::QelDiscoveryDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    return products;
}

}  // namespace Corvelin::MotionControl::DI
