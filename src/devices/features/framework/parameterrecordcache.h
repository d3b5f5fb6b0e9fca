#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "utilities/resultcode.h"
#include "devices/features/framework/paramsmanager.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

// The last record a parameter feature received or sent, per index (index 0
// for features with one record): empty until an index's first store, then
// never emptied. Records are `recordLength` bytes.
//
// One recursive mutex guards the records and is held while a store reports
// its change, so the notifications of one record go out before the next
// record is taken, and a consumer may read the cache again on that thread.
class ParameterRecordCache {
public:
    // (before, after, first): on a first store `before` is all zeros.
    using Changed = std::function<void(std::span<const std::byte>, std::span<const std::byte>, bool)>;

    explicit ParameterRecordCache(std::uint16_t recordLength) : recordLength_(recordLength) {}

    // 22 (DataNotLoaded) while nothing is cached for `index`.
    ResultCode CopyTo(ParamsIndex index, std::byte* out) const;

    // Takes `record` for `index`. A record equal to the cache changes
    // nothing (unless `reportUnchanged`: `changed` then runs with `before`
    // equal to `after`); otherwise `changed` runs after the copy, still under
    // the lock. 9 when the record cannot be allocated.
    ResultCode Store(ParamsIndex index, const std::byte* record, const Changed& changed,
                     bool reportUnchanged = false);

    // Runs `read` under the lock, so that state a feature keeps beside its
    // records (and changes while a store reports, under this lock) is read
    // consistently with them.
    template <typename Read>
    decltype(auto) Locked(Read&& read) const {
        Threading::LockGuard lock(mutex_);
        return std::forward<Read>(read)();
    }

private:
    const std::uint16_t recordLength_;
    mutable std::recursive_mutex mutex_;
    std::map<ParamsIndex, std::vector<std::byte>> records_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
