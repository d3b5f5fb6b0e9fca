#pragma once

namespace Corvelin::MotionControl::Devices {

// Ends the application's callback registrations of a unit (a device with
// its channels, or one channel) when its last handle is closed, so that no
// callback of it runs once the close has returned, and opens them again when
// the unit is handed out anew.
//
// The system manager calls these on the closing (or opening) thread. A
// close calls EndCallbackRegistrations, shuts the device down where that is
// due, then WaitForCallbacksUnderWay, holding no library lock for the wait.
class IEndCallbackRegistrations {
public:
    virtual ~IEndCallbackRegistrations() = default;

    // Removes every notification, packet and packets-transceived callback
    // and refuses new registrations (11, InvalidHandle) until
    // AcceptCallbackRegistrations. Takes only the registries' own locks,
    // calls out to nothing and never blocks, so it may run under the
    // handle lock.
    virtual void EndCallbackRegistrations() = 0;

    // Takes registrations again. Never blocks; may run under the handle lock.
    virtual void AcceptCallbackRegistrations() = 0;

    // Stops the stream reporting written bytes to the unit when no
    // packets-transceived callback is left, then blocks until no callback of
    // the unit is under way on another thread. A call under way on this
    // thread (a callback closing its own device) is not waited for, nor one
    // on a thread that is itself waiting for this one (a ring of callbacks:
    // see Threading::CallbackCalls). Must be
    // called without a library lock held: a callback under way may call the
    // library.
    virtual void WaitForCallbacksUnderWay() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
