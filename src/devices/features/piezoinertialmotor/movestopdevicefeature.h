#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/motion/imovestopdevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotormovedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Stops the channel (HCMSG_PZMOT_MOVE_STOP, second parameter 0 whatever the
// mode) and completes on HCMSG_PZMOT_MOVE_STOPPED. Sent with or without a
// stage.
class MoveStopDeviceFeature : public PiezoInertialMotorMoveDeviceFeature, public IMoveStopDeviceFeature {
public:
    // See PiezoInertialMotorMoveDeviceFeature for the pointers.
    MoveStopDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveStopDeviceFeature() override = default;

    // The send's failure (19 before the device is connected), 0, or 4 when
    // the wait runs out.
    ResultCode MoveStop(MoveStopMode mode, std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
