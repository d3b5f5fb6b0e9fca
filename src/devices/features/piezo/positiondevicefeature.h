#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/piezo/channelvaluedevicefeature.h"
#include "devices/features/piezo/ipositiondevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The position of a piezo channel in device units: the position the
// controller reports (HCMSG_PZ_REQ_OUTPUTPOS, HCMSG_PZ_GET_OUTPUTPOS;
// notification PositionChanged, 32) and the target position sent to it in
// closed-loop operation (HCMSG_PZ_SET_OUTPUTPOS). See
// ChannelValueDeviceFeature.
class PositionDeviceFeature : public ChannelValueDeviceFeature, public IPositionDeviceFeature {
public:
    PositionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~PositionDeviceFeature() override = default;

    ResultCode GetPosition(std::int16_t* value, std::chrono::milliseconds wait) override {
        return GetValue(value, wait);
    }
    // Sends the target; the cache keeps the last reported position.
    ResultCode SetPosition(const std::int16_t& value) override { return SendValue(value, false); }

    // Always 0.
    ResultCode StorePosition(std::int16_t value) { return StoreValue(value); }

    static Messages PositionMessages();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
