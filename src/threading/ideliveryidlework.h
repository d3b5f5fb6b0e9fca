#pragma once

namespace Corvelin::MotionControl::Threading {

// Work a callback delivery's thread takes on while it has no calls to run:
// the reading of the stream whose callbacks it runs. A status read and the
// callback it raises then cost one wake-up between them (the delivery's, on
// the data), not one for a reading thread and another for the delivery's.
// The work passes to another thread (the stream's reader) while calls run,
// so it never waits for a callback.
//
// Set on a delivery by its owner (CallbackDelivery::SetIdleWork), which
// keeps it alive until it has taken it off again. WaitAndWork and LetGo are
// called on the delivery's thread alone, one at a time; Wake on any.
class IDeliveryIdleWork {
public:
    virtual ~IDeliveryIdleWork() = default;

    // With no call waiting or running: takes the work, waits until there is
    // some to do or Wake is called, does what is ready (the calls it raises
    // go to the delivery, whose thread is marked meanwhile) and returns.
    // Blocks for as long as nothing comes; holds no lock of the delivery.
    virtual void WaitAndWork() = 0;

    // Before the delivery runs calls, or ends: the work passes to another
    // thread until the next WaitAndWork. Never waits for application code.
    virtual void LetGo() = 0;

    // Makes a WaitAndWork under way, or the next one, return at once. Any
    // thread, under the delivery's lock too; never blocks.
    virtual void Wake() = 0;
};

}  // namespace Corvelin::MotionControl::Threading
