/*
 * Builds the main unit's features for the three-axis controller, giving the versioned ones the
 * same minimum, 1.0.0, and links status mode to the automatic updates.
 */
#include "devices/products/zubrbdevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"
#include "devices/products/inertialchanneldevicefeatures.h"
#include "productidentity/zubrbconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// ZubrBTraits requires the same version; keep the two equal.
FirmwareVersion ZubrBV100() { return MinimumFirmware(1, 0, 0); }

}  // namespace

// The limits of the synchronised moves come from ZubrBConstants: the array feature gets the entry
// maximum, the start feature the number of arrays and the update interval. Ethernet settings use
// the submessage command, the other features NewCommand().
ZubrBDeviceFeatures::ZubrBDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(ZubrBV100(), std::move(hardwareInfoRecord), NewCommand()),
      automaticStatusUpdates(ZubrBV100(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      disconnect(ZubrBV100(), NewCommand()),
      identify(ZubrBV100(), false),
      ethernetParams(ZubrBV100(), InertialChannelDeviceFeatures::NewSubmessageCommand()),
      moveSyncArray(ZubrBV100(), NewCommand(), ZubrBConstants::MaxTimePositionsArrayEntryCount),
      moveSyncParams(ZubrBV100(), NewCommand()),
      moveSyncStart(ZubrBV100(), NewCommand(), ZubrBConstants::NumberOfTimePositionArrays,
                    ZubrBConstants::MoveUpdateInterval) {
    // No status request: the main unit switches the status messages on and
    // off and never polls.
    statusMode.Initialize(&automaticStatusUpdates, nullptr, nullptr);
}

// Unlinks while automaticStatusUpdates is still alive, since members are destroyed only after this
// body.
ZubrBDeviceFeatures::~ZubrBDeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
