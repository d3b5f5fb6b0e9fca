#pragma once

#include <optional>
#include <string>

#include "discovery/ideviceinfo.h"

namespace Corvelin::MotionControl::Discovery {

// The identity of a discovered device; immutable, so it may be read from any
// thread without a lock.
class DeviceInfo final : public IDeviceInfo {
public:
    DeviceInfo(ZORV_DeviceFamily family, ZORV_DeviceType type, std::string description, std::string partNumber,
               std::string deviceString, std::optional<std::string> parentDeviceString, std::string transportString);

    // Texts longer than their field are cut to the field size minus one.
    ZORV_DeviceInfo GetDeviceInfo() const override;
    const std::string& GetDeviceString() const override { return deviceString_; }
    const std::optional<std::string>& GetParentDeviceString() const override { return parentDeviceString_; }
    const std::string& GetTransportString() const override { return transportString_; }

private:
    const ZORV_DeviceFamily family_;
    const ZORV_DeviceType type_;
    const std::string description_;
    const std::string partNumber_;
    const std::string deviceString_;
    const std::optional<std::string> parentDeviceString_;
    const std::string transportString_;
};

}  // namespace Corvelin::MotionControl::Discovery
