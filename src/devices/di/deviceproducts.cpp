/*
 * Maps device types to functions that build the matching device, plus one separate function for
 * the discovery probe. GetDeviceProducts fills the table, with AddBenchtopStepperProducts adding
 * its rows part-way, and no device exists until a caller runs a stored function with a
 * DeviceRootModule. Such a function makes a feature group from the module's parts, wraps it in a
 * product and returns that as an IQelDevice. The functions capture nothing, so what differs
 * between two devices of one type comes from the module. Rows may be added in any order as long as
 * no two use the same key.
 */
#include "devices/di/deviceproducts.h"

#include <memory>
#include <utility>
#include <vector>

#include "devices/products/ambrel.h"
#include "devices/products/caskea.h"
#include "devices/products/dadaza.h"
#include "devices/products/feltra.h"
#include "devices/products/gantrb.h"
#include "devices/products/mirrea.h"
#include "devices/products/prewea.h"
#include "devices/products/nesbia.h"
#include "devices/products/ottrea.h"
#include "devices/products/ottreb.h"
#include "devices/products/qelanonymous.h"
#include "devices/products/qeldiscovery.h"
#include "devices/products/quorra.h"
#include "devices/products/quorrav4.h"
#include "devices/products/quorrx.h"
#include "devices/products/quorrxlogicalchannel.h"
#include "devices/products/quorrxv4logicalchannel.h"
#include "devices/products/rindea.h"
#include "devices/products/wybx.h"
#include "devices/products/wybxbrushlesslogicalchannel.h"
#include "devices/products/wendrx.h"
#include "devices/products/wendrxlogicalchannel.h"
#include "devices/products/yarria.h"
#include "devices/products/yarrix.h"
#include "devices/products/yarrixlogicalchannel.h"
#include "devices/products/wybxstepperlogicalchannel.h"
#include "devices/products/zubra.h"
#include "devices/products/zubrb.h"

namespace Corvelin::MotionControl::DI {

namespace {

// The stepper rack's main unit, and the benchtop stepper channels (rack bays
// and single-channel controllers of both board generations), which are one
// feature set with two choices, each built the same way.
template <typename Product>
std::shared_ptr<Devices::IQelDevice> CreateBenchtopStepperChannel(const DeviceRootModule& module) {
    // The group is an argument of the product's constructor, so it is complete before the product
    // starts to build. Product must name its group type as Product::Group, and that group must
    // accept these seven parts in this order. The store and the file stream are new on each call,
    // so two channels of one rack share neither, while the unit provider handed to the group and
    // to the product is the same object.
    return std::make_shared<Product>(
        module.GetDeviceInfo(),
        std::make_shared<typename Product::Group>(module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(),
                                                  DeviceRootModule::GetConnectedProductFactory(),
                                                  module.GetHardwareInfo(), module.GetLogger(),
                                                  module.GetFileSystem(), module.CreateInFileStream()),
        DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
}

// A controller of stage axes: its axes, each with its own group and
// status-item store, then the main unit (no status items), all sharing the
// unit provider.
template <typename Product, typename Axis, int AxisCount>
std::shared_ptr<Devices::IQelDevice> CreateStageAxesProduct(const DeviceRootModule& module) {
    // Holds the axes by their base class because the product takes one list type whatever Axis is.
    std::vector<std::shared_ptr<Devices::QelSubchannel>> axes;
    // The axis number is not passed to the axis, so its place in the vector is the one record here
    // of which axis it is. With AxisCount 4 the loop runs for 0 to 3 and makes four axes, four
    // groups and four stores.
    for (int axis = 0; axis < AxisCount; ++axis) {
        axes.push_back(std::make_shared<Axis>(
            DeviceRootModule::GetUnitProvider(),
            std::make_shared<typename Axis::Group>(module.CreateStatusItemStore(),
                                                   DeviceRootModule::GetUnitProvider())));
    }
    // The axes must be finished before this call, because the vector is moved into the product and
    // must not be used here afterwards. The main unit's group takes just the hardware information,
    // which is why a product whose main group needs a status-item store cannot use this template.
    return std::make_shared<Product>(module.GetDeviceInfo(),
                                     std::make_shared<typename Product::Group>(module.GetHardwareInfo()),
                                     DeviceRootModule::GetUnitProvider(), module.GetOperatingModes(),
                                     std::move(axes));
}

// Writes five rows, 5, 6, 14, 15 and 16, into the caller's table. Assignment through the map's
// index operator replaces an existing row without any error, so a key reused elsewhere would
// silently drop one of the two products.
void AddBenchtopStepperProducts(DeviceProducts& products) {
    // The main unit is built alone: no channel is passed to it, since the channels have device
    // types and rows of their own.
    products.byDeviceType[5] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::QuorrX>(
            module.GetDeviceInfo(), std::make_shared<Devices::Products::QuorrXDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // The row stores the address of a template instantiation, which fits DeviceCreationFunction
    // because it has the same parameter and return type as the lambdas. What sets these four
    // products apart lies entirely in the type given as Product.
    products.byDeviceType[6] = &CreateBenchtopStepperChannel<Devices::Products::QuorrXLogicalChannel>;
    products.byDeviceType[14] = &CreateBenchtopStepperChannel<Devices::Products::QuorrXv4LogicalChannel>;
    products.byDeviceType[15] = &CreateBenchtopStepperChannel<Devices::Products::QuorrA>;
    products.byDeviceType[16] = &CreateBenchtopStepperChannel<Devices::Products::QuorrAv4>;
}

}  // namespace

// Builds a new table on each call and returns it by value, so a caller may change its own copy
// without affecting others. The finished table has 27 rows, for device types 0 to 27 except 10,
// which has none.
DeviceProducts GetDeviceProducts() {
    // The map starts empty and discoveryDevice starts as an empty std::function, which throws
    // std::bad_function_call if called, so it has to be assigned before the return.
    DeviceProducts products;
    // Each product adds its creation function here under its device type:
    // its feature group from the parts its feature set takes, then the
    // product (a QelProduct instantiation, products/qelproduct.h).
    products.byDeviceType[8] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // The group takes the connected product factory by reference. That object is never
        // destroyed, so the reference cannot outlive it.
        return std::make_shared<Devices::Products::DadazA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::DadazADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(),
                DeviceRootModule::GetConnectedProductFactory(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[7] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // This group takes three parts: a store of its own, the unit provider and the hardware
        // information. Several rows below use the same shape and differ just in their product and
        // group types. A module without hardware information passes an empty pointer here, not a
        // zeroed record.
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
    // The integrated linear stage: one firmware chooser, built from the
    // hardware information, for both the feature set and the product.
    products.byDeviceType[13] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // Made before the product so that the group and the product work from one choice. The
        // constructor takes the hardware record by value, hence CopyHardwareInfo, which gives a
        // zeroed record when the module has none; dereferencing GetHardwareInfo() would be
        // undefined in that case.
        const auto requiredFirmware =
            std::make_shared<const Devices::Products::AmbrelRequiredFirmware>(module.CopyHardwareInfo());
        // The group receives the chooser as a shared pointer, while the product receives the
        // object itself. The dereference is valid because make_shared throws on failure and does
        // not return null.
        return std::make_shared<Devices::Products::Ambrel>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::AmbrelDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(),
                DeviceRootModule::GetConnectedProductFactory(), module.GetHardwareInfo(), module.GetLogger(),
                module.GetFileSystem(), module.CreateInFileStream(), requiredFirmware),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes(), *requiredFirmware);
    };
    products.byDeviceType[25] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::MirreA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::MirreADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // The compact piezo controller.
    products.byDeviceType[9] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::CaskeA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::CaskeADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // The compact piezo controller with strain-gauge reader.
    products.byDeviceType[17] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::PreweA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::PreweADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // The universal motor controller: its main unit, its brushless
    // channels and its stepper channels.
    products.byDeviceType[20] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // The group needs the hardware information and nothing else, so no status-item store is
        // made for the main unit. Its channels are not attached here: types 21 and 22 are built by
        // separate calls.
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
        // Takes the logger, the file system and a new file stream like the benchtop stepper
        // channels, but no connected product factory. Its group therefore has six arguments where
        // CreateBenchtopStepperChannel passes seven, and it cannot share that template.
        return std::make_shared<Devices::Products::WybXStepperLogicalChannel>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::WybXStepperLogicalChannelDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo(),
                module.GetLogger(), module.GetFileSystem(), module.CreateInFileStream()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[11] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // Has the same four group parts as type 8, including the connected product factory.
        return std::make_shared<Devices::Products::GantrB>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::GantrBDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(),
                DeviceRootModule::GetConnectedProductFactory(), module.GetHardwareInfo()),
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
    // The four axes are owned through the one device and have no rows of their own, unlike the
    // rack channels, which are opened as devices with their own types.
    products.byDeviceType[26] =
        &CreateStageAxesProduct<Devices::Products::OttreB, Devices::Products::OttreBSubchannel, 4>;
    // The compact optical tracking controller: its two piezo axes, each
    // with its own group (no status items of their own), then the main unit
    // over the device's status-item store, all sharing the unit provider.
    products.byDeviceType[27] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // Built by hand because the parts fall the other way round from CreateStageAxesProduct:
        // here the main unit's group takes the store and the axis groups take nothing.
        std::vector<std::shared_ptr<Devices::QelSubchannel>> axes;
        for (int axis = 0; axis < 2; ++axis) {
            // Each pass makes a separate group, so the two axes do not share feature objects even
            // though their groups are built without arguments.
            axes.push_back(std::make_shared<Devices::Products::NesbiASubchannel>(
                DeviceRootModule::GetUnitProvider(),
                std::make_shared<Devices::Products::NesbiASubchannelDeviceFeatureGroup>()));
        }
        // The vector is moved, so the two axes are handed over without copying the list, and the
        // local one must not be read after this.
        return std::make_shared<Devices::Products::NesbiA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::NesbiADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes(), std::move(axes));
    };
    // The brushless rack: its main unit, then each bay.
    products.byDeviceType[0] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::WendrX>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::WendrXDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[1] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // Runs once for each bay that is opened, so two open bays have two stores and the status
        // items of one do not mix with those of the other.
        return std::make_shared<Devices::Products::WendrXLogicalChannel>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::WendrXLogicalChannelDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[AnonymousDeviceType] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // The group is built from nothing, so this product can be made when the module holds no
        // hardware information. The device information is still passed on as the module has it.
        return std::make_shared<Devices::Products::QelAnonymous>(
            module.GetDeviceInfo(), std::make_shared<Devices::Products::QelAnonymous::Group>(),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // Passes the same table by reference. The position of this call does not matter while its five
    // keys stay distinct from those assigned in this function.
    AddBenchtopStepperProducts(products);
    // The compact inertial stage controller: single-axis.
    products.byDeviceType[18] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::ZubrA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::ZubrADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // Kept outside the map because the probe is not chosen by device type.
    products.discoveryDevice = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // Unlike the products in the map, this one takes no device information. The probe's module
        // carries just the operating modes, so the group receives an empty hardware pointer and
        // has to accept that.
        return std::make_shared<Devices::Products::QelDiscovery>(
            std::make_shared<Devices::Products::QelDiscoveryDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // The benchtop piezo controllers: the single-channel unit, the rack's
    // main unit (its bay count from the hardware record) and its bays.
    products.byDeviceType[2] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::YarriA>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::YarriADeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[3] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        // The hardware information is the sole source of the group's data, and the bays themselves
        // come from the row for type 4.
        return std::make_shared<Devices::Products::YarriX>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::YarriXDeviceFeatureGroup>(module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    products.byDeviceType[4] = [](const DeviceRootModule& module) -> std::shared_ptr<Devices::IQelDevice> {
        return std::make_shared<Devices::Products::YarriXLogicalChannel>(
            module.GetDeviceInfo(),
            std::make_shared<Devices::Products::YarriXLogicalChannelDeviceFeatureGroup>(
                module.CreateStatusItemStore(), DeviceRootModule::GetUnitProvider(), module.GetHardwareInfo()),
            DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
    };
    // The compact inertial stage controller: three-axis.
    products.byDeviceType[19] =
        &CreateStageAxesProduct<Devices::Products::ZubrB, Devices::Products::ZubrBSubchannel, 3>;
    // Both parts of the table are filled by this point; a row added after this line would never be
    // reached.
    return products;
}

}  // namespace Corvelin::MotionControl::DI
