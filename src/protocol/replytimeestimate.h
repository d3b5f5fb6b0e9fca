#pragma once

#include <atomic>
#include <chrono>

namespace Corvelin::MotionControl::Protocol::Qel {

// How long replies have recently taken to reach a waiting command (from the
// moment before sending to the moment the reply was seen processed), and
// from that, how long the command may spin on the processed time before it
// blocks.
//
// Blocking costs a wake-up by the reader thread that is a sizeable part of a
// fast round trip (loopback or a close network); spinning costs a core for
// the spin. So a command spins only where replies recently came within
// SpinCeiling, and then only for about as long as they took: not at all
// before the first reply, nor where replies take milliseconds (serial
// ports), where the wake-up is noise. The simulated stream answers during
// the write, so its replies are in before any spin.
//
// A running average of the last few replies: one slow reply does not stop
// the spinning for long, and a link that turns slow stops it after a few.
// Updated and read from any thread without a lock; concurrent updates may
// lose one another, which only blurs the average.
class ReplyTimeEstimate {
public:
    using Duration = std::chrono::nanoseconds;

    // Replies slower than this on average are waited for by blocking alone.
    static constexpr Duration SpinCeiling = std::chrono::microseconds(500);

    ReplyTimeEstimate() = default;
    ReplyTimeEstimate(const ReplyTimeEstimate&) = delete;
    ReplyTimeEstimate& operator=(const ReplyTimeEstimate&) = delete;

    // One reply that took `elapsed` from the send.
    void Record(Duration elapsed);

    // The average so far; zero before the first reply.
    Duration Get() const;

    // How long after the send a waiting command may spin: the average with a
    // margin for jitter, or zero (block at once) when there is no average or
    // it exceeds SpinCeiling.
    Duration SpinBudget() const;

private:
    std::atomic<Duration::rep> average_{0};
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
