/*
 * Turns two header messages into suspend and resume calls on the move engine. The on or off state
 * lives in the engine, so this class holds only a reference to it.
 */
#include "simulation/features/simulatedendofmovemessagesdevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

SimulatedEndOfMoveMessagesDeviceFeature::SimulatedEndOfMoveMessagesDeviceFeature(IEndOfMoveMessages& engine)
    : SimulatedQelDeviceFeature(true, {{Ids::HCMSG_MOT_RESUME_ENDOFMOVEMSGS, 0},
                                       {Ids::HCMSG_MOT_SUSPEND_ENDOFMOVEMSGS, 0}}),
      engine_(engine) {}

// The message id alone decides; the payload is not read, so it may be null or empty.
void SimulatedEndOfMoveMessagesDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                             std::size_t /*payloadSize*/) {
    switch (header.GetMessageId()) {
    case Ids::HCMSG_MOT_SUSPEND_ENDOFMOVEMSGS:
        engine_.SuspendEndOfMoveMessages();
        break;
    case Ids::HCMSG_MOT_RESUME_ENDOFMOVEMSGS:
        engine_.ResumeEndOfMoveMessages();
        break;
    // Other ids leave the engine untouched.
    default:
        break;
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Features
