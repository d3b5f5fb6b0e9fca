// A TCP connection dropped while the system refuses every new thread, for a
// window (the system's pthread_create interposed by a preloaded module,
// tests/support/latethreadstarts.c) or for good (a real limit on an ordinary
// user's threads), with every line logged at once and a logging callback
// registered or not: a read made meanwhile, the device's close and the
// shutdown each return, and once threads come again the device answers.
//
// Each case runs in a child process, this program run again
// (Testing::RunTestChild) with only RefusedThreadsDropChild.Run selected;
// run by itself, that test does nothing.
#include <dlfcn.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "api/systemmanagerrootmodule.h"
#include "support/callbackrecorder.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "support/wirelinks.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace refusedthreadsdrop {

using namespace std::chrono_literals;

constexpr char ChildMark[] = "ZORV_REFUSED_THREADS_DROP_CHILD";
constexpr char CaseVariable[] = "ZORV_REFUSED_THREADS_DROP_CASE";
// The child's exits when it cannot run its case: the preloaded
// pthread_create is not the one the library's threads are made through; no
// ordinary user to switch to, or the limit is not enforced.
constexpr int NotInterposed = 3;
constexpr int NoOrdinaryUser = 4;
constexpr int LimitNotSet = 5;
// Longer than a start asks for its thread (2 s), so a start at the drop is
// refused for good, and the next one too.
constexpr unsigned RefusedForMilliseconds = 6000;
constexpr std::int64_t RequestWait = 2000;
// Guards only: each wait ends once what it waits for has come.
constexpr auto Patience = 60s;

// Threads refused for a window from the drop on, or for good; or for a
// window from before an open.
enum class Refusal { Window, Limit, AtOpen };

struct DropCase {
    const char* name;
    Refusal refusal;
    bool loggingCallback;
};

constexpr DropCase Cases[] = {
    {"WindowWithLoggingCallback", Refusal::Window, true},
    {"WindowWithoutLoggingCallback", Refusal::Window, false},
    {"LimitWithLoggingCallback", Refusal::Limit, true},
    {"AtOpen", Refusal::AtOpen, true},
};

void PrintTo(const DropCase& each, std::ostream* out) { *out << each.name; }

class RefusedThreadsDropTest : public testing::TestWithParam<DropCase> {};

TEST_P(RefusedThreadsDropTest, ReadCloseAndShutdownReturn) {
    std::vector<std::string> environment{std::string(CaseVariable) + "=" + GetParam().name};
    if (GetParam().refusal != Refusal::Limit) {
        const char* const inherited = std::getenv("LD_PRELOAD");
        environment.push_back(std::string("LD_PRELOAD=") +
                              (inherited != nullptr ? std::string(inherited) + ":" : "") +
                              ZORV_LATE_THREAD_STARTS_FILE);
    }
    const int status = Testing::RunTestChild("RefusedThreadsDropChild.Run", ChildMark, 240s, environment);
    if (status == NotInterposed) {
        GTEST_SKIP() << "threads are not made through the preloaded pthread_create in this build";
    }
    if (status == NoOrdinaryUser) {
        GTEST_SKIP() << "running as root with no user 'nobody' to switch to: root is not held to a thread limit";
    }
    if (status == LimitNotSet) {
        GTEST_SKIP() << "the limit on the user's threads could not be set, or is not enforced here";
    }
    EXPECT_EQ(status, 0) << "1: the child's test failed, -1: it hung and was killed, above 128: a signal ended it";
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedThreadsDropTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<DropCase>& each) { return std::string(each.param.name); });

template <typename Function>
Function Find(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

// An ordinary user, as root is not held to RLIMIT_NPROC: nobody, when
// running as root. Before anything starts a thread.
bool BecomeOrdinaryUser() {
    if (::geteuid() != 0) {
        return true;
    }
    const passwd* const nobody = ::getpwnam("nobody");
    return nobody != nullptr && nobody->pw_uid != 0 && ::setgid(nobody->pw_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0;
}

// Refuses every new thread of this user from now on, as `ulimit -u` below
// what the user runs; whether a thread is refused now.
bool LimitThreads() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NPROC, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = 1;
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0) {
        return false;
    }
    pthread_t probe{};
    const int made = ::pthread_create(&probe, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
    if (made == 0) {
        ::pthread_join(probe, nullptr);
        return false;
    }
    return made == EAGAIN;
}

// Gives the user its threads again, up to the hard limit LimitThreads left:
// a sanitizer's work at exit (the leak check's thread) needs one.
void LiftThreadLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NPROC, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        static_cast<void>(::setrlimit(RLIMIT_NPROC, &limit));
    }
}

// The child of ReadCloseAndShutdownReturn.
TEST(RefusedThreadsDropChild, Run) {
    if (std::getenv(ChildMark) == nullptr) {
        GTEST_SKIP() << "the child of the refused threads drop test; does nothing by itself";
    }
    const char* const caseName = std::getenv(CaseVariable);
    ASSERT_NE(caseName, nullptr);
    const DropCase* chosen = nullptr;
    for (const DropCase& each : Cases) {
        if (std::strcmp(each.name, caseName) == 0) {
            chosen = &each;
        }
    }
    ASSERT_NE(chosen, nullptr);
    const auto refuseFor = Find<void (*)(unsigned)>("zorv_late_thread_starts_refuse_for");
    const auto refusing = Find<int (*)()>("zorv_late_thread_starts_refusing");
    const auto refused = Find<unsigned long (*)()>("zorv_late_thread_starts_refused");
    if (chosen->refusal != Refusal::Limit) {
        ASSERT_TRUE(refuseFor != nullptr && refusing != nullptr && refused != nullptr)
            << "the late starts are not loaded";
        const unsigned long before = refused();
        refuseFor(1000);
        std::thread probe;
        try {
            probe = std::thread([] {});
        } catch (const std::system_error&) {
        }
        if (probe.joinable()) {
            probe.join();
        }
        if (refused() == before) {
            std::_Exit(NotInterposed);
        }
        refuseFor(0);
    } else if (!BecomeOrdinaryUser()) {
        std::_Exit(NoOrdinaryUser);
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController controller(link, 0x50);
    Testing::ScriptDcServo(controller);
    // Outlives the library: a notification may still be on its way as it
    // shuts down.
    Testing::CallbackRecorder stream;
    // Every line handed to the callbacks on the thread that logs it.
    Testing::StartedLibrary library(link.Endpoint(), 0);
    ASSERT_TRUE(library.IsStarted());
    const auto logging = DI::SystemManagerRootModule::GetLoggingManager();
    if (!chosen->loggingCallback) {
        ASSERT_EQ(logging->UnregisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine), ResultCode::Success);
    }
    std::uint32_t device = 0;
    if (chosen->refusal == Refusal::AtOpen) {
        // No thread for the open's reader: told as such, not as a
        // controller missing (2).
        const auto refuse = Find<void (*)(int)>("zorv_late_thread_starts_refuse");
        ASSERT_NE(refuse, nullptr);
        refuse(1);
        EXPECT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_AllocationError);
        refuse(0);
        EXPECT_TRUE(library.events.WaitForEventsContaining("failed: the system refused a thread (", 1, Patience));
        EXPECT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
        return;
    }
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    ZORV_HardwareInfo info{};
    ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, RequestWait), ZORV_ResultCode_Success);

    const unsigned long beforeDrop = refused != nullptr ? refused() : 0;
    if (chosen->refusal == Refusal::Window) {
        refuseFor(RefusedForMilliseconds);
    } else if (!LimitThreads()) {
        std::_Exit(LimitNotSet);
    }
    // No callback of the device's registered: the stream's callbacks
    // thread is first asked for at the drop, on its reader, and refused.
    link.Controller().ResetConnections();
    if (chosen->loggingCallback) {
        ASSERT_TRUE(library.events.WaitForEventsContaining("Unable to start new worker thread", 1, Patience));
    } else {
        const auto guard = std::chrono::steady_clock::now() + Patience;
        while (refused() == beforeDrop && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(10ms);
        }
    }
    // Returns, whatever it gives: the hang guard is the child's limit.
    static_cast<void>(ZORV_GetHardwareInfo(device, &info, RequestWait));

    if (chosen->refusal == Refusal::Window) {
        EXPECT_GT(refused(), beforeDrop);
        const auto guard = std::chrono::steady_clock::now() + Patience;
        while (refusing() != 0 && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(50ms);
        }
        // Threads come again: the device answers again.
        ZORV_ResultCode read = ZORV_ResultCode_TransportClosed;
        while (read != ZORV_ResultCode_Success && std::chrono::steady_clock::now() < guard) {
            read = ZORV_GetHardwareInfo(device, &info, RequestWait);
            if (read != ZORV_ResultCode_Success) {
                std::this_thread::sleep_for(50ms);
            }
        }
        EXPECT_EQ(read, ZORV_ResultCode_Success);
    }
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    library.ShutDown();
    if (chosen->refusal == Refusal::Limit) {
        LiftThreadLimit();
    }
    if (!chosen->loggingCallback) {
        EXPECT_EQ(logging->RegisterLoggingHandler(&Testing::CallbackRecorder::OnLogLine, ZORV_LogLevel_Information,
                                                  ZORV_LogCategoryFilter_All, library.events.UserData()),
                  ResultCode::Success);
    }
}

}  // namespace refusedthreadsdrop
}  // namespace
}  // namespace Corvelin::MotionControl
