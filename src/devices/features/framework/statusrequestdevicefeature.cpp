#include "devices/features/framework/statusrequestdevicefeature.h"

#include <utility>

#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr std::chrono::milliseconds NoWait{0};

}  // namespace

StatusRequestDeviceFeature::StatusRequestDeviceFeature(std::vector<IRequestStatus*> sources)
    : sources_(std::move(sources)) {}

ResultCode StatusRequestDeviceFeature::RequestStatus(std::chrono::milliseconds wait) {
    // Only a positive wait has a deadline: "do not wait", "wait without
    // limit" and the other negative waits reach every source as they are.
    const bool hasDeadline = wait > NoWait;
    // The steady clock, so that a change of the wall clock cannot stretch or
    // cut short the wait.
    const auto deadline = Threading::WaitDeadline::FromNow(wait);
    std::chrono::milliseconds remaining = wait;
    for (IRequestStatus* source : sources_) {
        if (source == nullptr) {
            continue;
        }
        const ResultCode result = source->RequestStatus(remaining);
        if (result != ResultCode::Success) {
            return result;
        }
        if (hasDeadline) {
            remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (remaining <= NoWait) {
                return ResultCode::Timeout;
            }
        }
    }
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
