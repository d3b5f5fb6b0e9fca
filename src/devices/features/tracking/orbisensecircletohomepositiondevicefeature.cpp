/*
 * Sends one message that starts the move home and returns the result of sending it.
 */
#include "devices/features/tracking/orbisensecircletohomepositiondevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// No completion is waited for here, so Success does not mean the circle has arrived.
ResultCode OrbisenseCircleToHomePositionDeviceFeature::OrbisenseCircleToHomePosition() {
    // Unlike the diameter, an unbound move reports 10, not 19.
    return SendHeader(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_PZ_MOVE_OBCIRCTOHOMEPOS,
                      std::byte{0}, std::byte{0}, ResultCode::InternalError);
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
