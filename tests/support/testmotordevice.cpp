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
    return roles;
}

TestMotorFeatureGroup::TestMotorFeatureGroup(const TestMotorDeviceOptions& options) : DeviceFeatureGroupOf(options) {}

Devices::Features::IHardwareInfoDeviceFeature* TestMotorFeatureGroup::GetHardwareInfoDeviceFeature() {
    return &Members().hardwareInfo;
}

Devices::Features::ISettingsDeviceFeature* TestMotorFeatureGroup::GetSettingsDeviceFeature() {
    return &Members().settings;
}

Devices::Features::IStatusItemsDeviceFeature* TestMotorFeatureGroup::GetStatusItemsDeviceFeature() {
    return &Members().statusItems;
}

Devices::Features::IStatusModeDeviceFeature* TestMotorFeatureGroup::GetStatusModeDeviceFeature() {
    return &Members().statusMode;
}

Devices::Features::IStatusRequestDeviceFeature* TestMotorFeatureGroup::GetStatusRequestDeviceFeature() {
    return &Members().statusRequest;
}

Devices::Features::ILoadParamsDeviceFeature* TestMotorFeatureGroup::GetLoadParamsDeviceFeature() {
    return &Members().loadParams;
}

Devices::Features::IPersistParamsDeviceFeature* TestMotorFeatureGroup::GetPersistParamsDeviceFeature() {
    return &Members().persist;
}

Devices::Features::IRichResponseDeviceFeature* TestMotorFeatureGroup::GetRichResponseDeviceFeature() {
    return &Members().richResponse;
}

Devices::Features::IDisconnectDeviceFeature* TestMotorFeatureGroup::GetDisconnectDeviceFeature() {
    return &Members().disconnect;
}

Devices::Features::INoFlashProgrammingDeviceFeature* TestMotorFeatureGroup::GetNoFlashProgrammingDeviceFeature() {
    return &Members().noFlash;
}

Devices::Features::IYesFlashProgrammingDeviceFeature* TestMotorFeatureGroup::GetYesFlashProgrammingDeviceFeature() {
    return &Members().yesFlash;
}

Devices::Features::IRestoreFactoryDefaultsDeviceFeature*
TestMotorFeatureGroup::GetRestoreFactoryDefaultsDeviceFeature() {
    return &Members().restoreDefaults;
}

Devices::Features::IUnitConverterDeviceFeature* TestMotorFeatureGroup::GetUnitConverterDeviceFeature() {
    return &Members().converter;
}

Devices::Features::IEndOfMoveMessagesDeviceFeature* TestMotorFeatureGroup::GetEndOfMoveMessagesDeviceFeature() {
    return &Members().endOfMove;
}

Devices::Features::IIdentifyDeviceFeature* TestMotorFeatureGroup::GetIdentifyDeviceFeature() {
    return &Members().identify;
}

Devices::Features::IRackIdentifyDeviceFeature* TestMotorFeatureGroup::GetRackIdentifyDeviceFeature() {
    return &Members().identify;
}

Devices::Features::IMoveHomeDeviceFeature* TestMotorFeatureGroup::GetMoveHomeDeviceFeature() {
    return &Members().home;
}

Devices::Features::IMoveAbsoluteDeviceFeature* TestMotorFeatureGroup::GetMoveAbsoluteDeviceFeature() {
    return &Members().absolute;
}

Devices::Features::IMoveAbsoluteToProgrammedPositionDeviceFeature*
TestMotorFeatureGroup::GetMoveAbsoluteToProgrammedPositionDeviceFeature() {
    return &Members().programmed;
}

Devices::Features::IMoveRelativeDeviceFeature* TestMotorFeatureGroup::GetMoveRelativeDeviceFeature() {
    return &Members().relative;
}

Devices::Features::IMoveJogDeviceFeature* TestMotorFeatureGroup::GetMoveJogDeviceFeature() {
    return &Members().jog;
}

Devices::Features::IMoveVelocityDeviceFeature* TestMotorFeatureGroup::GetMoveVelocityDeviceFeature() {
    return &Members().velocity;
}

Devices::Features::IMoveStopDeviceFeature* TestMotorFeatureGroup::GetMoveStopDeviceFeature() {
    return &Members().stop;
}

Devices::Features::IMoveSyncArrayDeviceFeature* TestMotorFeatureGroup::GetMoveSyncArrayDeviceFeature() {
    return &Members().syncArray;
}

Devices::Features::IMoveSyncParamsDeviceFeature* TestMotorFeatureGroup::GetMoveSyncParamsDeviceFeature() {
    return &Members().syncParams;
}

Devices::Features::IMoveSyncStartDeviceFeature* TestMotorFeatureGroup::GetMoveSyncStartDeviceFeature() {
    return &Members().syncStart;
}

Devices::Features::ICalibrationDeviceFeature* TestMotorFeatureGroup::GetCalibrationDeviceFeature() {
    return &Members().calibration;
}

Devices::Features::IConnectedProductDeviceFeature* TestMotorFeatureGroup::GetConnectedProductDeviceFeature() {
    return &Members().connectedProduct;
}

Devices::Features::IPresetConnectedProductDeviceFeature*
TestMotorFeatureGroup::GetPresetConnectedProductDeviceFeature() {
    return &Members().preset;
}

Devices::Features::ISetActuatorTypeDeviceFeature* TestMotorFeatureGroup::GetSetActuatorTypeDeviceFeature() {
    return &Members().actuatorType;
}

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
