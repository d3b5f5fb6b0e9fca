/*
 * Builds the feature set of the brushless servo controller and joins its members. It follows the
 * pattern of DadazADeviceFeatures, with current-loop, position-loop and track-settle parameters
 * added and the stage taken from the controller's stage-axis record instead of a preset catalogue.
 * Status features share the item store passed in, while protocol features get a command object of
 * their own. Links between members that cannot be given at construction are made in the
 * constructor body, and the destructor undoes the status-mode link.
 */
#include "devices/products/feltradevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Equal to the product's own minimum. A controller at 2.0.8 therefore meets the product's
// requirement and this threshold, but not the 2.0.9 that four of the features below ask for.
FirmwareVersion FeltrAV207() { return MinimumFirmware(2, 0, 7); }
// End-of-move messages, both move-parameter features and rich responses.
FirmwareVersion FeltrAV209() { return MinimumFirmware(2, 0, 9); }

}  // namespace

Features::ResponseErrorMap FeltrADeviceFeatures::RichResponseErrors() {
    // For example, 36000 sets PhaseInitializationFailure, an entry the brushed controller's table
    // does not have.
    return {{34000, ZORV_StatusItemId_E2PROMFailure},
            {35002, ZORV_StatusItemId_BusOvercurrent},
            {36000, ZORV_StatusItemId_PhaseInitializationFailure}};
}

// Members are built in the order the class declares them, whatever the order of this list, so a
// member whose value is read by another's initializer has to be declared above it.
// hardwareInfoRecord and unitProvider are moved into their one user; statusItemStore is passed to
// three features and stays shared.
FeltrADeviceFeatures::FeltrADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(FeltrAV207(), std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      // Read-only hard-limit settings only: no software limits, no
      // stage-connected setting, no setter.
      limitSwitchStore(nullptr, true, false, {}, Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(FeltrAV207(), &limitSwitchStore, NewCommand()),
      automaticStatusUpdates(FeltrAV207(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      channelEnableState(FeltrAV207(), channelEnableSettleTime, NewCommand()),
      currentLoopParams(FeltrAV207(), {{0, Features::CurrentLoopParamsVariant::CurrentLoopMessages}},
                        Features::CurrentLoopParamsControllerMode::SingleSet, true, false, NewCommand()),
      digitalOutputs(FeltrAV207(), Features::DigitalOutputsVariant::Module, NewCommand()),
      disconnect(FeltrAV207(), NewCommand()),
      endOfMoveMessages(FeltrAV209(), NewCommand()),
      generalMoveParams(FeltrAV207(), NewCommand()),
      homeParams(FeltrAV207(), NewCommand()),
      identify(FeltrAV207(), false),
      jogParams(FeltrAV207(), NewCommand()),
      tesselIoTriggerParams(FeltrAV207(), NewCommand()),
      tesselMmiParams(FeltrAV207(), false, false, true, NewCommand()),
      tesselPositionTriggerParams(FeltrAV207(), NewCommand()),
      motorOutputParams(FeltrAV207(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      // A FeltrA never applies a calibration.
      moveAbsolute(FeltrAV207(), &statusStore, &connectedProduct, nullptr, NewCommand()),
      moveAbsoluteParams(FeltrAV209(), NewCommand()),
      moveAbsoluteToProgrammedPosition(FeltrAV207(), &statusStore, &connectedProduct, NewCommand()),
      moveHome(FeltrAV207(), &connectedProduct, NewCommand()),
      moveJog(FeltrAV207(), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(FeltrAV207(), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(FeltrAV209(), NewCommand()),
      moveStop(FeltrAV207(), &statusStore, NewCommand()),
      moveVelocity(FeltrAV207(), &connectedProduct, NewCommand()),
      // No groups: persisting group 0 sends the one message for group 0.
      persistParams(FeltrAV207(), {}, NewCommand()),
      positionCounter(FeltrAV207(), NewCommand()),
      positionLoopParams(FeltrAV207(), {0}, NewCommand()),
      restoreFactoryDefaults(FeltrAV207(), Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      richResponse(FeltrAV209(), statusItemStore, RichResponseErrors(), NewCommand()),
      // The gearbox ratio comes from the controller's record; an open-loop
      // stage (0 counts per unit) is refused.
      stageAxisParams(FeltrAV207(), Features::StageAxisParamsGearboxRatioSource::FromParams, false, scaleFactors,
                      NewCommand()),
      trackSettleParams(FeltrAV207(), NewCommand()),
      universalStatus(FeltrAV207(), &statusStore, NewCommand()),
      statusRequest({&universalStatus}),
      universalStatusBits(FeltrAV207(), NewCommand()),
      velocityParams(FeltrAV207(), NewCommand()) {
    // Only the getter is linked; both setter places stay null, in keeping with the read-only limit
    // settings chosen above.
    limitSwitchStore.Link(limitSwitchParamsGetter, nullptr, nullptr);
    // Joins the two ways of getting status, automatic updates and requests; it waits for the body,
    // where every member exists.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    // Stage detection goes straight from the stage-axis record to connectedProduct, which has its
    // unit converter from the step before. The brushed controller goes through
    // presetConnectedProduct and hardwareInfo instead.
    autoSetConnectedProduct.Initialize(&connectedProduct, &stageAxisParams);
}

// This body runs before any member is destroyed, so both features that statusMode points to are
// still alive when the link is undone.
FeltrADeviceFeatures::~FeltrADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
