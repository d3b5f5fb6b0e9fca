#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/iclose.h"
#include "core/igetsubchannel.h"
#include "core/iopen.h"
#include "discovery/iethernetdiscovery.h"

namespace Corvelin::MotionControl::Testing {

// The system manager's open, close, channel and Ethernet-scan calls without
// the manager, for tests of the C interface over NativeApi::Attach. Each
// call is recorded as a text ("Open(27000123, 127.0.0.1:5000, 0x3F0004)")
// and answered from the public members; `onClose` runs inside Close (a test
// drops the handle from its module finder there, as a real close does).
// Any thread.
class FakeSystemCalls final : public IOpen, public IClose, public IGetSubchannel, public Discovery::IEthernetDiscovery {
public:
    std::uint32_t Open(const std::string& device, const std::string& transport, ZORV_OperatingMode modes,
                       ResultCode& result) override {
        Record("Open(" + device + ", " + transport + ", " + std::to_string(modes) + ")");
        result = openResult;
        return openResult == ResultCode::Success ? openedHandle : 0;
    }

    ResultCode Close(std::uint32_t handle) override {
        Record("Close(" + std::to_string(handle) + ")");
        return onClose ? onClose(handle) : ResultCode::Success;
    }

    ResultCode GetSubchannel(std::uint32_t deviceHandle, std::uint8_t channelNumber,
                             std::uint32_t* channelHandle) override {
        Record("GetSubchannel(" + std::to_string(deviceHandle) + ", " + std::to_string(channelNumber) + ")");
        if (channelNumber != 1) {
            return ResultCode::InvalidArgument;
        }
        *channelHandle = channelHandleToGive;
        return ResultCode::Success;
    }

    ResultCode DiscoverEthernetDeviceInfo(std::string host1, std::string host2, int portNumber,
                                          unsigned openTimeoutMicroseconds, ZORV_DeviceInfo* /*deviceInfoArray*/,
                                          std::uint16_t deviceInfoArrayLength,
                                          std::uint16_t* numberOfItemsDiscovered) override {
        Record("DiscoverEthernetDeviceInfo(" + host1 + ", " + host2 + ", " + std::to_string(portNumber) + ", " +
               std::to_string(openTimeoutMicroseconds) + ", " + std::to_string(deviceInfoArrayLength) + ")");
        *numberOfItemsDiscovered = 0;
        return ResultCode::Success;
    }

    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    ResultCode openResult = ResultCode::Success;
    std::uint32_t openedHandle = 0x77;
    std::uint32_t channelHandleToGive = 0x78;
    std::function<ResultCode(std::uint32_t)> onClose;

private:
    void Record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

}  // namespace Corvelin::MotionControl::Testing
