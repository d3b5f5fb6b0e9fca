#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/hexbytes.h"
#include "support/scriptedlink.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Testing {

// A controller played by a script, attached to a simulated data stream at
// one address. It checks each packet the host writes to that address against
// the requests it expects, answers with the bytes it was given, and records
// everything so a test can assert on it afterwards.
//
//   ScriptedController controller(stream, 0x50);
//   controller.Expect("43 04 01 00 50 01").Reply("44 04 01 00 01 50");
//   controller.Allow("0A 04 01 00 50 01").Push("0B 04 ...", 100ms);
//   ... run the code under test ...
//   EXPECT_TRUE(controller.AllExpectationsMet()) << controller.Describe();
//
// Expect() steps must arrive in the order they were added, once each.
// Allow() steps answer any number of matching requests, in any order; the
// next Expect() step is tried first. A request that matches neither is
// recorded as unexpected and answered by nothing. In patterns "??" stands for
// any byte; a pattern matches only a request of its own length.
//
// A step's replies are written on the host's writing thread, before the
// host's WriteBytes returns, in the order they were added. Its pushes are
// written later from the controller's timer thread, the delay counted from
// the request. Replies and pushes go through the stream's
// WriteSimulatorResponseBytes, so they are framed, logged as RX and handed to
// the stream's packet receivers like a real controller's.
//
// The same controller also answers behind a pseudo-terminal or a loopback
// TCP listener (PseudoTerminalLink, LoopbackLink in wirelinks.h): give it the
// link instead of the stream. Several controllers at different addresses may
// share one link or stream.
//
// The destructor (or Unregister) removes the controller from the stream and
// stops its timer thread; pushes still pending are dropped. Neither may be
// called from inside a delivery of the stream (a packet receiver's call), as
// they wait for the controller's own deliveries on other threads to end.
class ScriptedController final : public Transport::PacketFilters::IReceivePacket {
public:
    using Clock = std::chrono::steady_clock;

    class Step {
    public:
        // Written on the host's writing thread.
        Step& Reply(std::string_view hex);
        Step& Reply(Bytes bytes);
        // Built from the request when it arrives; an empty result writes
        // nothing.
        Step& ReplyWith(std::function<Bytes(const Bytes& request)> build);
        // Written from the timer thread, delay after the request.
        Step& Push(std::string_view hex, std::chrono::milliseconds delay);
        Step& Push(Bytes bytes, std::chrono::milliseconds delay);

    private:
        friend class ScriptedController;

        struct Action {
            Bytes bytes;
            std::function<Bytes(const Bytes&)> build;
            std::optional<std::chrono::milliseconds> delay;  // set for pushes
        };

        Step(ScriptedController& owner, std::vector<std::optional<std::byte>> pattern);
        bool Matches(const Bytes& request) const;
        std::string PatternText() const;

        ScriptedController& owner_;
        const std::vector<std::optional<std::byte>> pattern_;
        std::vector<Action> actions_;  // guarded by owner_.mutex_
    };

    // Registers on the stream at address.
    ScriptedController(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream, std::uint8_t address);
    // Registers on the link at address; the link must outlive the controller.
    ScriptedController(ScriptedLink& link, std::uint8_t address);
    ~ScriptedController() override;

    ScriptedController(const ScriptedController&) = delete;
    ScriptedController& operator=(const ScriptedController&) = delete;

    // The next request, in order, once. A malformed pattern fails the test.
    Step& Expect(std::string_view hexPattern);
    Step& Expect(const Bytes& request);
    // Any number of matching requests, in any order.
    Step& Allow(std::string_view hexPattern);
    Step& Allow(const Bytes& request);

    // Unsolicited bytes (status updates, end-of-move messages) from the timer
    // thread, delay after now.
    void Push(std::string_view hex, std::chrono::milliseconds delay = std::chrono::milliseconds::zero());
    void Push(Bytes bytes, std::chrono::milliseconds delay = std::chrono::milliseconds::zero());

    // Every request received, in arrival order.
    std::vector<Bytes> Requests() const;
    // Every reply and push written to the stream, in the order written.
    std::vector<Bytes> Written() const;
    // One text per unexpected request, naming it and what was expected.
    std::vector<std::string> Unexpected() const;
    // Forgets the requests and writes recorded so far, so that a long run
    // keeps its memory flat; for a run that waits for no count of them.
    void ForgetRecorded();
    // No unexpected request and every Expect() step used.
    bool AllExpectationsMet() const;
    // Pending Expect() steps and unexpected requests, for failure messages.
    std::string Describe() const;

    // Wait until count requests have been handled (their replies written),
    // count replies and pushes have been written, or every Expect() step has
    // been used (then the result is AllExpectationsMet()).
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForWritten(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForExpectations(std::chrono::milliseconds timeout) const;
    // Wait until `times` received requests match hexPattern (as for Allow()):
    // a request sent on another connection or thread, such as discovery's
    // goodbye, may come after the calls that follow it have begun.
    bool WaitForRequest(std::string_view hexPattern, std::chrono::milliseconds timeout,
                        std::size_t times = 1) const;

    // Removes the controller from the stream and stops the timer thread;
    // called by the destructor. After it returns nothing of this controller
    // runs. Idempotent.
    void Unregister();

    std::uint8_t GetAddress() const { return address_; }
    // Null for a controller on a link.
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream>& GetStream() const { return stream_; }

    // From the stream or link: one packet the host wrote to this address.
    void ReceivePacket(const std::byte* packet, unsigned length) override;

private:
    Step& AddStep(std::vector<std::optional<std::byte>> pattern, bool once);
    static std::vector<std::optional<std::byte>> ToPattern(const Bytes& bytes);
    static std::vector<std::optional<std::byte>> ParsePattern(std::string_view hex);
    static bool Fits(const std::vector<std::optional<std::byte>>& pattern, const Bytes& request);

    void Write(const Bytes& bytes);
    void Schedule(Bytes bytes, Clock::time_point due);
    void RunTimer();
    void StopTimer();

    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream_;
    // The stream's own link, or null for a link given by the test.
    const std::unique_ptr<ScriptedLink> ownLink_;
    ScriptedLink* const link_;
    const std::uint8_t address_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::unique_ptr<Step>> expected_;
    std::size_t nextExpected_ = 0;
    std::vector<std::unique_ptr<Step>> allowed_;
    std::vector<Bytes> requests_;
    std::size_t handled_ = 0;
    std::vector<Bytes> written_;
    std::vector<std::string> unexpected_;
    bool registered_ = true;

    std::mutex timerMutex_;
    std::condition_variable timerChanged_;
    // Due time to bytes; equal times keep their order of scheduling.
    std::multimap<Clock::time_point, Bytes> pending_;
    bool timerStopping_ = false;
    std::thread timer_;
};

}  // namespace Corvelin::MotionControl::Testing
