#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/scriptedcontroller.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl::Testing {

// A single-channel stepper (StepperChannelScript) played by a scripted
// controller behind a loopback TCP listener or a pseudo-terminal, for tests
// that drive a wired device through the C interface. Besides its script it
// answers the position counter request with PositionCounter, and a test can
// push numbered statuses (the number is the status's position) and cut the
// connection, after which the controller takes the next one at once.
//
// Made and used on the test's thread; PushStatus may run on a thread of the
// test's own, PositionAnswers on any. Blocks only where its links do (a push waits while the host
// reads nothing: TCP without limit, a pseudo-terminal up to a minute).
class WiredStepper {
public:
    enum class Wire { Tcp, PseudoTerminal };

    static constexpr std::uint8_t Address = 0x50;
    static constexpr std::int32_t PositionCounter = 7;

    // `address`: the loopback address of the TCP listener.
    WiredStepper(Wire wire, std::uint32_t serialNumber, const std::string& address = "127.0.0.1");
    ~WiredStepper();

    WiredStepper(const WiredStepper&) = delete;
    WiredStepper& operator=(const WiredStepper&) = delete;

    // False when no pseudo-terminal could be made (the test should skip).
    bool IsAvailable() const { return available_; }
    // The serial number as a device string, and the transport to open it on.
    const std::string& Device() const { return device_; }
    const std::string& Transport() const { return transport_; }

    // ZORV_Open of the device on its transport.
    std::uint32_t Open(std::uint32_t operatingMode = 0);
    // The connection is cut (a pseudo-terminal replaced); the host may
    // connect again at once.
    void Drop();
    // The connection is cut without a thread of the test's own starting
    // (for a test refusing new threads): a TCP connection is closed, and the
    // host may connect again at once; a pseudo-terminal is unplugged, and
    // the host can open it again only after Replug.
    void Unplug();
    // A new pseudo-terminal in place of the unplugged one (false when none
    // could be made); nothing on TCP.
    bool Replug();
    // One status whose position is `number`; false when it could not be
    // written whole.
    bool PushStatus(std::int32_t number);
    // `count` statuses numbered from `first`, written at once.
    bool PushStatuses(std::int32_t first, int count);
    // `bytes` as they are, with one write (part of a status, say); false
    // when they could not be written whole.
    bool Write(const Bytes& bytes);

    // A position counter request as the controller saw it: when it took
    // the request and when its answer had gone out whole.
    struct Answer {
        std::chrono::steady_clock::time_point taken;
        std::chrono::steady_clock::time_point written;
    };
    // Every position counter request answered so far, in the order taken.
    std::vector<Answer> PositionAnswers() const;
    // Whether the controller had an answer out for a position counter
    // request taken at `start` or later by the middle of `wait`: told from
    // the controller's side, so that a call that timed out while its
    // controller answered late (a starved one, on a loaded machine) can be
    // told from one that missed an answer given in time. The library's own
    // threads must still wake, read and hand the answer over, and a loaded
    // machine starves them as it starves the controller: half the wait,
    // whatever the wait, is theirs.
    bool AnsweredWithin(std::chrono::steady_clock::time_point start, std::chrono::milliseconds wait) const;

    ScriptedController& Controller() { return *controller_; }
    // The far end of the TCP connections; null on a pseudo-terminal.
    LoopbackController* Tcp() { return loopback_ != nullptr ? &loopback_->Controller() : nullptr; }

private:
    std::string device_;
    bool available_ = true;
    std::string transport_;
    std::unique_ptr<FramingScriptedLink> link_;
    PseudoTerminalLink* terminal_ = nullptr;
    LoopbackLink* loopback_ = nullptr;
    std::unique_ptr<ScriptedController> controller_;
    mutable std::mutex answersMutex_;
    std::vector<Answer> answers_;
};

// The number of a pushed stepper status (its position), or -1 for any other
// packet.
std::int64_t StatusNumber(const unsigned char* packet, unsigned length);

}  // namespace Corvelin::MotionControl::Testing
