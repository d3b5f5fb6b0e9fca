#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/imovementstatusstore.h"
#include "simulation/isimulatedmoveended.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Base of the six move features: a move message becomes a request to the
// channel's engine, and the engine's callbacks become the completion
// messages. Keeps the reply source and the id of its latest request; a
// feature reports only its latest request.
//
// Threads: ProcessPayload on the stream's writing thread, the callbacks on
// the engine's tick. The reply source and the move id are guarded by the
// feature's own mutex, held across the request so that a completion on the
// very next tick finds the id; it is never held while sending or while
// calling back into the engine from a callback. The engine and the status
// store are the controller's and outlive the feature; the engine stops
// ticking before the feature goes.
class SimulatedMoveDeviceFeature : public SimulatedQelDeviceFeature, public ISimulatedMoveEnded {
public:
    void MoveCompleted(bool endOfMoveMessages, const std::int64_t& moveId) override;
    void Stopped(bool endOfMoveMessages, const std::int64_t& moveId) override;

protected:
    // How a feature answers each callback.
    enum class Answer {
        Nothing,
        // Only for its own id: send the status as 0x0464 (when the flag is
        // on), then unsubscribe.
        Completed,
        // Only for its own id: the header-only homed message (when the flag
        // is on) with the channel byte, then unsubscribe.
        Homed,
        // Only for its own id: unsubscribe.
        Unsubscribe,
        // Whatever the id: the status as 0x0466 (when the flag is on), then
        // unsubscribe.
        StoppedAnyId
    };

    // The messages a family of move features answers with (Completed,
    // StoppedAnyId and Homed) and the status record they carry after the
    // channel word (empty for a feature that sends no status).
    struct Replies {
        std::uint16_t completedId;
        std::uint16_t stoppedId;
        std::uint16_t homedId;
        std::function<std::vector<std::byte>()> status;
    };

    // The motor features: 0x0464 and 0x0466 with the status store's record,
    // 0x0444 homed.
    // status may be null for a feature that sends no status.
    SimulatedMoveDeviceFeature(std::uint16_t messageId, ISimulatedMovementManager& engine,
                               IMovementStatusStore* status, Answer onCompleted, Answer onStopped);
    SimulatedMoveDeviceFeature(std::uint16_t messageId, ISimulatedMovementManager& engine, Replies replies,
                               Answer onCompleted, Answer onStopped);

    // Records the source and asks the engine, in one step.
    void Request(SimulatedMovementType kind, std::int32_t value, std::byte source);

private:
    void Reply(Answer answer, bool endOfMoveMessages, std::int64_t moveId);

    ISimulatedMovementManager& engine_;
    const Replies replies_;
    const Answer onCompleted_;
    const Answer onStopped_;

    mutable std::mutex mutex_;
    std::optional<std::byte> replySource_;
    std::int64_t moveId_ = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
