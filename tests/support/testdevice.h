#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/stage/igetautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/igetcalibrationdevicefeature.h"
#include "devices/features/framework/igetdisconnectdevicefeature.h"
#include "devices/features/motion/igetendofmovemessagesdevicefeature.h"
#include "devices/features/framework/igethardwareinfodevicefeature.h"
#include "devices/features/framework/igetloadparamsdevicefeature.h"
#include "devices/features/framework/igetnoflashprogrammingdevicefeature.h"
#include "devices/features/framework/igetstatusmodedevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/noflashprogrammingdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/igetsubchannelobjects.h"
#include "devices/qeldevice.h"
#include "devices/qelsubchannel.h"
#include "support/fakedevicefeatures.h"

namespace Corvelin::MotionControl::Testing {

// The message id the probe features of TestDevice and TestSubchannel accept
// (no controller message uses it).
inline constexpr std::uint16_t ProbeMessageId = 0x0F01;

struct TestDeviceOptions {
    std::shared_ptr<ZORV_DeviceInfo> deviceInfo;
    Devices::FirmwareVersion requiredFirmware;
    std::shared_ptr<Devices::IUnitProvider> unitProvider;
    ZORV_OperatingMode modes = 0;
    std::optional<std::byte> extraAddress;
    // The channel ident its features send.
    std::byte channel{0x01};
    // The record the hardware-information feature starts with; may be empty.
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfo;
    std::vector<std::shared_ptr<Devices::IQelSubchannel>> subchannels;
    // Shared with the caller (and the axes); a new one when empty.
    std::shared_ptr<ActivityJournal> journal;
};

// A product on QelDevice with every feature the connect and shutdown
// sequences use: real hardware-information, no-flash-programming,
// disconnect, load-parameters, automatic-status-updates, status-request and
// status-mode features, and fakes for end-of-move messages, stage
// identification and calibration (fakedevicefeatures.h). Calls into the fakes
// and into the status-mode feature are journalled; the status-mode feature
// polls a CountingStatusSource. It publishes the axes it is given.
//
// Like a real product, its destructor runs ShutdownDevice(false) first.
class TestDevice : public Devices::QelDevice,
                   public Devices::Features::IGetHardwareInfoDeviceFeature,
                   public Devices::Features::IGetNoFlashProgrammingDeviceFeature,
                   public Devices::Features::IGetDisconnectDeviceFeature,
                   public Devices::Features::IGetEndOfMoveMessagesDeviceFeature,
                   public Devices::Features::IGetStatusModeDeviceFeature,
                   public Devices::Features::IGetLoadParamsDeviceFeature,
                   public Devices::Features::IGetAutoSetConnectedProductDeviceFeature,
                   public Devices::Features::IGetCalibrationDeviceFeature,
                   public Devices::IGetSubchannelObjects {
public:
    explicit TestDevice(TestDeviceOptions options = TestDeviceOptions());
    ~TestDevice() override;

    const std::shared_ptr<ActivityJournal>& Journal() const { return journal_; }
    FakeConnectedProductFeature& ConnectedProduct() { return connectedProduct_; }
    FakeCalibrationFeature& Calibration() { return calibration_; }
    FakeParamsSource& Params() { return params_; }
    FakeEndOfMoveFeature& EndOfMove() { return endOfMove_; }
    RecordingStatusModeFeature& StatusMode() { return recordingStatusMode_; }
    CountingStatusSource& StatusSource() { return statusSource_; }
    Devices::Features::HardwareInfoDeviceFeature& HardwareInfo() { return hardwareInfo_; }
    ProbeFeature& Probe() { return probe_; }
    std::shared_ptr<Devices::IUnitProvider> UnitProvider() const { return GetUnitProvider(); }
    ZORV_OperatingMode StoredModes() const { return GetOperatingModes(); }

    // QelDevice.
    bool GetRemoteChannel(std::byte& channel) override;
    void RegisterQelMessageProcessors() override;
    void InitializeDeviceFeatureGroup(Devices::Features::INotificationConsumer& consumer) override;

    // Feature accessors.
    Devices::Features::IHardwareInfoDeviceFeature* GetHardwareInfoDeviceFeature() override;
    Devices::Features::INoFlashProgrammingDeviceFeature* GetNoFlashProgrammingDeviceFeature() override;
    Devices::Features::IDisconnectDeviceFeature* GetDisconnectDeviceFeature() override;
    Devices::Features::IEndOfMoveMessagesDeviceFeature* GetEndOfMoveMessagesDeviceFeature() override;
    Devices::Features::IStatusModeDeviceFeature* GetStatusModeDeviceFeature() override;
    Devices::Features::ILoadParamsDeviceFeature* GetLoadParamsDeviceFeature() override;
    Devices::Features::IAutoSetConnectedProductDeviceFeature* GetAutoSetConnectedProductDeviceFeature() override;
    Devices::Features::ICalibrationDeviceFeature* GetCalibrationDeviceFeature() override;
    std::vector<std::shared_ptr<Devices::IQelSubchannel>> GetSubchannelObjects() override;

private:
    const std::shared_ptr<ActivityJournal> journal_;
    const std::byte channel_;
    const std::vector<std::shared_ptr<Devices::IQelSubchannel>> subchannels_;
    // In dependency order: each is destroyed before what it points at.
    Devices::Features::HardwareInfoDeviceFeature hardwareInfo_;
    Devices::Features::NoFlashProgrammingDeviceFeature noFlash_;
    Devices::Features::DisconnectDeviceFeature disconnect_;
    FakeEndOfMoveFeature endOfMove_;
    Devices::Features::AutomaticStatusUpdatesDeviceFeature automaticUpdates_;
    CountingStatusSource statusSource_;
    Devices::Features::StatusRequestDeviceFeature statusRequest_;
    Devices::Features::StatusModeDeviceFeature statusMode_;
    RecordingStatusModeFeature recordingStatusMode_;
    FakeParamsSource params_;
    Devices::Features::LoadParamsDeviceFeature loadParams_;
    FakeConnectedProductFeature connectedProduct_;
    FakeCalibrationFeature calibration_;
    ProbeFeature probe_;
};

// One axis on QelSubchannel with the features its connect steps use: fake
// stage identification and a load-parameters feature over a FakeParamsSource,
// both journalled under `label`, and a probe feature.
//
// Like a real axis, its destructor runs ShutdownChannel() first.
class TestSubchannel : public Devices::QelSubchannel,
                       public Devices::Features::IGetAutoSetConnectedProductDeviceFeature,
                       public Devices::Features::IGetLoadParamsDeviceFeature {
public:
    TestSubchannel(std::shared_ptr<ActivityJournal> journal, std::string label,
                   std::shared_ptr<Devices::IUnitProvider> unitProvider = nullptr);
    ~TestSubchannel() override;

    FakeConnectedProductFeature& ConnectedProduct() { return connectedProduct_; }
    FakeParamsSource& Params() { return params_; }
    ProbeFeature& Probe() { return probe_; }

    // QelSubchannel.
    void RegisterQelMessageProcessors() override;
    void InitializeDeviceFeatureGroup(Devices::Features::INotificationConsumer& consumer) override;

    Devices::Features::IAutoSetConnectedProductDeviceFeature* GetAutoSetConnectedProductDeviceFeature() override;
    Devices::Features::ILoadParamsDeviceFeature* GetLoadParamsDeviceFeature() override;

private:
    FakeConnectedProductFeature connectedProduct_;
    FakeParamsSource params_;
    Devices::Features::LoadParamsDeviceFeature loadParams_;
    ProbeFeature probe_;
};

}  // namespace Corvelin::MotionControl::Testing
