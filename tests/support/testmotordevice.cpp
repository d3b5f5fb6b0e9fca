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

std::shared_ptr<Protocol::Qel::StandardQelCommand> NewCommand() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

// The items of a DC servo channel, in its order.
const std::vector<ZORV_StatusItemId> StatusItems{51, 57, 42, 5,  6,  7,  10, 44, 45, 40,
                                                 41, 28, 26, 12, 13, 0,  9,  21, 24, 53};

}  // namespace

TestMotorFeatures::TestMotorFeatures(const TestMotorDeviceOptions& options)
    : items(std::make_shared<Devices::Features::StatusItemStore>()),
      status(items, StatusItems),
      hardwareInfo(FirmwareVersion(), options.hardwareInfo, NewCommand()),
      statusItems(items),
      richResponse(FirmwareVersion(), items, {{34000, 20}, {35002, 43}}, NewCommand()),
      universalStatus(FirmwareVersion(), &status, NewCommand()),
      automaticUpdates(FirmwareVersion(), NewCommand(),
                       Devices::Features::StartUpdateMessagesCommand::StartUpdateMessages),
      statusRequest({&universalStatus}),
      params("test", "Test", TestParamsDeviceFeature::DefaultMessages, NewCommand()),
      settings(options.logger),
      converter(std::make_shared<Devices::Converters::UnitProvider>()),
      preset(nullptr),
      calibration(options.calibrationBaseName, options.logger,
                  std::make_shared<FileSystem::FileSystemManager>(std::make_shared<Settings::SettingsManager>()),
                  std::make_shared<File::InFileStream>()),
      endOfMove(FirmwareVersion(), NewCommand()),
      disconnect(FirmwareVersion(), NewCommand()),
      noFlash(FirmwareVersion(), NewCommand()),
      yesFlash(FirmwareVersion(), NewCommand()),
      restoreDefaults(FirmwareVersion(), Devices::Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      persist(FirmwareVersion(), {}, NewCommand()),
      identify(FirmwareVersion(), false),
      actuatorType(FirmwareVersion(), NewCommand()),
      home(FirmwareVersion(), &connectedProduct, NewCommand()),
      absolute(FirmwareVersion(), &status, &connectedProduct, &calibration, NewCommand()),
      programmed(FirmwareVersion(), &status, &connectedProduct, NewCommand()),
      relative(FirmwareVersion(), &status, &connectedProduct, NewCommand()),
      jog(FirmwareVersion(), &status, &connectedProduct, NewCommand()),
      velocity(FirmwareVersion(), &connectedProduct, NewCommand()),
      stop(FirmwareVersion(), &status, NewCommand()),
      syncArray(FirmwareVersion(), NewCommand(), 4),
      syncParams(FirmwareVersion(), NewCommand()),
      syncStart(FirmwareVersion(), NewCommand(), 2, std::chrono::milliseconds(1)) {
    statusMode.Initialize(&automaticUpdates, &statusRequest, options.logger);
    connectedProduct.Initialize(&converter);
    const Utilities::StringUtilities strings;
    preset.Initialize(Devices::ConnectedProducts::ConnectedProductFactory(strings).GetDovrickSupportedProducts(),
                      &connectedProduct, nullptr);
    calibration.Initialize(&converter);
}

TestMotorFeatures::~TestMotorFeatures() { statusMode.UnInitialize(); }

Devices::DeviceFeatureRoles TestMotorFeatures::Roles() {
    Devices::DeviceFeatureRoles roles;
    roles.messageProcessors = {&hardwareInfo, &richResponse, &universalStatus, &automaticUpdates, &params,
                               &endOfMove,    &disconnect,   &noFlash,         &yesFlash,         &restoreDefaults,
                               &persist,      &identify,     &actuatorType,    &home,             &absolute,
                               &programmed,   &relative,     &jog,             &velocity,         &stop,
                               &syncArray,    &syncParams,   &syncStart};
    roles.settingsProviders = {&params};
    roles.settings = &settings;
    roles.parameterLoaders = {&params};
    roles.loadParams = &loadParams;
    roles.published = {
        Devices::PublishedFeature::As<Devices::Features::IHardwareInfoDeviceFeature>(hardwareInfo),
        Devices::PublishedFeature::As<Devices::Features::ISettingsDeviceFeature>(settings),
        Devices::PublishedFeature::As<Devices::Features::IStatusItemsDeviceFeature>(statusItems),
        Devices::PublishedFeature::As<Devices::Features::IStatusModeDeviceFeature>(statusMode),
        Devices::PublishedFeature::As<Devices::Features::IStatusRequestDeviceFeature>(statusRequest),
        Devices::PublishedFeature::As<Devices::Features::ILoadParamsDeviceFeature>(loadParams),
        Devices::PublishedFeature::As<Devices::Features::IPersistParamsDeviceFeature>(persist),
        Devices::PublishedFeature::As<Devices::Features::IRichResponseDeviceFeature>(richResponse),
        Devices::PublishedFeature::As<Devices::Features::IDisconnectDeviceFeature>(disconnect),
        Devices::PublishedFeature::As<Devices::Features::INoFlashProgrammingDeviceFeature>(noFlash),
        Devices::PublishedFeature::As<Devices::Features::IYesFlashProgrammingDeviceFeature>(yesFlash),
        Devices::PublishedFeature::As<Devices::Features::IRestoreFactoryDefaultsDeviceFeature>(restoreDefaults),
        Devices::PublishedFeature::As<Devices::Features::IUnitConverterDeviceFeature>(converter),
        Devices::PublishedFeature::As<Devices::Features::IEndOfMoveMessagesDeviceFeature>(endOfMove),
        Devices::PublishedFeature::As<Devices::Features::IIdentifyDeviceFeature>(identify),
        Devices::PublishedFeature::As<Devices::Features::IRackIdentifyDeviceFeature>(identify),
        Devices::PublishedFeature::As<Devices::Features::IMoveHomeDeviceFeature>(home),
        Devices::PublishedFeature::As<Devices::Features::IMoveAbsoluteDeviceFeature>(absolute),
        Devices::PublishedFeature::As<Devices::Features::IMoveAbsoluteToProgrammedPositionDeviceFeature>(programmed),
        Devices::PublishedFeature::As<Devices::Features::IMoveRelativeDeviceFeature>(relative),
        Devices::PublishedFeature::As<Devices::Features::IMoveJogDeviceFeature>(jog),
        Devices::PublishedFeature::As<Devices::Features::IMoveVelocityDeviceFeature>(velocity),
        Devices::PublishedFeature::As<Devices::Features::IMoveStopDeviceFeature>(stop),
        Devices::PublishedFeature::As<Devices::Features::IMoveSyncArrayDeviceFeature>(syncArray),
        Devices::PublishedFeature::As<Devices::Features::IMoveSyncParamsDeviceFeature>(syncParams),
        Devices::PublishedFeature::As<Devices::Features::IMoveSyncStartDeviceFeature>(syncStart),
        Devices::PublishedFeature::As<Devices::Features::ICalibrationDeviceFeature>(calibration),
        Devices::PublishedFeature::As<Devices::Features::IConnectedProductDeviceFeature>(connectedProduct),
        Devices::PublishedFeature::As<Devices::Features::IPresetConnectedProductDeviceFeature>(preset),
        Devices::PublishedFeature::As<Devices::Features::ISetActuatorTypeDeviceFeature>(actuatorType),
    };
    return roles;
}

TestMotorFeatureGroup::TestMotorFeatureGroup(const TestMotorDeviceOptions& options) : DeviceFeatureGroupOf(options) {}

TestMotorDevice::TestMotorDevice(const TestMotorDeviceOptions& options)
    : QelDevice(options.deviceInfo, options.requiredFirmware, nullptr, 0, std::nullopt,
                std::make_shared<TestMotorFeatureGroup>(options)),
      features_(static_cast<TestMotorFeatureGroup&>(*GetPublishedDeviceFeatureGroup()).Members()) {}

TestMotorDevice::~TestMotorDevice() { ShutdownDevice(false); }

bool TestMotorDevice::GetRemoteChannel(std::byte& channel) {
    channel = std::byte{0x01};
    return true;
}

}  // namespace Corvelin::MotionControl::Testing
