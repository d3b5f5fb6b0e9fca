#pragma once

#include <memory>
#include <tuple>

#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/products/inertialstagechanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one axis of the three-axis compact inertial stage
// controller: the stage axis the single-axis controller has too
// (InertialStageChannelDeviceFeatures), over the axis's own status-item
// store, so its items, notifications and status replies are its own. What
// concerns the unit (hardware information, the controller's status
// messages, disconnect, identify, Ethernet, synchronised moves) is the main
// unit's. The axis has no way to switch the controller's status messages:
// its status mode polls through its status request, and mode 0 is refused.
//
// Built, wired and destroyed on the thread that opens or closes the device.
struct ZubrBSubchannelDeviceFeatures : InertialStageChannelDeviceFeatures {
    // `statusItemStore` is the axis's own store; the unit provider the
    // device's, shared with the main unit and the other axes.
    ZubrBSubchannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                  std::shared_ptr<IUnitProvider> unitProvider);
    // Undoes the status-mode wiring.
    ~ZubrBSubchannelDeviceFeatures();

    ZubrBSubchannelDeviceFeatures(const ZubrBSubchannelDeviceFeatures&) = delete;
    ZubrBSubchannelDeviceFeatures& operator=(const ZubrBSubchannelDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();
};

// One table order gives the axis's lists: filtered by role it yields the
// nine settings providers and, in the same order, the nine parameter
// loaders (abnormal-move detection, amplifier output, closed-loop move,
// closed loop, trigger configuration, trigger parameters, jog, open-loop
// move, stage axis). The current position, trigger target,
// position-control mode and enable state are read and written on request
// only.
constexpr auto ZubrBSubchannelDeviceFeatures::Table() {
    using F = ZubrBSubchannelDeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None,
                  PublishedAs<IInitializeMotorUnitConverterDeviceFeature, IUnitConverterDeviceFeature,
                              IUnitConverterProviderDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::moveStart, Processor | Notifier, PublishedAs<IMoveAbsoluteToProgrammedPositionDeviceFeature>{}),
        MemberRow(&F::moveHome, Processor | Notifier, PublishedAs<IMoveHomeDeviceFeature>{}),
        MemberRow(&F::moveJog, Processor | Notifier, PublishedAs<IMoveJogDeviceFeature>{}),
        MemberRow(&F::moveStop, Processor | Notifier, PublishedAs<IMoveStopDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor | Notifier, PublishedAs<IPersistParamsDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::positionControlMode, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<Piezo::IPositionControlModeDeviceFeature>{}),
        MemberRow(&F::abnormalMoveDetectionParams, Parameters,
                  PublishedAs<PIM::IAbnormalMoveDetectionParamsDeviceFeature>{}),
        MemberRow(&F::amplifierOutputParams, Parameters, PublishedAs<PIM::IAmplifierOutputParamsDeviceFeature>{}),
        MemberRow(&F::closedLoopMoveParams, Parameters, PublishedAs<PIM::IClosedLoopMoveParamsDeviceFeature>{}),
        MemberRow(&F::closedLoopParams, Parameters, PublishedAs<PIM::IClosedLoopParamsDeviceFeature>{}),
        MemberRow(&F::currentPosition, Processor | Notifier, PublishedAs<PIM::ICurrentPositionDeviceFeature>{}),
        MemberRow(&F::externalTriggerConfig, Parameters, PublishedAs<PIM::IExternalTriggerConfigDeviceFeature>{}),
        MemberRow(&F::externalTriggerParams, Parameters, PublishedAs<PIM::IExternalTriggerParamsDeviceFeature>{}),
        MemberRow(&F::jogParams, Parameters, PublishedAs<PIM::IJogParamsDeviceFeature>{}),
        MemberRow(&F::openLoopMoveParams, Parameters, PublishedAs<PIM::IOpenLoopMoveParamsDeviceFeature>{}),
        // Whatever it notifies reaches nobody.
        MemberRow(&F::pulseParaAcquire, Processor, LeftOut{Notifier},
                  PublishedAs<PIM::IPulseParaAcquireDeviceFeature>{}),
        MemberRow(&F::piezoInertialMotorStatus, Processor | Notifier,
                  PublishedAs<PIM::IPiezoInertialMotorStatusDeviceFeature>{}),
        MemberRow(&F::triggerTargetPosition, Processor | Notifier,
                  PublishedAs<PIM::ITriggerTargetPositionDeviceFeature>{}),
        MemberRow(&F::stageAxisParams, Parameters, PublishedAs<IStageAxisParamsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
