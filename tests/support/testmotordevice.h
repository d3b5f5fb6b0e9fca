#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "devices/devicefeaturegroupof.h"
#include "devices/features/drive/irestorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/iunitconverterdevicefeature.h"
#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/yesflashprogrammingdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/idisconnectdevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/framework/iidentifydevicefeature.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "devices/features/framework/ipersistparamsdevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/features/framework/irichresponsedevicefeature.h"
#include "devices/features/framework/isettingsdevicefeature.h"
#include "devices/features/framework/istatusitemsdevicefeature.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "devices/features/framework/istatusrequestdevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/noflashprogrammingdevicefeature.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusitemstore.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/framework/universalstatusdevicefeature.h"
#include "devices/features/framework/universalstatusstore.h"
#include "devices/features/motion/endofmovemessagesdevicefeature.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "devices/features/motion/imoveabsolutedevicefeature.h"
#include "devices/features/motion/imoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/imovehomedevicefeature.h"
#include "devices/features/motion/imovejogdevicefeature.h"
#include "devices/features/motion/imoverelativedevicefeature.h"
#include "devices/features/motion/imovestopdevicefeature.h"
#include "devices/features/motion/imovesyncarraydevicefeature.h"
#include "devices/features/motion/imovesyncparamsdevicefeature.h"
#include "devices/features/motion/imovesyncstartdevicefeature.h"
#include "devices/features/motion/imovevelocitydevicefeature.h"
#include "devices/features/motion/moveabsolutedevicefeature.h"
#include "devices/features/motion/moveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/movehomedevicefeature.h"
#include "devices/features/motion/movejogdevicefeature.h"
#include "devices/features/motion/moverelativedevicefeature.h"
#include "devices/features/motion/movestopdevicefeature.h"
#include "devices/features/motion/movesyncarraydevicefeature.h"
#include "devices/features/motion/movesyncparamsdevicefeature.h"
#include "devices/features/motion/movesyncstartdevicefeature.h"
#include "devices/features/motion/movevelocitydevicefeature.h"
#include "devices/features/stage/calibrationdevicefeature.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "devices/features/stage/ipresetconnectedproductdevicefeature.h"
#include "devices/features/stage/isetactuatortypedevicefeature.h"
#include "devices/features/stage/presetconnectedproductdevicefeature.h"
#include "devices/features/stage/setactuatortypedevicefeature.h"
#include "devices/qeldevice.h"
#include "logging/iaddtexttolog.h"
#include "support/testparamsdevicefeature.h"

namespace Corvelin::MotionControl::Testing {

struct TestMotorDeviceOptions {
    std::shared_ptr<ZORV_DeviceInfo> deviceInfo;
    Devices::FirmwareVersion requiredFirmware;
    // The record the hardware-information feature starts with (its firmware
    // is what the device reports); may be empty.
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfo;
    // The calibration file's base name (a serial number); "" disables it.
    std::string calibrationBaseName;
    std::shared_ptr<Logging::IAddTextToLog> logger;
};

// The real features of TestMotorDevice, in construction order: status items
// (a universal status store with the twenty items of a DC servo channel,
// then the rich-response items), status requests and modes, a settings
// feature over one TestParamsDeviceFeature ("test.…", messages 0x7F00 to
// 0x7F03), the unit converter, the connected product and its preset over
// the compact DC servo catalogue (no actuator type is sent), the stage
// calibration, the header-only commands, the moves and the synchronised
// moves (at most 4 entries, 2 arrays, 1 ms).
struct TestMotorFeatures {
    explicit TestMotorFeatures(const TestMotorDeviceOptions& options);
    ~TestMotorFeatures();
    TestMotorFeatures(const TestMotorFeatures&) = delete;
    TestMotorFeatures& operator=(const TestMotorFeatures&) = delete;

    Devices::DeviceFeatureRoles Roles();

    std::shared_ptr<Devices::Features::StatusItemStore> items;
    Devices::Features::UniversalStatusStore status;
    Devices::Features::HardwareInfoDeviceFeature hardwareInfo;
    Devices::Features::StatusItemsDeviceFeature statusItems;
    Devices::Features::RichResponseDeviceFeature richResponse;
    Devices::Features::UniversalStatusDeviceFeature universalStatus;
    Devices::Features::AutomaticStatusUpdatesDeviceFeature automaticUpdates;
    Devices::Features::StatusRequestDeviceFeature statusRequest;
    Devices::Features::StatusModeDeviceFeature statusMode;
    TestParamsDeviceFeature params;
    Devices::Features::SettingsDeviceFeature settings;
    Devices::Features::LoadParamsDeviceFeature loadParams;
    Devices::Features::MotorUnitConverterDeviceFeature converter;
    Devices::Features::ConnectedProductDeviceFeature connectedProduct;
    Devices::Features::PresetConnectedProductDeviceFeature preset;
    Devices::Features::CalibrationDeviceFeature calibration;
    Devices::Features::EndOfMoveMessagesDeviceFeature endOfMove;
    Devices::Features::DisconnectDeviceFeature disconnect;
    Devices::Features::NoFlashProgrammingDeviceFeature noFlash;
    Devices::Features::YesFlashProgrammingDeviceFeature yesFlash;
    Devices::Features::RestoreFactoryDefaultsDeviceFeature restoreDefaults;
    Devices::Features::PersistParamsDeviceFeature persist;
    Devices::Features::IdentifyDeviceFeature identify;
    Devices::Features::SetActuatorTypeDeviceFeature actuatorType;
    Devices::Features::MoveHomeDeviceFeature home;
    Devices::Features::MoveAbsoluteDeviceFeature absolute;
    Devices::Features::MoveAbsoluteToProgrammedPositionDeviceFeature programmed;
    Devices::Features::MoveRelativeDeviceFeature relative;
    Devices::Features::MoveJogDeviceFeature jog;
    Devices::Features::MoveVelocityDeviceFeature velocity;
    Devices::Features::MoveStopDeviceFeature stop;
    Devices::Features::MoveSyncArrayDeviceFeature syncArray;
    Devices::Features::MoveSyncParamsDeviceFeature syncParams;
    Devices::Features::MoveSyncStartDeviceFeature syncStart;
};

// TestMotorDevice's group: publishes an accessor for every feature above
// that the C interface reaches.
class TestMotorFeatureGroup : public Devices::DeviceFeatureGroupOf<TestMotorFeatures> {
public:
    explicit TestMotorFeatureGroup(const TestMotorDeviceOptions& options);

    TestMotorFeatures& Members() { return GetFeatures(); }

};

// A single-channel motor controller on QelDevice with the real features of
// TestMotorFeatures, for tests of the C interface's device exports before
// (and besides) the products: it answers on channel 1 at whatever address
// it is initialised with.
//
// Like a real product, its destructor runs ShutdownDevice(false) first.
class TestMotorDevice : public Devices::QelDevice {
public:
    explicit TestMotorDevice(const TestMotorDeviceOptions& options);
    ~TestMotorDevice() override;

    TestMotorFeatures& Features() { return features_; }

    // QelDevice.
    bool GetRemoteChannel(std::byte& channel) override;

private:
    // Owned by the module, which outlives this part of the object.
    TestMotorFeatures& features_;
};

}  // namespace Corvelin::MotionControl::Testing
