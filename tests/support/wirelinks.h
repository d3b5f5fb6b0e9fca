#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "support/loopbackcontroller.h"
#include "support/pseudoterminal.h"
#include "support/scriptedlink.h"

namespace Corvelin::MotionControl::Testing {

// Scripted controllers behind a pseudo-terminal: the host opens
// GetPortPath() as a serial port. One reader thread on the master takes the
// host's bytes as they come and a second delivers its packets (and writes
// the replies), so that, as a controller's receiver, the link keeps reading
// while a reply waits behind a push: a host writing on its reading thread
// never finds the link's side full. Both are stopped by the destructor.
class PseudoTerminalLink final : public FramingScriptedLink {
public:
    PseudoTerminalLink();
    ~PseudoTerminalLink() override;

    PseudoTerminalLink(const PseudoTerminalLink&) = delete;
    PseudoTerminalLink& operator=(const PseudoTerminalLink&) = delete;

    // False (test should skip, see PseudoTerminal) when no link could be made.
    bool IsAvailable() const { return terminal_.IsAvailable(); }
    const std::string& GetErrorText() const { return terminal_.GetErrorText(); }
    const std::string& GetPortPath() const { return terminal_.GetPortPath(); }
    // The serial settings the host's open port has put in force.
    bool GetSettings(termios& settings) const { return terminal_.GetSettings(settings); }

    void WriteToHost(const Bytes& bytes) override;
    // The port disappears: the host can no longer open it.
    void Unplug();
    // The reply after `whole` more whole ones goes out only in part (its
    // first half), and then the port is unplugged, from a thread of the
    // link's own: a controller losing its cable mid-reply.
    void CutReplyAfter(int whole) { repliesBeforeCut_ = whole; }
    // Whether a cut asked for has yet to come.
    bool IsCutPending() const { return repliesBeforeCut_.load() >= 0; }
    // A new pseudo-terminal in place of the current or unplugged one
    // (PseudoTerminal::Replace): the host's open port hangs up, it can open
    // the port again at once, and the controllers answer there. False when
    // no new pseudo-terminal could be made.
    bool Replace();

private:
    void Run();
    // The delivering thread: feeds what the reader took, in order, until
    // the reader has stopped and all it took has been fed.
    void Deliver();
    // Opens the held slave and starts the reader on the current terminal.
    void Plug();
    // Ends the reader, then the delivery once it has fed what was read, and
    // closes the held slave.
    void StopReading();

    // Raw from the start, as an adapter's line is.
    PseudoTerminal terminal_{PseudoTerminal::Line::Raw};
    int heldSlave_ = -1;
    int wakeHandle_ = -1;
    std::thread reader_;
    // Bytes read and not yet fed; `readerEnded_`: the reader has stopped.
    std::mutex takenMutex_;
    std::condition_variable takenChanged_;
    Bytes taken_;
    bool readerEnded_ = false;
    std::thread deliverer_;
    // -1: no cut asked.
    std::atomic<int> repliesBeforeCut_{-1};
    std::thread cutter_;
};

// Scripted controllers behind a TCP listener on a loopback address
// (127.0.0.1 and a port the system chooses unless given, as for
// LoopbackController): the host connects to Endpoint(). Replies go to the
// newest connection.
class LoopbackLink final : public FramingScriptedLink {
public:
    explicit LoopbackLink(std::string address = "127.0.0.1", std::uint16_t port = 0);
    ~LoopbackLink() override;

    LoopbackLink(const LoopbackLink&) = delete;
    LoopbackLink& operator=(const LoopbackLink&) = delete;

    std::string Endpoint() const { return controller_.Endpoint(); }
    LoopbackController& Controller() { return controller_; }

    // The next reply goes out only in part (its first half), and then every
    // connection is closed: a controller dropping its connection mid-reply.
    void CutNextReply() { CutReplyAfter(0); }
    // The same after `whole` more whole replies.
    void CutReplyAfter(int whole) { repliesBeforeCut_ = whole; }
    bool IsCutPending() const { return repliesBeforeCut_.load() >= 0; }

    void WriteToHost(const Bytes& bytes) override;

private:
    LoopbackController controller_;
    // -1: no cut asked.
    std::atomic<int> repliesBeforeCut_{-1};
};

}  // namespace Corvelin::MotionControl::Testing
