#pragma once

#include <functional>
#include <memory>

#include "zorv_qv_native_base.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/converters/iunitprovider.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/iqeldevice.h"
#include "filesystem/ifilesystem.h"
#include "filesystem/iinfilestream.h"
#include "logging/iaddtexttolog.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::DI {

// What one device is built from. Any member may be empty (the discovery
// probe is built with none but the modes).
struct DeviceContext {
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfo;
    ZORV_OperatingMode operatingModes = 0;
    std::shared_ptr<ZORV_DeviceInfo> deviceInfo;
    std::shared_ptr<FileSystem::IFileSystem> fileSystem;
    std::shared_ptr<Logging::IAddTextToLog> logger;
};

// The parts a product's creation function assembles a device from, made
// fresh for each device and dropped once it is built. Three lifetimes:
//
//   given     the context's values, the same object for every consumer
//             (Get...);
//   per call  a new object on every request (Create...): each product, each
//             axis and each feature group gets its own status-item store;
//   process   one object for the whole process (static Get...), made on the
//             first request from any thread and never destroyed, so devices
//             made after a library shutdown and start-up, or alive during
//             static destruction, share the same one.
//
// A creation function builds its objects in the order its product lists
// them and returns the product, or null when it cannot be made. It may
// throw; the factory turns that into a result code.
class DeviceRootModule {
public:
    explicit DeviceRootModule(DeviceContext context);

    const std::shared_ptr<ZORV_DeviceInfo>& GetDeviceInfo() const { return context_.deviceInfo; }
    ZORV_OperatingMode GetOperatingModes() const { return context_.operatingModes; }
    const std::shared_ptr<ZORV_HardwareInfo>& GetHardwareInfo() const { return context_.hardwareInfo; }
    // For constructors that take the record by value: a copy of it, or an
    // all-zero record when none was given.
    ZORV_HardwareInfo CopyHardwareInfo() const;
    const std::shared_ptr<Logging::IAddTextToLog>& GetLogger() const { return context_.logger; }
    const std::shared_ptr<FileSystem::IFileSystem>& GetFileSystem() const { return context_.fileSystem; }

    std::shared_ptr<Devices::Features::IStatusItemStore> CreateStatusItemStore() const;
    std::shared_ptr<File::IInFileStream> CreateInFileStream() const;

    static std::shared_ptr<Devices::IUnitProvider> GetUnitProvider();
    static std::shared_ptr<Utilities::IStringUtilities> GetStringUtilities();
    // The stage catalogues, built on the process's string utilities.
    static Devices::ConnectedProducts::IConnectedProductFactory& GetConnectedProductFactory();

private:
    const DeviceContext context_;
};

// Builds one product from the parts of a module; null when it cannot.
using DeviceCreationFunction = std::function<std::shared_ptr<Devices::IQelDevice>(const DeviceRootModule&)>;

}  // namespace Corvelin::MotionControl::DI
