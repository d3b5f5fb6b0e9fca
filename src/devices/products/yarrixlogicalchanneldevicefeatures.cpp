/*
 * Builds and wires the features of one piezo bay. The public constructor delegates to the
 * protected one, adding firmware 3.2.4 and an identify that goes through the rack. The protected
 * one constructs the members, then its body links status mode and the automatic product set-up to
 * them by pointer. The destructor takes the status-mode link apart first.
 */
#include "devices/products/yarrixlogicalchanneldevicefeatures.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"
#include "productidentity/yarrixlogicalchannelconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// YarriXLogicalChannelTraits states the same 3.2.4, so change both together or product and
// features will require different versions.
FirmwareVersion YarriXBayV324() { return MinimumFirmware(3, 2, 4); }

}  // namespace

// Static, so the constructor can call it while the object is still being built.
std::vector<ZORV_PZ_PositionControlMode> YarriXLogicalChannelDeviceFeatures::PositionControlModes() {
    return {ZORV_PositionControlMode_OpenLoop, ZORV_PositionControlMode_ClosedLoop,
            ZORV_PositionControlMode_OpenLoopSmooth, ZORV_PositionControlMode_ClosedLoopSmooth};
}

YarriXLogicalChannelDeviceFeatures::YarriXLogicalChannelDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : YarriXLogicalChannelDeviceFeatures(statusItemStore, std::move(unitProvider), std::move(hardwareInfoRecord),
                                         YarriXBayV324(), true) {}

// Members are built in declaration order, whatever the order here: statusStore must stay declared
// before piezoStatus and zero, which take its address. The one item store goes to both statusItems
// and statusStore.
YarriXLogicalChannelDeviceFeatures::YarriXLogicalChannelDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord, FirmwareVersion minimum, bool identifyThroughRack)
    : hardwareInfo(minimum, std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      automaticStatusUpdates(minimum, NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      channelEnableState(minimum, channelEnableSettleTime, NewCommand()),
      identify(minimum, identifyThroughRack),
      maxOutputVoltageParams(minimum, unitConverter, NewCommand()),
      maxTravel(minimum, unitConverter, NewCommand()),
      outputVoltage(minimum, NewCommand()),
      outputVoltageControlSourceParams(
          minimum, static_cast<std::uint16_t>(YarriXLogicalChannelConstants::NonStandardKnobBitMask), NewCommand()),
      outputWaveformSetter(minimum, NewCommand()),
      piezoPositionLoopParams(minimum, NewCommand()),
      // Never asks: the controller pushes the status.
      piezoStatus(minimum, &statusStore, false, NewCommand()),
      piezoStatusBits(minimum, NewCommand()),
      unitConverter(std::move(unitProvider)),
      position(minimum, NewCommand()),
      positionControlMode(minimum, PositionControlModes(), positionControlModeSettleTime, NewCommand()),
      restoreFactoryDefaults(minimum, Features::RestoreFactoryDefaultsVariant::Piezo, NewCommand()),
      slewRateParams(minimum, NewCommand()),
      zero(minimum, &statusStore, NewCommand()) {
    // The null second argument is the place for a status request; there is none, matching the
    // false given to piezoStatus.
    statusMode.Initialize(&automaticStatusUpdates, nullptr, nullptr);
    autoSetConnectedProduct.Initialize(&maxTravel, &maxOutputVoltageParams, &unitConverter);
}

// Runs before any member is destroyed, so automaticStatusUpdates still exists while statusMode
// lets go of it.
YarriXLogicalChannelDeviceFeatures::~YarriXLogicalChannelDeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
