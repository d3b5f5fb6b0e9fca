/*
 * Writes one log line when a device record is made and one when it is destroyed, both through
 * LogPresence, which takes the texts from the shared DeviceInfo.
 */
#include "discovery/discovereddevice.h"

#include <string>
#include <utility>

#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl::Discovery {

DiscoveredDevice::DiscoveredDevice(std::shared_ptr<Logging::IAddTextToLog> logger, std::byte address,
                                   std::shared_ptr<IDeviceInfo> deviceInfo, bool simulated,
                                   const ZORV_HardwareInfo& hardwareInfo, std::uint32_t updateNumber)
    : hardwareInfo_(std::make_shared<const ZORV_HardwareInfo>(hardwareInfo)),
      address_(address),
      deviceInfo_(std::move(deviceInfo)),
      logger_(std::move(logger)),
      simulated_(simulated),
      updateNumber_(updateNumber) {
    // Called from the body because LogPresence reads the logger and device information, which the
    // initializers have set by then.
    LogPresence(">> [DeviceAdded] ");
}

// The members are destroyed only after this body, so the logger and texts are still there. It runs
// on whichever thread releases the last reference.
DiscoveredDevice::~DiscoveredDevice() { LogPresence(">> [DeviceRemoved] "); }

void DiscoveredDevice::LogPresence(const char* prefix) const {
    if (logger_) {
        // The result is of no use here: a line that cannot be logged is lost.
        (void)logger_->AddTextToLog(Logging::LogLevel::Information, Logging::LogCategory::Internal,
                                    std::string(prefix) + Utilities::BoundedAndQuoted(GetDeviceString()) + " on " +
                                        Utilities::BoundedAndQuoted(GetTransportString()));
    }
}

}  // namespace Corvelin::MotionControl::Discovery
