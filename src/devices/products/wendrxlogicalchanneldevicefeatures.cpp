/*
 * Builds the feature set of one bay and wires its parts together. The constructor first creates
 * the features, with one shared firmware minimum of 1.1.7 for those that take one, and passes
 * earlier members to later ones by reference or pointer. Its body then makes the links that could
 * not be made during construction because one end did not exist yet. Status data meets in the one
 * item store handed in by the caller, which the status items, the universal status store and the
 * rich responses share. The destructor takes the status mode apart again before any member goes.
 */
#include "devices/products/wendrxlogicalchanneldevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Every feature of a bay, as the bay itself.
FirmwareVersion WendrXBayFirmware() { return MinimumFirmware(1, 1, 7); }

}  // namespace

// Called from the constructor's initializer list while the object is still being built, so it must
// stay static and read no member. With the single entry, a rich response with code 36000 maps to
// status item 39; other codes have no entry here.
Features::ResponseErrorMap WendrXLogicalChannelDeviceFeatures::RichResponseErrors() {
    // Item 39 has no name; it is shown as its number.
    return {{36000, 39}};
}

// Members are built in the order the class declares them, whatever the order written here, so
// moving a declaration can hand a feature something not yet built. For example, the hardware
// information must precede the device information that reads it, and that must precede the I/O
// triggers that take it. The unit provider and hardware record are moved from, so don't read those
// parameters later in the constructor.
WendrXLogicalChannelDeviceFeatures::WendrXLogicalChannelDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(WendrXBayFirmware(), std::move(hardwareInfoRecord), NewCommand()),
      deviceInfo(hardwareInfo),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      // Read-only hard-limit settings only: no software limits, no
      // stage-connected setting, no setter.
      limitSwitchStore(nullptr, true, false, {}, Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(WendrXBayFirmware(), &limitSwitchStore, NewCommand()),
      automaticStatusUpdates(WendrXBayFirmware(), NewCommand(),
                             Features::StartUpdateMessagesCommand::StartUpdateMessages),
      channelEnableState(WendrXBayFirmware(), channelEnableSettleTime, NewCommand()),
      // Normal and settled gains both in the standard messages, the scenario
      // carried in each.
      currentLoopParams(WendrXBayFirmware(),
                        {{1, Features::CurrentLoopParamsVariant::CurrentLoopMessages},
                         {2, Features::CurrentLoopParamsVariant::CurrentLoopMessages}},
                        Features::CurrentLoopParamsControllerMode::ScenarioInMessage, true, false, NewCommand()),
      endOfMoveMessages(WendrXBayFirmware(), NewCommand()),
      generalMoveParams(WendrXBayFirmware(), NewCommand()),
      homeParams(WendrXBayFirmware(), NewCommand()),
      // Through the rack's motherboard.
      identify(WendrXBayFirmware(), true),
      ioPositionTriggerEnableState(WendrXBayFirmware(), NewCommand()),
      ioTriggerParams(WendrXBayFirmware(), deviceInfo, deviceInfo, NewCommand()),
      jogParams(WendrXBayFirmware(), NewCommand()),
      joystickParams(WendrXBayFirmware(), NewCommand()),
      lcdMoveParams(WendrXBayFirmware(), NewCommand()),
      motorOutputParams(WendrXBayFirmware(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      // No calibration.
      moveAbsolute(WendrXBayFirmware(), &statusStore, &connectedProduct, nullptr, NewCommand()),
      moveAbsoluteParams(WendrXBayFirmware(), NewCommand()),
      moveAbsoluteToProgrammedPosition(WendrXBayFirmware(), &statusStore, &connectedProduct, NewCommand()),
      moveHome(WendrXBayFirmware(), &connectedProduct, NewCommand()),
      moveJog(WendrXBayFirmware(), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(WendrXBayFirmware(), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(WendrXBayFirmware(), NewCommand()),
      moveStop(WendrXBayFirmware(), &statusStore, NewCommand()),
      moveVelocity(WendrXBayFirmware(), &connectedProduct, NewCommand()),
      // No groups: persisting a group sends the one message for it.
      persistParams(WendrXBayFirmware(), {}, NewCommand()),
      positionCounter(WendrXBayFirmware(), NewCommand()),
      positionLoopParams(WendrXBayFirmware(),
                         {ZORV_PositionLoopScenario{1}, ZORV_PositionLoopScenario{2}, ZORV_PositionLoopScenario{3}},
                         NewCommand()),
      // No S-curve profiles.
      profileModeParams(WendrXBayFirmware(), NewCommand(), false),
      restoreFactoryDefaults(WendrXBayFirmware(), Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      richResponse(WendrXBayFirmware(), statusItemStore, RichResponseErrors(), NewCommand()),
      // A gearbox ratio of 1; an open-loop stage (0 counts per unit) is
      // refused.
      stageAxisParams(WendrXBayFirmware(), Features::StageAxisParamsGearboxRatioSource::None, false, scaleFactors,
                      NewCommand()),
      trackSettleParams(WendrXBayFirmware(), NewCommand()),
      universalStatus(WendrXBayFirmware(), &statusStore, NewCommand()),
      statusRequest({&universalStatus}),
      universalStatusBits(WendrXBayFirmware(), NewCommand()),
      velocityParams(WendrXBayFirmware(), NewCommand()) {
    // The getter received the store's address when it was built; the store is declared first, so
    // its link back to the getter has to wait until here.
    limitSwitchStore.Link(limitSwitchParamsGetter, nullptr, nullptr);
    // The status mode is declared before the status request, so it can take that pointer only now
    // that both exist. The request in turn asks the universal status.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    // Declared ahead of both features it joins, hence wired here. The connected product already
    // has its unit converter by this point.
    autoSetConnectedProduct.Initialize(&connectedProduct, &stageAxisParams);
}

// The body runs before any member is destroyed. The status request is declared after the status
// mode and so dies first; undoing the wiring here keeps the mode from holding a pointer to a
// destroyed feature.
WendrXLogicalChannelDeviceFeatures::~WendrXLogicalChannelDeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
