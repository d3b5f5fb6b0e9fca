/*
 * Builds the feature set of the test motor and wires its members to each other. The constructor
 * first creates the features, which share one status item store and hold plain pointers to members
 * declared before them, then connects the features that need an Initialize call. The destructor
 * undoes the status mode wiring before any member is destroyed.
 */
#include "support/testmotordevice.h"

#include <chrono>
#include <utility>
#include <vector>

#include "devices/connectedproducts/connectedproductfactory.h"
#include "devices/converters/unitprovider.h"
#include "filesystem/filesystemmanager.h"
#include "filesystem/infilestream.h"
#include "protocol/standardqelcommand.h"
#include "settings/settingsmanager.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

namespace {

using Devices::FirmwareVersion;

// Makes a new object on each call, so no two features share a command.
std::shared_ptr<Protocol::Qel::StandardQelCommand> NewMotorCommand() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

// The items of a DC servo channel, in its order.
const std::vector<ZORV_StatusItemId> StatusItems{51, 57, 42, 5,  6,  7,  10, 44, 45, 40,
                                                 41, 28, 26, 12, 13, 0,  9,  21, 24, 53};

}  // namespace

// Members are built in the order of their declaration in the struct, whatever the order of this
// list. A feature that takes the address of another, as absolute does with status,
// connectedProduct and calibration, must therefore stay declared after it. The same items pointer
// goes to status, statusItems and richResponse, so all three work on one store.
TestMotorFeatures::TestMotorFeatures(const TestMotorDeviceOptions& options)
    : items(std::make_shared<Devices::Features::StatusItemStore>()),
      status(items, StatusItems),
      hardwareInfo(FirmwareVersion(), options.hardwareInfo, NewMotorCommand()),
      statusItems(items),
      richResponse(FirmwareVersion(), items, {{34000, 20}, {35002, 43}}, NewMotorCommand()),
      universalStatus(FirmwareVersion(), &status, NewMotorCommand()),
      automaticUpdates(FirmwareVersion(), NewMotorCommand(),
                       Devices::Features::StartUpdateMessagesCommand::StartUpdateMessages),
      statusRequest({&universalStatus}),
      params("test", "Test", TestParamsDeviceFeature::DefaultMessages, NewMotorCommand()),
      settings(options.logger),
      converter(std::make_shared<Devices::Converters::UnitProvider>()),
      preset(nullptr),
      calibration(options.calibrationBaseName, options.logger,
                  std::make_shared<FileSystem::FileSystemManager>(std::make_shared<Settings::SettingsManager>()),
                  std::make_shared<File::InFileStream>()),
      endOfMove(FirmwareVersion(), NewMotorCommand()),
      disconnect(FirmwareVersion(), NewMotorCommand()),
      noFlash(FirmwareVersion(), NewMotorCommand()),
      yesFlash(FirmwareVersion(), NewMotorCommand()),
      restoreDefaults(FirmwareVersion(), Devices::Features::RestoreFactoryDefaultsVariant::Motor, NewMotorCommand()),
      persist(FirmwareVersion(), {}, NewMotorCommand()),
      identify(FirmwareVersion(), false),
      actuatorType(FirmwareVersion(), NewMotorCommand()),
      home(FirmwareVersion(), &connectedProduct, NewMotorCommand()),
      absolute(FirmwareVersion(), &status, &connectedProduct, &calibration, NewMotorCommand()),
      programmed(FirmwareVersion(), &status, &connectedProduct, NewMotorCommand()),
      relative(FirmwareVersion(), &status, &connectedProduct, NewMotorCommand()),
      jog(FirmwareVersion(), &status, &connectedProduct, NewMotorCommand()),
      velocity(FirmwareVersion(), &connectedProduct, NewMotorCommand()),
      stop(FirmwareVersion(), &status, NewMotorCommand()),
      syncArray(FirmwareVersion(), NewMotorCommand(), 4),
      syncParams(FirmwareVersion(), NewMotorCommand()),
      syncStart(FirmwareVersion(), NewMotorCommand(), 2, std::chrono::milliseconds(1)) {
    // Both pointers refer to members of this same object, which is one reason the struct cannot be
    // copied: a copy would still point into the original.
    statusMode.Initialize(&automaticUpdates, &statusRequest, options.logger);
    // The connected product receives its converter before the preset is given a pointer to that
    // product; keep this order.
    connectedProduct.Initialize(&converter);
    const Utilities::StringUtilities strings;
    // The null last argument leaves the preset without an actuator type feature, although this
    // struct has one.
    preset.Initialize(Devices::ConnectedProducts::ConnectedProductFactory(strings).GetDovrickSupportedProducts(),
                      &connectedProduct, nullptr);
    calibration.Initialize(&converter);
}

// Runs in the destructor body, when automaticUpdates and statusRequest, which statusMode was
// given, are still alive.
TestMotorFeatures::~TestMotorFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Testing
