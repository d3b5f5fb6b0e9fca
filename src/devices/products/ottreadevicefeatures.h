#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/piezoinertialmotor/stageselectparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselchannelenabledevicefeature.h"
#include "devices/products/inertialchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the single-channel compact inertial motor controller:
// its one channel's (InertialChannelDeviceFeatures, built first, so the
// store's fourteen items and then the response features' shared one lead
// the list), then what concerns the unit: hardware information, the
// controller's status messages, disconnect, channel enable and stage
// select. What each member plays and how it is published is its row in
// Table(). It has no homing, stage identification, calibration,
// no-flash programming or trigger target position.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct OttreADeviceFeatures : InertialChannelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store; the unit
    // provider the device's; `hardwareInfoRecord` seeds the
    // hardware-information cache (may be null).
    OttreADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~OttreADeviceFeatures();

    OttreADeviceFeatures(const OttreADeviceFeatures&) = delete;
    OttreADeviceFeatures& operator=(const OttreADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::DisconnectDeviceFeature disconnect;
    Features::PiezoInertialMotor::TesselChannelEnableDeviceFeature tesselChannelEnable;
    Features::PiezoInertialMotor::StageSelectParamsDeviceFeature stageSelectParams;
};

// One table order gives the product's lists: filtered by role it yields the
// nine settings providers and, in the same order, the nine parameter loaders
// (drive operations, channel enable, jog, panel, absolute and relative move,
// trigger, I/O trigger, stage select), the 28 message processors and the 24
// notification providers (their order is not observable: one processor per
// message, and every provider notifies the same consumer). The PID,
// feedback-signal, position-count and conversion-factor records are read and
// written on request only.
constexpr auto OttreADeviceFeatures::Table() {
    using F = OttreADeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        // Answers the general PID calls; what it notifies reaches nobody.
        MemberRow(&F::tesselPidParams, Processor, LeftOut{Notifier | Settings | Loader},
                  PublishedAs<IDcPidParamsDeviceFeature>{}),
        MemberRow(&F::conversionFactors, Processor, LeftOut{Notifier | Loader},
                  PublishedAs<PIM::IConversionFactorsDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::driveOperationsParams, Parameters, PublishedAs<PIM::IDriveOperationsParamsDeviceFeature>{}),
        MemberRow(&F::endOfMoveMessages, Processor, LeftOut{Notifier}, PublishedAs<IEndOfMoveMessagesDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        MemberRow(&F::tesselChannelEnable, Parameters, PublishedAs<PIM::ITesselChannelEnableDeviceFeature>{}),
        // Readable and writable, in no settings text and not loaded.
        MemberRow(&F::tesselFeedbackSignalParams, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<PIM::ITesselFeedbackSignalParamsDeviceFeature>{}),
        MemberRow(&F::tesselJogParams, Parameters, PublishedAs<PIM::ITesselJogParamsDeviceFeature>{}),
        MemberRow(&F::tesselMmiParams, Parameters, PublishedAs<PIM::ITesselMmiParamsDeviceFeature>{}),
        MemberRow(&F::tesselMoveAbsoluteParams, Parameters, PublishedAs<IMoveAbsoluteParamsDeviceFeature>{}),
        MemberRow(&F::tesselMoveRelativeParams, Parameters, PublishedAs<IMoveRelativeParamsDeviceFeature>{}),
        MemberRow(&F::tesselTriggerParams, Parameters, PublishedAs<PIM::ITesselTriggerParamsDeviceFeature>{}),
        MemberRow(&F::tesselIoTriggerParams, Parameters, PublishedAs<PIM::ITesselIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::moveAbsolute, Processor | Notifier, PublishedAs<IMoveAbsoluteDeviceFeature>{}),
        MemberRow(&F::moveAbsoluteToProgrammedPosition, Processor, LeftOut{Notifier},
                  PublishedAs<IMoveAbsoluteToProgrammedPositionDeviceFeature>{}),
        MemberRow(&F::moveJog, Processor | Notifier, PublishedAs<IMoveJogDeviceFeature>{}),
        MemberRow(&F::moveRelative, Processor | Notifier, PublishedAs<IMoveRelativeDeviceFeature>{}),
        MemberRow(&F::moveStop, Processor | Notifier, PublishedAs<IMoveStopDeviceFeature>{}),
        MemberRow(&F::moveVelocity, Processor | Notifier, PublishedAs<IMoveVelocityDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor, LeftOut{Notifier}, PublishedAs<IPersistParamsDeviceFeature>{}),
        MemberRow(&F::piezoInertialMotorStatus, Processor | Notifier,
                  PublishedAs<PIM::IPiezoInertialMotorStatusDeviceFeature>{}),
        MemberRow(&F::positionCounts, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<PIM::IPositionCountsDeviceFeature>{}),
        MemberRow(&F::response, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IResponseDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::stageSelectParams, Parameters, PublishedAs<PIM::IStageSelectParamsDeviceFeature>{}),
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
