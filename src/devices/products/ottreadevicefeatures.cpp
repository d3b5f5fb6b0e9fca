/*
 * Builds the single-channel controller's features in two layers: the base makes the channel's
 * features and this class adds the unit's. The constructor body then links the status mode to the
 * features it works through, and the destructor undoes that link.
 */
#include "devices/products/ottreadevicefeatures.h"

#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"
#include "productidentity/ottreaconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

FirmwareVersion OttreAV102() { return MinimumFirmware(1, 0, 2); }

}  // namespace

OttreADeviceFeatures::OttreADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : InertialChannelDeviceFeatures(
          OttreAV102(), statusItemStore, std::move(unitProvider), false,
          std::vector<ZORV_PZIM_TesselIoTriggerMode>(OttreAConstants::SupportedTriggerModes.begin(),
                                                     OttreAConstants::SupportedTriggerModes.end())),
      hardwareInfo(OttreAV102(), std::move(hardwareInfoRecord), NewCommand()),
      automaticStatusUpdates(OttreAV102(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      disconnect(OttreAV102(), NewCommand()),
      tesselChannelEnable(OttreAV102(), NewSubmessageCommand(),
                          std::vector<ZORV_PZIM_TesselChannelEnableMode>(
                              OttreAConstants::SupportedChannelEnableModes.begin(),
                              OttreAConstants::SupportedChannelEnableModes.end())),
      stageSelectParams(OttreAV102(), NewSubmessageCommand()) {
    // Done in the body because it takes addresses from both layers: statusRequest lives in the
    // base, automaticStatusUpdates in this class.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
}

// Members are destroyed before the base, so automaticStatusUpdates goes while the base's
// statusMode still exists. Unwiring here keeps statusMode from being left with a dangling pointer.
OttreADeviceFeatures::~OttreADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
