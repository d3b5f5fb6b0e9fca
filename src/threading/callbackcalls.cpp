#include "threading/callbackcalls.h"

#include <algorithm>

namespace Corvelin::MotionControl::Threading {

CallbackCalls::Call::Call(CallbackCalls& calls, Key key) : calls_(calls), key_(key) {
    std::lock_guard lock(calls_.mutex_);
    calls_.running_.emplace_back(key_, std::this_thread::get_id());
}

CallbackCalls::Call::~Call() {
    {
        std::lock_guard lock(calls_.mutex_);
        const auto entry = std::find(calls_.running_.begin(), calls_.running_.end(),
                                     std::make_pair(key_, std::this_thread::get_id()));
        if (entry != calls_.running_.end()) {
            calls_.running_.erase(entry);
        }
    }
    calls_.ended_.notify_all();
}

void CallbackCalls::WaitUntilNotCalled(Key key) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] {
        return std::none_of(running_.begin(), running_.end(),
                            [&](const auto& call) { return call.first == key && call.second != self; });
    });
}

void CallbackCalls::WaitUntilNoneCalled() {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] {
        return std::none_of(running_.begin(), running_.end(), [&](const auto& call) { return call.second != self; });
    });
}

}  // namespace Corvelin::MotionControl::Threading
