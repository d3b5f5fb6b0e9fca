#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/motion/imoverelativedevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotormovedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Moves the channel by a distance (HCMSG_PZMOT_MOVE_RELATIVE with the
// channel word and the distance), or by its programmed distance (as a header
// message, second parameter 0).
class MoveRelativeDeviceFeature : public PiezoInertialMotorMoveDeviceFeature, public IMoveRelativeDeviceFeature {
public:
    // See PiezoInertialMotorMoveDeviceFeature for the pointers.
    MoveRelativeDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveRelativeDeviceFeature() override = default;

    // Both: 19 before the device is connected, then 25 without a stage
    // (nothing sent); else the send's failure, 0, or 4 when the wait runs out.
    ResultCode MoveRelative(std::int32_t distance, std::chrono::milliseconds maxWait) override;
    ResultCode MoveRelativeByProgrammedDistance(std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
