/*
 * Builds and wires the feature set shared by both compact stepper generations. The constructor
 * first creates the features, passing later ones the addresses of earlier ones, then its body
 * closes the links that could not be made during construction: limit switches, status mode and the
 * stage chain. The destructor takes back the status-mode link before any member goes away. What
 * differs between generations comes from the Generation traits at compile time, and the two
 * instantiations at the end are what other sources link against.
 */
#include "devices/products/gantrdevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"
#include "devices/products/gantra.h"
#include "devices/products/gantrb.h"

namespace Corvelin::MotionControl::Devices::Products {

// Members are initialised in the order the struct declares them, not the order written here, so a
// feature that uses another during its construction must be declared after it. The minimum
// firmware is chosen per feature: with GantrBTraits most need 2.0.5, but the position trigger
// needs 2.0.7 and the limit-switch setter 2.0.8.
template <typename Generation>
GantrDeviceFeatures<Generation>::GantrDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    const ConnectedProducts::IConnectedProductFactory& connectedProducts,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(Generation::FeatureFirmware(), std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      // No software limits and no stage-connected setting; read-only where
      // there is no setter.
      limitSwitchStore(&limitSwitchBatches, !Generation::WritesLimitSwitches, false, {},
                       Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(Generation::FeatureFirmware(), &limitSwitchStore, NewCommand()),
      limitSwitchParamsSetter(NewLimitSwitchSetter()),
      unitConverter(std::move(unitProvider)),
      automaticStatusUpdates(Generation::FeatureFirmware(), NewCommand(),
                             Features::StartUpdateMessagesCommand::StartUpdateMessages),
      bowIndex(Generation::FeatureFirmware(), NewCommand(), true),
      channelEnableState(Generation::FeatureFirmware(), channelEnableSettleTime, NewCommand()),
      digitalOutputs(Generation::FeatureFirmware(), Features::DigitalOutputsVariant::Module, NewCommand()),
      disconnect(Generation::FeatureFirmware(), NewCommand()),
      endOfMoveMessages(Generation::FeatureFirmware(), NewCommand()),
      encoderCounter(Generation::FeatureFirmware(), NewCommand()),
      generalMoveParams(Generation::FeatureFirmware(), NewCommand()),
      homeParams(Generation::FeatureFirmware(), NewCommand()),
      identify(Generation::FeatureFirmware(), false),
      jogParams(Generation::FeatureFirmware(), NewCommand()),
      tesselIoTriggerParams(Generation::IoTriggerFirmware(), NewCommand()),
      tesselMmiLock(Generation::FeatureFirmware(), NewCommand()),
      tesselMmiParams(Generation::FeatureFirmware(), false, false, true, NewCommand()),
      tesselPositionTriggerParams(Generation::PositionTriggerFirmware(), NewCommand()),
      // No calibration: positions go out and come back unchanged.
      moveAbsolute(Generation::FeatureFirmware(), &statusStore, &connectedProduct, nullptr, NewCommand()),
      moveAbsoluteParams(Generation::FeatureFirmware(), NewCommand()),
      moveAbsoluteToProgrammedPosition(Generation::FeatureFirmware(), &statusStore, &connectedProduct,
                                       NewCommand()),
      moveHome(Generation::FeatureFirmware(), &connectedProduct, NewCommand()),
      moveJog(Generation::FeatureFirmware(), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(Generation::FeatureFirmware(), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(Generation::FeatureFirmware(), NewCommand()),
      moveStop(Generation::FeatureFirmware(), &statusStore, NewCommand()),
      moveVelocity(Generation::FeatureFirmware(), &connectedProduct, NewCommand()),
      persistParams(Generation::FeatureFirmware(), {}, NewCommand()),
      positionCounter(Generation::FeatureFirmware(), NewCommand()),
      powerParams(Generation::PowerFirmware(), NewCommand()),
      presetConnectedProduct(nullptr),
      // Nothing is sent in answer to a status: no flash programming.
      stepperStatus(Generation::FeatureFirmware(), &statusStore, nullptr, NewCommand(), nullptr),
      statusRequest({&stepperStatus}),
      universalStatusBits(Generation::FeatureFirmware(), NewCommand()),
      velocityParams(Generation::FeatureFirmware(), NewCommand()) {
    // The store is constructed before the getter and setter, which take its address, so it can
    // only learn of them here.
    if constexpr (Generation::WritesLimitSwitches) {
        // The one setter object fills both remaining parameters.
        limitSwitchStore.Link(limitSwitchParamsGetter, &limitSwitchParamsSetter, &limitSwitchParamsSetter);
    } else {
        // Without a setter both are null, matching the read-only flag the store was constructed
        // with (WritesLimitSwitches false gives true).
        limitSwitchStore.Link(limitSwitchParamsGetter, nullptr, nullptr);
    }
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    // Completes the stage chain: hardwareInfo feeds autoSetConnectedProduct, which works through
    // presetConnectedProduct on connectedProduct, which in turn holds unitConverter.
    autoSetConnectedProduct.Initialize(&presetConnectedProduct, &hardwareInfo);
    // The factory is used only during this call; the struct keeps no reference to it.
    presetConnectedProduct.Initialize(connectedProducts.GetGantrelSupportedProducts(), &connectedProduct, nullptr);
}

// Runs while the object is still under construction, so it may touch only members declared before
// limitSwitchParamsSetter. The returned temporary initialises that member directly, without a copy
// or move.
template <typename Generation>
typename GantrDeviceFeatures<Generation>::LimitSwitchSetter GantrDeviceFeatures<Generation>::NewLimitSwitchSetter() {
    // Has to be if constexpr: GantrATraits has no LimitSwitchSetterFirmware(), and the discarded
    // branch is not instantiated for it.
    if constexpr (Generation::WritesLimitSwitches) {
        return LimitSwitchSetter(Generation::LimitSwitchSetterFirmware(), &limitSwitchParamsGetter, &limitSwitchStore,
                                 limitSwitchBatches, NewCommand());
    } else {
        return LimitSwitchSetter{};
    }
}

// The body runs while every member is still alive. Members then go in reverse order, statusRequest
// before statusMode, so without this call statusMode would for a while hold a pointer to a
// destroyed feature.
template <typename Generation>
GantrDeviceFeatures<Generation>::~GantrDeviceFeatures() {
    statusMode.UnInitialize();
}

// The member definitions above are visible only in this source, so a further generation needs its
// own line here, after them, or its users will not link.
template struct GantrDeviceFeatures<GantrBTraits>;
template struct GantrDeviceFeatures<GantrATraits>;

}  // namespace Corvelin::MotionControl::Devices::Products
