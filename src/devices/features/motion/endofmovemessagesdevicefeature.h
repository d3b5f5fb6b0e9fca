#pragma once

#include <memory>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Switches the controller's end-of-move messages on or off. It remembers
// nothing, so every call sends: the controller's state is its own.
class EndOfMoveMessagesDeviceFeature : public DeviceFeature, public IEndOfMoveMessagesDeviceFeature {
public:
    EndOfMoveMessagesDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~EndOfMoveMessagesDeviceFeature() override = default;

    // 12 and nothing sent for a mode other than 1 and 2; otherwise the send's
    // result (0, 19, 5, 10).
    ResultCode SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode mode) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
