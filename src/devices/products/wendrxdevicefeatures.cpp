#include "devices/products/wendrxdevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"
#include "productidentity/wendrxconstants.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Every feature of the main unit; the unit itself asks for 1.1.12.
FirmwareVersion WendrXFeatureFirmware() { return MinimumFirmware(1, 1, 7); }

}  // namespace

WendrXDeviceFeatures::WendrXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(WendrXFeatureFirmware(), std::move(hardwareInfoRecord), NewCommand()),
      deviceInfo(hardwareInfo),
      analogMonitorConfigurationParams(WendrXFeatureFirmware(), WendrXConstants::AnalogMonitorsSupported, NewCommand()),
      // Auxiliary ports 1, 2 and 4.
      auxIoConfigurationParams(WendrXFeatureFirmware(), WendrXConstants::AuxIoPortCount, NewCommand()),
      digitalInputs(WendrXFeatureFirmware(), NewCommand()),
      digitalOutputs(WendrXFeatureFirmware(), Features::DigitalOutputsVariant::Rack, NewCommand()),
      disconnect(WendrXFeatureFirmware(), NewCommand()),
      // The unit identifies itself; a bay is asked through the rack
      // interface with its channel.
      identify(WendrXFeatureFirmware(), false),
      ioConfigurationParams(WendrXFeatureFirmware(), deviceInfo, deviceInfo,
                            Features::IoConfigurationParams::ProvideAnalogOutputMode::Yes,
                            Features::IoConfigurationParams::ProvideTriggerOutSource::Yes, NewCommand()),
      lcdDisplayParams(WendrXFeatureFirmware(), NewCommand()),
      moveSyncArray(WendrXFeatureFirmware(), NewCommand(), WendrXConstants::MaxTimePositionsArrayEntryCount),
      moveSyncParams(WendrXFeatureFirmware(), NewCommand()),
      moveSyncStart(WendrXFeatureFirmware(), NewCommand(), WendrXConstants::NumberOfTimePositionArrays,
                    WendrXConstants::MoveUpdateInterval),
      // No groups: persisting a group sends the one message for it.
      persistParams(WendrXFeatureFirmware(), {}, NewCommand()),
      rackBayOccupiedState(WendrXFeatureFirmware(), deviceInfo, NewCommand()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
