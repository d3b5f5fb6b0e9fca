#include "devices/products/dadazadevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

FirmwareVersion V226() { return MinimumFirmware(2, 2, 6); }
FirmwareVersion V228() { return MinimumFirmware(2, 2, 8); }

}  // namespace

Features::ResponseErrorMap DadazADeviceFeatures::RichResponseErrors() {
    return {{34000, ZORV_StatusItemId_E2PROMFailure}, {35002, ZORV_StatusItemId_MotorOvercurrent}};
}

DadazADeviceFeatures::DadazADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           const ConnectedProducts::IConnectedProductFactory& connectedProducts,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(V226(), std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      limitSwitchStore(&limitSwitchBatches, false, true,
                       {ZORV_SoftLimitOperatingMode_Ignored, ZORV_SoftLimitOperatingMode_ImmediateStop,
                        ZORV_SoftLimitOperatingMode_ProfiledStop, ZORV_SoftLimitOperatingMode_RestrictMoves},
                       Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(V226(), &limitSwitchStore, NewCommand()),
      limitSwitchParamsSetter(V226(), &limitSwitchParamsGetter, &limitSwitchStore, limitSwitchBatches, NewCommand()),
      automaticStatusUpdates(V228(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      channelEnableState(V226(), channelEnableSettleTime, NewCommand()),
      dcPidParams(V226(), NewCommand()),
      digitalOutputs(V226(), Features::DigitalOutputsVariant::Module, NewCommand()),
      disconnect(V228(), NewCommand()),
      endOfMoveMessages(V228(), NewCommand()),
      generalMoveParams(V226(), NewCommand()),
      homeParams(V226(), NewCommand()),
      identify(V226(), false),
      jogParams(V226(), NewCommand()),
      tesselIoTriggerParams(V226(), NewCommand()),
      tesselMmiParams(V226(), false, false, true, NewCommand()),
      tesselPositionTriggerParams(V226(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      moveAbsolute(V226(), &statusStore, &connectedProduct, nullptr, NewCommand()),
      moveAbsoluteParams(V226(), NewCommand()),
      moveAbsoluteToProgrammedPosition(V226(), &statusStore, &connectedProduct, NewCommand()),
      moveHome(V226(), &connectedProduct, NewCommand()),
      moveJog(V226(), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(V226(), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(V226(), NewCommand()),
      moveStop(V226(), &statusStore, NewCommand()),
      moveVelocity(V226(), &connectedProduct, NewCommand()),
      persistParams(V226(), {}, NewCommand()),
      positionCounter(V226(), NewCommand()),
      presetConnectedProduct(nullptr),
      restoreFactoryDefaults(V228(), Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      richResponse(V228(), statusItemStore, RichResponseErrors(), NewCommand()),
      universalStatus(V226(), &statusStore, NewCommand()),
      statusRequest({&universalStatus}),
      universalStatusBits(V226(), NewCommand()),
      velocityParams(V226(), NewCommand()) {
    limitSwitchStore.Link(limitSwitchParamsGetter, &limitSwitchParamsSetter, &limitSwitchParamsSetter);
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    autoSetConnectedProduct.Initialize(&presetConnectedProduct, &hardwareInfo);
    presetConnectedProduct.Initialize(connectedProducts.GetDovrickSupportedProducts(), &connectedProduct, nullptr);
}

DadazADeviceFeatures::~DadazADeviceFeatures() { statusMode.UnInitialize(); }

DeviceFeatureRoles DadazADeviceFeatures::Roles() {
    DeviceFeatureRoles roles;
    roles.messageProcessors = {
        &automaticStatusUpdates, &channelEnableState,
        &dcPidParams,            &digitalOutputs,
        &disconnect,             &endOfMoveMessages,
        &generalMoveParams,      &hardwareInfo,
        &homeParams,             &identify,
        &jogParams,              &tesselIoTriggerParams,
        &tesselMmiParams,        &tesselPositionTriggerParams,
        &limitSwitchParamsGetter, &limitSwitchParamsSetter,
        &moveAbsolute,           &moveAbsoluteParams,
        &moveAbsoluteToProgrammedPosition, &moveHome,
        &moveJog,                &moveRelative,
        &moveRelativeParams,     &moveStop,
        &moveVelocity,           &persistParams,
        &positionCounter,        &restoreFactoryDefaults,
        &richResponse,           &universalStatus,
        &universalStatusBits,    &velocityParams,
    };
    roles.notificationProviders = {
        &automaticStatusUpdates, &channelEnableState,
        &connectedProduct,       &dcPidParams,
        &digitalOutputs,         &disconnect,
        &endOfMoveMessages,      &generalMoveParams,
        &hardwareInfo,           &homeParams,
        &jogParams,              &tesselIoTriggerParams,
        &tesselMmiParams,        &tesselPositionTriggerParams,
        &limitSwitchParamsGetter, &limitSwitchParamsSetter,
        &moveAbsolute,           &moveAbsoluteParams,
        &moveAbsoluteToProgrammedPosition, &moveHome,
        &moveJog,                &moveRelative,
        &moveRelativeParams,     &moveStop,
        &moveVelocity,           &persistParams,
        &positionCounter,        &restoreFactoryDefaults,
        &richResponse,           &universalStatus,
        &universalStatusBits,    &velocityParams,
        &statusStore,            &limitSwitchStore,
        &statusItems,
    };
    roles.settingsProviders = {
        &dcPidParams,        &generalMoveParams,  &homeParams,           &jogParams,
        &tesselIoTriggerParams, &tesselMmiParams, &tesselPositionTriggerParams, &limitSwitchStore,
        &moveAbsoluteParams, &moveRelativeParams, &velocityParams,
    };
    roles.parameterLoaders = {
        &dcPidParams,        &generalMoveParams,  &homeParams,           &jogParams,
        &tesselIoTriggerParams, &tesselMmiParams, &tesselPositionTriggerParams, &limitSwitchParamsGetter,
        &moveAbsoluteParams, &moveRelativeParams, &velocityParams,
    };
    roles.statusItemSources = {&statusStore, &richResponse};
    using F = PublishedFeature;
    using namespace Features;
    roles.published = {
        F::As<IAutoSetConnectedProductDeviceFeature>(autoSetConnectedProduct),
        F::As<IChannelEnableStateDeviceFeature>(channelEnableState),
        F::As<IConnectedProductDeviceFeature>(connectedProduct),
        F::As<IDcPidParamsDeviceFeature>(dcPidParams),
        F::As<IDigitalOutputsDeviceFeature>(digitalOutputs),
        F::As<IDisconnectDeviceFeature>(disconnect),
        F::As<IEndOfMoveMessagesDeviceFeature>(endOfMoveMessages),
        F::As<IGeneralMoveParamsDeviceFeature>(generalMoveParams),
        F::As<IHardwareInfoDeviceFeature>(hardwareInfo),
        F::As<IHomeParamsDeviceFeature>(homeParams),
        F::As<IIdentifyDeviceFeature>(identify),
        F::As<IInitializeMotorUnitConverterDeviceFeature>(unitConverter),
        F::As<IJogParamsDeviceFeature>(jogParams),
        F::As<ITesselIoTriggerParamsDeviceFeature>(tesselIoTriggerParams),
        F::As<ITesselMmiParamsDeviceFeature>(tesselMmiParams),
        F::As<ITesselPositionTriggerParamsDeviceFeature>(tesselPositionTriggerParams),
        F::As<ILimitSwitchParamsGetterDeviceFeature>(limitSwitchParamsGetter),
        F::As<ILimitSwitchParamsSetterDeviceFeature>(limitSwitchParamsSetter),
        F::As<ILoadParamsDeviceFeature>(loadParams),
        F::As<IMoveAbsoluteDeviceFeature>(moveAbsolute),
        F::As<IMoveAbsoluteParamsDeviceFeature>(moveAbsoluteParams),
        F::As<IMoveAbsoluteToProgrammedPositionDeviceFeature>(moveAbsoluteToProgrammedPosition),
        F::As<IMoveHomeDeviceFeature>(moveHome),
        F::As<IMoveJogDeviceFeature>(moveJog),
        F::As<IMoveRelativeDeviceFeature>(moveRelative),
        F::As<IMoveRelativeParamsDeviceFeature>(moveRelativeParams),
        F::As<IMoveStopDeviceFeature>(moveStop),
        F::As<IMoveVelocityDeviceFeature>(moveVelocity),
        F::As<IPersistParamsDeviceFeature>(persistParams),
        F::As<IPositionCounterDeviceFeature>(positionCounter),
        F::As<IPresetConnectedProductDeviceFeature>(presetConnectedProduct),
        F::As<IRestoreFactoryDefaultsDeviceFeature>(restoreFactoryDefaults),
        F::As<IRichResponseDeviceFeature>(richResponse),
        F::As<ISettingsDeviceFeature>(settings),
        F::As<IStatusItemsDeviceFeature>(statusItems),
        F::As<IStatusModeDeviceFeature>(statusMode),
        F::As<IStatusRequestDeviceFeature>(statusRequest),
        F::As<IUnitConverterDeviceFeature>(unitConverter),
        F::As<IUnitConverterProviderDeviceFeature>(unitConverter),
        F::As<IUniversalStatusDeviceFeature>(universalStatus),
        F::As<IUniversalStatusBitsDeviceFeature>(universalStatusBits),
        F::As<IVelocityParamsDeviceFeature>(velocityParams),
    };
    roles.automaticStatusUpdates = &automaticStatusUpdates;
    roles.settings = &settings;
    roles.loadParams = &loadParams;
    return roles;
}

}  // namespace Corvelin::MotionControl::Devices::Products
