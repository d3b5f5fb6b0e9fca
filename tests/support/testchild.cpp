/*
 * Spawns the running executable again with a rebuilt environment and a filter for one test, then
 * polls until the process ends or its time is up. RunTestChild() chains the two steps; a pid of -1
 * carries a failed start through to the result without a second failure being reported.
 */
#include "support/testchild.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace Corvelin::MotionControl::Testing {

pid_t StartTestChild(const std::string& testName, const std::string& mark,
                     const std::vector<std::string>& moreEnvironment) {
    // A variable `moreEnvironment` names is left out of the parent's.
    const auto replaced = [&moreEnvironment](const char* entry) {
        for (const std::string& more : moreEnvironment) {
            const std::size_t name = more.find('=');
            // The comparison includes the '=', so "HOME=/tmp/x" replaces HOME but leaves a
            // variable such as HOMEBASE alone. An entry without '=' replaces nothing.
            if (name != std::string::npos && std::strncmp(entry, more.c_str(), name + 1) == 0) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "GTEST_", 6) != 0 && !replaced(*entry)) {
            environment.emplace_back(*entry);
        }
    }
    environment.insert(environment.end(), moreEnvironment.begin(), moreEnvironment.end());
    environment.push_back(mark + "=1");
    // These pointers refer into the strings of `environment`, which must not grow or change from
    // here until the spawn call has returned.
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testName;
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so the message is built from that and not from
    // errno.
    if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()); error != 0) {
        ADD_FAILURE() << "cannot start the child " << testName << ": " << std::strerror(error);
        return -1;
    }
    return pid;
}

int WaitForTestChild(pid_t pid, const std::string& testName, std::chrono::seconds limit) {
    if (pid == -1) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child is still running. It is asked before the
    // clock is checked, so even a limit of zero gives the child one look. After a kill, the
    // blocking waitpid reaps the child so that no zombie stays behind.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the child " << testName << " did not end within " << limit.count() << " s";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by SIGABRT (6) gives 134, the value a shell would show.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunTestChild(const std::string& testName, const std::string& mark, std::chrono::seconds limit,
                 const std::vector<std::string>& moreEnvironment) {
    return WaitForTestChild(StartTestChild(testName, mark, moreEnvironment), testName, limit);
}

}  // namespace Corvelin::MotionControl::Testing
