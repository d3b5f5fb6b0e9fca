#include "devices/di/deviceproducts.h"

#include <memory>

#include "devices/products/dadaza.h"
#include "devices/products/feltra.h"
#include "devices/products/mirrea.h"
#include "devices/products/qelanonymous.h"
#include "devices/products/qeldiscovery.h"
#include "devices/products/quorra.h"
#include "devices/products/quorrav4.h"
#include "devices/products/quorrx.h"
#include "devices/products/quorrxlogicalchannel.h"
#include "devices/products/quorrxv4logicalchannel.h"
#include "devices/products/rindea.h"

namespace Corvelin::MotionControl::DI {

namespace {

// The stepper rack's main unit, and the benchtop stepper channels (rack bays
// and single-channel controllers of both board generations), which are one
// feature set with two choices, each built the same way.
template <typename Product>
std::shared_ptr<Devices::IQelDevice> CreateBenchtopStepperChannel(const DeviceRootModule& module) {
    return std::make_shared<Product>(
        module.GetDeviceInfo(),
        std::make_shared<typename Product::Group>(module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(),
                                                  DeviceRootModule::GetConnectedProductFactory(),
                                                  module.GetHardwareInfo(), module.GetLogger(),
                                                  module.GetFileSystem(), module.CreateInFileStream()),
        DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
}

void AddBenchtopStepperProducts(DeviceProducts& products) {
    products.byDeviceType[5] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::QuorrX>(
            module.GetDeviceInfo(), std::make_shared<Devices::Products::QuorrXDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[6] = &CreateBenchtopStepperChannel<Devices::Products::QuorrXLogicalChannel>;
    products.byDeviceType[14] = &CreateBenchtopStepperChannel<Devices::Products::QuorrXv4LogicalChannel>;
    products.byDeviceType[15] = &CreateBenchtopStepperChannel<Devices::Products::QuorrA>;
    products.byDeviceType[16] = &CreateBenchtopStepperChannel<Devices::Products::QuorrAv4>;
}

}  // namespace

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
    products.byDeviceType[AnonymousDeviceType] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::QelAnonymous>(
            module.GetDeviceInfo(), std::make_shared<Devices::Products::QelAnonymous::Group>(),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    AddBenchtopStepperProducts(products);
    products.discoveryDevice = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::QelDiscovery>(
            std::make_shared<Devices::Products::QelDiscoveryDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    return products;
}

}  // namespace Corvelin::MotionControl::DI
