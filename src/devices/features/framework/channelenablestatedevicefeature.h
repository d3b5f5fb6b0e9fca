#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/ichannelenablestatedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and sets whether a channel is enabled. A set is verified by reading
// the state back after the product's settle time, since some controllers
// take a moment to switch their drive stage.
class ChannelEnableStateDeviceFeature : public DeviceFeature, public IChannelEnableStateDeviceFeature {
public:
    // A settle time of 0 means no pause before the read-back.
    ChannelEnableStateDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::chrono::milliseconds settleTime,
                                    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~ChannelEnableStateDeviceFeature() override = default;

    // Caches the state byte of a 6-byte reply, whatever its value; any other
    // size is logged at Error and ignored.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    // 19 before the module has bound the command.
    ResultCode GetChannelEnableState(ZORV_EnableState* state, std::chrono::milliseconds wait) override;
    // 19 before the module has bound the command; the set's own failure
    // otherwise; with a wait of 0 no read-back.
    ResultCode SetChannelEnableState(ZORV_EnableState state, std::chrono::milliseconds wait) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const std::chrono::milliseconds settleTime_;
    std::mutex stateMutex_;
    std::optional<ZORV_EnableState> state_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
