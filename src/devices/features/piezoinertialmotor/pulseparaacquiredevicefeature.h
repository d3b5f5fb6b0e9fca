#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/piezoinertialmotor/ipulseparaacquiredevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {
class IIsConnectedProductSet;
}  // namespace Corvelin::MotionControl::Devices::Features

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Starts a stage channel's acquisition of its pulse parameters
// (HCMSG_PZMOT_PULSE_PARA_ACQUIRE, header-only: the channel, 0) and waits
// for the channel's HCMSG_PZMOT_PULSE_PARA_ACQUIRED, a header-only message of
// exactly 6 bytes; another size is logged ("expected at least 6") and ends
// no wait, one for another channel is ignored silently. While it runs the
// channel's status shows the acquiring bit, then the acquired bit. A stop
// reported for the channel (the stop feature's HCMSG_PZMOT_MOVE_STOPPED)
// ends the wait with 5 (Fail) and the Warning a stopped move logs: the
// controller abandons the acquisition and sends no acquired message. A stop
// of another channel ends nothing; a limited wait keeps its limit.
//
// The request is sent and awaited on the caller's thread (no lock held); the
// reply is handled on the stream's reader thread.
class PulseParaAcquireDeviceFeature : public DeviceFeature, public IPulseParaAcquireDeviceFeature {
public:
    // `connectedProduct` is not owned, may be null (no stage check) and must
    // outlive the feature.
    PulseParaAcquireDeviceFeature(FirmwareVersion requiredFirmwareVersion, IIsConnectedProductSet* connectedProduct,
                                  std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~PulseParaAcquireDeviceFeature() override = default;

    ResultCode PulseParaAcquire(std::chrono::milliseconds wait) override;
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

private:
    IIsConnectedProductSet* const connectedProduct_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
