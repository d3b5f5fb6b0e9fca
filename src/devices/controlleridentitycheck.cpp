/*
 * Gates a device's requests on a small state machine guarded by one mutex. Requests enter through
 * BeforeSend and the connect sequence through CheckNow; both can run Check, which asks the
 * controller without holding the lock and then settles the state. A stream error turns a confirmed
 * controller back to unchecked, so the next request asks again. Threads that find a check under
 * way wait on the condition variable, which is signalled whenever a check ends or is overruled by
 * Waive or Refuse.
 */
#include "devices/controlleridentitycheck.h"

#include <utility>

#include "utilities/boundedforlog.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Devices {

namespace {

// Longer than any ask: its write (2 s at most) and its wait for the reply.
constexpr std::chrono::milliseconds OtherCheckWait{10000};

bool IsTransportCode(ResultCode code) {
    return code == ResultCode::TransportError || code == ResultCode::TransportClosed;
}

// A count per thread rather than a flag, so scopes can nest: with two open it is 2, and ending the
// inner one leaves 1, still delivering.
thread_local int deliveryDepth = 0;

}  // namespace

ControllerIdentityCheck::ControllerIdentityCheck(std::uint32_t serialNumber, std::string deviceString,
                                                 std::string transport,
                                                 std::shared_ptr<Logging::IAddTextToLog> logger, AskController ask)
    : serialNumber_(serialNumber),
      deviceString_(std::move(deviceString)),
      transport_(std::move(transport)),
      logger_(std::move(logger)),
      ask_(std::move(ask)) {}

ResultCode ControllerIdentityCheck::BeforeSend() {
    std::unique_lock lock(mutex_);
    // Loops because the state can change whenever the lock is released: after a wait the other
    // check may have failed, leaving Unchecked, and this thread then does the asking itself.
    for (;;) {
        switch (state_) {
            case State::NotConnected:
            case State::Confirmed:
            case State::Waived:
                return ResultCode::Success;
            case State::Refused:
                return ResultCode::TransportClosed;
            case State::Checking:
                if (checker_ == std::this_thread::get_id()) {
                    // The check's own requests.
                    return ResultCode::Success;
                }
                // The delivery test comes first so that such a thread never reaches the wait.
                if (IsDelivering() || !WaitForOtherCheck(lock)) {
                    return ResultCode::TransportClosed;
                }
                break;
            case State::Unchecked:
                if (askingEnded_) {
                    return ResultCode::TransportClosed;
                }
                if (IsDelivering()) {
                    // The reply would have to come through this very thread:
                    // the next request of another thread checks.
                    return ResultCode::TransportClosed;
                }
                if (const ResultCode checked = Check(lock, false); checked != ResultCode::Success) {
                    // Requests see a refused controller as a closed transport; only CheckNow
                    // reports DeviceNotFound.
                    return checked == ResultCode::DeviceNotFound ? ResultCode::TransportClosed : checked;
                }
                break;
        }
    }
}

ResultCode ControllerIdentityCheck::CheckNow() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Checking && checker_ != std::this_thread::get_id() && !WaitForOtherCheck(lock)) {
        return ResultCode::TransportClosed;
    }
    if (state_ == State::Refused) {
        return ResultCode::DeviceNotFound;
    }
    // Asks even if the controller is already confirmed, so each connect makes a fresh comparison.
    return Check(lock, true);
}

void ControllerIdentityCheck::Notified(ZORV_NotificationId id) {
    if (id != ZORV_NotificationId_DataStreamError) {
        return;
    }
    std::lock_guard lock(mutex_);
    // Only Confirmed falls back, so a refusal or a waiver outlasts a dropped stream.
    if (state_ == State::Confirmed) {
        state_ = State::Unchecked;
    }
}

void ControllerIdentityCheck::Waive() {
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Refused) {
            return;
        }
        state_ = State::Waived;
    }
    // Wakes requests waiting for a check, which need not wait for its reply once the state has
    // left Checking.
    changed_.notify_all();
}

void ControllerIdentityCheck::Refuse() {
    {
        std::lock_guard lock(mutex_);
        state_ = State::Refused;
    }
    changed_.notify_all();
}

void ControllerIdentityCheck::EndAsking() {
    std::lock_guard lock(mutex_);
    askingEnded_ = true;
}

bool ControllerIdentityCheck::IsRefused() {
    std::lock_guard lock(mutex_);
    return state_ == State::Refused;
}

bool ControllerIdentityCheck::IsConfirmed() {
    std::lock_guard lock(mutex_);
    return state_ == State::Confirmed;
}

bool ControllerIdentityCheck::WaitForOtherCheck(std::unique_lock<std::mutex>& lock) {
    // The predicate guards against spurious wakeups, and the lock is released during the wait so
    // that the checker can settle the state.
    return changed_.wait_for(lock, OtherCheckWait, [this] { return state_ != State::Checking; });
}

// Expects the lock held and returns with it held, but releases it twice in between, so callers
// must not rely on a state read earlier.
ResultCode ControllerIdentityCheck::Check(std::unique_lock<std::mutex>& lock, bool atConnect) {
    const State before = state_;
    state_ = State::Checking;
    checker_ = std::this_thread::get_id();
    // The ask's own requests come back through BeforeSend, which takes this mutex; holding it here
    // would deadlock. They pass because checker_ already names this thread.
    lock.unlock();
    ZORV_HardwareInfo record{};
    const ResultCode asked = ask_ ? ask_(record) : ResultCode::NotInitialized;
    lock.lock();
    checker_ = std::thread::id();
    ResultCode result = ResultCode::Success;
    bool refused = false;
    // Waive or Refuse may have acted while the lock was free, and their decision wins over the
    // reply.
    if (state_ != State::Checking) {
        // Waived meanwhile.
        result = state_ == State::Refused ? ResultCode::DeviceNotFound : ResultCode::Success;
    } else if (asked == ResultCode::Success) {
        refused = record.serialNumber != serialNumber_;
        state_ = refused ? State::Refused : State::Confirmed;
        result = refused ? ResultCode::DeviceNotFound : ResultCode::Success;
    } else if (atConnect && !IsTransportCode(asked)) {
        // No record to compare: the connect goes on as it always did.
        state_ = before == State::Unchecked ? State::Unchecked : State::Confirmed;
        // The connect succeeds without a record in both cases, but a controller that was Unchecked
        // before stays so and is asked again by the next request.
        result = ResultCode::Success;
    } else {
        // Asked again by the next request.
        state_ = State::Unchecked;
        result = asked;
    }
    // Waiters can take the mutex at once, and the log line is written without holding up other
    // requests.
    lock.unlock();
    changed_.notify_all();
    if (refused) {
        LogRefusal(record.serialNumber);
    }
    lock.lock();
    return result;
}

bool ControllerIdentityCheck::IsDelivering() { return deliveryDepth != 0; }

ControllerIdentityCheck::DeliveryScope::DeliveryScope() { ++deliveryDepth; }

ControllerIdentityCheck::DeliveryScope::~DeliveryScope() { --deliveryDepth; }

// Reads only constant members, so it needs no lock.
void ControllerIdentityCheck::LogRefusal(std::uint32_t reported) const {
    if (!logger_) {
        return;
    }
    logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                     "The controller on " + Utilities::EscapedAndQuoted(transport_) + " reports serial number " +
                         std::to_string(reported) + ", not " + Utilities::BoundedForLog(deviceString_) +
                         ": nothing more is sent to it for that device");
}

}  // namespace Corvelin::MotionControl::Devices
