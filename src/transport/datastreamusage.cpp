/*
 * Keeps a shared stream's user count and mode in step under one mutex, so a reader never sees the
 * count at zero with the old mode.
 */
#include "transport/datastreamusage.h"

#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Transport {

DataStreamUsage::DataStreamUsage(DataStreams::DataStreamMode mode) : mode_(mode) {}

std::int32_t DataStreamUsage::IncrementUseCount() {
    Threading::LockGuard lock(mutex_);
    return ++useCount_;
}

std::int32_t DataStreamUsage::DecrementUseCount() {
    Threading::LockGuard lock(mutex_);
    // A new record starts at 0 with its constructor's mode. Only reaching exactly 0 resets the
    // mode, so each decrement must pair with an earlier increment.
    --useCount_;
    if (useCount_ == NoUsers) {
        mode_ = ModeWithoutUsers;
    }
    return useCount_;
}

std::int32_t DataStreamUsage::GetUseCount() const {
    Threading::LockGuard lock(mutex_);
    return useCount_;
}

DataStreams::DataStreamMode DataStreamUsage::GetMode() const {
    Threading::LockGuard lock(mutex_);
    return mode_;
}

// GetMode locks and copies the mode; the text is then made without the lock.
std::string DataStreamUsage::GetModeDisplayText() const { return GetModeDisplayText(GetMode()); }

std::string DataStreamUsage::GetModeDisplayText(DataStreams::DataStreamMode mode) {
    switch (mode) {
        case DataStreams::DataStreamMode::DeviceDiscovery:
            return "DeviceDiscovery";
        case DataStreams::DataStreamMode::GeneralUse:
            return "GeneralUse";
    }
    return "Unknown";
}

}  // namespace Corvelin::MotionControl::Transport
