#include "support/testdevice.h"

#include <utility>

#include "protocol/standardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

namespace {

std::shared_ptr<Protocol::Qel::StandardQelCommand> NewCommand() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

std::shared_ptr<ActivityJournal> JournalOf(const TestDeviceOptions& options) {
    return options.journal ? options.journal : std::make_shared<ActivityJournal>();
}

}  // namespace

// TestDevice.

TestDeviceFeatures::TestDeviceFeatures(const std::shared_ptr<ActivityJournal>& journal,
                                       const TestDeviceOptions& options)
    : hardwareInfo(Devices::FirmwareVersion(), options.hardwareInfo, NewCommand()),
      noFlash(Devices::FirmwareVersion(), NewCommand()),
      disconnect(Devices::FirmwareVersion(), NewCommand()),
      endOfMove(journal, NewCommand()),
      automaticUpdates(Devices::FirmwareVersion(), NewCommand(),
                       Devices::Features::StartUpdateMessagesCommand::StartUpdateMessages),
      statusRequest({&statusSource, options.statusAsksTheController ? &probe : nullptr}),
      recordingStatusMode(journal, statusMode),
      params(journal),
      connectedProduct(journal),
      calibration(journal),
      probe({ProbeMessageId}, NewCommand()) {
    statusMode.Initialize(&automaticUpdates, &statusRequest, options.logger);
}

TestDeviceFeatures::~TestDeviceFeatures() { statusMode.UnInitialize(); }

Devices::DeviceFeatureRoles TestDeviceFeatures::Roles() {
    Devices::DeviceFeatureRoles roles;
    roles.messageProcessors = {&hardwareInfo, &noFlash, &disconnect, &endOfMove, &automaticUpdates, &probe};
    roles.notificationProviders = {&hardwareInfo, &noFlash, &disconnect, &endOfMove, &automaticUpdates, &probe};
    roles.parameterLoaders = {&params};
    roles.loadParams = &loadParams;
    return roles;
}

TestDeviceFeatureGroup::TestDeviceFeatureGroup(const std::shared_ptr<ActivityJournal>& journal,
                                               const TestDeviceOptions& options)
    : DeviceFeatureGroupOf(journal, options) {}

Devices::Features::IHardwareInfoDeviceFeature* TestDeviceFeatureGroup::GetHardwareInfoDeviceFeature() {
    return &Members().hardwareInfo;
}

Devices::Features::INoFlashProgrammingDeviceFeature* TestDeviceFeatureGroup::GetNoFlashProgrammingDeviceFeature() {
    return &Members().noFlash;
}

Devices::Features::IDisconnectDeviceFeature* TestDeviceFeatureGroup::GetDisconnectDeviceFeature() {
    return &Members().disconnect;
}

Devices::Features::IEndOfMoveMessagesDeviceFeature* TestDeviceFeatureGroup::GetEndOfMoveMessagesDeviceFeature() {
    return &Members().endOfMove;
}

Devices::Features::IStatusModeDeviceFeature* TestDeviceFeatureGroup::GetStatusModeDeviceFeature() {
    return &Members().recordingStatusMode;
}

Devices::Features::ILoadParamsDeviceFeature* TestDeviceFeatureGroup::GetLoadParamsDeviceFeature() {
    return &Members().loadParams;
}

Devices::Features::IAutoSetConnectedProductDeviceFeature*
TestDeviceFeatureGroup::GetAutoSetConnectedProductDeviceFeature() {
    return &Members().connectedProduct;
}

Devices::Features::ICalibrationDeviceFeature* TestDeviceFeatureGroup::GetCalibrationDeviceFeature() {
    return &Members().calibration;
}

TestDevice::TestDevice(TestDeviceOptions options) : TestDevice(options, JournalOf(options)) {}

TestDevice::TestDevice(TestDeviceOptions& options, std::shared_ptr<ActivityJournal> journal)
    : QelDevice(options.deviceInfo, options.requiredFirmware, options.unitProvider, options.modes,
                options.extraAddress, std::make_shared<TestDeviceFeatureGroup>(journal, options)),
      journal_(std::move(journal)),
      channel_(options.channel),
      subchannels_(std::move(options.subchannels)),
      features_(static_cast<TestDeviceFeatureGroup&>(*GetPublishedDeviceFeatureGroup()).Members()) {}

TestDevice::~TestDevice() { ShutdownDevice(false); }

bool TestDevice::GetRemoteChannel(std::byte& channel) {
    channel = channel_;
    return true;
}

std::vector<std::shared_ptr<Devices::IQelSubchannel>> TestDevice::GetSubchannelObjects() { return subchannels_; }

// TestSubchannel.

TestSubchannelFeatures::TestSubchannelFeatures(const std::shared_ptr<ActivityJournal>& journal,
                                               const std::string& label)
    : connectedProduct(journal, label + ": "), params(journal, label + ": "), probe({ProbeMessageId}, NewCommand()) {}

Devices::DeviceFeatureRoles TestSubchannelFeatures::Roles() {
    Devices::DeviceFeatureRoles roles;
    roles.messageProcessors = {&probe};
    roles.notificationProviders = {&probe};
    roles.parameterLoaders = {&params};
    roles.loadParams = &loadParams;
    return roles;
}

TestSubchannelFeatureGroup::TestSubchannelFeatureGroup(const std::shared_ptr<ActivityJournal>& journal,
                                                       const std::string& label)
    : DeviceFeatureGroupOf(journal, label) {}

Devices::Features::IAutoSetConnectedProductDeviceFeature*
TestSubchannelFeatureGroup::GetAutoSetConnectedProductDeviceFeature() {
    return &Members().connectedProduct;
}

Devices::Features::ILoadParamsDeviceFeature* TestSubchannelFeatureGroup::GetLoadParamsDeviceFeature() {
    return &Members().loadParams;
}

TestSubchannel::TestSubchannel(std::shared_ptr<ActivityJournal> journal, std::string label,
                               std::shared_ptr<Devices::IUnitProvider> unitProvider)
    : QelSubchannel(std::move(unitProvider), std::make_shared<TestSubchannelFeatureGroup>(journal, label)),
      features_(static_cast<TestSubchannelFeatureGroup&>(*GetPublishedDeviceFeatureGroup()).Members()) {}

TestSubchannel::~TestSubchannel() { ShutdownChannel(); }

}  // namespace Corvelin::MotionControl::Testing
