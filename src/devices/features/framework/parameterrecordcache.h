#pragma once

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "core/resultcode.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

// The last record a parameter feature received or sent: empty until the
// first store, then never emptied.
//
// One recursive mutex guards the record and is held while a store reports
// its change, so the notifications of one record go out before the next
// record is taken, and a consumer may read the cache again on that thread.
template <typename T>
class ParameterRecordCache {
public:
    // 22 (DataNotLoaded) while nothing is cached.
    ResultCode CopyTo(T& out) const {
        Threading::LockGuard lock(mutex_);
        if (!cache_) {
            return ResultCode::DataNotLoaded;
        }
        std::memcpy(&out, cache_.get(), sizeof(T));
        return ResultCode::Success;
    }

    // Takes `record`. A record equal to the cache changes nothing; otherwise
    // changed(old, record, first) runs after the copy, still under the lock
    // (on the first store `old` is all zeros and `first` is true).
    // 9 when the cache cannot be allocated.
    template <typename Changed>
    ResultCode Store(const T& record, Changed&& changed) {
        Threading::LockGuard lock(mutex_);
        const bool first = !cache_;
        if (first) {
            try {
                cache_ = std::make_shared<T>();
            } catch (const std::bad_alloc&) {
                return ResultCode::AllocationError;
            }
        } else if (std::memcmp(cache_.get(), &record, sizeof(T)) == 0) {
            return ResultCode::Success;
        }
        const T old = *cache_;
        std::memcpy(cache_.get(), &record, sizeof(T));
        changed(old, record, first);
        return ResultCode::Success;
    }

private:
    mutable std::recursive_mutex mutex_;
    std::shared_ptr<T> cache_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
