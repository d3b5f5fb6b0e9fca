#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/currentloopparamsdevicefeature.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/powerparamsdevicefeature.h"
#include "devices/features/drive/profilemodeparamsdevicefeature.h"
#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/stepperloopparamsdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/responsedevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/framework/universalstatusbitsdevicefeature.h"
#include "devices/features/framework/wybornstatusdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/features/io/encodercounterdevicefeature.h"
#include "devices/features/io/iopositiontriggerenablestatedevicefeature.h"
#include "devices/features/io/iotriggerparamsdevicefeature.h"
#include "devices/features/io/joystickparamsdevicefeature.h"
#include "devices/features/motion/bowindexdevicefeature.h"
#include "devices/features/motion/generalmoveparamsdevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/jogparamsdevicefeature.h"
#include "devices/features/motion/limitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/limitswitchparamssetterdevicefeature.h"
#include "devices/features/motion/limitswitchparamsstore.h"
#include "devices/features/motion/moveabsolutedevicefeature.h"
#include "devices/features/motion/moveabsoluteparamsdevicefeature.h"
#include "devices/features/motion/movehomedevicefeature.h"
#include "devices/features/motion/movejogdevicefeature.h"
#include "devices/features/motion/moverelativedevicefeature.h"
#include "devices/features/motion/moverelativeparamsdevicefeature.h"
#include "devices/features/motion/movestopdevicefeature.h"
#include "devices/features/motion/movevelocitydevicefeature.h"
#include "devices/features/motion/velocityparamsdevicefeature.h"
#include "devices/features/stage/calibrationdevicefeature.h"
#include "devices/features/stage/setactuatortypedevicefeature.h"
#include "devices/features/stage/wybornstepper_stageaxisparamsdevicefeature.h"
#include "devices/features/stage/wybornstepperconnectedproductmanager.h"
#include "devices/products/wybxlogicalchanneldeviceinfo.h"
#include "devices/products/wybxstepperlogicalchannelstatusstore.h"
#include "filesystem/ifilesystem.h"
#include "filesystem/iinfilestream.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one stepper channel of the universal motor controller,
// in construction order (destruction runs in reverse); what each one plays
// and how it is published is its row in Table(), below the struct.
//
// The stage is the connected-product manager's: read from the channel's
// stage-axis record and its stage product id, narrowed to the stage's
// variants when it identifies itself, and chosen by name by telling the
// controller its id. Absolute moves and the status position go through
// the calibration named after the serial number. Status is the universal
// controller's 16-byte record, as on the brushless channel. The limit
// switches are writable, with three software-limit modes; the profile mode
// is neither a setting nor loaded; identify names channel 0.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct WybXStepperLogicalChannelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store;
    // `unitProvider` the device's unit provider; `hardwareInfo` seeds the
    // hardware-information cache, the device information and the
    // calibration's file name (may be null: then no file is named); the
    // logger (may be null), file system and input stream are the
    // calibration's.
    WybXStepperLogicalChannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                            std::shared_ptr<IUnitProvider> unitProvider,
                                            std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord,
                                            std::shared_ptr<Logging::IAddTextToLog> logger,
                                            std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                                            std::shared_ptr<File::IInFileStream> inFileStream);
    // Undoes the status-mode wiring.
    ~WybXStepperLogicalChannelDeviceFeatures();

    WybXStepperLogicalChannelDeviceFeatures(const WybXStepperLogicalChannelDeviceFeatures&) = delete;
    WybXStepperLogicalChannelDeviceFeatures& operator=(const WybXStepperLogicalChannelDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    // The stepper loop's limits on this channel.
    static constexpr std::int32_t OutputClipMaximum = 0xEFFF;
    static constexpr std::int32_t OutputToleranceMaximum = 0xFFFFF;
    // The rich-response code of a failed phase initialisation and the item
    // it sets (an id the status item enumeration leaves unnamed).
    static constexpr std::uint16_t PhaseInitializationErrorCode = 36000;
    static constexpr ZORV_StatusItemId PhaseInitializationErrorItem = 39;

    const std::chrono::milliseconds channelEnableSettleTime{0};

    Features::HardwareInfoDeviceFeature hardwareInfo;
    WybXLogicalChannelDeviceInfo deviceInfo;
    Features::StatusItemsDeviceFeature statusItems;
    WybXStepperLogicalChannelStatusStore statusStore;
    Features::ParamsManager<ZORV_LimitSwitchParams> limitSwitchBatches;
    Features::LimitSwitchParamsStore limitSwitchStore;
    Features::LimitSwitchParamsGetterDeviceFeature limitSwitchParamsGetter;
    Features::LimitSwitchParamsSetterDeviceFeature limitSwitchParamsSetter;
    Features::SettingsDeviceFeature settings;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::BowIndexDeviceFeature bowIndex;
    Features::CalibrationDeviceFeature calibration;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::CurrentLoopParamsDeviceFeature currentLoopParams;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::EncoderCounterDeviceFeature encoderCounter;
    Features::GeneralMoveParamsDeviceFeature generalMoveParams;
    Features::HomeParamsDeviceFeature homeParams;
    Features::IdentifyDeviceFeature identify;
    Features::IoPositionTriggerEnableStateDeviceFeature ioPositionTriggerEnableState;
    Features::IoTriggerParamsDeviceFeature ioTriggerParams;
    Features::JogParamsDeviceFeature jogParams;
    Features::JoystickParamsDeviceFeature joystickParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MotorUnitConverterDeviceFeature unitConverter;
    Features::MoveAbsoluteDeviceFeature moveAbsolute;
    Features::MoveAbsoluteParamsDeviceFeature moveAbsoluteParams;
    Features::MoveHomeDeviceFeature moveHome;
    Features::MoveJogDeviceFeature moveJog;
    Features::MoveRelativeDeviceFeature moveRelative;
    Features::MoveRelativeParamsDeviceFeature moveRelativeParams;
    Features::MoveStopDeviceFeature moveStop;
    Features::MoveVelocityDeviceFeature moveVelocity;
    Features::PersistParamsDeviceFeature persistParams;
    Features::PowerParamsDeviceFeature powerParams;
    Features::ProfileModeParamsDeviceFeature profileModeParams;
    Features::RichResponseDeviceFeature richResponse;
    Features::ResponseDeviceFeature response;
    Features::RestoreFactoryDefaultsDeviceFeature restoreFactoryDefaults;
    Features::SetActuatorTypeDeviceFeature setActuatorType;
    Features::WybornStepper_StageAxisParamsDeviceFeature stageAxisParams;
    Features::WybornStepperConnectedProductManager connectedProductManager;
    Features::StatusModeDeviceFeature statusMode;
    // Before the status request, which asks it (and nothing else).
    Features::WybornStatusDeviceFeature wybornStatus;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::StepperLoopParamsDeviceFeature stepperLoopParams;
    Features::UniversalStatusBitsDeviceFeature universalStatusBits;
    Features::VelocityParamsDeviceFeature velocityParams;
};

// In the product's orders: filtered by role, the rows give its 36 message
// processors (automatic status updates first, the stepper loop 15th, the
// rich response before the response), 39 notification providers (the
// processors but the encoder counter and identify, with the calibration
// third, the limit-switch store after the setter, the manager after the
// stage axis, the status store after the status feature, the status items
// last), 14 settings providers and 15 parameter loaders (neither has the
// profile mode).
constexpr auto WybXStepperLogicalChannelDeviceFeatures::Table() {
    using F = WybXStepperLogicalChannelDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::bowIndex, Parameters, PublishedAs<IBowIndexDeviceFeature>{}),
        MemberRow(&F::calibration, Notifier, PublishedAs<ICalibrationDeviceFeature>{}),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::currentLoopParams, Parameters, PublishedAs<ICurrentLoopParamsDeviceFeature>{}),
        MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
        // Read and written when asked for; a change of it is not announced.
        MemberRow(&F::encoderCounter, Processor, LeftOut{Notifier | Settings | Loader},
                  PublishedAs<IEncoderCounterDeviceFeature>{}),
        MemberRow(&F::generalMoveParams, Parameters, PublishedAs<IGeneralMoveParamsDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::homeParams, Parameters, PublishedAs<IHomeParamsDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        // Loaded at opening, but it has no named settings.
        MemberRow(&F::ioPositionTriggerEnableState, Processor | Notifier | Loader,
                  PublishedAs<IIoPositionTriggerEnableStateDeviceFeature>{}),
        MemberRow(&F::ioTriggerParams, Parameters, PublishedAs<IIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::jogParams, Parameters, PublishedAs<IJogParamsDeviceFeature>{}),
        MemberRow(&F::joystickParams, Parameters, PublishedAs<IJoystickParamsDeviceFeature>{}),
        MemberRow(&F::stepperLoopParams, Parameters, PublishedAs<IStepperLoopParamsDeviceFeature>{}),
        // The getter loads the limit settings, the setter writes them, the
        // store publishes them.
        MemberRow(&F::limitSwitchParamsGetter, Processor | Notifier | Loader,
                  PublishedAs<ILimitSwitchParamsGetterDeviceFeature>{}),
        MemberRow(&F::limitSwitchParamsSetter, Processor | Notifier,
                  PublishedAs<ILimitSwitchParamsSetterDeviceFeature>{}),
        MemberRow(&F::limitSwitchStore, Notifier | Settings),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None,
                  PublishedAs<IInitializeMotorUnitConverterDeviceFeature, IUnitConverterDeviceFeature,
                              IUnitConverterProviderDeviceFeature>{}),
        MemberRow(&F::moveAbsolute, Processor | Notifier, PublishedAs<IMoveAbsoluteDeviceFeature>{}),
        MemberRow(&F::moveAbsoluteParams, Parameters, PublishedAs<IMoveAbsoluteParamsDeviceFeature>{}),
        MemberRow(&F::moveHome, Processor | Notifier, PublishedAs<IMoveHomeDeviceFeature>{}),
        MemberRow(&F::moveJog, Processor | Notifier, PublishedAs<IMoveJogDeviceFeature>{}),
        MemberRow(&F::moveRelative, Processor | Notifier, PublishedAs<IMoveRelativeDeviceFeature>{}),
        MemberRow(&F::moveRelativeParams, Parameters, PublishedAs<IMoveRelativeParamsDeviceFeature>{}),
        MemberRow(&F::moveStop, Processor | Notifier, PublishedAs<IMoveStopDeviceFeature>{}),
        MemberRow(&F::moveVelocity, Processor | Notifier, PublishedAs<IMoveVelocityDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor | Notifier, PublishedAs<IPersistParamsDeviceFeature>{}),
        MemberRow(&F::powerParams, Parameters, PublishedAs<IPowerParamsDeviceFeature>{}),
        // Answers direct reads and writes only.
        MemberRow(&F::profileModeParams, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<IProfileModeParamsDeviceFeature>{}),
        MemberRow(&F::restoreFactoryDefaults, Processor | Notifier,
                  PublishedAs<IRestoreFactoryDefaultsDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::response, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IResponseDeviceFeature>{}),
        MemberRow(&F::setActuatorType, Processor | Notifier, PublishedAs<ISetActuatorTypeDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::stageAxisParams, Parameters, PublishedAs<IStageAxisParamsDeviceFeature>{}),
        MemberRow(&F::connectedProductManager, Notifier,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature, IConnectedProductDeviceFeature,
                              IPresetConnectedProductDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::wybornStatus, Processor | Notifier, PublishedAs<IWybornStatusDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::universalStatusBits, Processor | Notifier, PublishedAs<IUniversalStatusBitsDeviceFeature>{}),
        MemberRow(&F::velocityParams, Parameters, PublishedAs<IVelocityParamsDeviceFeature>{}),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
