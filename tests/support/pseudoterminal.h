#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "support/hexbytes.h"

namespace Corvelin::MotionControl::Testing {

// A pseudo-terminal standing in for a USB serial adapter. The test holds the
// master side; the code under test opens the slave through a uniquely named
// symbolic link "/dev/ttyUSB-zorv-<pid>-<n>", which passes the "/dev/ttyUSB"
// port rule. The helper creates the link and removes it again.
//
// Creating the link needs write access to /dev; where that (or the
// pseudo-terminal) is not available IsAvailable() is false and the test
// should skip:
//     PseudoTerminal pty;
//     if (!pty.IsAvailable()) GTEST_SKIP() << pty.GetErrorText();
class PseudoTerminal {
public:
    // How the line is set before the code under test sets it.
    enum class Line {
        // As a new terminal is: typed text (canonical, echoing), for a test
        // of what the code under test sets and restores.
        AsNew,
        // Raw, as an adapter's line is: each terminal is set so before its
        // first byte can be written, so that what a controller sends before
        // the host has set the port up reaches it unaltered (not taken for
        // typed text: control bytes dropped or turned, bytes erased or
        // echoed back), whatever the host's timing.
        Raw,
    };

    explicit PseudoTerminal(Line line = Line::AsNew);
    // Closes the master and removes the link.
    ~PseudoTerminal();

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsAvailable() const { return available_; }
    const std::string& GetErrorText() const { return errorText_; }

    // "/dev/ttyUSB-zorv-<pid>-<n>": the port to hand to the stream.
    const std::string& GetPortPath() const { return linkPath_; }
    // The master's descriptor, for a reader of its own (poll, read); -1
    // after Unplug. Stays the helper's: never close it.
    int GetMasterHandle() const { return master_; }
    // "/dev/pts/<n>" of the current pseudo-terminal.
    const std::string& GetSlavePath() const { return slavePath_; }

    // Bytes as the device would send them; true when all were written
    // within a minute to one terminal (false once it is replaced or
    // unplugged, the rest unwritten). Writes from several threads (a reply and a push) go
    // out one after the other, never interleaved, as a controller sends its
    // messages.
    bool Write(const Bytes& bytes);
    // What the code under test wrote: waits until `count` bytes have arrived
    // or the timeout passes, and returns what arrived (at most count).
    Bytes Read(std::size_t count, std::chrono::milliseconds timeout);
    // Waits up to `timeout` for one more byte; true when one is waiting.
    bool WaitForInput(std::chrono::milliseconds timeout);

    // Unplugs the device: the link is pointed at nothing (as the node of an
    // unplugged adapter disappears), then the master is closed and the slave
    // side sees a hang-up. The link never points at a pseudo-terminal that
    // has gone: its number may be reused at once by another process.
    void Unplug();
    // Plugs a device back in: a new pseudo-terminal, with the link
    // repointed to it (atomically). A previous one still there is closed
    // once the link points at the new one: the slave side sees a hang-up,
    // and a reopen finds the new terminal at once (a quick replug).
    bool Replace();

    // The slave's terminal settings, read through the master.
    bool GetSettings(termios& settings) const;

private:
    bool OpenMaster();
    void CloseMaster();
    bool PointLinkAt(const std::string& target);
    void Fail(const std::string& what);

    // Held for a whole Write.
    std::mutex writeMutex_;
    // Held while the master changes, and for each write system call.
    std::mutex stateMutex_;
    // Counts the masters had: a Write ends when its own has gone.
    std::uint64_t terminalNumber_ = 0;
    Line line_ = Line::AsNew;
    bool available_ = false;
    std::string errorText_;
    int master_ = -1;
    std::string linkPath_;
    std::string slavePath_;
};

}  // namespace Corvelin::MotionControl::Testing
