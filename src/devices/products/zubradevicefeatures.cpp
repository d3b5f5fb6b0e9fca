/*
 * Adds the unit-level features of the single-axis inertial controller to those of its axis, all
 * with firmware minimum 1.0.8. The axis base is complete before any member here is built, so the
 * body can link its statusMode and statusRequest to the automatic updates.
 */
#include "devices/products/zubradevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"
#include "devices/products/inertialchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

FirmwareVersion ZubrAV108() { return MinimumFirmware(1, 0, 8); }

}  // namespace

ZubrADeviceFeatures::ZubrADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                         std::shared_ptr<IUnitProvider> unitProvider,
                                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : InertialStageChannelDeviceFeatures(ZubrAV108(), statusItemStore, std::move(unitProvider)),
      hardwareInfo(ZubrAV108(), std::move(hardwareInfoRecord), NewCommand()),
      automaticStatusUpdates(ZubrAV108(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      disconnect(ZubrAV108(), NewCommand()),
      identify(ZubrAV108(), false),
      ethernetParams(ZubrAV108(), InertialChannelDeviceFeatures::NewSubmessageCommand()) {
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
}

// The inherited statusMode outlives automaticStatusUpdates, a member of this derived type, so the
// link must be undone here.
ZubrADeviceFeatures::~ZubrADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
