#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/motion/imovejogdevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotormovedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Jogs the channel (HCMSG_PZMOT_MOVE_JOG, second parameter the direction:
// 1 forward, 2 reverse).
class MoveJogDeviceFeature : public PiezoInertialMotorMoveDeviceFeature, public IMoveJogDeviceFeature {
public:
    // See PiezoInertialMotorMoveDeviceFeature for the pointers.
    MoveJogDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveJogDeviceFeature() override = default;

    // 25 without a stage (nothing sent); else the send's failure (19 before
    // the device is connected), 0, or 4 when the wait runs out.
    ResultCode MoveJog(Protocol::Qel::HostControllerProtocol::JogMoveDirection direction,
                       std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
