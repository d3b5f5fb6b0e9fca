#pragma once

#include <memory>

#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"
#include "devices/features/framework/devicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Sends the header-only yes-flash-programming message 0x0017 with both
// parameter bytes 0, also on a channel device. Takes no messages.
class YesFlashProgrammingDeviceFeature : public DeviceFeature, public IYesFlashProgrammingDeviceFeature {
public:
    YesFlashProgrammingDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode SendYesFlashProgramming() override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
