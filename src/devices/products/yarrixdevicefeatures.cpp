/*
 * Builds the features of the rack's main unit, giving firmware minimum 3.2.4 to those that take
 * one.
 */
#include "devices/products/yarrixdevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

FirmwareVersion YarriXRackV324() { return MinimumFirmware(3, 2, 4); }

}  // namespace

// The record can be moved because deviceInfo is built from the finished hardwareInfo, not from the
// record. rackBayOccupiedState takes deviceInfo, so it must stay declared after it.
YarriXDeviceFeatures::YarriXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(YarriXRackV324(), std::move(hardwareInfoRecord), NewCommand()),
      deviceInfo(hardwareInfo),
      digitalOutputs(YarriXRackV324(), Features::DigitalOutputsVariant::Rack, NewCommand()),
      disconnect(YarriXRackV324(), NewCommand()),
      identify(YarriXRackV324(), false),
      rackBayOccupiedState(YarriXRackV324(), deviceInfo, NewCommand()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
