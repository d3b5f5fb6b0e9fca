/*
 * Turns a jog message into a signed relative move whose length comes from the stored jog
 * parameters, not from the message.
 */
#include "simulation/features/simulatedmovejogdevicefeature.h"

#include "protocol/commandids.h"
#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {
constexpr std::byte Reverse{2};
}  // namespace

SimulatedMoveJogDeviceFeature::SimulatedMoveJogDeviceFeature(ISimulatedMovementManager& engine,
                                                             IMovementStatusStore& status, IJogParamsStore& jog)
    : SimulatedMoveDeviceFeature(Ids::HCMSG_MOT_MOVE_JOG, engine, &status, Answer::Completed, Answer::Nothing),
      jog_(jog) {}

void SimulatedMoveJogDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                   std::size_t /*payloadSize*/) {
    // Read when the message arrives, so a later change affects only later jogs. A step of
    // -2147483648 reversed is 2147483648, which fits 64 bits and narrows to 2147483647.
    const std::int64_t step = jog_.GetJogParams().stepSize;
    // Negated through 64 bits: the most negative step saturates.
    const std::int32_t value =
        Utilities::SaturatingNarrow<std::int32_t>(header.GetParam2() == Reverse ? -step : step);
    // The engine adds the value to the position it finds when it takes the request.
    Request(SimulatedMovementType::Jog, value, header.GetDestinationAddress());
}

}  // namespace Corvelin::MotionControl::Simulation::Features
