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
#include "devices/features/framework/universalstatusdevicefeature.h"
#include "devices/features/io/iopositiontriggerenablestatedevicefeature.h"
#include "devices/features/io/iotriggerparamsdevicefeature.h"
#include "devices/features/io/joystickparamsdevicefeature.h"
#include "devices/features/io/lcdmoveparamsdevicefeature.h"
#include "devices/features/motion/endofmovemessagesdevicefeature.h"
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
#include "devices/features/stage/autosetconnectedproductdevicefeature.h"
#include "devices/features/stage/brushlessmotionscalefactorprovider.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/stageaxisparamsdevicefeature.h"
#include "devices/products/wendrxlogicalchanneldeviceinfo.h"
#include "devices/products/wendrxlogicalchanneluniversalstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one bay of the brushless rack, in construction order
// (destruction runs in reverse); what each one plays and how it is
// published is its row in Table(), below the class.
//
// One brushless axis: loops, moves, triggers and the front-panel knob. The
// stage is built by the generic auto-set from the bay's stage-axis record
// (gearbox ratio 1), scaled by the brushless scale-factor provider. The
// limit switches are read-only (a store and a getter, no setter). The bay
// identifies itself through the rack's motherboard. Its I/O ports are those
// of the rack's housing, read from the hardware record before the trigger
// feature takes them.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct WendrXLogicalChannelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store; `unitProvider`
    // the device's unit provider; `hardwareInfoRecord` seeds the
    // hardware-information cache and so the port count (may be null).
    WendrXLogicalChannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                       std::shared_ptr<IUnitProvider> unitProvider,
                                       std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~WendrXLogicalChannelDeviceFeatures();

    WendrXLogicalChannelDeviceFeatures(const WendrXLogicalChannelDeviceFeatures&) = delete;
    WendrXLogicalChannelDeviceFeatures& operator=(const WendrXLogicalChannelDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    // Controller codes of rich responses and the status items they set.
    static Features::ResponseErrorMap RichResponseErrors();

    const std::chrono::milliseconds channelEnableSettleTime{0};

    Features::HardwareInfoDeviceFeature hardwareInfo;
    WendrXLogicalChannelDeviceInfo deviceInfo;
    Features::StatusItemsDeviceFeature statusItems;
    WendrXLogicalChannelUniversalStatusStore statusStore;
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
    Features::LcdMoveParamsDeviceFeature lcdMoveParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MotorOutputParamsDeviceFeature motorOutputParams;
    Features::MotorUnitConverterDeviceFeature unitConverter;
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
    Features::PositionLoopParamsDeviceFeature positionLoopParams;
    Features::ProfileModeParamsDeviceFeature profileModeParams;
    Features::RestoreFactoryDefaultsDeviceFeature restoreFactoryDefaults;
    Features::RichResponseDeviceFeature richResponse;
    Features::StageAxisParamsDeviceFeature stageAxisParams;
    Features::StatusModeDeviceFeature statusMode;
    Features::TrackSettleParamsDeviceFeature trackSettleParams;
    // Before the status request, which asks it.
    Features::UniversalStatusDeviceFeature universalStatus;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::UniversalStatusBitsDeviceFeature universalStatusBits;
    Features::VelocityParamsDeviceFeature velocityParams;
};

// Filtered by role, the rows give the channel's 35 message processors (the
// unpublished automatic status updates first), 16 settings providers and
// 17 parameter loaders, each list in the order the channel registers it;
// notification providers follow the table.
constexpr auto WendrXLogicalChannelDeviceFeatures::Table() {
    using F = WendrXLogicalChannelDeviceFeatures;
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
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
        MemberRow(&F::currentLoopParams, Parameters, PublishedAs<ICurrentLoopParamsDeviceFeature>{}),
        MemberRow(&F::endOfMoveMessages, Processor | Notifier, PublishedAs<IEndOfMoveMessagesDeviceFeature>{}),
        MemberRow(&F::generalMoveParams, Parameters, PublishedAs<IGeneralMoveParamsDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::homeParams, Parameters, PublishedAs<IHomeParamsDeviceFeature>{}),
        // Through the motherboard, with the bay's number.
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        // Loads the enable state but offers no setting.
        MemberRow(&F::ioPositionTriggerEnableState, Processor | Notifier | Loader,
                  PublishedAs<IIoPositionTriggerEnableStateDeviceFeature>{}),
        MemberRow(&F::ioTriggerParams, Parameters, PublishedAs<IIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::jogParams, Parameters, PublishedAs<IJogParamsDeviceFeature>{}),
        MemberRow(&F::joystickParams, Parameters, PublishedAs<IJoystickParamsDeviceFeature>{}),
        MemberRow(&F::lcdMoveParams, Parameters, PublishedAs<ILcdMoveParamsDeviceFeature>{}),
        // The store publishes the limit settings; the getter loads them.
        MemberRow(&F::limitSwitchStore, Notifier | Settings),
        MemberRow(&F::limitSwitchParamsGetter, Processor | Notifier | Loader,
                  PublishedAs<ILimitSwitchParamsGetterDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::motorOutputParams, Parameters, PublishedAs<IMotorOutputParamsDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None,
                  PublishedAs<IInitializeMotorUnitConverterDeviceFeature, IUnitConverterDeviceFeature,
                              IUnitConverterProviderDeviceFeature>{}),
        MemberRow(&F::moveAbsolute, Processor | Notifier, PublishedAs<IMoveAbsoluteDeviceFeature>{}),
        // Registered before the absolute-move parameters.
        MemberRow(&F::moveAbsoluteToProgrammedPosition, Processor | Notifier,
                  PublishedAs<IMoveAbsoluteToProgrammedPositionDeviceFeature>{}),
        MemberRow(&F::moveAbsoluteParams, Parameters, PublishedAs<IMoveAbsoluteParamsDeviceFeature>{}),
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
        MemberRow(&F::universalStatus, Processor | Notifier, PublishedAs<IUniversalStatusDeviceFeature>{}),
        MemberRow(&F::universalStatusBits, Processor | Notifier, PublishedAs<IUniversalStatusBitsDeviceFeature>{}),
        MemberRow(&F::velocityParams, Parameters, PublishedAs<IVelocityParamsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
