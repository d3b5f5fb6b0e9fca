#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>

namespace Corvelin::MotionControl::Protocol::Qel {

// Ends the waits for a reply that can no longer come, or that no longer
// matters:
//  - every wait of a module that is closed, shut down or whose stream has
//    failed or been removed (the module's waits are abandoned), limited or
//    not: no reply can come, and a wait would otherwise last its whole limit
//    or for ever;
//  - every wait of a module closed while it stays bound (a rack's bay while
//    the rack stays open): its caller has let it go;
//  - the wait of a move, home or pulse-parameter acquisition for its
//    completion when the controller reports that channel stopped: the
//    completion will never come.
// A module is named by the address provider its commands are bound to (the
// module itself); a channel by its channel ident.
//
// Abandon, Resume, Close, Reopen and Forget come from the module's owner
// (close, shutdown, stream notifications); MoveStopped from the stream's
// reader thread (the stop feature); Watch from any command's waiting thread.
// Any thread; a short lock, never blocks otherwise.
class AbandonedWaits {
public:
    // Why a watch ended.
    enum class Ending { None, Abandoned, MoveStopped };

    // Stops every watch of `owner` and every later one until Resume(owner)
    // or Forget(holder). `holder` is the object that answers for the owner
    // and may forget it when it goes.
    static void Abandon(const void* owner, const void* holder);
    // Watches of `owner` run normally again (it is bound or reconnected);
    // `holder` answers for it from now on.
    static void Resume(const void* owner, const void* holder);
    // The module is closed but stays bound: its watches stop as Abandon
    // stops them until Reopen(owner), whatever Abandon and Resume say
    // meanwhile (they follow its stream).
    static void Close(const void* owner, const void* holder);
    static void Reopen(const void* owner, const void* holder);
    // The holder is gone: its owner's marks go with it.
    static void Forget(const void* holder);
    // The controller of `owner` reports the move on `channel` stopped: the
    // move watches of that channel end, and so does every one made later
    // whose request went out before now.
    static void MoveStopped(const void* owner, std::byte channel);

    // Watches `owner` for as long as it lives: its token stops when the
    // owner's waits are abandoned, at once when they are already or were
    // abandoned at or after `since` (the request went out before it, so
    // its reply is lost even if the owner has recovered since). With a
    // `moveChannel`, the watch also stops when a stop of that channel is
    // reported at or after `since`.
    class Watch {
    public:
        Watch(const void* owner, std::chrono::steady_clock::time_point since,
              std::optional<std::byte> moveChannel = std::nullopt);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

        std::stop_token Token() const { return source_.get_token(); }
        // The first reason the watch ended; None while it runs.
        Ending GetEnding() const { return ending_.load(); }
        bool Abandoned() const { return GetEnding() == Ending::Abandoned; }

    private:
        friend class AbandonedWaits;
        // Under the registry's lock.
        void End(Ending ending);

        const void* const owner_;
        const std::optional<std::byte> moveChannel_;
        std::atomic<Ending> ending_{Ending::None};
        std::stop_source source_;
    };

private:
    // Under the registry's lock: stops every watch of `owner` now, and every
    // later one for a request sent before now.
    static void StopWatches(const void* owner);
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
