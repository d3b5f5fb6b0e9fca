#pragma once

#include <memory>
#include <tuple>

#include "api/zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"
#include "devices/products/inertialstagechanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the single-axis compact inertial stage controller: its
// one axis's (InertialStageChannelDeviceFeatures, built first, so the
// store's 23 items and then the rich response's one lead the list), then
// what concerns the unit: hardware information, the controller's status
// messages, disconnect, identify and the Ethernet settings. What each member
// plays and how it is published is its row in Table(). It has no absolute,
// relative or velocity moves, end-of-move messages, calibration or no-flash
// programming.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct ZubrADeviceFeatures : InertialStageChannelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store; the unit
    // provider the device's; `hardwareInfoRecord` seeds the
    // hardware-information cache (may be null).
    ZubrADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                        std::shared_ptr<IUnitProvider> unitProvider,
                        std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~ZubrADeviceFeatures();

    ZubrADeviceFeatures(const ZubrADeviceFeatures&) = delete;
    ZubrADeviceFeatures& operator=(const ZubrADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    Features::PiezoInertialMotor::EthernetParamsDeviceFeature ethernetParams;
};

// One table order gives the product's lists: filtered by role it yields the
// ten settings providers and, in the same order, the ten parameter loaders
// (abnormal-move detection, amplifier output, closed-loop move, closed loop,
// Ethernet, trigger configuration, trigger parameters, jog, open-loop move,
// stage axis). Processor and notifier order is not observable: one
// processor per message, and every provider notifies the same consumer. The
// current position, trigger target, position-control mode and enable state
// are read and written on request only.
constexpr auto ZubrADeviceFeatures::Table() {
    using F = ZubrADeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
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
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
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
        MemberRow(&F::ethernetParams, Parameters, PublishedAs<PIM::IEthernetParamsDeviceFeature>{}),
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
