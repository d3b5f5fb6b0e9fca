#pragma once

#include <cstddef>
#include <memory>

#include "zorv_qv_native_base.h"
#include "discovery/ideviceinfo.h"

namespace Corvelin::MotionControl::Discovery {

// What one probe pass reports for one controller. Read-only; any thread; it
// lives for one pass.
class IAvailableDevice {
public:
    virtual ~IAvailableDevice() = default;

    virtual std::byte GetDeviceAddress() const = 0;
    // Shared with the discovered devices made from this one.
    virtual std::shared_ptr<IDeviceInfo> GetDeviceInfo() const = 0;
    // Lives as long as this object.
    virtual const ZORV_HardwareInfo& GetHardwareInfo() const = 0;
    virtual bool IsSimulated() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
