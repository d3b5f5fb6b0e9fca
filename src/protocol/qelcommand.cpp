#include "protocol/qelcommand.h"

#include <optional>
#include <utility>

#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "protocol/qelmessageutilities.h"
#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Protocol::Qel {

namespace {

// The moment a positive wait ends: elapsed time is counted in whole
// milliseconds, so the wait lasts until maxWait + 1 ms have passed. A wait
// too long to express on the clock has no deadline at all.
std::optional<QelCommand::Clock::time_point> DeadlineOf(QelCommand::Clock::time_point sentAt,
                                                        std::chrono::milliseconds maxWait) {
    using namespace std::chrono;
    const auto headroom = duration_cast<milliseconds>(QelCommand::Clock::time_point::max() - sentAt);
    if (maxWait >= headroom - milliseconds(1)) {
        return std::nullopt;
    }
    return sentAt + maxWait + milliseconds(1);
}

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
    if (maxWait == InfiniteWait) {
        while (!processor.WaitForMessageProcessedAfter(sentAt, std::nullopt)) {
        }
        return ResultCode::Success;
    }
    if (maxWait < NoWait) {
        return processor.GetLastMessageProcessedAt() > sentAt ? ResultCode::Success : ResultCode::Timeout;
    }
    return processor.WaitForMessageProcessedAfter(sentAt, DeadlineOf(sentAt, maxWait)) ? ResultCode::Success
                                                                                       : ResultCode::Timeout;
}

}  // namespace Corvelin::MotionControl::Protocol::Qel
