#pragma once

#include <memory>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/idisconnectdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Tells the controller that the host disconnects; sent when a device is
// closed for the last time.
class DisconnectDeviceFeature : public DeviceFeature, public IDisconnectDeviceFeature {
public:
    DisconnectDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                            std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~DisconnectDeviceFeature() override = default;

    // The send's result: 19 before the module has bound the command.
    ResultCode Disconnect() override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
