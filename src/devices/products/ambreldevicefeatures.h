#pragma once

#include <chrono>
#include <memory>

#include "zorv_qv_native_base.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/potentiometerparamsdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/framework/stepperstatusdevicefeature.h"
#include "devices/features/framework/universalstatusbitsdevicefeature.h"
#include "devices/features/io/buttonparamsdevicefeature.h"
#include "devices/features/motion/generalmoveparamsdevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/jogparamsdevicefeature.h"
#include "devices/features/motion/limitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/limitswitchparamsstore.h"
#include "devices/features/motion/moveabsolutedevicefeature.h"
#include "devices/features/motion/moveabsoluteparamsdevicefeature.h"
#include "devices/features/motion/moveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/movehomedevicefeature.h"
#include "devices/features/motion/movejogdevicefeature.h"
#include "devices/features/motion/moverelativedevicefeature.h"
#include "devices/features/motion/moverelativeparamsdevicefeature.h"
#include "devices/features/motion/movestopdevicefeature.h"
#include "devices/features/motion/movevelocitydevicefeature.h"
#include "devices/features/motion/positioncounterdevicefeature.h"
#include "devices/features/motion/velocityparamsdevicefeature.h"
#include "devices/features/stage/calibrationdevicefeature.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/integratedproductautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/presetconnectedproductdevicefeature.h"
#include "devices/products/ambrelrequiredfirmware.h"
#include "devices/products/ambrelstatusstore.h"
#include "filesystem/ifilesystem.h"
#include "filesystem/iinfilestream.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the linear stage with its integrated stepper controller,
// in construction order (destruction runs in reverse); what each one plays
// and how it is published is its row in Table(), below the class.
//
// Every feature that has a minimum firmware takes the one version the
// required-firmware chooser picked from the hardware version. The stage is
// named by the model text of the hardware information and chosen from the
// six catalogue stages; positions pass through the calibration file named
// after the serial number on every status and move-completion path. The
// limit switches are read-only (a store and a getter, no setter); the
// buttons and the knob have read-only masks on their settings only.
//
// No member is handed a pointer to a member that does not exist yet: the
// limit-switch store is linked to its getter once it exists, and the
// stepper status feature is built before the status request that asks it.
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct AmbrelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store;
    // `unitProvider` the device's unit provider; the catalogue of stages
    // comes from `connectedProducts` (read once, here); `hardwareInfoRecord`
    // seeds the hardware-information cache and names the calibration file
    // by its serial number (may be null: serial 0); `logger` (may be null),
    // `fileSystem` and `inFileStream` go to the calibration; every minimum
    // firmware comes from `requiredFirmwareChooser` (not null, shared with the
    // product).
    AmbrelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         const ConnectedProducts::IConnectedProductFactory& connectedProducts,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord,
                         std::shared_ptr<Logging::IAddTextToLog> logger,
                         std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                         std::shared_ptr<File::IInFileStream> inFileStream,
                         std::shared_ptr<const AmbrelRequiredFirmware> requiredFirmwareChooser);
    // Undoes the status-mode wiring.
    ~AmbrelDeviceFeatures();

    AmbrelDeviceFeatures(const AmbrelDeviceFeatures&) = delete;
    AmbrelDeviceFeatures& operator=(const AmbrelDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    // The button settings' read-only mask: the two program times.
    static constexpr std::uint16_t ButtonReadOnlyMask = 0x18;
    // The knob settings' read-only mask: all but the start velocity.
    static constexpr std::uint16_t KnobReadOnlyMask = 0xFD;

    // The calibration file's base name: the serial number in decimal.
    static std::string CalibrationBaseName(const std::shared_ptr<ZORV_HardwareInfo>& hardwareInfoRecord);

    // The chosen version, which every feature with a minimum takes.
    FirmwareVersion Chosen() const { return requiredFirmware->GetRequiredFirmwareVersion(); }

    const std::chrono::milliseconds channelEnableSettleTime{0};
    const std::shared_ptr<const AmbrelRequiredFirmware> requiredFirmware;

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::StatusItemsDeviceFeature statusItems;
    AmbrelStatusStore statusStore;
    Features::LimitSwitchParamsStore limitSwitchStore;
    Features::LimitSwitchParamsGetterDeviceFeature limitSwitchParamsGetter;
    Features::CalibrationDeviceFeature calibration;
    Features::MotorUnitConverterDeviceFeature unitConverter;
    Features::SettingsDeviceFeature settings;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::ButtonParamsDeviceFeature buttonParams;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::ConnectedProductDeviceFeature connectedProduct;
    Features::DisconnectDeviceFeature disconnect;
    Features::GeneralMoveParamsDeviceFeature generalMoveParams;
    Features::HomeParamsDeviceFeature homeParams;
    Features::IdentifyDeviceFeature identify;
    Features::IntegratedProductAutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::JogParamsDeviceFeature jogParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MoveAbsoluteDeviceFeature moveAbsolute;
    Features::MoveAbsoluteParamsDeviceFeature moveAbsoluteParams;
    Features::MoveAbsoluteToProgrammedPositionDeviceFeature moveAbsoluteToProgrammedPosition;
    Features::MoveHomeDeviceFeature moveHome;
    Features::MoveJogDeviceFeature moveJog;
    Features::MoveRelativeDeviceFeature moveRelative;
    Features::MoveRelativeParamsDeviceFeature moveRelativeParams;
    Features::MoveStopDeviceFeature moveStop;
    Features::MoveVelocityDeviceFeature moveVelocity;
    Features::PersistParamsDeviceFeature persistParams;
    Features::PositionCounterDeviceFeature positionCounter;
    Features::PotentiometerParamsDeviceFeature potentiometerParams;
    Features::PresetConnectedProductDeviceFeature presetConnectedProduct;
    Features::StatusModeDeviceFeature statusMode;
    // Before the status request, which asks it.
    Features::StepperStatusDeviceFeature stepperStatus;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::UniversalStatusBitsDeviceFeature universalStatusBits;
    Features::VelocityParamsDeviceFeature velocityParams;
};

// Filtered by role, the rows give the product's 25 message processors, 9
// settings providers and 9 parameter loaders, each list in the order the
// product registers it; its 28 notification providers follow the table.
constexpr auto AmbrelDeviceFeatures::Table() {
    using F = AmbrelDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&F::buttonParams, Parameters, PublishedAs<IButtonParamsDeviceFeature>{}),
        MemberRow(&F::calibration, Notifier, PublishedAs<ICalibrationDeviceFeature>{}),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::generalMoveParams, Parameters, PublishedAs<IGeneralMoveParamsDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::homeParams, Parameters, PublishedAs<IHomeParamsDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        MemberRow(&F::jogParams, Parameters, PublishedAs<IJogParamsDeviceFeature>{}),
        // The store publishes the limit settings; the getter loads them.
        MemberRow(&F::limitSwitchStore, Notifier | Settings),
        MemberRow(&F::limitSwitchParamsGetter, Processor | Notifier | Loader,
                  PublishedAs<ILimitSwitchParamsGetterDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None,
                  PublishedAs<IInitializeMotorUnitConverterDeviceFeature, IUnitConverterDeviceFeature,
                              IUnitConverterProviderDeviceFeature>{}),
        MemberRow(&F::moveAbsolute, Processor | Notifier, PublishedAs<IMoveAbsoluteDeviceFeature>{}),
        MemberRow(&F::moveAbsoluteParams, Parameters, PublishedAs<IMoveAbsoluteParamsDeviceFeature>{}),
        // The programmed-position move could notify, but the product does
        // not list it.
        MemberRow(&F::moveAbsoluteToProgrammedPosition, Processor, LeftOut{Notifier},
                  PublishedAs<IMoveAbsoluteToProgrammedPositionDeviceFeature>{}),
        MemberRow(&F::moveHome, Processor | Notifier, PublishedAs<IMoveHomeDeviceFeature>{}),
        MemberRow(&F::moveJog, Processor | Notifier, PublishedAs<IMoveJogDeviceFeature>{}),
        MemberRow(&F::moveRelative, Processor | Notifier, PublishedAs<IMoveRelativeDeviceFeature>{}),
        MemberRow(&F::moveRelativeParams, Parameters, PublishedAs<IMoveRelativeParamsDeviceFeature>{}),
        MemberRow(&F::moveStop, Processor | Notifier, PublishedAs<IMoveStopDeviceFeature>{}),
        MemberRow(&F::moveVelocity, Processor | Notifier, PublishedAs<IMoveVelocityDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor | Notifier, PublishedAs<IPersistParamsDeviceFeature>{}),
        // The position counter could provide settings and load, but the
        // product lists it in neither.
        MemberRow(&F::positionCounter, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<IPositionCounterDeviceFeature>{}),
        MemberRow(&F::potentiometerParams, Parameters, PublishedAs<IPotentiometerParamsDeviceFeature>{}),
        MemberRow(&F::presetConnectedProduct, FeatureRole::None,
                  PublishedAs<IPresetConnectedProductDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::stepperStatus, Processor | Notifier, PublishedAs<IStepperStatusDeviceFeature>{}),
        MemberRow(&F::universalStatusBits, Processor | Notifier, PublishedAs<IUniversalStatusBitsDeviceFeature>{}),
        MemberRow(&F::velocityParams, Parameters, PublishedAs<IVelocityParamsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
