/*
 * Looks up modules by handle for code under test, from a map that the test fills and empties. A
 * lookup checks the started flag first and the map second, so a stopped finder gives the same
 * answer for known and unknown handles. One mutex covers both the flag and the map.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "core/igetcreatedmodule.h"

namespace Corvelin::MotionControl::Testing {

// The system manager's module finder without the manager: handles the test
// maps to modules, and a started flag (8 while false). Any thread.
class FakeModuleFinder : public IGetCreatedModule {
public:
    ResultCode GetCreatedModule(std::uint32_t handle, std::shared_ptr<Devices::IQelModule>& module) override {
        std::lock_guard lock(mutex_);
        if (!started_) {
            // The caller's pointer is left as it was here, whereas an unknown handle resets it.
            return ResultCode::StartRequired;
        }
        const auto found = modules_.find(handle);
        if (found == modules_.end()) {
            module.reset();
            return ResultCode::InvalidHandle;
        }
        module = found->second;
        return ResultCode::Success;
    }

    ResultCode GetCreatedModuleForRegistration(std::uint32_t handle,
                                               std::shared_ptr<Devices::IQelModule>& module,
                                               std::uint64_t& registrationEnds) override {
        // The lookup takes and releases the mutex itself; holding it here too would deadlock, as
        // it is not recursive. registrationEnds is written only on success.
        const ResultCode found = GetCreatedModule(handle, module);
        if (found == ResultCode::Success) {
            registrationEnds = module->GetCallbackRegistrationEnds();
        }
        return found;
    }

    void Add(std::uint32_t handle, std::shared_ptr<Devices::IQelModule> module) {
        std::lock_guard lock(mutex_);
        modules_[handle] = std::move(module);
    }
    // Drops the finder's hold, as a close does.
    void Remove(std::uint32_t handle) {
        // Declared before the lock, so it is destroyed after the unlock: if this was the last
        // owner, the module's destructor runs without the mutex held.
        std::shared_ptr<Devices::IQelModule> dropped;
        std::lock_guard lock(mutex_);
        if (const auto found = modules_.find(handle); found != modules_.end()) {
            dropped = std::move(found->second);
            modules_.erase(found);
        }
    }
    void SetStarted(bool started) {
        std::lock_guard lock(mutex_);
        started_ = started;
    }

private:
    std::mutex mutex_;
    bool started_ = true;
    std::map<std::uint32_t, std::shared_ptr<Devices::IQelModule>> modules_;
};

}  // namespace Corvelin::MotionControl::Testing
