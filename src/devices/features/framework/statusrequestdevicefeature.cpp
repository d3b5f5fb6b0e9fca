#include "devices/features/framework/statusrequestdevicefeature.h"

#include <utility>

#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr std::chrono::milliseconds NoStatusWait{0};
constexpr std::chrono::milliseconds InfiniteWait{-1};

}  // namespace

StatusRequestDeviceFeature::StatusRequestDeviceFeature(std::vector<IRequestStatus*> sources)
    : sources_(std::move(sources)) {}

ResultCode StatusRequestDeviceFeature::RequestStatus(std::chrono::milliseconds wait) {
    // Neither "do not wait" nor "wait without limit" has a deadline: every
    // source gets the caller's wait as it is. Any other negative wait has run
    // out once the first source has answered.
    const bool hasDeadline = wait != NoStatusWait && wait != InfiniteWait;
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
            if (wait < NoStatusWait) {
                return ResultCode::Timeout;
            }
            // A positive wait's deadline lies after the start (saturated),
            // so the difference stays in range.
            remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (remaining <= NoStatusWait) {
                return ResultCode::Timeout;
            }
        }
    }
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
