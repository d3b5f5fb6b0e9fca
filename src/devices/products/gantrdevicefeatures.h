#pragma once

#include <chrono>
#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/powerparamsdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/framework/stepperstatusdevicefeature.h"
#include "devices/features/framework/universalstatusbitsdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/features/io/encodercounterdevicefeature.h"
#include "devices/features/io/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/tesselmmilockdevicefeature.h"
#include "devices/features/io/tesselmmiparamsdevicefeature.h"
#include "devices/features/io/tesselpositiontriggerparamsdevicefeature.h"
#include "devices/features/motion/bowindexdevicefeature.h"
#include "devices/features/motion/endofmovemessagesdevicefeature.h"
#include "devices/features/motion/generalmoveparamsdevicefeature.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/jogparamsdevicefeature.h"
#include "devices/features/motion/limitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/limitswitchparamssetterdevicefeature.h"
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
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/presetconnectedproductdevicefeature.h"
#include "devices/features/stage/stepperautosetconnectedproductdevicefeature.h"
#include "devices/products/gantrstepperstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// What the first compact stepper generation has in the limit-switch
// setter's place: nothing (no role, not published, not in the table).
struct NoLimitSwitchParamsSetter {};

// Every feature of a compact stepper controller, in construction order
// (destruction runs in reverse); what each one plays and how it is published
// is its row in Table(), below the struct. The two generations differ only
// in what `Generation` gives (GantrBTraits, GantrATraits):
//
//   static constexpr bool WritesLimitSwitches;   the setter exists and the
//                                                "limits" settings are
//                                                writable
//   static FirmwareVersion FeatureFirmware();    most features' minimum
//   static FirmwareVersion LimitSwitchSetterFirmware();   (when it has one)
//   static FirmwareVersion IoTriggerFirmware(), PositionTriggerFirmware(),
//                          PowerFirmware();
//
// The stage is named by the stage id of the hardware information (the
// stepper auto-set feature) from the compact-stepper catalogue. Pointers
// between members are not owned; all live as long as the feature set.
// Built, wired and destroyed on the thread that opens or closes the device.
template <typename Generation>
struct GantrDeviceFeatures {
    using LimitSwitchSetter = std::conditional_t<Generation::WritesLimitSwitches,
                                                 Features::LimitSwitchParamsSetterDeviceFeature,
                                                 NoLimitSwitchParamsSetter>;

    // `statusItemStore` is the device's one status-item store; `unitProvider`
    // the device's unit provider; the catalogue of stages comes from
    // `connectedProducts` (read once, here); `hardwareInfo` seeds the
    // hardware-information cache (may be null).
    GantrDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                        std::shared_ptr<IUnitProvider> unitProvider,
                        const ConnectedProducts::IConnectedProductFactory& connectedProducts,
                        std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~GantrDeviceFeatures();

    GantrDeviceFeatures(const GantrDeviceFeatures&) = delete;
    GantrDeviceFeatures& operator=(const GantrDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    const std::chrono::milliseconds channelEnableSettleTime{0};

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::StatusItemsDeviceFeature statusItems;
    GantrStepperStatusStore statusStore;
    Features::ParamsManager<ZORV_LimitSwitchParams> limitSwitchBatches;
    Features::LimitSwitchParamsStore limitSwitchStore;
    Features::LimitSwitchParamsGetterDeviceFeature limitSwitchParamsGetter;
    LimitSwitchSetter limitSwitchParamsSetter;
    Features::MotorUnitConverterDeviceFeature unitConverter;
    Features::SettingsDeviceFeature settings;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::BowIndexDeviceFeature bowIndex;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::ConnectedProductDeviceFeature connectedProduct;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::DisconnectDeviceFeature disconnect;
    Features::EndOfMoveMessagesDeviceFeature endOfMoveMessages;
    Features::EncoderCounterDeviceFeature encoderCounter;
    Features::GeneralMoveParamsDeviceFeature generalMoveParams;
    Features::HomeParamsDeviceFeature homeParams;
    Features::IdentifyDeviceFeature identify;
    Features::JogParamsDeviceFeature jogParams;
    Features::TesselIoTriggerParamsDeviceFeature tesselIoTriggerParams;
    Features::TesselMmiLockDeviceFeature tesselMmiLock;
    Features::TesselMmiParamsDeviceFeature tesselMmiParams;
    Features::TesselPositionTriggerParamsDeviceFeature tesselPositionTriggerParams;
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
    Features::PowerParamsDeviceFeature powerParams;
    Features::PresetConnectedProductDeviceFeature presetConnectedProduct;
    Features::StatusModeDeviceFeature statusMode;
    // Before the status request, which asks it (and nothing else).
    Features::StepperStatusDeviceFeature stepperStatus;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::StepperAutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::UniversalStatusBitsDeviceFeature universalStatusBits;
    Features::VelocityParamsDeviceFeature velocityParams;

private:
    // The setter, built in place from the getter, store and batches that
    // precede it (nothing for the first generation).
    LimitSwitchSetter NewLimitSwitchSetter();
    // The setter's row, where the generation has one.
    static constexpr auto LimitSwitchSetterRows();
};

template <typename Generation>
constexpr auto GantrDeviceFeatures<Generation>::LimitSwitchSetterRows() {
    using F = GantrDeviceFeatures;
    if constexpr (Generation::WritesLimitSwitches) {
        return std::tuple{MemberRow(&F::limitSwitchParamsSetter,
                                    FeatureRole::MessageProcessor | FeatureRole::NotificationProvider,
                                    PublishedAs<Features::ILimitSwitchParamsSetterDeviceFeature>{})};
    } else {
        return std::tuple{};
    }
}

// In the product's orders: filtered by role, the rows give its message
// processors (automatic status updates first, velocity parameters last), its
// 13 settings providers and its 13 parameter loaders (bow index first,
// the limit switches ninth, velocity parameters last); notification
// providers follow the table.
template <typename Generation>
constexpr auto GantrDeviceFeatures<Generation>::Table() {
    using F = GantrDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Parameters = Processor | Notifier | FeatureRole::SettingsProvider |
                                        FeatureRole::ParameterLoader;
    return std::tuple_cat(
        std::tuple{
            MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
            MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
            MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
            MemberRow(&F::bowIndex, Parameters, PublishedAs<IBowIndexDeviceFeature>{}),
            MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
            MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
            MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                      PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
            MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
            MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
            MemberRow(&F::endOfMoveMessages, Processor | Notifier, PublishedAs<IEndOfMoveMessagesDeviceFeature>{}),
            // Read and written when asked for: neither a setting nor loaded
            // at opening.
            MemberRow(&F::encoderCounter, Processor | Notifier,
                      LeftOut{FeatureRole::SettingsProvider | FeatureRole::ParameterLoader},
                      PublishedAs<IEncoderCounterDeviceFeature>{}),
            MemberRow(&F::generalMoveParams, Parameters, PublishedAs<IGeneralMoveParamsDeviceFeature>{}),
            MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
            MemberRow(&F::homeParams, Parameters, PublishedAs<IHomeParamsDeviceFeature>{}),
            MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
            MemberRow(&F::jogParams, Parameters, PublishedAs<IJogParamsDeviceFeature>{}),
            MemberRow(&F::tesselIoTriggerParams, Parameters, PublishedAs<ITesselIoTriggerParamsDeviceFeature>{}),
            MemberRow(&F::tesselMmiLock, Parameters, PublishedAs<ITesselMmiLockDeviceFeature>{}),
            MemberRow(&F::tesselMmiParams, Parameters, PublishedAs<ITesselMmiParamsDeviceFeature>{}),
            MemberRow(&F::tesselPositionTriggerParams, Parameters,
                      PublishedAs<ITesselPositionTriggerParamsDeviceFeature>{}),
            // The store publishes the limit settings; the getter loads them.
            MemberRow(&F::limitSwitchStore, Notifier | FeatureRole::SettingsProvider),
            MemberRow(&F::limitSwitchParamsGetter, Processor | Notifier | FeatureRole::ParameterLoader,
                      PublishedAs<ILimitSwitchParamsGetterDeviceFeature>{}),
        },
        LimitSwitchSetterRows(),
        std::tuple{
            MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
            MemberRow(&F::unitConverter, FeatureRole::None,
                      PublishedAs<IInitializeMotorUnitConverterDeviceFeature, IUnitConverterDeviceFeature,
                                  IUnitConverterProviderDeviceFeature>{}),
            MemberRow(&F::moveAbsolute, Processor | Notifier, PublishedAs<IMoveAbsoluteDeviceFeature>{}),
            MemberRow(&F::moveAbsoluteParams, Parameters, PublishedAs<IMoveAbsoluteParamsDeviceFeature>{}),
            MemberRow(&F::moveAbsoluteToProgrammedPosition, Processor | Notifier,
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
            MemberRow(&F::positionCounter, Processor | Notifier,
                      LeftOut{FeatureRole::SettingsProvider | FeatureRole::ParameterLoader},
                      PublishedAs<IPositionCounterDeviceFeature>{}),
            MemberRow(&F::powerParams, Parameters, PublishedAs<IPowerParamsDeviceFeature>{}),
            MemberRow(&F::presetConnectedProduct, FeatureRole::None,
                      PublishedAs<IPresetConnectedProductDeviceFeature>{}),
            MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
            MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
            MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
            MemberRow(&F::stepperStatus, Processor | Notifier, PublishedAs<IStepperStatusDeviceFeature>{}),
            MemberRow(&F::universalStatusBits, Processor | Notifier,
                      PublishedAs<IUniversalStatusBitsDeviceFeature>{}),
            MemberRow(&F::velocityParams, Parameters, PublishedAs<IVelocityParamsDeviceFeature>{}),
        });
}

}  // namespace Corvelin::MotionControl::Devices::Products
