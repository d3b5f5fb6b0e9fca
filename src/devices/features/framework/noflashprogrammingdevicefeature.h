#pragma once

#include <memory>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Tells the controller, when a device is opened, that the host will not
// program its flash memory. The message names the controller by its own
// address.
class NoFlashProgrammingDeviceFeature : public DeviceFeature, public INoFlashProgrammingDeviceFeature {
public:
    NoFlashProgrammingDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~NoFlashProgrammingDeviceFeature() override = default;

    // 19 while the command knows no remote address, else the send's result.
    ResultCode SendNoFlashProgramming() override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
