/*
 * Builds the main unit's features from the hardware record alone, with no wiring step afterwards,
 * since each feature gets what it needs from members built before it.
 */
#include "devices/products/wybxdevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"
#include "productidentity/wybxconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// The one minimum version shared by the features below.
FirmwareVersion WybXV100() { return MinimumFirmware(1, 0, 0); }

}  // namespace

// The record is moved into hardwareInfo, so deviceInfo must read it from there, and both must stay
// declared ahead of the I/O and bay features that take deviceInfo. The cast to 16 bits would
// silently wrap an entry count above 65535.
WybXDeviceFeatures::WybXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(WybXV100(), std::move(hardwareInfoRecord), NewCommand()),
      deviceInfo(hardwareInfo),
      auxIoConfigurationParams(WybXV100(), deviceInfo, deviceInfo, NewCommand()),
      disconnect(WybXV100(), NewCommand()),
      // Neither an analog-output mode nor a trigger-out source on its ports.
      ioConfigurationParams(WybXV100(), deviceInfo, deviceInfo,
                            Features::IoConfigurationParams::ProvideAnalogOutputMode::No,
                            Features::IoConfigurationParams::ProvideTriggerOutSource::No, NewCommand()),
      moveSyncArray(WybXV100(), NewCommand(),
                    static_cast<std::uint16_t>(WybXConstants::MaxTimePositionsArrayEntryCount)),
      moveSyncParams(WybXV100(), NewCommand()),
      moveSyncStart(WybXV100(), NewCommand(), WybXConstants::NumberOfTimePositionArrays,
                    WybXConstants::MoveUpdateInterval),
      rackBayOccupiedState(WybXV100(), deviceInfo, NewCommand()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
