/*
 * Builds the solenoid controller's features, all on one minimum firmware, and joins its status
 * mode to the two ways of getting status: automatic updates and a status request. The request asks
 * solenoidStatus, which is given statusStore to work with. The destructor takes the status-mode
 * link apart before the members go.
 */
#include "devices/products/mirreadevicefeatures.h"

#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"
#include "productidentity/mirreaconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// MirreATraits::RequiredFirmware states the same 1.0.6 separately, so a change to one must be made
// in the other.
FirmwareVersion MirreAV106() { return MinimumFirmware(1, 0, 6); }

std::vector<ZORV_TesselIoTriggerMode> MirreATriggerModes() {
    return {MirreAConstants::SupportedTriggerModes.begin(), MirreAConstants::SupportedTriggerModes.end()};
}

}  // namespace

// The order matches the header's list, from AV modes (0x04B3) to operating mode (0x04C0). The
// interlock mode and the solenoid state are not among the groups.
std::vector<ZORV_ParameterGroupId> MirreADeviceFeatures::PersistedGroups() {
    return {0x04B3, 0x0523, 0x0520, 0x04C3, 0x04C0};
}

MirreADeviceFeatures::MirreADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProviderIn,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : unitProvider(std::move(unitProviderIn)),
      statusStore(statusItemStore),
      automaticStatusUpdates(MirreAV106(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      avModes(MirreAV106(), NewCommand()),
      channelEnableState(MirreAV106(), channelEnableSettleTime, NewCommand()),
      disconnect(MirreAV106(), NewCommand()),
      hardwareInfo(MirreAV106(), std::move(hardwareInfoRecord), NewCommand()),
      identify(MirreAV106(), false),
      tesselMmiParams(MirreAV106(), false, false, true, NewCommand()),
      tesselIoTriggerParams(MirreAV106(), NewCommand(), MirreATriggerModes()),
      persistParams(MirreAV106(), PersistedGroups(), NewCommand()),
      response(MirreAV106(), statusItemStore, {}, NewCommand()),
      richResponse(MirreAV106(), statusItemStore, {}, NewCommand()),
      statusItems(statusItemStore),
      solenoidStatus(MirreAV106(), &statusStore, NewCommand()),
      statusRequest({&solenoidStatus}),
      solenoidOperatingMode(MirreAV106(), NewCommand()),
      solenoidCycleParams(MirreAV106(), NewCommand()),
      solenoidInterlockMode(MirreAV106(), NewCommand()),
      solenoidState(MirreAV106(), NewCommand()),
      solenoidStatusBits(MirreAV106(), NewCommand()) {
    // Done in the body because statusRequest is declared after statusMode and does not exist yet
    // when statusMode is built.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
}

// Members die in reverse order, so statusRequest goes before statusMode; unwiring here, while both
// still exist, keeps statusMode from holding a dangling pointer.
MirreADeviceFeatures::~MirreADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
