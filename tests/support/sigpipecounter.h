#pragma once

#include <csignal>

namespace Corvelin::MotionControl::Testing {

// Counts the SIGPIPE signals the process receives while it exists, in place
// of the default action (which would end the test process). Tests use it to
// show that writing to a connection the peer has closed gives an error and
// no signal. One at a time.
class SigpipeCounter {
public:
    SigpipeCounter();
    ~SigpipeCounter();

    SigpipeCounter(const SigpipeCounter&) = delete;
    SigpipeCounter& operator=(const SigpipeCounter&) = delete;

    int Count() const;

private:
    struct sigaction previous_ {};
};

}  // namespace Corvelin::MotionControl::Testing
