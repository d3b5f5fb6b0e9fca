/*
 * Builds the feature set of a brushless servo controller and joins its parts. The initializer list
 * gives most features a minimum firmware and a command; the move commands also get the address of
 * the shared statusStore, of connectedProduct, or of both. The constructor body then makes the
 * links between finished members: limit switches, status mode, and the path from the stage-axis
 * parameters through connectedProduct to unitConverter. The destructor ends the status-mode link
 * before the members are destroyed.
 */
#include "devices/products/rindeadevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

FirmwareVersion RindeAV107() { return MinimumFirmware(1, 0, 7); }
// Hardware information, identify, persist and profile mode.
FirmwareVersion RindeAV106() { return MinimumFirmware(1, 0, 6); }

}  // namespace

// Pairs each error code with a status item: 33000 gives item 32 and 34000 gives the E2PROM failure
// item. The item cannot be computed from the code by an offset, since 33006 gives 37 but 33012
// gives 38.
Features::ResponseErrorMap RindeADeviceFeatures::RichResponseErrors() {
    // Items 27, 32 to 39 and 58 have no name; they are shown as numbers.
    return {{10001, ZORV_StatusItemId_BusOvercurrent}, {33000, 32}, {33002, 33}, {33003, 34},
            {33004, 35},                               {33005, 36}, {33006, 37}, {33012, 38},
            {33013, 39},                               {34000, ZORV_StatusItemId_E2PROMFailure},
            {34002, 27},                               {35001, 58}};
}

// statusItemStore is copied, not moved, because statusItems, statusStore and richResponse each
// take it; moving it into one would hand null to those built later. The other two arguments have a
// single user each and are moved. Members are given the addresses of their siblings, so those
// pointers are good only while this object stays where it was built.
RindeADeviceFeatures::RindeADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(RindeAV106(), std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      // Read-only hard-limit settings only: no software limits, no
      // stage-connected setting, no setter.
      limitSwitchStore(nullptr, true, false, {}, Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(RindeAV107(), &limitSwitchStore, NewCommand()),
      automaticStatusUpdates(RindeAV107(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      channelEnableState(RindeAV107(), channelEnableSettleTime, NewCommand()),
      // Normal and settled gains in separate message sets.
      currentLoopParams(RindeAV107(),
                        {{1, Features::CurrentLoopParamsVariant::CurrentLoopMessages},
                         {2, Features::CurrentLoopParamsVariant::SettledCurrentLoopMessages}},
                        Features::CurrentLoopParamsControllerMode::SeparateMessageSets, true, false, NewCommand()),
      digitalOutputs(RindeAV107(), Features::DigitalOutputsVariant::Module, NewCommand()),
      generalMoveParams(RindeAV107(), NewCommand()),
      homeParams(RindeAV107(), NewCommand()),
      identify(RindeAV106(), false),
      jogParams(RindeAV107(), NewCommand()),
      joystickParams(RindeAV107(), NewCommand()),
      motorOutputParams(RindeAV107(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      // No calibration.
      moveAbsolute(RindeAV107(), &statusStore, &connectedProduct, nullptr, NewCommand()),
      moveAbsoluteParams(RindeAV107(), NewCommand()),
      moveAbsoluteToProgrammedPosition(RindeAV107(), &statusStore, &connectedProduct, NewCommand()),
      moveHome(RindeAV107(), &connectedProduct, NewCommand()),
      moveJog(RindeAV107(), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(RindeAV107(), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(RindeAV107(), NewCommand()),
      moveStop(RindeAV107(), &statusStore, NewCommand()),
      moveVelocity(RindeAV107(), &connectedProduct, NewCommand()),
      // No groups: persisting group 0 sends the one message for group 0.
      persistParams(RindeAV106(), {}, NewCommand()),
      positionCounter(RindeAV107(), NewCommand()),
      positionLoopParams(RindeAV107(), {0}, NewCommand()),
      // S-curve profiles allowed.
      profileModeParams(RindeAV106(), NewCommand(), true),
      restoreFactoryDefaults(RindeAV107(), Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      richResponse(RindeAV107(), statusItemStore, RichResponseErrors(), NewCommand()),
      // A gearbox ratio of 1; an open-loop stage (0 counts per unit) is
      // refused.
      stageAxisParams(RindeAV107(), Features::StageAxisParamsGearboxRatioSource::None, false, scaleFactors,
                      NewCommand()),
      trackSettleParams(RindeAV107(), NewCommand()),
      triggerParams(RindeAV107(), NewCommand()),
      universalStatus(RindeAV107(), &statusStore, NewCommand()),
      statusRequest({&universalStatus}),
      universalStatusBits(RindeAV107(), NewCommand()),
      velocityParams(RindeAV107(), NewCommand()) {
    // The getter was constructed with the store's address and the store now receives the getter, a
    // cycle that can only be closed once both exist.
    limitSwitchStore.Link(limitSwitchParamsGetter, nullptr, nullptr);
    // statusRequest was built over universalStatus, so status mode reaches that feature through
    // it. The destructor holds the matching UnInitialize call.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    // Comes after connectedProduct has received its unit converter, so a stage set through this
    // link finds the converter in place.
    autoSetConnectedProduct.Initialize(&connectedProduct, &stageAxisParams);
}

// A destructor body runs before the members are destroyed, so automaticStatusUpdates and
// statusRequest, both handed to statusMode, still exist during this call.
RindeADeviceFeatures::~RindeADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
