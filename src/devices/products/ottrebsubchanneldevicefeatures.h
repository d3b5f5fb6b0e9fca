#pragma once

#include <memory>
#include <tuple>

#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/products/inertialchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one axis of the four-channel compact inertial motor
// controller: one inertia motor channel's (InertialChannelDeviceFeatures)
// with its own status store over its own item store, so its items,
// notifications and status messages are its own. The controller's status
// messages are switched on the main unit: the axis's status mode is left
// unwired (manual polling only), while its status request asks the axis's
// own status (0x08E0). The motor unit converter is never initialised
// (conversions give 5).
//
// Built and destroyed on the thread that opens or closes the device.
struct OttreBSubchannelDeviceFeatures : InertialChannelDeviceFeatures {
    // `statusItemStore` is the axis's own store; the unit provider the
    // device's, shared with the main unit and the other axes.
    OttreBSubchannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                   std::shared_ptr<IUnitProvider> unitProvider);

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();
};

// One table order gives the axis's lists: filtered by role it yields the
// eight settings providers (drive operations, feedback signal, I/O trigger,
// jog, panel, trigger, absolute and relative move), the nine loaders (the
// conversion factors, then the same eight), the 23 message processors and
// the 14 notification providers. The moves, the status feature and the
// status store notify nobody: status-item changes reach the axis's handle
// through its status items.
constexpr auto OttreBSubchannelDeviceFeatures::Table() {
    using F = OttreBSubchannelDeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::conversionFactors, Processor | Notifier | Loader,
                  PublishedAs<PIM::IConversionFactorsDeviceFeature>{}),
        // Write-only: not loaded, no settings.
        MemberRow(&F::tesselPidParams, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<IDcPidParamsDeviceFeature>{}),
        MemberRow(&F::driveOperationsParams, Parameters, PublishedAs<PIM::IDriveOperationsParamsDeviceFeature>{}),
        MemberRow(&F::endOfMoveMessages, Processor, LeftOut{Notifier}, PublishedAs<IEndOfMoveMessagesDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        MemberRow(&F::tesselFeedbackSignalParams, Parameters,
                  PublishedAs<PIM::ITesselFeedbackSignalParamsDeviceFeature>{}),
        MemberRow(&F::tesselIoTriggerParams, Parameters, PublishedAs<PIM::ITesselIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::tesselJogParams, Parameters, PublishedAs<PIM::ITesselJogParamsDeviceFeature>{}),
        MemberRow(&F::tesselMmiParams, Parameters, PublishedAs<PIM::ITesselMmiParamsDeviceFeature>{}),
        MemberRow(&F::tesselTriggerParams, Parameters, PublishedAs<PIM::ITesselTriggerParamsDeviceFeature>{}),
        MemberRow(&F::moveAbsolute, Processor, LeftOut{Notifier}, PublishedAs<IMoveAbsoluteDeviceFeature>{}),
        MemberRow(&F::tesselMoveAbsoluteParams, Parameters, PublishedAs<IMoveAbsoluteParamsDeviceFeature>{}),
        MemberRow(&F::moveAbsoluteToProgrammedPosition, Processor, LeftOut{Notifier},
                  PublishedAs<IMoveAbsoluteToProgrammedPositionDeviceFeature>{}),
        MemberRow(&F::moveJog, Processor, LeftOut{Notifier}, PublishedAs<IMoveJogDeviceFeature>{}),
        MemberRow(&F::moveRelative, Processor, LeftOut{Notifier}, PublishedAs<IMoveRelativeDeviceFeature>{}),
        MemberRow(&F::tesselMoveRelativeParams, Parameters, PublishedAs<IMoveRelativeParamsDeviceFeature>{}),
        MemberRow(&F::moveStop, Processor, LeftOut{Notifier}, PublishedAs<IMoveStopDeviceFeature>{}),
        MemberRow(&F::moveVelocity, Processor, LeftOut{Notifier}, PublishedAs<IMoveVelocityDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor, LeftOut{Notifier}, PublishedAs<IPersistParamsDeviceFeature>{}),
        MemberRow(&F::piezoInertialMotorStatus, Processor, LeftOut{Notifier},
                  PublishedAs<PIM::IPiezoInertialMotorStatusDeviceFeature>{}),
        MemberRow(&F::positionCounts, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<PIM::IPositionCountsDeviceFeature>{}),
        MemberRow(&F::response, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IResponseDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::statusStore, FeatureRole::StatusItemSource, LeftOut{Notifier}),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None,
                  PublishedAs<IInitializeMotorUnitConverterDeviceFeature, IUnitConverterDeviceFeature,
                              IUnitConverterProviderDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
