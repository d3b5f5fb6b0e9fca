/*
 * Builds the feature set of the stepper rack's main unit, with one firmware minimum shared by the
 * features that take one.
 */
#include "devices/products/quorrxdevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// A separate literal from the one in QuorrXTraits, so a change to either does not reach the other.
FirmwareVersion QuorrXFirmware() { return MinimumFirmware(2, 3, 4); }

}  // namespace

// deviceInfo takes hardwareInfo itself, not the record, which has already been moved from by then.
QuorrXDeviceFeatures::QuorrXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(QuorrXFirmware(), std::move(hardwareInfoRecord), NewCommand()),
      deviceInfo(hardwareInfo),
      digitalOutputs(QuorrXFirmware(), Features::DigitalOutputsVariant::Rack, NewCommand()),
      disconnect(QuorrXFirmware(), NewCommand()),
      // The main unit identifies itself at its own address, channel 0.
      identify(QuorrXFirmware(), false),
      rackBayOccupiedState(QuorrXFirmware(), deviceInfo, NewCommand()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
