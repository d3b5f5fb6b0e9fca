#pragma once

#include <chrono>
#include <optional>
#include <stop_token>

namespace Corvelin::MotionControl::Devices::Features {

// What a waiting command needs of its feature: the time the feature last
// accepted a message, and a way to sleep until that time moves.
class IGetLastMessageProcessedAt {
public:
    virtual ~IGetLastMessageProcessedAt() = default;

    // The clock's epoch until the feature has accepted its first message.
    virtual std::chrono::steady_clock::time_point GetLastMessageProcessedAt() const = 0;

    // Blocks until a message accepted strictly after `after` is recorded,
    // until `deadline` has passed (no deadline: without limit) or until
    // `cancel` stops (the waiting thread's owner is shutting it down). True
    // when such a message was recorded. Called on the waiting command's
    // thread, never on the reader thread that records the time.
    virtual bool WaitForMessageProcessedAfter(std::chrono::steady_clock::time_point after,
                                              std::optional<std::chrono::steady_clock::time_point> deadline,
                                              const std::stop_token& cancel) const = 0;

    // True for a move, home or pulse-parameter acquisition waiting for its
    // completion: a stop reported for the command's channel ends the wait,
    // with 5 (Fail). False by default.
    virtual bool WaitEndsWhenChannelStops() const { return false; }
    // Called on the waiting thread when a stop ended the wait, so the feature
    // can say so in its log. Nothing by default.
    virtual void MoveStoppedBeforeCompletion() const {}
};

}  // namespace Corvelin::MotionControl::Devices::Features
