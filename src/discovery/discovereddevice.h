#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "discovery/ideviceinfo.h"
#include "discovery/idiscovereddevice.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Discovery {

// An entry of the device list. Logs ">> [DeviceAdded] ..." when made and
// ">> [DeviceRemoved] ..." when its last holder lets go, so the log shows
// when a device entered and left the list. The update number is atomic:
// discovery sets it while the system manager may read the record.
class DiscoveredDevice final : public IDiscoveredDevice {
public:
    // The logger may be null (nothing is logged); deviceInfo must not be.
    DiscoveredDevice(std::shared_ptr<Logging::IAddTextToLog> logger, std::byte address,
                     std::shared_ptr<IDeviceInfo> deviceInfo, bool simulated, const ZORV_HardwareInfo& hardwareInfo,
                     std::uint32_t updateNumber);
    ~DiscoveredDevice() override;

    DiscoveredDevice(const DiscoveredDevice&) = delete;
    DiscoveredDevice& operator=(const DiscoveredDevice&) = delete;

    std::shared_ptr<const ZORV_HardwareInfo> GetCachedHardwareInfo() const override { return hardwareInfo_; }
    std::byte GetDeviceAddress() const override { return address_; }
    ZORV_DeviceInfo GetDeviceInfo() const override { return deviceInfo_->GetDeviceInfo(); }
    const std::string& GetDeviceString() const override { return deviceInfo_->GetDeviceString(); }
    const std::optional<std::string>& GetParentDeviceString() const override {
        return deviceInfo_->GetParentDeviceString();
    }
    const std::string& GetTransportString() const override { return deviceInfo_->GetTransportString(); }
    std::uint32_t GetUpdateNumber() const override { return updateNumber_.load(); }
    bool IsSimulated() const override { return simulated_; }
    void SetUpdateNumber(std::uint32_t updateNumber) override { updateNumber_.store(updateNumber); }

private:
    void LogPresence(const char* prefix) const;

    const std::shared_ptr<const ZORV_HardwareInfo> hardwareInfo_;
    const std::byte address_;
    const std::shared_ptr<IDeviceInfo> deviceInfo_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const bool simulated_;
    std::atomic<std::uint32_t> updateNumber_;
};

}  // namespace Corvelin::MotionControl::Discovery
