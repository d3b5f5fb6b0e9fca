#pragma once

#include <chrono>
#include <stop_token>

namespace Corvelin::MotionControl::Protocol::Qel {

// Ends the replies waited for without limit on behalf of a module that is
// shut down or whose stream has failed: no reply can come, and such a wait
// would otherwise last for ever. A module is named by the address provider
// its commands are bound to (the module itself).
//
// Abandon and Resume come from the module's owner (shutdown, stream
// notifications); Watch from any command's waiting thread. Any thread; a
// short lock, never blocks otherwise.
class AbandonedWaits {
public:
    // Stops every watch of `owner` and every later one until Resume(owner)
    // or Forget(holder). `holder` is the object that answers for the owner
    // and may forget it when it goes.
    static void Abandon(const void* owner, const void* holder);
    // Watches of `owner` run normally again (it is bound or reconnected).
    static void Resume(const void* owner);
    // The holder is gone: its owner's mark goes with it.
    static void Forget(const void* holder);

    // Watches `owner` for as long as it lives: its token stops when the
    // owner's waits are abandoned, at once when they are already or were
    // abandoned at or after `since` (the request went out before it, so
    // its reply is lost even if the owner has recovered since).
    class Watch {
    public:
        Watch(const void* owner, std::chrono::steady_clock::time_point since);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

        std::stop_token Token() const { return source_.get_token(); }
        bool Abandoned() const { return source_.stop_requested(); }

    private:
        const void* const owner_;
        std::stop_source source_;
    };
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
