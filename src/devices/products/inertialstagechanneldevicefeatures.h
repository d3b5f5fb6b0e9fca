#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_piezo.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/motion/movehomedevicefeature.h"
#include "devices/features/motion/movestopdevicefeature.h"
#include "devices/features/piezo/positioncontrolmodedevicefeature.h"
#include "devices/features/piezoinertialmotor/abnormalmovedetectionparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/amplifieroutputparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/currentpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerconfigdevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/jogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/movejogdevicefeature.h"
#include "devices/features/piezoinertialmotor/movestartdevicefeature.h"
#include "devices/features/piezoinertialmotor/openloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/pulseparaacquiredevicefeature.h"
#include "devices/features/piezoinertialmotor/triggertargetpositiondevicefeature.h"
#include "devices/features/stage/autosetconnectedproductdevicefeature.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/piezoinertialmotormotionscalefactorprovider.h"
#include "devices/features/stage/stageaxisparamsdevicefeature.h"
#include "devices/firmwareversion.h"
#include "devices/products/zubrapiezoinertialmotorstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The features one stage axis of the compact inertial stage controllers
// has: the single-axis controller's (which adds the unit's own,
// ZubrADeviceFeatures) and each axis's of the three-axis one. Not a feature
// set by itself: each product derives from it and gives its own member
// table and its own status-mode wiring.
//
// The axis knows its stage: the connected product is built from the
// stage-axis record on connect (an open-loop stage builds the open-loop
// product), and setting it sets the unit conversion. Homing and stopping
// use the general motor messages; moves, jogs and the pulse acquisition the
// inertial ones, all refused while no stage is set (stop excepted).
//
// Members in construction order (destruction runs in reverse): the status
// store before the rich response, so that its 23 items lead the axis's list
// and the response's shared item follows them; every member before those
// it is handed to. Pointers between members are not owned; all live as long
// as the set. Built and destroyed on the thread that opens or closes the
// device.
struct InertialStageChannelDeviceFeatures {
    // `minimum` is every protocol feature's minimum firmware;
    // `statusItemStore` the axis's own item store (may be null: no items);
    // `unitProvider` the device's.
    InertialStageChannelDeviceFeatures(FirmwareVersion minimum,
                                       const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                       std::shared_ptr<IUnitProvider> unitProvider);
    ~InertialStageChannelDeviceFeatures() = default;

    InertialStageChannelDeviceFeatures(const InertialStageChannelDeviceFeatures&) = delete;
    InertialStageChannelDeviceFeatures& operator=(const InertialStageChannelDeviceFeatures&) = delete;

    // The four position-control modes the axis accepts, in their order.
    static std::vector<ZORV_PZ_PositionControlMode> PositionControlModes();

    // The axis's member rows (featuretable.h), in three runs each product
    // joins with its own rows between them (the single-axis controller puts
    // its unit-wide members there): the stage and enable rows; the converter
    // through the current position; the trigger blocks through the stage
    // axis.
    static constexpr auto StageRows();
    static constexpr auto MotionRows();
    static constexpr auto TriggerAndStageAxisRows();

    Features::StatusItemsDeviceFeature statusItems;
    ZubrAPiezoInertialMotorStatusStore statusStore;
    Features::ConnectedProductDeviceFeature connectedProduct;
    Features::AutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::MotorUnitConverterDeviceFeature unitConverter;
    Features::SettingsDeviceFeature settings;
    Features::PiezoInertialMotorMotionScaleFactorProvider scaleFactors;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MoveHomeDeviceFeature moveHome;
    Features::MoveStopDeviceFeature moveStop;
    Features::PersistParamsDeviceFeature persistParams;
    Features::RichResponseDeviceFeature richResponse;
    Features::StageAxisParamsDeviceFeature stageAxisParams;
    Features::StatusModeDeviceFeature statusMode;
    Features::Piezo::PositionControlModeDeviceFeature positionControlMode;
    Features::PiezoInertialMotor::AbnormalMoveDetectionParamsDeviceFeature abnormalMoveDetectionParams;
    Features::PiezoInertialMotor::AmplifierOutputParamsDeviceFeature amplifierOutputParams;
    Features::PiezoInertialMotor::ClosedLoopMoveParamsDeviceFeature closedLoopMoveParams;
    Features::PiezoInertialMotor::ClosedLoopParamsDeviceFeature closedLoopParams;
    Features::PiezoInertialMotor::CurrentPositionDeviceFeature currentPosition;
    Features::PiezoInertialMotor::ExternalTriggerConfigDeviceFeature externalTriggerConfig;
    Features::PiezoInertialMotor::ExternalTriggerParamsDeviceFeature externalTriggerParams;
    Features::PiezoInertialMotor::JogParamsDeviceFeature jogParams;
    Features::PiezoInertialMotor::MoveJogDeviceFeature moveJog;
    Features::PiezoInertialMotor::MoveStartDeviceFeature moveStart;
    Features::PiezoInertialMotor::OpenLoopMoveParamsDeviceFeature openLoopMoveParams;
    Features::PiezoInertialMotor::PulseParaAcquireDeviceFeature pulseParaAcquire;
    Features::PiezoInertialMotor::PiezoInertialMotorStatusDeviceFeature piezoInertialMotorStatus;
    Features::PiezoInertialMotor::TriggerTargetPositionDeviceFeature triggerTargetPosition;
    // After the inertial status feature, its one requester.
    Features::StatusRequestDeviceFeature statusRequest;
};

constexpr auto InertialStageChannelDeviceFeatures::StageRows() {
    using F = InertialStageChannelDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    return std::tuple{
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
    };
}

constexpr auto InertialStageChannelDeviceFeatures::MotionRows() {
    using F = InertialStageChannelDeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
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
    };
}

constexpr auto InertialStageChannelDeviceFeatures::TriggerAndStageAxisRows() {
    using F = InertialStageChannelDeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Parameters =
        Processor | Notifier | FeatureRole::SettingsProvider | FeatureRole::ParameterLoader;
    return std::tuple{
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
