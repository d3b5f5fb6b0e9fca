#include "support/callonthread.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Corvelin::MotionControl::Testing {

namespace {

// The state letter of thread `id` of this process ('S' while it sleeps in
// the kernel), or 0 when it cannot be read.
char ThreadState(pid_t id) {
    std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "id (name) S ...": the name may hold spaces and parentheses itself.
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() ? text[nameEnd + 2] : '\0';
}

}  // namespace

void CallOnThread::Run() {
    threadId_ = ::gettid();
    task_();
}

bool CallOnThread::ReturnedOrAsleep(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        if (result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            return true;
        }
        const pid_t id = threadId_.load();
        if (id != 0 && ThreadState(id) == 'S') {
            return true;
        }
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace Corvelin::MotionControl::Testing
