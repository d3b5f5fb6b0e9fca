#include "protocol/replytimeestimate.h"

namespace Corvelin::MotionControl::Protocol::Qel {

namespace {

// The newest reply weighs a quarter.
constexpr ReplyTimeEstimate::Duration::rep NewestShare = 4;

}  // namespace

void ReplyTimeEstimate::Record(Duration elapsed) {
    const Duration::rep sample = elapsed.count() > 0 ? elapsed.count() : 1;
    const Duration::rep average = average_.load(std::memory_order_relaxed);
    average_.store(average == 0 ? sample : average + (sample - average) / NewestShare, std::memory_order_relaxed);
}

ReplyTimeEstimate::Duration ReplyTimeEstimate::Get() const {
    return Duration(average_.load(std::memory_order_relaxed));
}

ReplyTimeEstimate::Duration ReplyTimeEstimate::SpinBudget() const {
    const Duration average = Get();
    if (average <= Duration::zero() || average > SpinCeiling) {
        return Duration::zero();
    }
    // A quarter more than the average catches most replies of a steady link.
    return average + average / 4;
}

}  // namespace Corvelin::MotionControl::Protocol::Qel
