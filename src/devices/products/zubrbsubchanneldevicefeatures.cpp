#include "devices/products/zubrbsubchanneldevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

ZubrBSubchannelDeviceFeatures::ZubrBSubchannelDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider)
    : InertialStageChannelDeviceFeatures(MinimumFirmware(1, 0, 0), statusItemStore, std::move(unitProvider)) {
    // The controller's status messages are switched on the main unit; the
    // axis polls its own status.
    statusMode.Initialize(nullptr, &statusRequest, nullptr);
}

ZubrBSubchannelDeviceFeatures::~ZubrBSubchannelDeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
