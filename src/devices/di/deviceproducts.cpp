#include "devices/di/deviceproducts.h"

#include <memory>

#include "devices/products/dadaza.h"
#include "devices/products/feltra.h"
#include "devices/products/gantrb.h"
#include "devices/products/mirrea.h"
#include "devices/products/qelanonymous.h"
#include "devices/products/qeldiscovery.h"
#include "devices/products/rindea.h"
#include "devices/products/wybx.h"
#include "devices/products/wybxbrushlesslogicalchannel.h"
#include "devices/products/wybxstepperlogicalchannel.h"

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
    // The universal motor controller: its main unit, its brushless
    // channels and its stepper channels.
    products.byDeviceType[20] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::WybX>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::WybXDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[21] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::WybXBrushlessLogicalChannel>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::WybXBrushlessLogicalChannelDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[22] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::WybXStepperLogicalChannel>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::WybXStepperLogicalChannelDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo(),
                module.GetLogger(), module.GetFileSystem(), module.CreateInFileStream()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[11] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::GantrB>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::GantrBDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(),
                DeviceRootModule::GetConnectedProductFactory(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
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
