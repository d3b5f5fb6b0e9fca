#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "discovery/iavailabledevice.h"

namespace Corvelin::MotionControl::Discovery {

// What one probe pass reports for one controller. Immutable; it makes the
// DeviceInfo that the discovered devices made from it share.
class AvailableDevice final : public IAvailableDevice {
public:
    AvailableDevice(ZORV_DeviceFamily family, ZORV_DeviceType type, std::string partNumber, std::byte address,
                    bool simulated, std::string deviceString, std::string transportString,
                    std::optional<std::string> parentDeviceString, const ZORV_HardwareInfo& hardwareInfo,
                    std::string description);

    std::byte GetDeviceAddress() const override { return address_; }
    std::shared_ptr<IDeviceInfo> GetDeviceInfo() const override { return deviceInfo_; }
    const ZORV_HardwareInfo& GetHardwareInfo() const override { return hardwareInfo_; }
    bool IsSimulated() const override { return simulated_; }

private:
    const std::byte address_;
    const ZORV_HardwareInfo hardwareInfo_;
    const bool simulated_;
    const std::shared_ptr<IDeviceInfo> deviceInfo_;
};

}  // namespace Corvelin::MotionControl::Discovery
