#pragma once

#include <cstdint>
#include <functional>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

// Ends the application's callback registrations of a unit (a device with
// its channels, or one channel) when its last handle is closed, so that no
// callback of it runs once the close has returned, and opens them again when
// the unit is handed out anew. A unit that stays up after that close (a
// rack's bay, or the rack, while the other keeps their stream open) has its
// waits ended here too; a unit that shuts down ends them as it does.
//
// The system manager calls these on the closing (or opening) thread. A
// close calls EndCallbackRegistrations (and EndWaits for a unit that stays
// up), shuts the device down where that is due, then
// SyncBytesWrittenAndWaitForCallbacksUnderWay, holding no library lock for
// the wait.
class IEndCallbackRegistrations {
public:
    virtual ~IEndCallbackRegistrations() = default;

    // Removes every notification, packet and packets-transceived callback
    // and refuses new registrations (11, InvalidHandle) until
    // AcceptCallbackRegistrations. Takes only the registries' own locks,
    // calls out to nothing and never blocks but for a registration under
    // way (RegisterUnlessEndedSince), so it may run under the handle lock.
    virtual void EndCallbackRegistrations() = 0;

    // Takes registrations again. Never blocks; may run under the handle lock.
    virtual void AcceptCallbackRegistrations() = 0;

    // How many times EndCallbackRegistrations has run. Never blocks.
    virtual std::uint64_t GetCallbackRegistrationEnds() = 0;

    // Runs `registration` (one of the unit's own callback registrations,
    // which must not call the system manager) unless the registrations have
    // been ended since GetCallbackRegistrationEnds gave `ends`: 11
    // (InvalidHandle) then, even when they have been taken again since; else
    // `registration`'s result. So a registration made through a handle, which
    // reads `ends` in the same step as the handle's look-up, either lands
    // before that handle's close ends the registrations (and is ended with
    // them) or is refused, also when the unit is handed out again meanwhile.
    // Blocks EndCallbackRegistrations while `registration` runs.
    virtual ResultCode RegisterUnlessEndedSince(std::uint64_t ends,
                                                const std::function<ResultCode()>& registration) = 0;

    // Ends every wait of a call on the unit (16, TransportClosed), and every
    // later one, until ResumeWaits; the stream's own failures and recoveries
    // do not lift it. Takes only the wait registry's lock and never blocks.
    virtual void EndWaits() = 0;
    // Lets the unit's waits run again (it is handed out anew). Never blocks.
    virtual void ResumeWaits() = 0;

    // Runs the callbacks the calling thread holds back (see
    // Threading::DeferredCallbacks), so that nothing they hold waits for
    // this wait's end; stops the stream reporting written bytes to the unit
    // when no packets-transceived callback is left, then blocks until no callback of
    // the unit is under way on another thread. A call under way on this
    // thread (a callback closing its own device) is not waited for, nor one
    // on a thread that is itself waiting for this one (a ring of callbacks:
    // see Threading::CallbackCalls). Must be called without a library lock
    // held: a callback under way may call the library.
    virtual void SyncBytesWrittenAndWaitForCallbacksUnderWay() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
