/*
 * Builds the record of one probed controller: the address, hardware information and simulated flag
 * stay in it, while the identity goes into one shared DeviceInfo.
 */
#include "discovery/availabledevice.h"

#include <utility>

#include "discovery/deviceinfo.h"

namespace Corvelin::MotionControl::Discovery {

// DeviceInfo takes the description before the part number, unlike this constructor; both are
// strings, so swapping them would still compile.
AvailableDevice::AvailableDevice(ZORV_DeviceFamily family, ZORV_DeviceType type, std::string partNumber,
                                 std::byte address, bool simulated, std::string deviceString,
                                 std::string transportString, std::optional<std::string> parentDeviceString,
                                 const ZORV_HardwareInfo& hardwareInfo, std::string description)
    : address_(address),
      hardwareInfo_(hardwareInfo),
      simulated_(simulated),
      deviceInfo_(std::make_shared<DeviceInfo>(family, type, std::move(description), std::move(partNumber),
                                               std::move(deviceString), std::move(parentDeviceString),
                                               std::move(transportString))) {}

}  // namespace Corvelin::MotionControl::Discovery
