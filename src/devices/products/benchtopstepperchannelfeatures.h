#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "zorv_qv_native_base.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/powerparamsdevicefeature.h"
#include "devices/features/drive/profilemodeparamsdevicefeature.h"
#include "devices/features/drive/stepperloopparamsdevicefeature.h"
#include "devices/features/drive/triggerparamsforstepperdevicefeature.h"
#include "devices/features/drive/yesflashprogrammingdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/noflashprogrammingdevicefeature.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/responsedevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/framework/stepperstatusdevicefeature.h"
#include "devices/features/framework/universalstatusbitsdevicefeature.h"
#include "devices/features/io/adcinputsdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/features/io/encodercounterdevicefeature.h"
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
#include "devices/features/stage/presetconnectedproductdevicefeature.h"
#include "devices/features/stage/setactuatortypedevicefeature.h"
#include "devices/products/quorrxlogicalchannelstepperstatusstore.h"
#include "filesystem/ifilesystem.h"
#include "filesystem/iinfilestream.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Devices::Products {

// The controller board of a benchtop stepper channel: the third generation
// (firmware 3.1.5, the earlier stage catalogue, no stage ids) or the fourth
// (firmware 4.0.0, its own catalogue, whose stage ids go to the controller
// as the actuator type before a stage is set).
enum class StepperGeneration : std::uint8_t { Third, Fourth };

// Where the channel sits: a bay of the rack (joystick parameters, no
// disconnect of its own: the rack main unit says goodbye) or a
// single-channel controller (a disconnect on close, no joystick).
enum class StepperHousing : std::uint8_t { RackBay, SingleUnit };

// Stands in for a member the product's choices leave out: it takes the
// arguments the member would and plays no part (no row in the table).
struct AbsentStepperFeature {
    template <typename... Args>
    explicit AbsentStepperFeature(Args&&... /*args*/) {}
};

// Every feature of one benchtop stepper channel: the rack bays of both
// generations and both single-channel controllers are this one feature set
// with their two choices, nothing else. Construction order is member order
// (destruction runs in reverse); what each member plays and how it is
// published is its row in Table().
//
// No member is handed a pointer to a member that does not exist yet: the
// limit-switch store is linked once its getter and setter exist, and the
// yes-flash-programming feature is built before the stepper status feature
// that sends it, which comes before the status request that asks it.
// Pointers between members are not owned. Built, wired and destroyed on the
// thread that opens or closes the device.
template <StepperGeneration Generation, StepperHousing Housing>
struct BenchtopStepperChannelFeatures {
    static constexpr bool SetsActuatorType = Generation == StepperGeneration::Fourth;
    static constexpr bool HasJoystick = Housing == StepperHousing::RackBay;
    static constexpr bool HasDisconnect = Housing == StepperHousing::SingleUnit;

    // Bounds of the position loop's "outputClip" and "outputTolerance".
    static constexpr std::int32_t OutputClipMax = 0xEFFF;
    static constexpr std::int32_t OutputToleranceMax = 0xFFFFF;
    // The rich-response code the controller reports for item 39.
    static constexpr std::uint16_t RichResponseCode = 36000;
    static constexpr ZORV_StatusItemId RichResponseItem = 39;

    // `statusItemStore` is the device's one status-item store; `unitProvider`
    // the device's; the stage catalogue of the generation comes from
    // `connectedProducts` (read once, here); `hardwareInfoRecord` seeds the
    // hardware-information cache and names the calibration file after its
    // serial number (may be null: then there is no calibration file, and
    // the connect goes on without one); the calibration reads its file
    // through `fileSystem` and `inFileStream` and reports to `logger` (may
    // be null).
    BenchtopStepperChannelFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                   std::shared_ptr<IUnitProvider> unitProvider,
                                   const ConnectedProducts::IConnectedProductFactory& connectedProducts,
                                   std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord,
                                   std::shared_ptr<Logging::IAddTextToLog> logger,
                                   std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                                   std::shared_ptr<File::IInFileStream> inFileStream);
    // Undoes the status-mode wiring.
    ~BenchtopStepperChannelFeatures();

    BenchtopStepperChannelFeatures(const BenchtopStepperChannelFeatures&) = delete;
    BenchtopStepperChannelFeatures& operator=(const BenchtopStepperChannelFeatures&) = delete;

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    // The parameter groups persisting group 0 writes, in order: jog, limit
    // switches, general move, home, joystick (also where the channel has
    // no joystick feature), bow index, stepper loop.
    static std::vector<ZORV_ParameterGroupId> PersistedGroups();
    // The calibration file's base name: the record's serial number in
    // decimal, or empty without a record.
    static std::string CalibrationName(const ZORV_HardwareInfo* record);

    const std::chrono::milliseconds channelEnableSettleTime{50};

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::StatusItemsDeviceFeature statusItems;
    QuorrXLogicalChannelStepperStatusStore statusStore;
    Features::ParamsManager<ZORV_LimitSwitchParams> limitSwitchBatches;
    Features::LimitSwitchParamsStore limitSwitchStore;
    Features::LimitSwitchParamsGetterDeviceFeature limitSwitchParamsGetter;
    Features::LimitSwitchParamsSetterDeviceFeature limitSwitchParamsSetter;
    Features::SettingsDeviceFeature settings;
    Features::AdcInputsDeviceFeature adcInputs;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::BowIndexDeviceFeature bowIndex;
    Features::CalibrationDeviceFeature calibration;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::ConnectedProductDeviceFeature connectedProduct;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    [[no_unique_address]] std::conditional_t<HasDisconnect, Features::DisconnectDeviceFeature, AbsentStepperFeature>
        disconnect;
    Features::EncoderCounterDeviceFeature encoderCounter;
    Features::GeneralMoveParamsDeviceFeature generalMoveParams;
    Features::HomeParamsDeviceFeature homeParams;
    Features::IdentifyDeviceFeature identify;
    Features::JogParamsDeviceFeature jogParams;
    [[no_unique_address]] std::conditional_t<HasJoystick, Features::JoystickParamsDeviceFeature, AbsentStepperFeature>
        joystickParams;
    Features::LoadParamsDeviceFeature loadParams;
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
    Features::NoFlashProgrammingDeviceFeature noFlashProgramming;
    Features::PersistParamsDeviceFeature persistParams;
    Features::PositionCounterDeviceFeature positionCounter;
    Features::PowerParamsDeviceFeature powerParams;
    Features::PresetConnectedProductDeviceFeature presetConnectedProduct;
    Features::ProfileModeParamsDeviceFeature profileModeParams;
    // Creates items 39 and 56 after the status store's thirteen; the
    // response feature shares 56.
    Features::RichResponseDeviceFeature richResponse;
    Features::ResponseDeviceFeature response;
    [[no_unique_address]] std::conditional_t<SetsActuatorType, Features::SetActuatorTypeDeviceFeature,
                                             AbsentStepperFeature>
        setActuatorType;
    Features::StatusModeDeviceFeature statusMode;
    Features::StepperLoopParamsDeviceFeature stepperLoopParams;
    // Before the stepper status, which sends it after every status.
    Features::YesFlashProgrammingDeviceFeature yesFlashProgramming;
    // Before the status request, which asks it.
    Features::StepperStatusDeviceFeature stepperStatus;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::TriggerParamsForStepperDeviceFeature triggerParamsForStepper;
    Features::UniversalStatusBitsDeviceFeature universalStatusBits;
    Features::VelocityParamsDeviceFeature velocityParams;
};

// Filtered by role, the rows give the message processors (36 or 37: the
// disconnect sixth on a single unit, the joystick twelfth on a bay, the
// stepper loop thirteenth, the rich response before the response, the
// actuator type before the stepper status on the fourth generation), the 11
// or 12 settings providers and as many parameter loaders, each in the order
// the channel registers it; notification providers follow the table.
template <StepperGeneration Generation, StepperHousing Housing>
constexpr auto BenchtopStepperChannelFeatures<Generation, Housing>::Table() {
    using F = BenchtopStepperChannelFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Parameters = Processor | Notifier | FeatureRole::SettingsProvider |
                                        FeatureRole::ParameterLoader;
    const auto disconnectRow = [] {
        if constexpr (HasDisconnect) {
            return std::tuple{MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{})};
        } else {
            return std::tuple{};
        }
    };
    const auto joystickRow = [] {
        if constexpr (HasJoystick) {
            return std::tuple{
                MemberRow(&F::joystickParams, Parameters, PublishedAs<IJoystickParamsDeviceFeature>{})};
        } else {
            return std::tuple{};
        }
    };
    const auto actuatorTypeRow = [] {
        if constexpr (SetsActuatorType) {
            return std::tuple{MemberRow(&F::setActuatorType, Processor | Notifier,
                                        PublishedAs<ISetActuatorTypeDeviceFeature>{})};
        } else {
            return std::tuple{};
        }
    };
    // The ADC inputs, the encoder counter and both flash-programming
    // features tell the application nothing.
    return std::tuple_cat(
        std::tuple{
            MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
            MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
            MemberRow(&F::adcInputs, Processor, LeftOut{Notifier}, PublishedAs<IAdcInputsDeviceFeature>{}),
            MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
            MemberRow(&F::bowIndex, Parameters, PublishedAs<IBowIndexDeviceFeature>{}),
            MemberRow(&F::calibration, Notifier, PublishedAs<ICalibrationDeviceFeature>{}),
            MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
            MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
            MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
        },
        disconnectRow(),
        std::tuple{
            // The encoder counter could notify, provide a setting and load
            // its value, but no product lists it.
            MemberRow(&F::encoderCounter, Processor,
                      LeftOut{Notifier | FeatureRole::SettingsProvider | FeatureRole::ParameterLoader},
                      PublishedAs<IEncoderCounterDeviceFeature>{}),
            MemberRow(&F::generalMoveParams, Parameters, PublishedAs<IGeneralMoveParamsDeviceFeature>{}),
            MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
            MemberRow(&F::homeParams, Parameters, PublishedAs<IHomeParamsDeviceFeature>{}),
            MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
            MemberRow(&F::jogParams, Parameters, PublishedAs<IJogParamsDeviceFeature>{}),
        },
        joystickRow(),
        std::tuple{
            MemberRow(&F::stepperLoopParams, Parameters, PublishedAs<IStepperLoopParamsDeviceFeature>{}),
            // The store publishes the limit settings; the getter loads them.
            MemberRow(&F::limitSwitchStore, Notifier | FeatureRole::SettingsProvider),
            MemberRow(&F::limitSwitchParamsGetter, Processor | Notifier | FeatureRole::ParameterLoader,
                      PublishedAs<ILimitSwitchParamsGetterDeviceFeature>{}),
            MemberRow(&F::limitSwitchParamsSetter, Processor | Notifier,
                      PublishedAs<ILimitSwitchParamsSetterDeviceFeature>{}),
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
            MemberRow(&F::noFlashProgramming, Processor, LeftOut{Notifier}, PublishedAs<INoFlashProgrammingDeviceFeature>{}),
            MemberRow(&F::persistParams, Processor | Notifier, PublishedAs<IPersistParamsDeviceFeature>{}),
            // The position counter could provide settings and load, but no
            // product lists it.
            MemberRow(&F::positionCounter, Processor | Notifier,
                      LeftOut{FeatureRole::SettingsProvider | FeatureRole::ParameterLoader},
                      PublishedAs<IPositionCounterDeviceFeature>{}),
            MemberRow(&F::powerParams, Parameters, PublishedAs<IPowerParamsDeviceFeature>{}),
            MemberRow(&F::presetConnectedProduct, FeatureRole::None,
                      PublishedAs<IPresetConnectedProductDeviceFeature>{}),
            // Neither its profile nor its jerk is a named setting, and it
            // is not loaded on connect.
            MemberRow(&F::profileModeParams, Processor | Notifier,
                      LeftOut{FeatureRole::SettingsProvider | FeatureRole::ParameterLoader},
                      PublishedAs<IProfileModeParamsDeviceFeature>{}),
            MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                      PublishedAs<IRichResponseDeviceFeature>{}),
            MemberRow(&F::response, Processor | Notifier | FeatureRole::StatusItemSource,
                      PublishedAs<IResponseDeviceFeature>{}),
        },
        actuatorTypeRow(),
        std::tuple{
            MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
            MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
            MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
            MemberRow(&F::stepperStatus, Processor | Notifier, PublishedAs<IStepperStatusDeviceFeature>{}),
            MemberRow(&F::triggerParamsForStepper, Parameters, PublishedAs<ITriggerParamsForStepperDeviceFeature>{}),
            MemberRow(&F::universalStatusBits, Processor | Notifier,
                      PublishedAs<IUniversalStatusBitsDeviceFeature>{}),
            MemberRow(&F::velocityParams, Parameters, PublishedAs<IVelocityParamsDeviceFeature>{}),
            MemberRow(&F::yesFlashProgramming, Processor, LeftOut{Notifier}, PublishedAs<IYesFlashProgrammingDeviceFeature>{}),
        });
}

extern template struct BenchtopStepperChannelFeatures<StepperGeneration::Third, StepperHousing::RackBay>;
extern template struct BenchtopStepperChannelFeatures<StepperGeneration::Fourth, StepperHousing::RackBay>;
extern template struct BenchtopStepperChannelFeatures<StepperGeneration::Third, StepperHousing::SingleUnit>;
extern template struct BenchtopStepperChannelFeatures<StepperGeneration::Fourth, StepperHousing::SingleUnit>;

}  // namespace Corvelin::MotionControl::Devices::Products
