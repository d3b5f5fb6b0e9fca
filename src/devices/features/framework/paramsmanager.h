#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "utilities/resultcode.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices::Features {

// Which of a feature's records a pending copy belongs to: a port, a scenario
// or an axis index for features that hold several records of one type, and 0
// for features that hold one.
using ParamsIndex = std::uint16_t;

// The pending copies of one parameter feature's record, one per batch (and
// per index, for features with several records).
//
// A setting is written one field at a time, but the controller takes the
// whole record in one message. Writes that belong to one batch (one imported
// settings text) gather in the batch's copy, which is sent once when the
// batch completes or dropped when it is abandoned. A write without a batch
// gets a fresh copy that is sent at once and kept nowhere.
//
// T is the record as laid out in the feature's messages; a new copy is
// value-initialised (all bytes zero) and then seeded from the feature's
// cache by the caller.
//
// The map has a recursive mutex of its own. The copies themselves are not
// locked: the writes of one batch come from the one thread that applies it.
template <typename T>
class ParamsManager {
public:
    ParamsManager() = default;
    ParamsManager(const ParamsManager&) = delete;
    ParamsManager& operator=(const ParamsManager&) = delete;

    // The batch's existing copy for `index` (created = false), or a new zero
    // copy (created = true) that is kept under the batch when one is given.
    // Empty, with created = false, when no copy can be allocated.
    std::shared_ptr<T> GetOrCreateParams(std::optional<std::int32_t> batch, bool& created, ParamsIndex index = 0) {
        created = false;
        std::shared_ptr<T> params;
        if (batch) {
            params = GetExistingParams(*batch, index);
            if (params) {
                return params;
            }
        }
        try {
            params = std::make_shared<T>();
            if (batch) {
                Threading::LockGuard lock(mutex_);
                pending_[*batch][index] = params;
            }
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        created = true;
        return params;
    }

    // The batch's copy for `index`, or empty.
    std::shared_ptr<T> GetExistingParams(std::int32_t batch, ParamsIndex index = 0) const {
        Threading::LockGuard lock(mutex_);
        const auto found = pending_.find(batch);
        if (found == pending_.end()) {
            return nullptr;
        }
        const auto record = found->second.find(index);
        return record != found->second.end() ? record->second : nullptr;
    }

    // Every copy of the batch, by ascending index; empty when the batch has
    // not touched the feature.
    std::map<ParamsIndex, std::shared_ptr<T>> GetExistingParamsByIndex(std::int32_t batch) const {
        Threading::LockGuard lock(mutex_);
        const auto found = pending_.find(batch);
        return found != pending_.end() ? found->second : std::map<ParamsIndex, std::shared_ptr<T>>{};
    }

    // Forgets every copy of the batch (nothing if there is none).
    void Abandon(std::int32_t batch) {
        Threading::LockGuard lock(mutex_);
        pending_.erase(batch);
    }

    // Forgets the batch's copy for one index only.
    void Abandon(std::int32_t batch, ParamsIndex index) {
        Threading::LockGuard lock(mutex_);
        const auto found = pending_.find(batch);
        if (found == pending_.end()) {
            return;
        }
        found->second.erase(index);
        if (found->second.empty()) {
            pending_.erase(found);
        }
    }

    // The batch contract of a parameter feature's IUpdateParams, for the
    // record at `index`:
    //   seed(index, T&) -> ResultCode  fills a new copy from the cache without
    //                                  asking the controller (22 when nothing
    //                                  is cached);
    //   write(T&) -> ResultCode        writes the one field (12 for a key the
    //                                  feature does not have);
    //   send(index, const T&) -> ResultCode  sends the record and caches it.
    // 5 when no copy can be allocated. A failed seed keeps no copy, so the
    // settings manager's load and retry seeds a fresh one. With a batch the
    // write waits in the copy (0); without one the copy is sent at once.
    template <typename Seed, typename Write, typename Send>
    ResultCode UpdateParams(std::optional<std::int32_t> batch, ParamsIndex index, Seed&& seed, Write&& write,
                            Send&& send) {
        bool created = false;
        const std::shared_ptr<T> params = GetOrCreateParams(batch, created, index);
        if (!params) {
            return ResultCode::Fail;
        }
        if (created) {
            if (const ResultCode seeded = seed(index, *params); seeded != ResultCode::Success) {
                // Only this index: writes the batch made to other records
                // of the feature stay pending.
                if (batch) {
                    Abandon(*batch, index);
                }
                return seeded;
            }
        }
        if (const ResultCode written = write(*params); written != ResultCode::Success) {
            return written;
        }
        if (batch) {
            return ResultCode::Success;
        }
        return send(index, *params);
    }

    // The batch contract of ICompleteBatchUpdate: sends the batch's copies,
    // one message per index in ascending order, with send(index, const T&).
    // 0 when the batch never touched the feature. The first failure ends the
    // sending and is returned; the copies already sent are dropped, the
    // failing one and those after it stay until the batch is abandoned.
    template <typename Send>
    ResultCode CompleteBatchUpdate(std::int32_t batch, Send&& send) {
        const std::map<ParamsIndex, std::shared_ptr<T>> pending = GetExistingParamsByIndex(batch);
        for (const auto& [index, params] : pending) {
            if (const ResultCode sent = send(index, *params); sent != ResultCode::Success) {
                return sent;
            }
            Abandon(batch, index);
        }
        Abandon(batch);
        return ResultCode::Success;
    }

private:
    mutable std::recursive_mutex mutex_;
    std::map<std::int32_t, std::map<ParamsIndex, std::shared_ptr<T>>> pending_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
