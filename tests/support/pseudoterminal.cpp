#include "support/pseudoterminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

std::atomic<unsigned> nextLinkNumber{0};

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace

PseudoTerminal::PseudoTerminal(Line line) : line_(line) {
    linkPath_ = "/dev/ttyUSB-zorv-" + std::to_string(::getpid()) + "-" + std::to_string(nextLinkNumber++);
    if (OpenMaster() && PointLinkAt(slavePath_)) {
        available_ = true;
    }
}

PseudoTerminal::~PseudoTerminal() {
    ::unlink(linkPath_.c_str());
    CloseMaster();
}

bool PseudoTerminal::Write(const Bytes& bytes) {
    const std::lock_guard lock(writeMutex_);
    // Bounded: a slave side that never reads fails the write.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int master = -1;
    std::uint64_t terminal = 0;
    {
        const std::lock_guard state(stateMutex_);
        master = master_;
        terminal = terminalNumber_;
    }
    std::size_t written = 0;
    while (written < bytes.size() && std::chrono::steady_clock::now() < deadline) {
        ssize_t n = 0;
        int error = 0;
        {
            // The bytes go to the terminal they began on, or nowhere: one
            // replaced meanwhile (hung up) ends the write, as an unplugged
            // controller's message ends, and the next terminal never gets
            // the rest of a message. Written under the lock, so the
            // descriptor is still this terminal's.
            const std::lock_guard state(stateMutex_);
            if (master == -1 || terminalNumber_ != terminal) {
                return false;
            }
            n = ::write(master, bytes.data() + written, bytes.size() - written);
            error = errno;
        }
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && error != EAGAIN && error != EINTR) {
            return false;
        } else {
            // The descriptor may close meanwhile: the next pass finds the
            // terminal replaced.
            pollfd descriptor{master, POLLOUT, 0};
            ::poll(&descriptor, 1, 100);
        }
    }
    return written == bytes.size();
}

Bytes PseudoTerminal::Read(std::size_t count, std::chrono::milliseconds timeout) {
    Bytes received;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (master_ != -1 && received.size() < count) {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining <= std::chrono::milliseconds::zero()) {
            break;
        }
        pollfd descriptor{master_, POLLIN, 0};
        if (::poll(&descriptor, 1, static_cast<int>(remaining.count())) <= 0) {
            continue;
        }
        std::array<std::byte, 4096> buffer{};
        const std::size_t wanted = std::min(buffer.size(), count - received.size());
        const ssize_t n = ::read(master_, buffer.data(), wanted);
        if (n > 0) {
            received.insert(received.end(), buffer.begin(), buffer.begin() + n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // EIO: no slave has the terminal open.
            break;
        }
    }
    return received;
}

bool PseudoTerminal::WaitForInput(std::chrono::milliseconds timeout) {
    if (master_ == -1) {
        return false;
    }
    pollfd descriptor{master_, POLLIN, 0};
    return ::poll(&descriptor, 1, static_cast<int>(timeout.count())) > 0 && (descriptor.revents & POLLIN) != 0;
}

void PseudoTerminal::CloseMaster() {
    const std::lock_guard state(stateMutex_);
    if (master_ != -1) {
        ::close(master_);
        master_ = -1;
        ++terminalNumber_;
    }
}

void PseudoTerminal::Unplug() {
    if (master_ == -1) {
        return;
    }
    PointLinkAt(linkPath_ + ".unplugged");
    CloseMaster();
}

bool PseudoTerminal::Replace() {
    // One still plugged goes only once the link points at the new one.
    int previous = -1;
    {
        const std::lock_guard state(stateMutex_);
        previous = std::exchange(master_, -1);
        ++terminalNumber_;
    }
    const bool plugged = OpenMaster() && PointLinkAt(slavePath_);
    if (previous != -1) {
        if (!plugged) {
            PointLinkAt(linkPath_ + ".unplugged");
        }
        ::close(previous);
    }
    return plugged;
}

bool PseudoTerminal::GetSettings(termios& settings) const {
    return master_ != -1 && ::tcgetattr(master_, &settings) == 0;
}

bool PseudoTerminal::OpenMaster() {
    // Set up before writers can reach it (master_): a Write meanwhile goes
    // to no terminal rather than to one whose line is not yet as asked.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master == -1) {
        Fail("posix_openpt");
        return false;
    }
    std::array<char, 128> name{};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name.data(), name.size()) != 0) {
        Fail("pseudo-terminal set-up");
        ::close(master);
        return false;
    }
    if (line_ == Line::Raw) {
        // Set through the master, it is the slave's line.
        termios settings{};
        if (::tcgetattr(master, &settings) != 0) {
            Fail("tcgetattr");
            ::close(master);
            return false;
        }
        ::cfmakeraw(&settings);
        if (::tcsetattr(master, TCSANOW, &settings) != 0) {
            Fail("tcsetattr");
            ::close(master);
            return false;
        }
    }
    slavePath_ = name.data();
    const std::lock_guard state(stateMutex_);
    master_ = master;
    ++terminalNumber_;
    return true;
}

bool PseudoTerminal::PointLinkAt(const std::string& target) {
    // A new link under a temporary name, renamed over the old one, so that a
    // stream retrying its open never finds the port missing half-way.
    const std::string temporary = linkPath_ + ".new";
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0) {
        Fail("symlink " + temporary);
        return false;
    }
    if (::rename(temporary.c_str(), linkPath_.c_str()) != 0) {
        Fail("rename " + temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void PseudoTerminal::Fail(const std::string& what) {
    const int error = errno;
    errorText_ = "No pseudo-terminal reachable as a /dev/ttyUSB port: " + what + ": " + ErrorText(error);
}

}  // namespace Corvelin::MotionControl::Testing
