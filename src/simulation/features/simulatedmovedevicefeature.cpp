/*
 * Turns move requests into engine calls and the engine's end-of-move callbacks into reply
 * messages. Request stores the reply source and the move id together, and MoveCompleted and
 * Stopped both run through Reply with the answer chosen at construction. Reply compares ids, sends
 * if the flag allows it, then drops the subscription that the request made.
 */
#include "simulation/features/simulatedmovedevicefeature.h"

#include <utility>
#include <vector>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

// A null status becomes an empty function, which Reply tests before calling; such a feature sends
// no status but can still unsubscribe.
SimulatedMoveDeviceFeature::SimulatedMoveDeviceFeature(std::uint16_t messageId, ISimulatedMovementManager& engine,
                                                       IMovementStatusStore* status, Answer onCompleted,
                                                       Answer onStopped)
    : SimulatedMoveDeviceFeature(messageId, engine,
                                 Replies{Ids::HCMSG_MOT_MOVE_COMPLETED, Ids::HCMSG_MOT_MOVE_STOPPED,
                                         Ids::HCMSG_MOT_MOVE_HOMED,
                                         status == nullptr ? std::function<std::vector<std::byte>()>{}
                                                           : [status] { return status->GetStatusPacket(); }},
                                 onCompleted, onStopped) {}

SimulatedMoveDeviceFeature::SimulatedMoveDeviceFeature(std::uint16_t messageId, ISimulatedMovementManager& engine,
                                                       Replies replies, Answer onCompleted, Answer onStopped)
    : SimulatedQelDeviceFeature(true, {{messageId, 0}}),
      engine_(engine),
      replies_(std::move(replies)),
      onCompleted_(onCompleted),
      onStopped_(onStopped) {}

// A newer request overwrites both values, so a late callback for the older move fails the id check
// in Reply: once id 3 is replaced by 5, a completion for 3 sends nothing, unless the answer is
// StoppedAnyId.
void SimulatedMoveDeviceFeature::Request(SimulatedMovementType kind, std::int32_t value, std::byte source) {
    std::lock_guard lock(mutex_);
    replySource_ = source;
    moveId_ = engine_.RequestMove(kind, value, this);
}

void SimulatedMoveDeviceFeature::MoveCompleted(bool endOfMoveMessages, const std::int64_t& moveId) {
    Reply(onCompleted_, endOfMoveMessages, moveId);
}

void SimulatedMoveDeviceFeature::Stopped(bool endOfMoveMessages, const std::int64_t& moveId) {
    Reply(onStopped_, endOfMoveMessages, moveId);
}

void SimulatedMoveDeviceFeature::Reply(Answer answer, bool endOfMoveMessages, std::int64_t moveId) {
    if (answer == Answer::Nothing) {
        return;
    }
    std::optional<std::byte> source;
    std::int64_t ownId = 0;
    {
        std::lock_guard lock(mutex_);
        source = replySource_;
        ownId = moveId_;
    }
    if (answer != Answer::StoppedAnyId && moveId != ownId) {
        return;
    }
    std::byte channel{};
    // Unsubscribe sends nothing, so it needs neither a source nor a channel. Another answer that
    // lacks one of them returns here and leaves the subscription as it is.
    if (answer != Answer::Unsubscribe && (!source || !GetChannel(channel))) {
        return;
    }
    if (endOfMoveMessages) {
        switch (answer) {
        case Answer::Completed:
        case Answer::StoppedAnyId: {
            if (replies_.status) {
                const std::vector<std::byte> record = replies_.status();
                SendExtendedResponse(answer == Answer::Completed ? replies_.completedId : replies_.stoppedId,
                                     record.data(), static_cast<std::uint16_t>(record.size()), *source);
            }
            break;
        }
        case Answer::Homed:
            SendHeaderResponse(replies_.homedId, channel, std::byte{0}, *source);
            break;
        default:
            break;
        }
    }
    // A request made since the answered move (the host may already have its
    // answer and asked again) keeps the subscription its own answer needs.
    std::lock_guard lock(mutex_);
    // The feature's lock is taken before the engine's, the same order as in Request. A
    // StoppedAnyId answer to a foreign id stays subscribed, because the ids differ here.
    if (moveId_ == moveId) {
        engine_.UnsubscribeFromSimulatedMoveEnded(this);
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Features
