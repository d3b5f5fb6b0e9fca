#pragma once

#include <mutex>

#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

// The lock that keeps a feature's cache equal to the record the controller
// received last. A feature that caches what it sends owns one, and every set
// of that feature holds it from the record it starts from (the record given,
// or the cache it reads for a read-modify-write) to the record it caches,
// through the send and the store. Concurrent sets of one feature so follow
// each other whole. Without it, one thread could send and cache its record
// while another's record, sent before it, is cached after it: the cache
// would then hold a record the controller no longer has.
//
// What it does not cover:
// - replies: a reply takes only the cache's lock, never this one (also a
//   reply that a simulated controller answers on the sending thread, under
//   it). The cache's lock is taken under this one, never the other way
//   round;
// - waits: it is never held across a wait for a reply;
// - callbacks: it is a marked library lock (Threading::LockGuard), so the
//   application callbacks raised under it are held back until it is
//   released.
//
// Recursive: a set made of sets (a setting write or a batch sending through
// the record set) takes it again on the thread that holds it.
//
// Threads: any application thread; taking it blocks while another thread's
// set holds it, for one send and one store.
class SendLock {
public:
    // Holds the lock for its scope.
    class Held {
    public:
        explicit Held(SendLock& lock) : guard_(lock.mutex_) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        const Threading::LockGuard guard_;
    };

private:
    std::recursive_mutex mutex_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
