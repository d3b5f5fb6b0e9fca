/*
 * Starts the pulse parameter acquisition and blocks the caller until the channel reports the
 * result. The constructor registers for the acquired message, PulseParaAcquire sends the request
 * and waits, and ProcessQelMessage decides on the reader thread whether a message ends that wait.
 */
#include "devices/features/piezoinertialmotor/pulseparaacquiredevicefeature.h"

#include <utility>

#include "devices/features/stage/iisconnectedproductset.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

namespace PulseAcquireIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The base gets a copy of the command because bases are initialized first and the member then
// moves from the same parameter.
PulseParaAcquireDeviceFeature::PulseParaAcquireDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IIsConnectedProductSet* connectedProduct,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion),
                    {QelProcessorKey(PulseAcquireIds::HCMSG_PZMOT_PULSE_PARA_ACQUIRED, 0)}, command),
      connectedProduct_(connectedProduct),
      command_(std::move(command)) {
    // A stop ends the acquisition, and the controller then sends no acquired
    // message: the stop report of the channel ends the wait, as for a move.
    EndWaitsWhenChannelStops();
}

// The stage check comes before the send, so a refused call starts nothing on the controller.
ResultCode PulseParaAcquireDeviceFeature::PulseParaAcquire(std::chrono::milliseconds wait) {
    if (connectedProduct_ != nullptr && !connectedProduct_->IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    return command_->SendHeaderMessageAndWaitForResponse(PulseAcquireIds::HCMSG_PZMOT_PULSE_PARA_ACQUIRE,
                                                         std::byte{0}, wait, *this);
}

// The return value ends the wait or leaves it running: 6 bytes for the own channel give true, 6
// bytes for another channel give false.
bool PulseParaAcquireDeviceFeature::ProcessQelMessage(std::uint16_t, const std::vector<std::byte>& packet) {
    constexpr std::size_t headerLength = 6;
    if (packet.size() != headerLength) {
        LogUnexpectedSize(*this, "HCMSG_PZMOT_PULSE_PARA_ACQUIRED", packet.size(), "at least 6");
        return false;
    }
    return command_->CheckChannel(packet);
}

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
