#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/motion/imoveabsolutedevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotormovedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Moves the channel to a position (HCMSG_PZMOT_MOVE_ABSOLUTE with the
// channel word and the position, unchanged).
class MoveAbsoluteDeviceFeature : public PiezoInertialMotorMoveDeviceFeature, public IMoveAbsoluteDeviceFeature {
public:
    // See PiezoInertialMotorMoveDeviceFeature for the pointers.
    MoveAbsoluteDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveAbsoluteDeviceFeature() override = default;

    // 19 before the device is connected, then 25 without a stage (nothing
    // sent); else the send's failure, 0, or 4 when the wait runs out.
    ResultCode MoveAbsolute(std::int32_t position, std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
