#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "devices/features/framework/istatussetter.h"

namespace Corvelin::MotionControl::Testing {

// A status store that records every record handed to it. Like a real store
// it refuses, with 5, a record whose size is not its expected size; a test
// can also make it fail every call. Safe to call from the stream's reader
// thread while a test reads it.
class FakeStatusSetter : public Devices::Features::IStatusSetter {
public:
    explicit FakeStatusSetter(std::uint16_t expectedSize = 12) : expectedSize_(expectedSize) {}

    ResultCode SetStatus(const std::byte* block, std::uint32_t size) override {
        std::lock_guard lock(mutex_);
        calls_.emplace_back(block, block + size);
        if (size != expectedSize_) {
            return ResultCode::Fail;
        }
        return result_;
    }

    std::uint16_t GetExpectedStatusSize() override { return expectedSize_; }

    // Every record passed to SetStatus, in call order, accepted or not.
    std::vector<std::vector<std::byte>> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    void SetResult(ResultCode result) {
        std::lock_guard lock(mutex_);
        result_ = result;
    }

private:
    const std::uint16_t expectedSize_;
    mutable std::mutex mutex_;
    std::vector<std::vector<std::byte>> calls_;
    ResultCode result_ = ResultCode::Success;
};

}  // namespace Corvelin::MotionControl::Testing
