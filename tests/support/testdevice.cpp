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

TestDevice::TestDevice(TestDeviceOptions options)
    : QelDevice(options.deviceInfo, options.requiredFirmware, options.unitProvider, options.modes,
                options.extraAddress),
      journal_(JournalOf(options)),
      channel_(options.channel),
      subchannels_(std::move(options.subchannels)),
      hardwareInfo_(Devices::FirmwareVersion(), options.hardwareInfo, NewCommand()),
      noFlash_(Devices::FirmwareVersion(), NewCommand()),
      disconnect_(Devices::FirmwareVersion(), NewCommand()),
      endOfMove_(journal_, NewCommand()),
      automaticUpdates_(Devices::FirmwareVersion(), NewCommand(),
                        Devices::Features::StartUpdateMessagesCommand::StartUpdateMessages),
      statusRequest_({&statusSource_, options.statusAsksTheController ? &probe_ : nullptr}),
      recordingStatusMode_(journal_, statusMode_),
      params_(journal_),
      connectedProduct_(journal_),
      calibration_(journal_),
      probe_({ProbeMessageId}, NewCommand()) {}

TestDevice::~TestDevice() { ShutdownDevice(false); }

bool TestDevice::GetRemoteChannel(std::byte& channel) {
    channel = channel_;
    return true;
}

void TestDevice::RegisterQelMessageProcessors() {
    RegisterQelMessageProcessor(&hardwareInfo_);
    RegisterQelMessageProcessor(&noFlash_);
    RegisterQelMessageProcessor(&disconnect_);
    RegisterQelMessageProcessor(&endOfMove_);
    RegisterQelMessageProcessor(&automaticUpdates_);
    RegisterQelMessageProcessor(&probe_);
}

void TestDevice::InitializeDeviceFeatureGroup(Devices::Features::INotificationConsumer& consumer) {
    statusMode_.Initialize(&automaticUpdates_, &statusRequest_, GetLogger());
    loadParams_.RegisterProviders({&params_});
    consumer.RegisterNotificationProviders(
        {&hardwareInfo_, &noFlash_, &disconnect_, &endOfMove_, &automaticUpdates_, &probe_});
}

Devices::Features::IHardwareInfoDeviceFeature* TestDevice::GetHardwareInfoDeviceFeature() { return &hardwareInfo_; }

Devices::Features::INoFlashProgrammingDeviceFeature* TestDevice::GetNoFlashProgrammingDeviceFeature() {
    return &noFlash_;
}

Devices::Features::IDisconnectDeviceFeature* TestDevice::GetDisconnectDeviceFeature() { return &disconnect_; }

Devices::Features::IEndOfMoveMessagesDeviceFeature* TestDevice::GetEndOfMoveMessagesDeviceFeature() {
    return &endOfMove_;
}

Devices::Features::IStatusModeDeviceFeature* TestDevice::GetStatusModeDeviceFeature() {
    return &recordingStatusMode_;
}

Devices::Features::ILoadParamsDeviceFeature* TestDevice::GetLoadParamsDeviceFeature() { return &loadParams_; }

Devices::Features::IAutoSetConnectedProductDeviceFeature* TestDevice::GetAutoSetConnectedProductDeviceFeature() {
    return &connectedProduct_;
}

Devices::Features::ICalibrationDeviceFeature* TestDevice::GetCalibrationDeviceFeature() { return &calibration_; }

std::vector<std::shared_ptr<Devices::IQelSubchannel>> TestDevice::GetSubchannelObjects() { return subchannels_; }

// TestSubchannel.

TestSubchannel::TestSubchannel(std::shared_ptr<ActivityJournal> journal, std::string label,
                               std::shared_ptr<Devices::IUnitProvider> unitProvider)
    : QelSubchannel(std::move(unitProvider)),
      connectedProduct_(journal, label + ": "),
      params_(journal, label + ": "),
      probe_({ProbeMessageId}, NewCommand()) {}

TestSubchannel::~TestSubchannel() { ShutdownChannel(); }

void TestSubchannel::RegisterQelMessageProcessors() { RegisterQelMessageProcessor(&probe_); }

void TestSubchannel::InitializeDeviceFeatureGroup(Devices::Features::INotificationConsumer& consumer) {
    loadParams_.RegisterProviders({&params_});
    consumer.RegisterNotificationProviders({&probe_});
}

Devices::Features::IAutoSetConnectedProductDeviceFeature* TestSubchannel::GetAutoSetConnectedProductDeviceFeature() {
    return &connectedProduct_;
}

Devices::Features::ILoadParamsDeviceFeature* TestSubchannel::GetLoadParamsDeviceFeature() { return &loadParams_; }

}  // namespace Corvelin::MotionControl::Testing
