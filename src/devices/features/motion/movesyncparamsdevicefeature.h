#pragma once

#include <memory>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/motion/imovesyncparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Sends the parameters of a synchronised move (0x0A03, no channel word, no
// reply).
class MoveSyncParamsDeviceFeature : public DeviceFeature, public IMoveSyncParamsDeviceFeature {
public:
    MoveSyncParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode SetMoveSyncParams(const ZORV_MoveSyncParams& params) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
