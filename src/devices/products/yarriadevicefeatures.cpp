/*
 * Builds the benchtop controller's feature set by running the bay's constructor with this
 * product's values, then adding digital outputs and disconnect.
 */
#include "devices/products/yarriadevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Its features ask less than the product itself (3.2.4, the traits').
FirmwareVersion YarriAFeaturesV322() { return MinimumFirmware(3, 2, 2); }

}  // namespace

// The base is complete before the two members added here are built. Only the base uses the unit
// provider and the record, so both are moved into it.
YarriADeviceFeatures::YarriADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : YarriXLogicalChannelDeviceFeatures(statusItemStore, std::move(unitProvider), std::move(hardwareInfoRecord),
                                         YarriAFeaturesV322(), false),
      digitalOutputs(YarriAFeaturesV322(), Features::DigitalOutputsVariant::Rack, NewCommand()),
      disconnect(YarriAFeaturesV322(), NewCommand()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
