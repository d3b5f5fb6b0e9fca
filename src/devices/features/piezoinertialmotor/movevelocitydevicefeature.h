#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/motion/imovevelocitydevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotormovedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Moves the channel continuously (HCMSG_PZMOT_MOVE_VELOCITY, second
// parameter the direction) and returns once it is written. It is filed under
// the completion message but takes none: the channel's other moves do.
class MoveVelocityDeviceFeature : public PiezoInertialMotorMoveDeviceFeature, public IMoveVelocityDeviceFeature {
public:
    // See PiezoInertialMotorMoveDeviceFeature for the pointers.
    MoveVelocityDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoInertialMotorStatusSetter* statusSetter,
       IIsConnectedProductSet* connectedProduct, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveVelocityDeviceFeature() override = default;

    // 19 before the device is connected, then 25 without a stage (nothing
    // sent); else the send's result.
    ResultCode MoveVelocity(Protocol::Qel::HostControllerProtocol::VelocityMoveDirection direction) override;
    // Takes nothing.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
