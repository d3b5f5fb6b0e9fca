/*
 * Keeps the latest record for each index and decides whether an incoming one is a change. Store
 * compares it byte for byte with the cached copy, overwrites that copy, then runs the callback
 * with the old and new bytes, all under the lock that CopyTo also takes, so a copy never mixes two
 * records.
 */
#include "devices/features/framework/parameterrecordcache.h"

#include <cstring>
#include <new>

#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

ResultCode ParameterRecordCache::CopyTo(ParamsIndex index, std::byte* out) const {
    Threading::LockGuard lock(mutex_);
    const auto found = records_.find(index);
    if (found == records_.end()) {
        return ResultCode::DataNotLoaded;
    }
    std::memcpy(out, found->second.data(), recordLength_);
    return ResultCode::Success;
}

ResultCode ParameterRecordCache::Store(ParamsIndex index, const std::byte* record, const Changed& changed,
                                       bool reportUnchanged) {
    Threading::LockGuard lock(mutex_);
    auto found = records_.find(index);
    const bool first = found == records_.end();
    std::vector<std::byte> before;
    try {
        if (first) {
            found = records_.emplace(index, std::vector<std::byte>(recordLength_)).first;
        } else if (std::memcmp(found->second.data(), record, recordLength_) == 0) {
            if (reportUnchanged) {
                changed(found->second, found->second, false);
            }
            return ResultCode::Success;
        }
        before = found->second;
    } catch (const std::bad_alloc&) {
        return ResultCode::AllocationError;
    }
    // Overwriting before the callback lets a consumer that calls CopyTo from inside it get the new
    // record; the old bytes survive only in `before`.
    std::memcpy(found->second.data(), record, recordLength_);
    changed(before, found->second, first);
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
