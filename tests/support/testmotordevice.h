#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "devices/devicefeaturegroupof.h"
#include "devices/features/drive/igetrestorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/igetunitconverterdevicefeature.h"
#include "devices/features/drive/igetyesflashprogrammingdevicefeature.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/yesflashprogrammingdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/igetdisconnectdevicefeature.h"
#include "devices/features/framework/igethardwareinfodevicefeature.h"
#include "devices/features/framework/igetidentifydevicefeature.h"
#include "devices/features/framework/igetloadparamsdevicefeature.h"
#include "devices/features/framework/igetnoflashprogrammingdevicefeature.h"
#include "devices/features/framework/igetpersistparamsdevicefeature.h"
#include "devices/features/framework/igetrackidentifydevicefeature.h"
#include "devices/features/framework/igetrichresponsedevicefeature.h"
#include "devices/features/framework/igetsettingsdevicefeature.h"
#include "devices/features/framework/igetstatusitemsdevicefeature.h"
#include "devices/features/framework/igetstatusmodedevicefeature.h"
#include "devices/features/framework/igetstatusrequestdevicefeature.h"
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
#include "devices/features/motion/igetendofmovemessagesdevicefeature.h"
#include "devices/features/motion/igetmoveabsolutedevicefeature.h"
#include "devices/features/motion/igetmoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/igetmovehomedevicefeature.h"
#include "devices/features/motion/igetmovejogdevicefeature.h"
#include "devices/features/motion/igetmoverelativedevicefeature.h"
#include "devices/features/motion/igetmovestopdevicefeature.h"
#include "devices/features/motion/igetmovesyncarraydevicefeature.h"
#include "devices/features/motion/igetmovesyncparamsdevicefeature.h"
#include "devices/features/motion/igetmovesyncstartdevicefeature.h"
#include "devices/features/motion/igetmovevelocitydevicefeature.h"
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
#include "devices/features/stage/igetcalibrationdevicefeature.h"
#include "devices/features/stage/igetconnectedproductdevicefeature.h"
#include "devices/features/stage/igetpresetconnectedproductdevicefeature.h"
#include "devices/features/stage/igetsetactuatortypedevicefeature.h"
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
class TestMotorFeatureGroup : public Devices::DeviceFeatureGroupOf<TestMotorFeatures>,
                              public Devices::Features::IGetHardwareInfoDeviceFeature,
                              public Devices::Features::IGetSettingsDeviceFeature,
                              public Devices::Features::IGetStatusItemsDeviceFeature,
                              public Devices::Features::IGetStatusModeDeviceFeature,
                              public Devices::Features::IGetStatusRequestDeviceFeature,
                              public Devices::Features::IGetLoadParamsDeviceFeature,
                              public Devices::Features::IGetPersistParamsDeviceFeature,
                              public Devices::Features::IGetRichResponseDeviceFeature,
                              public Devices::Features::IGetDisconnectDeviceFeature,
                              public Devices::Features::IGetNoFlashProgrammingDeviceFeature,
                              public Devices::Features::IGetYesFlashProgrammingDeviceFeature,
                              public Devices::Features::IGetRestoreFactoryDefaultsDeviceFeature,
                              public Devices::Features::IGetUnitConverterDeviceFeature,
                              public Devices::Features::IGetEndOfMoveMessagesDeviceFeature,
                              public Devices::Features::IGetIdentifyDeviceFeature,
                              public Devices::Features::IGetRackIdentifyDeviceFeature,
                              public Devices::Features::IGetMoveHomeDeviceFeature,
                              public Devices::Features::IGetMoveAbsoluteDeviceFeature,
                              public Devices::Features::IGetMoveAbsoluteToProgrammedPositionDeviceFeature,
                              public Devices::Features::IGetMoveRelativeDeviceFeature,
                              public Devices::Features::IGetMoveJogDeviceFeature,
                              public Devices::Features::IGetMoveVelocityDeviceFeature,
                              public Devices::Features::IGetMoveStopDeviceFeature,
                              public Devices::Features::IGetMoveSyncArrayDeviceFeature,
                              public Devices::Features::IGetMoveSyncParamsDeviceFeature,
                              public Devices::Features::IGetMoveSyncStartDeviceFeature,
                              public Devices::Features::IGetCalibrationDeviceFeature,
                              public Devices::Features::IGetConnectedProductDeviceFeature,
                              public Devices::Features::IGetPresetConnectedProductDeviceFeature,
                              public Devices::Features::IGetSetActuatorTypeDeviceFeature {
public:
    explicit TestMotorFeatureGroup(const TestMotorDeviceOptions& options);

    TestMotorFeatures& Members() { return GetFeatures(); }

    Devices::Features::IHardwareInfoDeviceFeature* GetHardwareInfoDeviceFeature() override;
    Devices::Features::ISettingsDeviceFeature* GetSettingsDeviceFeature() override;
    Devices::Features::IStatusItemsDeviceFeature* GetStatusItemsDeviceFeature() override;
    Devices::Features::IStatusModeDeviceFeature* GetStatusModeDeviceFeature() override;
    Devices::Features::IStatusRequestDeviceFeature* GetStatusRequestDeviceFeature() override;
    Devices::Features::ILoadParamsDeviceFeature* GetLoadParamsDeviceFeature() override;
    Devices::Features::IPersistParamsDeviceFeature* GetPersistParamsDeviceFeature() override;
    Devices::Features::IRichResponseDeviceFeature* GetRichResponseDeviceFeature() override;
    Devices::Features::IDisconnectDeviceFeature* GetDisconnectDeviceFeature() override;
    Devices::Features::INoFlashProgrammingDeviceFeature* GetNoFlashProgrammingDeviceFeature() override;
    Devices::Features::IYesFlashProgrammingDeviceFeature* GetYesFlashProgrammingDeviceFeature() override;
    Devices::Features::IRestoreFactoryDefaultsDeviceFeature* GetRestoreFactoryDefaultsDeviceFeature() override;
    Devices::Features::IUnitConverterDeviceFeature* GetUnitConverterDeviceFeature() override;
    Devices::Features::IEndOfMoveMessagesDeviceFeature* GetEndOfMoveMessagesDeviceFeature() override;
    Devices::Features::IIdentifyDeviceFeature* GetIdentifyDeviceFeature() override;
    Devices::Features::IRackIdentifyDeviceFeature* GetRackIdentifyDeviceFeature() override;
    Devices::Features::IMoveHomeDeviceFeature* GetMoveHomeDeviceFeature() override;
    Devices::Features::IMoveAbsoluteDeviceFeature* GetMoveAbsoluteDeviceFeature() override;
    Devices::Features::IMoveAbsoluteToProgrammedPositionDeviceFeature*
    GetMoveAbsoluteToProgrammedPositionDeviceFeature() override;
    Devices::Features::IMoveRelativeDeviceFeature* GetMoveRelativeDeviceFeature() override;
    Devices::Features::IMoveJogDeviceFeature* GetMoveJogDeviceFeature() override;
    Devices::Features::IMoveVelocityDeviceFeature* GetMoveVelocityDeviceFeature() override;
    Devices::Features::IMoveStopDeviceFeature* GetMoveStopDeviceFeature() override;
    Devices::Features::IMoveSyncArrayDeviceFeature* GetMoveSyncArrayDeviceFeature() override;
    Devices::Features::IMoveSyncParamsDeviceFeature* GetMoveSyncParamsDeviceFeature() override;
    Devices::Features::IMoveSyncStartDeviceFeature* GetMoveSyncStartDeviceFeature() override;
    Devices::Features::ICalibrationDeviceFeature* GetCalibrationDeviceFeature() override;
    Devices::Features::IConnectedProductDeviceFeature* GetConnectedProductDeviceFeature() override;
    Devices::Features::IPresetConnectedProductDeviceFeature* GetPresetConnectedProductDeviceFeature() override;
    Devices::Features::ISetActuatorTypeDeviceFeature* GetSetActuatorTypeDeviceFeature() override;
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
