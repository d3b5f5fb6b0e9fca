#pragma once

namespace Corvelin::MotionControl::Threading {

// The handshake a worker body reports through: entered as its first action,
// exited as its last.
class IWorkerNotifications {
public:
    virtual ~IWorkerNotifications() = default;

    virtual void NotifyWorkerEntered() = 0;
    virtual void NotifyWorkerExited() = 0;
};

}  // namespace Corvelin::MotionControl::Threading
