#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "devices/features/drive/iunitconverterdevicefeature.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/stage/calibrationdevicefeature.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/dcautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "devices/features/stage/ipresetconnectedproductdevicefeature.h"
#include "devices/features/stage/presetconnectedproductdevicefeature.h"
#include "filesystem/ifilesystem.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/framework/idisconnectdevicefeature.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/noflashprogrammingdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/featuretable.h"
#include "devices/publishedfeature.h"
#include "devices/igetsubchannelobjects.h"
#include "devices/qeldevice.h"
#include "devices/qelsubchannel.h"
#include "devices/products/multiaxisdevice.h"
#include "devices/products/qelaxis.h"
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
    // Its axes in channel order: the device gives them the channel bits 1, 2,
    // 4 and 8 (null entries dropped), as a product's frame does.
    std::vector<std::shared_ptr<Devices::QelSubchannel>> subchannels;
    // Shared with the caller (and the axes); a new one when empty.
    std::shared_ptr<ActivityJournal> journal;
    // The status-request feature also asks the probe feature, which sends a
    // probe message and waits for the controller's answer.
    bool statusAsksTheController = false;
    // The device's log, as a product gets it from the factory; the status
    // poll's timer reports to it.
    std::shared_ptr<Logging::IAddTextToLog> logger;
    // The connect steps of stage identification and calibration journal and
    // answer 0 without running, unless this is set: then they run the real
    // features (the compact servo controller's identification from
    // `hardwareInfo`, its catalogue, the connected product and motor unit
    // converter, and the calibration file named after the hardware
    // information's serial number).
    bool runsStageSteps = false;
    // Where the calibration looks for its file; a file system over the
    // process environment (HOME) when empty.
    std::shared_ptr<FileSystem::IFileSystem> fileSystem;
    // Published besides the features below (null entries too, for the
    // lookup's 10).
    std::vector<Devices::PublishedFeature> alsoPublished;
};

// The features of TestDevice, in construction order (each is destroyed
// before what it points at): real hardware-information, no-flash-programming,
// disconnect, load-parameters, automatic-status-updates, status-request,
// status-mode, motor unit-converter, connected-product, preset, stage
// identification and calibration features, and a fake for end-of-move
// messages (fakedevicefeatures.h). The connect steps of the status mode,
// stage identification and calibration are journalled by recording features
// in front of the real ones; the status-mode feature polls a
// CountingStatusSource.
struct TestDeviceFeatures {
    TestDeviceFeatures(const std::shared_ptr<ActivityJournal>& journal, const TestDeviceOptions& options);
    ~TestDeviceFeatures();
    TestDeviceFeatures(const TestDeviceFeatures&) = delete;
    TestDeviceFeatures& operator=(const TestDeviceFeatures&) = delete;

    // The member table (featuretable.h), checked as a product's is and
    // defined below the class. Named apart from Table() so that the group
    // asks Roles(), which adds what a test publishes at run time
    // (alsoPublished) to what the table says.
    static constexpr auto MemberTable();
    Devices::DeviceFeatureRoles Roles();

    Devices::Features::HardwareInfoDeviceFeature hardwareInfo;
    Devices::Features::NoFlashProgrammingDeviceFeature noFlash;
    Devices::Features::DisconnectDeviceFeature disconnect;
    FakeEndOfMoveFeature endOfMove;
    Devices::Features::AutomaticStatusUpdatesDeviceFeature automaticUpdates;
    CountingStatusSource statusSource;
    Devices::Features::StatusRequestDeviceFeature statusRequest;
    Devices::Features::StatusModeDeviceFeature statusMode;
    RecordingStatusModeFeature recordingStatusMode;
    FakeParamsSource params;
    Devices::Features::LoadParamsDeviceFeature loadParams;
    Devices::Features::MotorUnitConverterDeviceFeature converter;
    Devices::Features::ConnectedProductDeviceFeature connectedProduct;
    Devices::Features::PresetConnectedProductDeviceFeature preset;
    Devices::Features::DcAutoSetConnectedProductDeviceFeature identification;
    Devices::Features::CalibrationDeviceFeature calibration;
    RecordingAutoSetConnectedProductFeature recordingIdentification;
    RecordingCalibrationFeature recordingCalibration;
    ProbeFeature probe;
    const std::vector<Devices::PublishedFeature> alsoPublished;
};

// Message processors and notification providers in the order below; the
// parameter source is the one loader. The stage steps and the status mode
// are published through their recording fronts, which play no part; the
// automatic status updates are not handed to the device base.
constexpr auto TestDeviceFeatures::MemberTable() {
    namespace F = Devices::Features;
    namespace Role = Devices::FeatureRole;
    using Devices::LeftOut;
    using Devices::MemberRow;
    using Devices::PublishedAs;
    using S = TestDeviceFeatures;
    // Processes messages and notifies.
    constexpr Devices::FeatureRoles Talks = Role::MessageProcessor | Role::NotificationProvider;
    return std::tuple{
        MemberRow(&S::hardwareInfo, Talks, PublishedAs<F::IHardwareInfoDeviceFeature>{}),
        MemberRow(&S::noFlash, Talks, PublishedAs<F::INoFlashProgrammingDeviceFeature>{}),
        MemberRow(&S::disconnect, Talks, PublishedAs<F::IDisconnectDeviceFeature>{}),
        MemberRow(&S::endOfMove, Talks, PublishedAs<F::IEndOfMoveMessagesDeviceFeature>{}),
        MemberRow(&S::automaticUpdates, Talks, LeftOut{Role::AutomaticStatusUpdates}),
        MemberRow(&S::connectedProduct, Role::NotificationProvider, PublishedAs<F::IConnectedProductDeviceFeature>{}),
        MemberRow(&S::calibration, Role::NotificationProvider),
        MemberRow(&S::probe, Talks),
        MemberRow(&S::params, Role::ParameterLoader),
        MemberRow(&S::loadParams, Role::ParameterLoading, PublishedAs<F::ILoadParamsDeviceFeature>{}),
        MemberRow(&S::recordingStatusMode, Role::None, PublishedAs<F::IStatusModeDeviceFeature>{}),
        MemberRow(&S::recordingIdentification, Role::None, PublishedAs<F::IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&S::recordingCalibration, Role::None, PublishedAs<F::ICalibrationDeviceFeature>{}),
        MemberRow(&S::preset, Role::None, PublishedAs<F::IPresetConnectedProductDeviceFeature>{}),
        MemberRow(&S::converter, Role::None, PublishedAs<F::IUnitConverterDeviceFeature>{}),
    };
}

// TestDevice's feature group: publishes what TestDeviceFeatures::Roles says.
class TestDeviceFeatureGroup : public Devices::DeviceFeatureGroupOf<TestDeviceFeatures> {
public:
    TestDeviceFeatureGroup(const std::shared_ptr<ActivityJournal>& journal, const TestDeviceOptions& options);

    TestDeviceFeatures& Members() { return GetFeatures(); }

};

// The test two-axis device: a product on the multi-axis frame
// (MultiAxisDevice) with every feature the connect and shutdown sequences
// use, in a TestDeviceFeatureGroup. Its axes are the ones it is given (none,
// one, two or more TestSubchannels), numbered by the frame.
//
// Like a real product, its destructor runs ShutdownDevice(false) first.
class TestDevice : public Devices::Products::MultiAxisDevice {
public:
    explicit TestDevice(TestDeviceOptions options = TestDeviceOptions());
    ~TestDevice() override;

    const std::shared_ptr<ActivityJournal>& Journal() const { return journal_; }
    RecordingAutoSetConnectedProductFeature& Identification() { return features_.recordingIdentification; }
    RecordingCalibrationFeature& Calibration() { return features_.recordingCalibration; }
    Devices::Features::ConnectedProductDeviceFeature& ConnectedProduct() { return features_.connectedProduct; }
    FakeParamsSource& Params() { return features_.params; }
    FakeEndOfMoveFeature& EndOfMove() { return features_.endOfMove; }
    RecordingStatusModeFeature& StatusMode() { return features_.recordingStatusMode; }
    CountingStatusSource& StatusSource() { return features_.statusSource; }
    Devices::Features::HardwareInfoDeviceFeature& HardwareInfo() { return features_.hardwareInfo; }
    ProbeFeature& Probe() { return features_.probe; }
    std::shared_ptr<Devices::IUnitProvider> UnitProvider() const { return GetUnitProvider(); }
    ZORV_OperatingMode StoredModes() const { return GetOperatingModes(); }

    // QelDevice.
    bool GetRemoteChannel(std::byte& channel) override;

private:
    TestDevice(TestDeviceOptions& options, std::shared_ptr<ActivityJournal> journal);

    const std::shared_ptr<ActivityJournal> journal_;
    const std::byte channel_;
    // Owned by the module, which outlives this part of the object.
    TestDeviceFeatures& features_;
};

// The features of one TestSubchannel: a recorded stage identification step
// (it has no stage description to identify, so it answers its forced result)
// and a load-parameters feature over a FakeParamsSource, both journalled under
// `label`, and a probe feature.
struct TestSubchannelFeatures {
    TestSubchannelFeatures(const std::shared_ptr<ActivityJournal>& journal, const std::string& label);
    TestSubchannelFeatures(const TestSubchannelFeatures&) = delete;
    TestSubchannelFeatures& operator=(const TestSubchannelFeatures&) = delete;

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    RecordingAutoSetConnectedProductFeature identification;
    FakeParamsSource params;
    Devices::Features::LoadParamsDeviceFeature loadParams;
    ProbeFeature probe;
};

// The probe processes and notifies; the parameter source is the one loader.
constexpr auto TestSubchannelFeatures::Table() {
    namespace F = Devices::Features;
    namespace Role = Devices::FeatureRole;
    using Devices::MemberRow;
    using Devices::PublishedAs;
    using S = TestSubchannelFeatures;
    return std::tuple{
        MemberRow(&S::identification, Role::None, PublishedAs<F::IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&S::params, Role::ParameterLoader),
        MemberRow(&S::loadParams, Role::ParameterLoading, PublishedAs<F::ILoadParamsDeviceFeature>{}),
        MemberRow(&S::probe, Role::MessageProcessor | Role::NotificationProvider),
    };
}

// One axis on the axis base (QelAxis) with the features its connect steps
// use. Like a real axis, it shuts down first when destroyed and writes
// nothing once shut down.
class TestSubchannel : public Devices::Products::QelAxis<TestSubchannelFeatures> {
public:
    TestSubchannel(std::shared_ptr<ActivityJournal> journal, std::string label,
                   std::shared_ptr<Devices::IUnitProvider> unitProvider = nullptr);

    RecordingAutoSetConnectedProductFeature& Identification() { return GetFeatures().identification; }
    FakeParamsSource& Params() { return GetFeatures().params; }
    ProbeFeature& Probe() { return GetFeatures().probe; }
};

}  // namespace Corvelin::MotionControl::Testing
