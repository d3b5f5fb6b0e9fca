#pragma once

#include <cstdint>
#include <memory>

#include "devices/features/motion/movecompletiondevicefeature.h"
#include "devices/features/piezoinertialmotor/ipiezoinertialmotorstatussetter.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {
class IIsConnectedProductSet;
}  // namespace Corvelin::MotionControl::Devices::Features

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// What the inertial motor channel's moves share, on the motor channels'
// completion machinery: the move ends on its own completion message
// (HCMSG_PZMOT_MOVE_COMPLETED, or HCMSG_PZMOT_MOVE_STOPPED for the stop),
// whose 14-byte block of the own channel goes to the status setter and ends
// the wait, also when there is no setter. As on every motor channel, a move
// waiting for its completion also ends with 5 and the Warning "The move
// stopped before it completed" when its own channel reports the move
// stopped (the stop feature's HCMSG_PZMOT_MOVE_STOPPED, or the stage
// channels' general stop), and with 16 when no reply can come (the device
// closed, the stream gone); a stop of another channel ends nothing. A null
// stage query makes no stage check; each move makes its checks in its own
// order (see the moves).
//
// The move is sent and awaited on the caller's thread; the completion is
// handled on the stream's reader thread. No lock and no state of its own.
class PiezoInertialMotorMoveDeviceFeature : public MoveCompletionDeviceFeature {
public:
    ~PiezoInertialMotorMoveDeviceFeature() override = default;

protected:
    // The setter and the stage query are not owned, may be null and must
    // outlive the feature.
    PiezoInertialMotorMoveDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::uint16_t completionMessageId,
                                        IPiezoInertialMotorStatusSetter* statusSetter,
                                        IIsConnectedProductSet* connectedProduct,
                                        std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
