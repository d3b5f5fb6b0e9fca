#pragma once

#include <chrono>
#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/currentloopparamsdevicefeature.h"
#include "devices/features/drive/motoroutputparamsdevicefeature.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/positionloopparamsdevicefeature.h"
#include "devices/features/drive/profilemodeparamsdevicefeature.h"
#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/tracksettleparamsdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/responserecorddevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/framework/universalstatusbitsdevicefeature.h"
#include "devices/features/framework/wybornstatusdevicefeature.h"
#include "devices/features/io/iopositiontriggerenablestatedevicefeature.h"
#include "devices/features/io/iotriggerparamsdevicefeature.h"
#include "devices/features/io/joystickparamsdevicefeature.h"
#include "devices/features/motion/endofmovemessagesdevicefeature.h"
#include "devices/features/motion/generalmoveparamsdevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/jogparamsdevicefeature.h"
#include "devices/features/motion/limitswitchparamsgetterdevicefeature.h"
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
#include "devices/features/stage/autosetconnectedproductdevicefeature.h"
#include "devices/features/stage/brushlessmotionscalefactorprovider.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/stageaxisparamsdevicefeature.h"
#include "devices/products/wybxbrushlesslogicalchannelstatusstore.h"
#include "devices/products/wybxlogicalchanneldeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one brushless channel of the universal motor controller,
// in construction order (destruction runs in reverse); what each one plays
// and how it is published is its row in Table(), below the struct.
//
// The channel's status is the universal controller's 16-byte record
// (polled through the WYBORN status feature alone, switched on with the
// WYBORN start message). The stage is built from the channel's stage-axis
// record (gearbox ratio 1) by the generic auto-set; no catalogue, no
// preset, no calibration. The limit switches are read-only. Identify goes
// through the motherboard, naming the channel's bay.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct WybXBrushlessLogicalChannelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store;
    // `unitProvider` the device's unit provider; `hardwareInfo` seeds the
    // hardware-information cache and the device information (may be null).
    WybXBrushlessLogicalChannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                              std::shared_ptr<IUnitProvider> unitProvider,
                                              std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~WybXBrushlessLogicalChannelDeviceFeatures();

    WybXBrushlessLogicalChannelDeviceFeatures(const WybXBrushlessLogicalChannelDeviceFeatures&) = delete;
    WybXBrushlessLogicalChannelDeviceFeatures& operator=(const WybXBrushlessLogicalChannelDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    // The rich-response code of a failed phase initialisation and the item
    // it sets (an id the status item enumeration leaves unnamed).
    static constexpr std::uint16_t PhaseInitializationErrorCode = 36000;
    static constexpr ZORV_StatusItemId PhaseInitializationErrorItem = 39;

    const std::chrono::milliseconds channelEnableSettleTime{0};

    Features::HardwareInfoDeviceFeature hardwareInfo;
    WybXLogicalChannelDeviceInfo deviceInfo;
    Features::StatusItemsDeviceFeature statusItems;
    WybXBrushlessLogicalChannelStatusStore statusStore;
    Features::LimitSwitchParamsStore limitSwitchStore;
    Features::LimitSwitchParamsGetterDeviceFeature limitSwitchParamsGetter;
    Features::SettingsDeviceFeature settings;
    Features::BrushlessMotionScaleFactorProvider scaleFactors;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::AutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::ConnectedProductDeviceFeature connectedProduct;
    Features::CurrentLoopParamsDeviceFeature currentLoopParams;
    Features::EndOfMoveMessagesDeviceFeature endOfMoveMessages;
    Features::GeneralMoveParamsDeviceFeature generalMoveParams;
    Features::HomeParamsDeviceFeature homeParams;
    Features::IdentifyDeviceFeature identify;
    Features::IoPositionTriggerEnableStateDeviceFeature ioPositionTriggerEnableState;
    Features::IoTriggerParamsDeviceFeature ioTriggerParams;
    Features::JogParamsDeviceFeature jogParams;
    Features::JoystickParamsDeviceFeature joystickParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MotorOutputParamsDeviceFeature motorOutputParams;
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
    Features::PositionLoopParamsDeviceFeature positionLoopParams;
    Features::ProfileModeParamsDeviceFeature profileModeParams;
    Features::RestoreFactoryDefaultsDeviceFeature restoreFactoryDefaults;
    Features::RichResponseDeviceFeature richResponse;
    Features::StageAxisParamsDeviceFeature stageAxisParams;
    Features::StatusModeDeviceFeature statusMode;
    Features::TrackSettleParamsDeviceFeature trackSettleParams;
    // Before the status request, which asks it (and nothing else).
    Features::WybornStatusDeviceFeature wybornStatus;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::UniversalStatusBitsDeviceFeature universalStatusBits;
    Features::VelocityParamsDeviceFeature velocityParams;
};

// In the product's orders: filtered by role, the rows give its 32 message
// processors (automatic status updates first), 35 notification providers
// (the processors but identify, the connected product third, then the
// status store, the limit-switch store and the status items), 15 settings
// providers (the limit-switch store among them) and 16 parameter loaders
// (the position trigger and the limit-switch getter among them). The
// limit-switch store therefore has two rows.
constexpr auto WybXBrushlessLogicalChannelDeviceFeatures::Table() {
    using F = WybXBrushlessLogicalChannelDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
        MemberRow(&F::currentLoopParams, Parameters, PublishedAs<ICurrentLoopParamsDeviceFeature>{}),
        MemberRow(&F::endOfMoveMessages, Processor | Notifier, PublishedAs<IEndOfMoveMessagesDeviceFeature>{}),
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
        // The store publishes the limit settings (its notifications go with
        // the status store's, below); the getter loads them.
        MemberRow(&F::limitSwitchStore, Settings, LeftOut{Notifier}),
        MemberRow(&F::limitSwitchParamsGetter, Processor | Notifier | Loader,
                  PublishedAs<ILimitSwitchParamsGetterDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::motorOutputParams, Parameters, PublishedAs<IMotorOutputParamsDeviceFeature>{}),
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
        MemberRow(&F::positionLoopParams, Parameters, PublishedAs<IPositionLoopParamsDeviceFeature>{}),
        MemberRow(&F::profileModeParams, Parameters, PublishedAs<IProfileModeParamsDeviceFeature>{}),
        MemberRow(&F::restoreFactoryDefaults, Processor | Notifier,
                  PublishedAs<IRestoreFactoryDefaultsDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::stageAxisParams, Parameters, PublishedAs<IStageAxisParamsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::trackSettleParams, Parameters, PublishedAs<ITrackSettleParamsDeviceFeature>{}),
        MemberRow(&F::wybornStatus, Processor | Notifier, PublishedAs<IWybornStatusDeviceFeature>{}),
        MemberRow(&F::universalStatusBits, Processor | Notifier, PublishedAs<IUniversalStatusBitsDeviceFeature>{}),
        MemberRow(&F::velocityParams, Parameters, PublishedAs<IVelocityParamsDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::limitSwitchStore, Notifier, LeftOut{Settings}),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
