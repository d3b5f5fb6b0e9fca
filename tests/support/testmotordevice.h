#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "devices/featuretable.h"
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
#include "devices/products/qelproduct.h"
#include "logging/iaddtexttolog.h"
#include "support/testparamsdevicefeature.h"

namespace Corvelin::MotionControl::Testing {

struct TestMotorDeviceOptions {
    std::shared_ptr<ZORV_DeviceInfo> deviceInfo;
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

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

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

// Every member that processes messages does so, in the order below; the
// parameter feature is also the one settings provider and loader. Nothing
// notifies the application and nothing keeps status items for the device
// (a test of a notification or a status item uses a real product), and the
// automatic status updates are not handed to the device base: those parts
// are left out by name.
constexpr auto TestMotorFeatures::Table() {
    namespace F = Devices::Features;
    using Devices::LeftOut;
    using Devices::MemberRow;
    using Devices::PublishedAs;
    using S = TestMotorFeatures;
    namespace Role = Devices::FeatureRole;
    constexpr Devices::FeatureRoles Processor = Role::MessageProcessor;
    constexpr LeftOut quiet{Role::NotificationProvider};
    // The synchronised moves could provide settings and load; not here.
    constexpr LeftOut quietNoParameters{Role::NotificationProvider | Role::SettingsProvider | Role::ParameterLoader};
    return std::tuple{
        MemberRow(&S::hardwareInfo, Processor, quiet, PublishedAs<F::IHardwareInfoDeviceFeature>{}),
        MemberRow(&S::richResponse, Processor, LeftOut{Role::NotificationProvider | Role::StatusItemSource},
                  PublishedAs<F::IRichResponseDeviceFeature>{}),
        MemberRow(&S::universalStatus, Processor, quiet),
        MemberRow(&S::automaticUpdates, Processor, LeftOut{Role::NotificationProvider | Role::AutomaticStatusUpdates}),
        MemberRow(&S::params, Processor | Role::SettingsProvider | Role::ParameterLoader, quiet),
        MemberRow(&S::endOfMove, Processor, quiet, PublishedAs<F::IEndOfMoveMessagesDeviceFeature>{}),
        MemberRow(&S::disconnect, Processor, quiet, PublishedAs<F::IDisconnectDeviceFeature>{}),
        MemberRow(&S::noFlash, Processor, quiet, PublishedAs<F::INoFlashProgrammingDeviceFeature>{}),
        MemberRow(&S::yesFlash, Processor, quiet, PublishedAs<F::IYesFlashProgrammingDeviceFeature>{}),
        MemberRow(&S::restoreDefaults, Processor, quiet, PublishedAs<F::IRestoreFactoryDefaultsDeviceFeature>{}),
        MemberRow(&S::persist, Processor, quiet, PublishedAs<F::IPersistParamsDeviceFeature>{}),
        MemberRow(&S::identify, Processor, PublishedAs<F::IIdentifyDeviceFeature, F::IRackIdentifyDeviceFeature>{}),
        MemberRow(&S::actuatorType, Processor, quiet, PublishedAs<F::ISetActuatorTypeDeviceFeature>{}),
        MemberRow(&S::home, Processor, quiet, PublishedAs<F::IMoveHomeDeviceFeature>{}),
        MemberRow(&S::absolute, Processor, quiet, PublishedAs<F::IMoveAbsoluteDeviceFeature>{}),
        MemberRow(&S::programmed, Processor, quiet, PublishedAs<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>{}),
        MemberRow(&S::relative, Processor, quiet, PublishedAs<F::IMoveRelativeDeviceFeature>{}),
        MemberRow(&S::jog, Processor, quiet, PublishedAs<F::IMoveJogDeviceFeature>{}),
        MemberRow(&S::velocity, Processor, quiet, PublishedAs<F::IMoveVelocityDeviceFeature>{}),
        MemberRow(&S::stop, Processor, quiet, PublishedAs<F::IMoveStopDeviceFeature>{}),
        MemberRow(&S::syncArray, Processor, quietNoParameters, PublishedAs<F::IMoveSyncArrayDeviceFeature>{}),
        MemberRow(&S::syncParams, Processor, quiet, PublishedAs<F::IMoveSyncParamsDeviceFeature>{}),
        MemberRow(&S::syncStart, Processor, quietNoParameters, PublishedAs<F::IMoveSyncStartDeviceFeature>{}),
        MemberRow(&S::status, Role::None, LeftOut{Role::NotificationProvider | Role::StatusItemSource}),
        MemberRow(&S::statusItems, Role::None, quiet, PublishedAs<F::IStatusItemsDeviceFeature>{}),
        MemberRow(&S::statusMode, Role::None, PublishedAs<F::IStatusModeDeviceFeature>{}),
        MemberRow(&S::statusRequest, Role::None, PublishedAs<F::IStatusRequestDeviceFeature>{}),
        MemberRow(&S::settings, Role::SettingsRegistry, PublishedAs<F::ISettingsDeviceFeature>{}),
        MemberRow(&S::loadParams, Role::ParameterLoading, PublishedAs<F::ILoadParamsDeviceFeature>{}),
        MemberRow(&S::converter, Role::None, PublishedAs<F::IUnitConverterDeviceFeature>{}),
        MemberRow(&S::calibration, Role::None, quiet, PublishedAs<F::ICalibrationDeviceFeature>{}),
        MemberRow(&S::connectedProduct, Role::None, quiet, PublishedAs<F::IConnectedProductDeviceFeature>{}),
        MemberRow(&S::preset, Role::None, PublishedAs<F::IPresetConnectedProductDeviceFeature>{}),
    };
}

// A single-channel motor controller with the real features of
// TestMotorFeatures, for tests of the C interface's device exports before
// (and besides) the products: it answers on channel 1 at whatever address
// it is initialised with, and requires firmware 2.2.8.
struct TestMotorTraits {
    using Features = TestMotorFeatures;
    static Devices::FirmwareVersion RequiredFirmware() {
        return Devices::FirmwareVersion(Devices::FirmwareVersionMajor{2}, Devices::FirmwareVersionInterim{2},
                                        Devices::FirmwareVersionMinor{8});
    }
    static constexpr std::optional<std::byte> RemoteChannel{std::byte{1}};
    static constexpr std::optional<std::byte> ExtraAddress{};
};

// TestMotorTraits as a product. Like a real product, its destructor runs
// ShutdownDevice(false) first.
class TestMotorDevice : public Devices::Products::QelProduct<TestMotorTraits> {
public:
    explicit TestMotorDevice(const TestMotorDeviceOptions& options)
        : QelProduct(options.deviceInfo, std::make_shared<Group>(options), nullptr, 0) {}

    TestMotorFeatures& Features() { return GetFeatures(); }
};

}  // namespace Corvelin::MotionControl::Testing
