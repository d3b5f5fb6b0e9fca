#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/motion/imovehomedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class IIsConnectedProductSet;

// Homes a motor channel: sends the home message and completes on the
// controller's homed message for the own channel, or fails (5, with a
// Warning) when the channel reports the move stopped first.
class MoveHomeDeviceFeature : public DeviceFeature, public IMoveHomeDeviceFeature {
public:
    // `connectedProduct` is not owned and must outlive the feature; null
    // counts as no stage set.
    MoveHomeDeviceFeature(FirmwareVersion requiredFirmwareVersion, IIsConnectedProductSet* connectedProduct,
                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveHomeDeviceFeature() override = default;

    // Accepts a homed message of exactly 6 bytes whose channel byte carries
    // the own channel. Another size is logged and ignored; another channel is
    // ignored silently.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    // 25 without a stage (nothing sent); otherwise the send's failure (19
    // before the module has bound the command, 5 without a controller
    // address, 10 when the packet could not be written), 0, or 4 (Timeout).
    ResultCode MoveHome(std::chrono::milliseconds maxWait) override;

private:
    IIsConnectedProductSet* const connectedProduct_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
