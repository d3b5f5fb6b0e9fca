#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/motion/imoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotormovedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Moves the channel to its programmed position (HCMSG_PZMOT_MOVE_ABSOLUTE
// as a header message, second parameter 0).
class MoveAbsoluteToProgrammedPositionDeviceFeature : public PiezoInertialMotorMoveDeviceFeature, public IMoveAbsoluteToProgrammedPositionDeviceFeature {
public:
    // See PiezoInertialMotorMoveDeviceFeature for the pointers.
    MoveAbsoluteToProgrammedPositionDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveAbsoluteToProgrammedPositionDeviceFeature() override = default;

    // 25 without a stage (nothing sent); else the send's failure (19 before
    // the device is connected), 0, or 4 when the wait runs out.
    ResultCode MoveAbsoluteToProgrammedPosition(std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
