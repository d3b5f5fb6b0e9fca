/*
 * Plays a device on a link by matching each packet from the host against scripted steps and
 * carrying out the matched step's replies and pushes. Replies go out on the thread that delivered
 * the packet; delayed pushes go through a queue to a timer thread started on first use. One mutex
 * guards the steps and records, another the push queue; they are never held together, nor while
 * bytes are handed to the link. Waiting methods sleep on a condition variable signalled after each
 * write and each handled request.
 */
#include "support/scriptedcontroller.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace Corvelin::MotionControl::Testing {

// ---- Step ------------------------------------------------------------------

ScriptedController::Step::Step(ScriptedController& owner, std::vector<std::optional<std::byte>> pattern)
    : owner_(owner), pattern_(std::move(pattern)) {}

ScriptedController::Step& ScriptedController::Step::Reply(std::string_view hex) { return Reply(Hex(hex)); }

// Takes the owner's lock because ReceivePacket copies a step's actions under it. An action added
// after a request has matched applies from the next match on.
ScriptedController::Step& ScriptedController::Step::Reply(Bytes bytes) {
    std::lock_guard lock(owner_.mutex_);
    actions_.push_back({std::move(bytes), nullptr, std::nullopt});
    return *this;
}

// The function runs for each matching request, on the receiving thread and without the lock, so it
// may call back into the controller.
ScriptedController::Step& ScriptedController::Step::ReplyWith(std::function<Bytes(const Bytes& request)> build) {
    std::lock_guard lock(owner_.mutex_);
    actions_.push_back({{}, std::move(build), std::nullopt});
    return *this;
}

ScriptedController::Step& ScriptedController::Step::Push(std::string_view hex, std::chrono::milliseconds delay) {
    return Push(Hex(hex), delay);
}

// The delay counts from the request's arrival. Even a zero delay goes through the timer thread, so
// a push may overtake a reply listed after it.
ScriptedController::Step& ScriptedController::Step::Push(Bytes bytes, std::chrono::milliseconds delay) {
    std::lock_guard lock(owner_.mutex_);
    actions_.push_back({std::move(bytes), nullptr, delay});
    return *this;
}

bool ScriptedController::Step::Matches(const Bytes& request) const {
    return Fits(pattern_, request);
}

bool ScriptedController::Fits(const std::vector<std::optional<std::byte>>& pattern, const Bytes& request) {
    if (request.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < request.size(); ++i) {
        if (pattern[i] && *pattern[i] != request[i]) {
            return false;
        }
    }
    return true;
}

std::string ScriptedController::Step::PatternText() const {
    std::string text;
    for (const auto& value : pattern_) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text += value ? ToHex(&*value, 1) : "??";
    }
    return text;
}

// ---- ScriptedController ------------------------------------------------------

ScriptedController::ScriptedController(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream,
                                       std::uint8_t address)
    : stream_(std::move(stream)),
      ownLink_(stream_ ? std::make_unique<SimulatedStreamLink>(stream_) : nullptr),
      link_(ownLink_.get()),
      address_(address) {
    if (link_ != nullptr) {
        link_->Attach(this, std::byte{address_});
    } else {
        ADD_FAILURE() << "ScriptedController needs a stream";
    }
}

// The link is borrowed and must outlive this controller, which detaches from it in Unregister.
ScriptedController::ScriptedController(ScriptedLink& link, std::uint8_t address) : link_(&link), address_(address) {
    link_->Attach(this, std::byte{address_});
}

ScriptedController::~ScriptedController() { Unregister(); }

ScriptedController::Step& ScriptedController::Expect(std::string_view hexPattern) {
    return AddStep(ParsePattern(hexPattern), true);
}

ScriptedController::Step& ScriptedController::Expect(const Bytes& request) { return AddStep(ToPattern(request), true); }

ScriptedController::Step& ScriptedController::Allow(std::string_view hexPattern) {
    return AddStep(ParsePattern(hexPattern), false);
}

ScriptedController::Step& ScriptedController::Allow(const Bytes& request) { return AddStep(ToPattern(request), false); }

ScriptedController::Step& ScriptedController::AddStep(std::vector<std::optional<std::byte>> pattern, bool once) {
    std::lock_guard lock(mutex_);
    auto& steps = once ? expected_ : allowed_;
    // Steps are held by pointer so that the reference returned for chaining stays valid when the
    // vector grows.
    steps.push_back(std::unique_ptr<Step>(new Step(*this, std::move(pattern))));
    return *steps.back();
}

std::vector<std::optional<std::byte>> ScriptedController::ToPattern(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<std::optional<std::byte>> ScriptedController::ParsePattern(std::string_view hex) {
    std::vector<std::optional<std::byte>> pattern;
    if (!ParseHexPattern(hex, pattern)) {
        ADD_FAILURE() << "Not a hexadecimal byte pattern: \"" << hex << "\"";
    }
    return pattern;
}

void ScriptedController::Push(std::string_view hex, std::chrono::milliseconds delay) { Push(Hex(hex), delay); }

void ScriptedController::Push(Bytes bytes, std::chrono::milliseconds delay) {
    Schedule(std::move(bytes), Clock::now() + delay);
}

void ScriptedController::ReceivePacket(const std::byte* packet, unsigned length) {
    // Taken before any reply goes out, so slow replies don't postpone pushes: with a 20 ms delay
    // and 5 ms spent replying, the push is still due 20 ms after arrival.
    const auto arrived = Clock::now();
    Bytes request;
    if (packet != nullptr) {
        request.assign(packet, packet + length);
    }

    std::vector<Step::Action> actions;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        const Step* step = nullptr;
        // Only the next expected step is compared, which enforces the order. With A then B
        // expected, an early B falls through to the allowed steps; if none fits, it is recorded as
        // unexpected and A stays next. Allowed steps are tried in the order added and are not used
        // up.
        if (nextExpected_ < expected_.size() && expected_[nextExpected_]->Matches(request)) {
            step = expected_[nextExpected_++].get();
        } else {
            for (const auto& allowed : allowed_) {
                if (allowed->Matches(request)) {
                    step = allowed.get();
                    break;
                }
            }
        }
        if (step != nullptr) {
            actions = step->actions_;
        } else {
            unexpected_.push_back("unexpected request [" + ToHex(request) + "], expected " +
                                  (nextExpected_ < expected_.size() ? "[" + expected_[nextExpected_]->PatternText() + "]"
                                                                    : std::string("nothing")));
        }
    }

    // Outside the lock: a reply goes straight to the host's modules, which may
    // write again, to this controller too, on this thread.
    for (const auto& action : actions) {
        if (action.delay) {
            Schedule(action.bytes, arrived + *action.delay);
        } else if (action.build) {
            Write(action.build(request));
        } else {
            Write(action.bytes);
        }
    }

    {
        std::lock_guard lock(mutex_);
        // Counted only after the immediate replies are written, whereas requests_ grows on
        // arrival. If a reply makes the host send a second request on this thread, requests_ holds
        // 2 while handled_ is still 0.
        ++handled_;
    }
    changed_.notify_all();
}

void ScriptedController::Write(const Bytes& bytes) {
    // An empty reply sends and records nothing, so a ReplyWith function can choose to stay silent.
    if (bytes.empty()) {
        return;
    }
    link_->WriteToHost(bytes);
    {
        // Recorded after the link has been given the bytes, so WaitForWritten cannot return before
        // that.
        std::lock_guard lock(mutex_);
        written_.push_back(bytes);
    }
    changed_.notify_all();
}

void ScriptedController::Schedule(Bytes bytes, Clock::time_point due) {
    std::lock_guard lock(timerMutex_);
    // Once the timer is stopping, new pushes are dropped; otherwise one could start a thread that
    // nobody joins.
    if (timerStopping_ || link_ == nullptr) {
        return;
    }
    pending_.emplace(due, std::move(bytes));
    if (!timer_.joinable()) {
        timer_ = std::thread(&ScriptedController::RunTimer, this);
    }
    timerChanged_.notify_all();
}

void ScriptedController::RunTimer() {
    std::unique_lock lock(timerMutex_);
    while (!timerStopping_) {
        if (pending_.empty()) {
            timerChanged_.wait(lock);
            continue;
        }
        const auto first = pending_.begin();
        // A copy: Unregister may clear the queue while this thread waits.
        const Clock::time_point due = first->first;
        // After each wait the loop looks at the queue's front again: while it waits for a push due
        // in 100 ms, one due in 20 ms may be added and must go first.
        if (Clock::now() < due) {
            timerChanged_.wait_until(lock, due);
            continue;
        }
        Bytes bytes = std::move(first->second);
        pending_.erase(first);
        // The write may bring a new request back on this thread, whose push needs this same mutex
        // in Schedule.
        lock.unlock();
        Write(bytes);
        lock.lock();
    }
}

void ScriptedController::StopTimer() {
    std::thread timer;
    {
        std::lock_guard lock(timerMutex_);
        timerStopping_ = true;
        pending_.clear();
        // Moved out so the join happens without the mutex, which RunTimer needs in order to
        // finish. A write already under way completes before the join returns.
        timer = std::move(timer_);
    }
    timerChanged_.notify_all();
    if (timer.joinable()) {
        timer.join();
    }
}

// Only the first call does the work, so the destructor may follow an explicit call. It must not
// run on the timer thread, for instance from host code reacting to a push, because a thread cannot
// join itself.
void ScriptedController::Unregister() {
    {
        std::lock_guard lock(mutex_);
        if (!registered_) {
            return;
        }
        registered_ = false;
    }
    if (link_ != nullptr) {
        link_->Detach(this);
    }
    StopTimer();
}

std::vector<Bytes> ScriptedController::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<Bytes> ScriptedController::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void ScriptedController::ForgetRecorded() {
    std::lock_guard lock(mutex_);
    // Request counts start again from zero, and the minimum keeps the unsigned count from
    // wrapping. Expected steps and unexpected requests are kept, so the final verdict doesn't
    // change.
    handled_ -= std::min(handled_, requests_.size());
    std::vector<Bytes>().swap(requests_);
    std::vector<Bytes>().swap(written_);
}

std::vector<std::string> ScriptedController::Unexpected() const {
    std::lock_guard lock(mutex_);
    return unexpected_;
}

bool ScriptedController::AllExpectationsMet() const {
    std::lock_guard lock(mutex_);
    // Allowed steps that were never used don't matter here, but a single unexpected request makes
    // this false for good.
    return unexpected_.empty() && nextExpected_ == expected_.size();
}

std::string ScriptedController::Describe() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (std::size_t i = nextExpected_; i < expected_.size(); ++i) {
        text += "still expected [" + expected_[i]->PatternText() + "]\n";
    }
    for (const auto& entry : unexpected_) {
        text += entry + "\n";
    }
    return text.empty() ? std::string("all expectations met") : text;
}

bool ScriptedController::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return handled_ >= count; });
}

bool ScriptedController::WaitForWritten(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return written_.size() >= count; });
}

// Looks through everything recorded since the last ForgetRecorded, so requests that came before
// the call count towards `times`.
bool ScriptedController::WaitForRequest(std::string_view hexPattern, std::chrono::milliseconds timeout,
                                        std::size_t times) const {
    const auto pattern = ParsePattern(hexPattern);
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const Bytes& request) {
                   return Fits(pattern, request);
               })) >= times;
    });
}

bool ScriptedController::WaitForExpectations(std::chrono::milliseconds timeout) const {
    {
        std::unique_lock lock(mutex_);
        // The wait's result is ignored because AllExpectationsMet decides, including on unexpected
        // requests. Comparing the two counts holds the wait until the last request's immediate
        // replies are out.
        changed_.wait_for(lock, timeout,
                          [&] { return nextExpected_ == expected_.size() && handled_ == requests_.size(); });
    }
    return AllExpectationsMet();
}

}  // namespace Corvelin::MotionControl::Testing
