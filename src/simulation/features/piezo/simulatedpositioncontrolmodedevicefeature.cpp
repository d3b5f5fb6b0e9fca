/*
 * Passes each message through the inherited row and, after a mode set, sends a request built from
 * the same header through that row again to produce the answer. The reply depends on this call
 * order.
 */
#include "simulation/features/piezo/simulatedpositioncontrolmodedevicefeature.h"

#include <array>
#include <cstring>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

namespace PzModeIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The channel lambda captures this before the base is constructed, so it may run only once
// construction has finished.
SimulatedPositionControlModeDeviceFeature::SimulatedPositionControlModeDeviceFeature(
    ISimulatedPositionControlModeReadOnlyStore& store, IRequestSetPositionControlMode& engine)
    : SimulatedParameterDeviceFeature(HeaderValueRow<ZORV_PZ_PositionControlMode>(
          {PzModeIds::HCMSG_PZ_SET_POSCONTROLMODE, PzModeIds::HCMSG_PZ_REQ_POSCONTROLMODE, PzModeIds::HCMSG_PZ_GET_POSCONTROLMODE},
          false, [this] { return Channel(); }, [&store] { return store.GetPositionControlMode(); },
          [&engine](ZORV_PZ_PositionControlMode mode) { engine.RequestSetPositionControlMode(mode); })) {}

void SimulatedPositionControlModeDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                               std::size_t payloadSize) {
    // Comes first because the request below reads the store; in the other order the answer would
    // carry the mode from before the set.
    SimulatedParameterDeviceFeature::ProcessPayload(header, payload, payloadSize);
    if (header.GetMessageId() != PzModeIds::HCMSG_PZ_SET_POSCONTROLMODE) {
        return;
    }
    // The set's own header, renamed as the request, so the answer is framed
    // exactly as an asked one.
    std::array<std::byte, 6> request{};
    // Low byte first: 0x0641 becomes 0x41, 0x06.
    request[0] = static_cast<std::byte>(PzModeIds::HCMSG_PZ_REQ_POSCONTROLMODE & 0xFFU);
    request[1] = static_cast<std::byte>((PzModeIds::HCMSG_PZ_REQ_POSCONTROLMODE >> 8U) & 0xFFU);
    request[2] = header.GetParam1();
    request[3] = header.GetParam2();
    // Not swapped, since the built header stands for a message from the host.
    request[4] = header.GetDestination();
    request[5] = header.GetSource();
    SimulatedParameterDeviceFeature::ProcessPayload(Header(request.data()), nullptr, 0);
}

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
