/*
 * Builds one brushless channel's feature set and ties its members together. The constructor's
 * initializer list creates the features and hands later ones the addresses of earlier ones, such
 * as the status store that the jog, relative, absolute and stop moves share with the status
 * feature. Links that point forward to a member built later cannot be made there, so the
 * constructor body makes them once every member exists. The destructor takes the status-mode link
 * down again before the members go.
 */
#include "devices/products/wybxbrushlesslogicalchanneldevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// The minimum firmware given to each feature here that takes one. The product's traits state their
// own 1.0.0 for the whole channel, so changing one does not change the other.
FirmwareVersion WybXBrushlessV100() { return MinimumFirmware(1, 0, 0); }

}  // namespace

// Members are built in the header's declaration order, whatever the order of this list, so moving
// a declaration can hand a feature something not yet constructed. For example, deviceInfo reads
// from hardwareInfo, because the record has already been moved into it, and statusRequest receives
// wybornStatus, declared just before it. The settle time of 0 ms is declared first, so it holds
// its value when channelEnableState is built.
WybXBrushlessLogicalChannelDeviceFeatures::WybXBrushlessLogicalChannelDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(WybXBrushlessV100(), std::move(hardwareInfoRecord), NewCommand()),
      deviceInfo(hardwareInfo),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      // Read-only hard-limit settings only: no software limits, no
      // stage-connected setting, no setter.
      limitSwitchStore(nullptr, true, false, {}, Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(WybXBrushlessV100(), &limitSwitchStore, NewCommand()),
      automaticStatusUpdates(WybXBrushlessV100(), NewCommand(),
                             Features::StartUpdateMessagesCommand::StartWybornUpdateMessages),
      channelEnableState(WybXBrushlessV100(), channelEnableSettleTime, NewCommand()),
      // One set, scenario 0, whatever scenario a reply names.
      currentLoopParams(WybXBrushlessV100(), {{0, Features::CurrentLoopParamsVariant::CurrentLoopMessages}},
                        Features::CurrentLoopParamsControllerMode::SingleSet, true, false, NewCommand()),
      endOfMoveMessages(WybXBrushlessV100(), NewCommand()),
      generalMoveParams(WybXBrushlessV100(), NewCommand()),
      homeParams(WybXBrushlessV100(), NewCommand()),
      // Through the motherboard, naming the channel's bay.
      identify(WybXBrushlessV100(), true),
      ioPositionTriggerEnableState(WybXBrushlessV100(), NewCommand()),
      ioTriggerParams(WybXBrushlessV100(), deviceInfo, deviceInfo, NewCommand()),
      jogParams(WybXBrushlessV100(), NewCommand()),
      joystickParams(WybXBrushlessV100(), NewCommand()),
      motorOutputParams(WybXBrushlessV100(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      // No calibration on this channel.
      moveAbsolute(WybXBrushlessV100(), &statusStore, &connectedProduct, nullptr, NewCommand()),
      moveAbsoluteParams(WybXBrushlessV100(), NewCommand()),
      moveHome(WybXBrushlessV100(), &connectedProduct, NewCommand()),
      moveJog(WybXBrushlessV100(), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(WybXBrushlessV100(), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(WybXBrushlessV100(), NewCommand()),
      moveStop(WybXBrushlessV100(), &statusStore, NewCommand()),
      moveVelocity(WybXBrushlessV100(), &connectedProduct, NewCommand()),
      // No groups: persisting group 0 sends the one message for group 0.
      persistParams(WybXBrushlessV100(), {}, NewCommand()),
      positionLoopParams(WybXBrushlessV100(), {1, 2, 3}, NewCommand()),
      profileModeParams(WybXBrushlessV100(), NewCommand(), false),
      restoreFactoryDefaults(WybXBrushlessV100(), Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      richResponse(WybXBrushlessV100(), statusItemStore,
                   {{PhaseInitializationErrorCode, PhaseInitializationErrorItem}}, NewCommand()),
      // Gearbox ratio 1; an open-loop stage (0 counts per unit) is refused,
      // and the channel then connects without a stage.
      stageAxisParams(WybXBrushlessV100(), Features::StageAxisParamsGearboxRatioSource::None, false, scaleFactors,
                      NewCommand()),
      trackSettleParams(WybXBrushlessV100(), NewCommand()),
      wybornStatus(WybXBrushlessV100(), &statusStore, NewCommand(), nullptr),
      statusRequest({&wybornStatus}),
      universalStatusBits(WybXBrushlessV100(), NewCommand()),
      velocityParams(WybXBrushlessV100(), NewCommand()) {
    // The getter took the store's address when it was built; the way back is linked here because
    // the store is constructed first. The null arguments fit a channel that has no setter.
    limitSwitchStore.Link(limitSwitchParamsGetter, nullptr, nullptr);
    // statusMode is declared before statusRequest, so it gets its pointers only now that both
    // exist.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    // autoSetConnectedProduct is declared ahead of both features it works on, so it too is wired
    // here, after the connected product has its unit converter.
    autoSetConnectedProduct.Initialize(&connectedProduct, &stageAxisParams);
}

WybXBrushlessLogicalChannelDeviceFeatures::~WybXBrushlessLogicalChannelDeviceFeatures() {
    // This body runs before any member is destroyed. Reverse destruction removes statusRequest
    // ahead of statusMode, so without this call statusMode would outlive a feature it was wired
    // to.
    statusMode.UnInitialize();
}

}  // namespace Corvelin::MotionControl::Devices::Products
