#include "devices/products/nesbiasubchanneldevicefeatures.h"

#include <chrono>
#include <vector>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

FirmwareVersion NesbiASubchannelV118() { return MinimumFirmware(1, 1, 8); }

}  // namespace

// With no settle time a verified mode change reads the mode back at once.
NesbiASubchannelDeviceFeatures::NesbiASubchannelDeviceFeatures()
    : positionControlMode(NesbiASubchannelV118(),
                          std::vector<ZORV_PZ_PositionControlMode>{ZORV_PositionControlMode_OpenLoop,
                                                                   ZORV_PositionControlMode_ClosedLoop},
                          std::chrono::milliseconds{0}, NewCommand()),
      positionLoopParams(NesbiASubchannelV118(), NewCommand()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
