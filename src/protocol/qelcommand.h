#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "utilities/resultcode.h"
#include "protocol/replytimeestimate.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices {
class IGetRemoteAddress;
class IGetRemoteChannel;
}  // namespace Corvelin::MotionControl::Devices

namespace Corvelin::MotionControl::Devices::Features {
class IGetLastMessageProcessedAt;
}  // namespace Corvelin::MotionControl::Devices::Features

namespace Corvelin::MotionControl::Transport::DataStreams {
class IDataStream;
}  // namespace Corvelin::MotionControl::Transport::DataStreams

namespace Corvelin::MotionControl::Protocol::Qel {

// What the command objects share: the binding to a module (remote address,
// remote channel, stream), the channel check, and the wait for a reply.
//
// The command object does not know which message answers its request: any
// message its feature accepts after the time taken before sending ends the
// wait. The wait sleeps on the feature's last-processed time and is woken
// when the module stamps it, so a reply ends the wait as soon as it has been
// processed. Where this command's replies have recently come within a
// fraction of a millisecond, it first spins on that time for about as long
// as they took, sparing the reader thread's wake-up (ReplyTimeEstimate).
//
// A wait made on a worker thread (a status poll's timer) also ends, with 4,
// as soon as that worker is asked to stop, so stopping it never waits out
// the reply's limit. Any wait, limited or not, ends with 16 as soon as no
// reply can come (AbandonedWaits: the module is closed or shut down, its
// stream failed or was removed), and the wait of a move, home or
// pulse-parameter acquisition with 5 when its channel reports it stopped
// (IGetLastMessageProcessedAt::WaitEndsWhenChannelStops).
class QelCommand {
public:
    using Clock = std::chrono::steady_clock;

    // Waits understood by every waiting form.
    static constexpr std::chrono::milliseconds NoWait{0};
    static constexpr std::chrono::milliseconds InfiniteWait{-1};

    QelCommand() = default;
    QelCommand(const QelCommand&) = delete;
    QelCommand& operator=(const QelCommand&) = delete;
    virtual ~QelCommand() = default;

    // Stores the providers (not owned) and the stream (shared) and marks the
    // command bound. The last binding wins.
    void InitializeComms(Devices::IGetRemoteAddress* address, Devices::IGetRemoteChannel* channel,
                         std::shared_ptr<Transport::DataStreams::IDataStream> stream);
    bool IsInitialized() const;

    // False when there is no provider, else the provider's answer.
    bool GetRemoteAddress(std::byte& address) const;
    bool GetRemoteChannel(std::byte& channel) const;

    // True exactly when every bit of the remote channel is set in the
    // packet's channel ident; false when there is no remote channel.
    bool CheckChannel(const std::vector<std::byte>& packet) const;

    // Waits until `processor` has accepted a message strictly later than
    // `sentAt`: 0 when it has; 4 when `maxWait` runs out first, that is once
    // more whole milliseconds than `maxWait` have passed since `sentAt`.
    // NoWait returns 0 at once without looking at the processor,
    // InfiniteWait waits without limit, and any other negative wait returns 4
    // unless the reply is already in. On a worker thread, 4 as well once the
    // worker is asked to stop. 16 (TransportClosed) once the bound module's
    // waits are abandoned; 5 (Fail) for a move whose channel reports the move
    // stopped. A wait too long for the clock has no deadline. Blocks the
    // calling thread (a stream's reader, which delivers the reply, never
    // runs application code and so never waits here for it).
    ResultCode WaitForResponse(Clock::time_point sentAt, std::chrono::milliseconds maxWait,
                               const Devices::Features::IGetLastMessageProcessedAt& processor) const;

protected:
    // One consistent view of the binding, taken for each send so that a
    // concurrent re-binding cannot mix two of them.
    struct Binding {
        bool initialized = false;
        Devices::IGetRemoteAddress* address = nullptr;
        Devices::IGetRemoteChannel* channel = nullptr;
        std::shared_ptr<Transport::DataStreams::IDataStream> stream;
    };
    Binding GetBinding() const;

    Utilities::ByteUtilities byteUtilities_;

private:
    // Spins until `processor` has a message after sentAt or `until` has
    // passed; true when it has.
    static bool SpinForReply(const Devices::Features::IGetLastMessageProcessedAt& processor,
                             Clock::time_point sentAt, Clock::time_point until);
    ResultCode ReplyArrived(Clock::time_point sentAt) const;

    mutable std::mutex bindingMutex_;
    Binding binding_;
    mutable ReplyTimeEstimate replyTimes_;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
