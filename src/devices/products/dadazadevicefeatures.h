/*
 * Holds the brushed servo controller's features as plain members of one struct and describes them
 * in a compile-time table. Construction follows the declaration order, and members refer to each
 * other by raw pointer, so that order is part of the design. The constructor wires the links that
 * run against it, and the destructor undoes the status-mode link. The table pairs member pointers
 * with roles and published interfaces; its row order, separate from the declaration order, decides
 * the order of registration. Status, stage and limit-switch members are the ones most shared
 * between features.
 */
#pragma once

#include <chrono>
#include <memory>

#include "zorv_qv_native_base.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/responserecorddevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/framework/universalstatusbitsdevicefeature.h"
#include "devices/features/framework/universalstatusdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/features/io/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/tesselmmiparamsdevicefeature.h"
#include "devices/features/io/tesselpositiontriggerparamsdevicefeature.h"
#include "devices/features/motion/dcpidparamsdevicefeature.h"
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
#include "devices/features/stage/dcautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/presetconnectedproductdevicefeature.h"
#include "devices/products/dadazauniversalstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the compact brushed servo controller, in construction
// order (destruction runs in reverse); what each one plays and how it is
// published is its row in Table(), below the class.
//
// No member is handed a pointer to a member that does not exist yet: the
// limit-switch store is linked to its getter and setter once they exist,
// and the universal-status feature is built before the status request that
// asks it. Pointers between members are not owned; all live as long as the
// feature set. Built, wired and destroyed on the thread that opens or
// closes the device.
struct DadazADeviceFeatures {
    // `statusItemStore` is the device's one status-item store; `unitProvider`
    // the device's unit provider; the catalogue of stages comes from
    // `connectedProducts` (read once, here); `hardwareInfo` seeds the
    // hardware-information cache (may be null).
    DadazADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         const ConnectedProducts::IConnectedProductFactory& connectedProducts,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~DadazADeviceFeatures();

    // Features hold pointers to sibling members, so a copy would point into the original object.
    // Deleting the copy operations also keeps the compiler from generating moves, which would
    // break the same pointers.
    DadazADeviceFeatures(const DadazADeviceFeatures&) = delete;
    DadazADeviceFeatures& operator=(const DadazADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    // Controller codes of rich responses and the status items they set.
    static Features::ResponseErrorMap RichResponseErrors();

    // Declared first because channelEnableState takes it in its initializer; placed below that
    // feature, it would be read before it had a value. Zero means no settling delay for this
    // controller. It is no feature and has no row in Table().
    const std::chrono::milliseconds channelEnableSettleTime{0};

    // Built first, yet its row comes after generalMoveParams in Table(): moving a member here does
    // not change registration, and moving a row does not change construction.
    // autoSetConnectedProduct is later given its address.
    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::StatusItemsDeviceFeature statusItems;
    // Several move features, moveStop and universalStatus are given its address, so it must stay
    // above them. moveHome and moveVelocity do without it. It is one of the two rows marked
    // StatusItemSource, the other being richResponse.
    DadazAUniversalStatusStore statusStore;
    // Shared by the limit-switch store and setter, and therefore declared before both. It is a
    // helper with no row in Table().
    Features::ParamsManager<ZORV_LimitSwitchParams> limitSwitchBatches;
    // The middle of the limit-switch trio: it is built with the batches, and the getter and setter
    // are built with its address. The pointers back to those two arrive through Link() in the
    // constructor body.
    Features::LimitSwitchParamsStore limitSwitchStore;
    // Carries the ParameterLoader role for limit switches, while the store carries
    // SettingsProvider. The other parameter features combine both roles in one object.
    Features::LimitSwitchParamsGetterDeviceFeature limitSwitchParamsGetter;
    // Needs the getter, the store and the batches at construction, so it has to follow all three.
    Features::LimitSwitchParamsSetterDeviceFeature limitSwitchParamsSetter;
    // Takes no arguments and is the one row with the SettingsRegistry role, as opposed to the
    // SettingsProvider role of the features that supply settings.
    Features::SettingsDeviceFeature settings;
    // Needs firmware 2.2.8, not 2.2.6. statusMode receives its address in the constructor body,
    // next to that of statusRequest.
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    // Move features further down are built with its address, so it must stay above them.
    // unitConverter is declared later, which is why that link is made in the constructor body and
    // not at construction.
    Features::ConnectedProductDeviceFeature connectedProduct;
    // Default-constructed, because presetConnectedProduct, which it works with, is declared much
    // further down. It is not ready for use until Initialize() has run.
    Features::DcAutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::DcPidParamsDeviceFeature dcPidParams;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::DisconnectDeviceFeature disconnect;
    Features::EndOfMoveMessagesDeviceFeature endOfMoveMessages;
    Features::GeneralMoveParamsDeviceFeature generalMoveParams;
    Features::HomeParamsDeviceFeature homeParams;
    // Unlike the other message processors it is built without a command object, and its row has no
    // NotificationProvider role.
    Features::IdentifyDeviceFeature identify;
    Features::JogParamsDeviceFeature jogParams;
    Features::TesselIoTriggerParamsDeviceFeature tesselIoTriggerParams;
    // The three flags passed at construction are false, false, true, the same as for the FeltrA.
    Features::TesselMmiParamsDeviceFeature tesselMmiParams;
    Features::TesselPositionTriggerParamsDeviceFeature tesselPositionTriggerParams;
    // Has the role ParameterLoading, not ParameterLoader: it is kept apart from the 11 rows that
    // are themselves loaders.
    Features::LoadParamsDeviceFeature loadParams;
    // Takes over the unit provider passed to the constructor and is published under three
    // interfaces, so a lookup by any of them leads to this one object. connectedProduct also holds
    // its address.
    Features::MotorUnitConverterDeviceFeature unitConverter;
    // Built with the addresses of statusStore and connectedProduct, both declared above. The null
    // argument between them and the command leaves one optional collaborator out.
    Features::MoveAbsoluteDeviceFeature moveAbsolute;
    Features::MoveAbsoluteParamsDeviceFeature moveAbsoluteParams;
    Features::MoveAbsoluteToProgrammedPositionDeviceFeature moveAbsoluteToProgrammedPosition;
    // Takes connectedProduct but not statusStore, unlike moveAbsolute, moveJog and moveRelative.
    Features::MoveHomeDeviceFeature moveHome;
    Features::MoveJogDeviceFeature moveJog;
    Features::MoveRelativeDeviceFeature moveRelative;
    Features::MoveRelativeParamsDeviceFeature moveRelativeParams;
    // Takes statusStore but not connectedProduct, the reverse of moveHome and moveVelocity.
    Features::MoveStopDeviceFeature moveStop;
    Features::MoveVelocityDeviceFeature moveVelocity;
    // Built with an empty group list, as on the FeltrA.
    Features::PersistParamsDeviceFeature persistParams;
    Features::PositionCounterDeviceFeature positionCounter;
    // Constructed with a null argument; the stage catalogue and the connectedProduct link come at
    // the end of the constructor body. autoSetConnectedProduct already holds its address by then.
    Features::PresetConnectedProductDeviceFeature presetConnectedProduct;
    Features::RestoreFactoryDefaultsDeviceFeature restoreFactoryDefaults;
    // Writes to the same item store as statusStore, using the code table from
    // RichResponseErrors(). A code added there needs a status item to go with it.
    Features::RichResponseDeviceFeature richResponse;
    // Declared before the status request it uses, so that feature is destroyed first. This is why
    // the destructor calls UnInitialize() before any member goes.
    Features::StatusModeDeviceFeature statusMode;
    // Before the status request, which asks it.
    Features::UniversalStatusDeviceFeature universalStatus;
    // Receives a list holding one pointer, to universalStatus. Another status source to be asked
    // would be added to that list and declared above this line.
    Features::StatusRequestDeviceFeature statusRequest;
    Features::UniversalStatusBitsDeviceFeature universalStatusBits;
    // Last to be built and so first to be destroyed; no other member is given its address.
    Features::VelocityParamsDeviceFeature velocityParams;
};

// Filtered by role, the rows give the product's 32 message processors, 11
// settings providers and 11 parameter loaders, each list in the order the
// product registers it; notification providers follow the table.
constexpr auto DadazADeviceFeatures::Table() {
    using F = DadazADeviceFeatures;
    using namespace Features;
    // Shorthands for the role sets that recur in the rows; the remaining roles are spelled out
    // where they are used.
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    // Ten rows use this full set. The limit-switch store adds one settings provider and the getter
    // one loader, which gives the 11 of each. A new parameter feature with this set raises both
    // counts, and the processor count too.
    constexpr FeatureRoles Parameters = Processor | Notifier | FeatureRole::SettingsProvider |
                                        FeatureRole::ParameterLoader;
    // The rows have different types, so they travel in a tuple whose type is deduced. Since
    // Table() returns auto, code that calls it must come after this definition. A new feature
    // needs both a member above and a row here: a member without a row gets no role and no
    // published interface from this table.
    return std::tuple{
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::connectedProduct, Notifier, PublishedAs<IConnectedProductDeviceFeature>{}),
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&F::dcPidParams, Parameters, PublishedAs<IDcPidParamsDeviceFeature>{}),
        MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::endOfMoveMessages, Processor | Notifier, PublishedAs<IEndOfMoveMessagesDeviceFeature>{}),
        MemberRow(&F::generalMoveParams, Parameters, PublishedAs<IGeneralMoveParamsDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::homeParams, Parameters, PublishedAs<IHomeParamsDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        MemberRow(&F::jogParams, Parameters, PublishedAs<IJogParamsDeviceFeature>{}),
        MemberRow(&F::tesselIoTriggerParams, Parameters, PublishedAs<ITesselIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::tesselMmiParams, Parameters, PublishedAs<ITesselMmiParamsDeviceFeature>{}),
        MemberRow(&F::tesselPositionTriggerParams, Parameters,
                  PublishedAs<ITesselPositionTriggerParamsDeviceFeature>{}),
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
        MemberRow(&F::persistParams, Processor | Notifier, PublishedAs<IPersistParamsDeviceFeature>{}),
        // The position counter could provide settings and load, but the
        // product lists it in neither.
        MemberRow(&F::positionCounter, Processor | Notifier,
                  LeftOut{FeatureRole::SettingsProvider | FeatureRole::ParameterLoader},
                  PublishedAs<IPositionCounterDeviceFeature>{}),
        MemberRow(&F::presetConnectedProduct, FeatureRole::None,
                  PublishedAs<IPresetConnectedProductDeviceFeature>{}),
        MemberRow(&F::restoreFactoryDefaults, Processor | Notifier,
                  PublishedAs<IRestoreFactoryDefaultsDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::universalStatus, Processor | Notifier, PublishedAs<IUniversalStatusDeviceFeature>{}),
        MemberRow(&F::universalStatusBits, Processor | Notifier, PublishedAs<IUniversalStatusBitsDeviceFeature>{}),
        MemberRow(&F::velocityParams, Parameters, PublishedAs<IVelocityParamsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
