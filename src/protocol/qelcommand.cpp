#include "protocol/qelcommand.h"

#include <optional>
#include <stop_token>
#include <utility>

#include "protocol/abandonedwaits.h"
#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/qelmessageutilities.h"
#include "threading/deferredcallbacks.h"
#include "threading/waitdeadline.h"
#include "threading/workerthread.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Protocol::Qel {

namespace {

// The moment a positive wait ends: elapsed time is counted in whole
// milliseconds, so the wait lasts until maxWait + 1 ms have passed. A wait
// too long to express on the clock has no deadline at all.
std::optional<QelCommand::Clock::time_point> DeadlineOf(QelCommand::Clock::time_point sentAt,
                                                        std::chrono::milliseconds maxWait) {
    using Threading::WaitDeadline;
    const auto deadline = WaitDeadline::After(WaitDeadline::After(sentAt, maxWait), std::chrono::milliseconds(1));
    if (WaitDeadline::IsUnbounded(deadline)) {
        return std::nullopt;
    }
    return deadline;
}

// Lets the other hardware thread of the core run while spinning.
inline void RelaxCpu() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

// Processed-time reads between two clock reads while spinning.
constexpr int ReadsPerClockRead = 32;

}  // namespace

void QelCommand::InitializeComms(Devices::IGetRemoteAddress* address, Devices::IGetRemoteChannel* channel,
                                 std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    std::lock_guard lock(bindingMutex_);
    binding_ = Binding{true, address, channel, std::move(stream)};
}

bool QelCommand::IsInitialized() const {
    std::lock_guard lock(bindingMutex_);
    return binding_.initialized;
}

QelCommand::Binding QelCommand::GetBinding() const {
    std::lock_guard lock(bindingMutex_);
    return binding_;
}

bool QelCommand::GetRemoteAddress(std::byte& address) const {
    auto* provider = GetBinding().address;
    return provider != nullptr && provider->GetRemoteAddress(address);
}

bool QelCommand::GetRemoteChannel(std::byte& channel) const {
    auto* provider = GetBinding().channel;
    return provider != nullptr && provider->GetRemoteChannel(channel);
}

bool QelCommand::CheckChannel(const std::vector<std::byte>& packet) const {
    std::byte channel{0};
    if (!GetRemoteChannel(channel)) {
        return false;
    }
    const std::byte ident = Utilities::QelMessageUtilities::ExtractChannelIdent(packet);
    return (ident & channel) == channel;
}

ResultCode QelCommand::WaitForResponse(Clock::time_point sentAt, std::chrono::milliseconds maxWait,
                                       const Devices::Features::IGetLastMessageProcessedAt& processor) const {
    if (maxWait == NoWait) {
        return ResultCode::Success;
    }
    if (maxWait < NoWait && maxWait != InfiniteWait) {
        return processor.GetLastMessageProcessedAt() > sentAt ? ResultCode::Success : ResultCode::Timeout;
    }
    const Binding binding = GetBinding();
    // The callbacks the request raised (its sent packet, say) go before the
    // wait, unless this thread holds a library lock or its callbacks already
    // nest as deep as they may; else at the call's end.
    Threading::DeferredCallbacks::RunHeldBackIfUnlocked();
    const std::optional<Clock::time_point> deadline =
        maxWait == InfiniteWait ? std::nullopt : DeadlineOf(sentAt, maxWait);

    const ReplyTimeEstimate::Duration spin = replyTimes_.SpinBudget();
    Clock::time_point spinUntil = sentAt + spin;
    if (deadline && *deadline < spinUntil) {
        spinUntil = *deadline;
    }
    if (processor.GetLastMessageProcessedAt() > sentAt ||
        (spin > ReplyTimeEstimate::Duration::zero() && SpinForReply(processor, sentAt, spinUntil))) {
        return ReplyArrived(sentAt);
    }

    const std::stop_token cancel = Threading::WorkerThread::CurrentThreadStopToken();
    // Limited or not, the wait also ends when no reply can come any more
    // (the module is closed or shut down, its stream failed or went away)
    // and, for a move, home or acquisition, when its channel reports that it
    // stopped.
    std::optional<std::byte> stoppingChannel;
    if (std::byte channel{0}; processor.WaitEndsWhenChannelStops() && binding.channel != nullptr &&
                              binding.channel->GetRemoteChannel(channel)) {
        stoppingChannel = channel;
    }
    const AbandonedWaits::Watch watch(binding.address, sentAt, stoppingChannel);
    std::stop_source either;
    const std::stop_callback fromWorker(cancel, [&either] { either.request_stop(); });
    const std::stop_callback fromOwner(watch.Token(), [&either] { either.request_stop(); });
    while (!processor.WaitForMessageProcessedAfter(sentAt, deadline, either.get_token())) {
        switch (watch.GetEnding()) {
            case AbandonedWaits::Ending::Abandoned:
                return ResultCode::TransportClosed;
            case AbandonedWaits::Ending::MoveStopped:
                processor.MoveStoppedBeforeCompletion();
                return ResultCode::Fail;
            case AbandonedWaits::Ending::None:
                break;
        }
        // The deadline has passed or the worker is stopping; without a
        // deadline only a reply, the cancel or an ending above ends the wait.
        if (deadline || cancel.stop_requested()) {
            return ResultCode::Timeout;
        }
    }
    return ReplyArrived(sentAt);
}

bool QelCommand::SpinForReply(const Devices::Features::IGetLastMessageProcessedAt& processor,
                              Clock::time_point sentAt, Clock::time_point until) {
    while (true) {
        for (int read = 0; read < ReadsPerClockRead; ++read) {
            if (processor.GetLastMessageProcessedAt() > sentAt) {
                return true;
            }
            RelaxCpu();
        }
        if (Clock::now() >= until) {
            return processor.GetLastMessageProcessedAt() > sentAt;
        }
    }
}

ResultCode QelCommand::ReplyArrived(Clock::time_point sentAt) const {
    replyTimes_.Record(Clock::now() - sentAt);
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Protocol::Qel
