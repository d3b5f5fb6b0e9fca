/*
 * Builds the main unit's features, all held to firmware 1.0.7 where they take a version, and links
 * the status mode to the automatic status updates for the lifetime of the set.
 */
#include "devices/products/ottrebdevicefeatures.h"

#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"
#include "devices/products/inertialchanneldevicefeatures.h"
#include "productidentity/ottrebconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

FirmwareVersion OttreBV107() { return MinimumFirmware(1, 0, 7); }

}  // namespace

// NewSubmessageCommand() is called as a static of InertialChannelDeviceFeatures, which is not a
// base of this struct. The supported enable modes are copied from the product constants into a
// vector.
OttreBDeviceFeatures::OttreBDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : automaticStatusUpdates(OttreBV107(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      disconnect(OttreBV107(), NewCommand()),
      hardwareInfo(OttreBV107(), std::move(hardwareInfoRecord), NewCommand()),
      tesselChannelEnable(OttreBV107(), InertialChannelDeviceFeatures::NewSubmessageCommand(),
                          std::vector<ZORV_PZIM_TesselChannelEnableMode>(
                              OttreBConstants::SupportedChannelEnableModes.begin(),
                              OttreBConstants::SupportedChannelEnableModes.end())),
      stageSelectParams(OttreBV107(), InertialChannelDeviceFeatures::NewSubmessageCommand()) {
    // No status request: the main unit switches the status messages on and
    // off and never polls.
    statusMode.Initialize(&automaticStatusUpdates, nullptr, nullptr);
}

// Unwires while automaticStatusUpdates is still alive: members are destroyed only after this body
// has run.
OttreBDeviceFeatures::~OttreBDeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
