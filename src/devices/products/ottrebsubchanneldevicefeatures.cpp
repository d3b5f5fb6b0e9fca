/*
 * Sets up one axis by configuring the shared inertial channel features with this product's
 * firmware version and trigger modes.
 */
#include "devices/products/ottrebsubchanneldevicefeatures.h"

#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"
#include "productidentity/ottrebconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

// The fourth argument is true here, while OttreADeviceFeatures passes false. The empty body makes
// no statusMode.Initialize call, unlike the main unit's constructor.
OttreBSubchannelDeviceFeatures::OttreBSubchannelDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider)
    : InertialChannelDeviceFeatures(MinimumFirmware(1, 0, 7), statusItemStore, std::move(unitProvider), true,
                                    std::vector<ZORV_PZIM_TesselIoTriggerMode>(
                                        OttreBConstants::SupportedTriggerModes.begin(),
                                        OttreBConstants::SupportedTriggerModes.end())) {}

}  // namespace Corvelin::MotionControl::Devices::Products
