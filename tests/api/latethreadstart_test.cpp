// A TCP connection dropped while the system begins every new thread seconds
// late (a heavily loaded machine), or refuses every new thread for longer
// than a start asks for one: the stream's recovery and its new reader begin
// past their start limit, or the recovery is asked for again later, and the
// stream still reconnects, with 80, and answers again. A device the
// controller only pushes statuses to, whose application sends nothing,
// reconnects as well once threads are given again, on TCP and on a serial
// port, whichever thread met the drop (the reader, the library's own reply
// to a status, an application's request), its postponed reconnect told
// once, and the replies its controller refuses until a request has asked
// who it is told once an outage.
// A call that needs a new thread
// (an open on TCP or a serial port, the open of a polled simulated
// controller, ZORV_CreateSimulation, ZORV_SetStatusMode) gives 9 with an
// Error line naming the thread when the system refuses it, and 0 when the
// thread begins late: an open waits for its stream's late reader, and the
// device it opened answers.
//
// The late and refused starts come from the system's own pthread_create, interposed by
// a small library preloaded into a child process (tests/support/
// latethreadstarts.c), which also drops a connection just before a given
// write of the library's: the process is this program run again
// (Testing::RunTestChild) with only LateThreadStartChild.Run selected; run by
// itself, that test does nothing.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/callbackrecorder.h"
#include "support/hardwareinforeply.h"
#include "support/logfilemessages.h"
#include "support/scriptedcontroller.h"
#include "support/scripteddcservo.h"
#include "support/startedlibrary.h"
#include "support/testchild.h"
#include "support/wiredstepper.h"
#include "support/wirelinks.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {
// Named: the tests build in batches, where unnamed namespaces meet.
namespace latethreadstart {

using namespace std::chrono_literals;

constexpr char ChildMark[] = "ZORV_LATE_THREAD_START_CHILD";
constexpr char CaseVariable[] = "ZORV_LATE_THREAD_START_CASE";
// The child's exit when the preloaded pthread_create is not the one the
// library's threads are made through.
constexpr int NotInterposed = 3;
// The child's exit when no pseudo-terminal could be made.
constexpr int NoPseudoTerminal = 4;
// Well past the 2 s a start waits for its thread, so each start at the drop
// is late even where the wait itself ends late.
constexpr unsigned LateByMilliseconds = 4000;
// A stream's open: later than its reader's start waits (2 s) and the device
// list's probe then waits for a reply at both addresses (2 s each), so a
// probe that did not wait for the reader would have given up on it.
constexpr unsigned OpenLateByMilliseconds = 8000;
// Past the 2 s a reader's start waits and the 10 s its open waits more: the
// open counts its reader as refused.
constexpr unsigned OpenNeverBegunMilliseconds = 16000;
constexpr std::int64_t RequestWait = 2000;
// A guard only, for a request that should be answered.
constexpr std::int64_t AnswerWait = 30000;
// Guards only: each wait ends once what it waits for has come.
constexpr auto Patience = 60s;

using Wire = Testing::WiredStepper::Wire;

// How the system treats new threads from the drop (or the call) on: each
// begins late, or none is made until the start has given up on it (and then
// some more), or (a stream's open) each begins later than the open waits
// for its reader.
enum class Starts { Late, Refused, NeverBegun };

// What meets the late or refused threads: a dropped connection of an open
// device, or one call that needs a new thread. A call gives 0 when its
// threads begin late, and 9 when they are refused, with an Error line
// naming the thread.
enum class Call { Drop, TcpOpen, SerialOpen, PolledSimulatedOpen, CreateSimulation, SetStatusMode };

struct StartCase {
    const char* name;
    Starts starts;
    Call call;
};

constexpr StartCase Cases[] = {
    {"Late", Starts::Late, Call::Drop},
    {"Refused", Starts::Refused, Call::Drop},
    {"LateTcpOpen", Starts::Late, Call::TcpOpen},
    {"RefusedTcpOpen", Starts::Refused, Call::TcpOpen},
    {"LateSerialOpen", Starts::Late, Call::SerialOpen},
    {"RefusedSerialOpen", Starts::Refused, Call::SerialOpen},
    {"NeverBegunTcpOpen", Starts::NeverBegun, Call::TcpOpen},
    {"NeverBegunSerialOpen", Starts::NeverBegun, Call::SerialOpen},
    {"LatePolledSimulatedOpen", Starts::Late, Call::PolledSimulatedOpen},
    {"RefusedPolledSimulatedOpen", Starts::Refused, Call::PolledSimulatedOpen},
    {"LateCreateSimulation", Starts::Late, Call::CreateSimulation},
    {"RefusedCreateSimulation", Starts::Refused, Call::CreateSimulation},
    {"LateSetStatusMode", Starts::Late, Call::SetStatusMode},
    {"RefusedSetStatusMode", Starts::Refused, Call::SetStatusMode},
};

void PrintTo(const StartCase& each, std::ostream* out) { *out << each.name; }

class LateThreadStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(LateThreadStartTest, ADropReconnectsAndACallGivesItsCode) {
    const char* const inherited = std::getenv("LD_PRELOAD");
    const std::string preload = std::string("LD_PRELOAD=") +
                                (inherited != nullptr ? std::string(inherited) + ":" : "") +
                                ZORV_LATE_THREAD_STARTS_FILE;
    const int status = Testing::RunTestChild("LateThreadStartChild.Run", ChildMark, 240s,
                                             {preload, std::string(CaseVariable) + "=" + GetParam().name});
    if (status == NotInterposed) {
        GTEST_SKIP() << "threads are not made through the preloaded pthread_create in this build";
    }
    if (status == NoPseudoTerminal) {
        GTEST_SKIP() << "no pseudo-terminal could be made";
    }
    EXPECT_EQ(status, 0) << "1: the child's test failed, -1: it hung and was killed, above 128: a signal ended it";
}

INSTANTIATE_TEST_SUITE_P(Starts, LateThreadStartTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<StartCase>& each) { return std::string(each.param.name); });

template <typename Function>
Function Find(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

constexpr char SimulatedServo[] = R"({"PartNumber": "DADAZA", "SerialNumber": 27000043, "ActuatorType": "Q5KA"})";
constexpr std::uint32_t WiredSerialNumber = 40000713;

// The call of `chosen`, made while its threads begin late or are refused:
// what the call needs is there before (a controller on its wire, a
// simulation, an open device), made with threads as usual.
void MakeCall(const StartCase& chosen) {
    const auto setDelay = Find<void (*)(unsigned)>("zorv_late_thread_starts_delay");
    const auto setRefusing = Find<void (*)(int)>("zorv_late_thread_starts_refuse");
    const auto delayed = Find<unsigned long (*)()>("zorv_late_thread_starts_delayed");
    const auto refused = Find<unsigned long (*)()>("zorv_late_thread_starts_refused");
    ASSERT_TRUE(refused != nullptr) << "the late starts are not loaded";

    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const Wire wire = chosen.call == Call::SerialOpen ? Wire::PseudoTerminal : Wire::Tcp;
    Testing::WiredStepper stepper(wire, WiredSerialNumber);
    if (!stepper.IsAvailable()) {
        std::_Exit(NoPseudoTerminal);
    }
    std::uint32_t device = 0;
    if (chosen.call == Call::PolledSimulatedOpen) {
        ASSERT_EQ(ZORV_CreateSimulation(SimulatedServo), ZORV_ResultCode_Success);
    }
    if (chosen.call == Call::SetStatusMode) {
        ASSERT_EQ(ZORV_Open(stepper.Device().c_str(), stepper.Transport().c_str(),
                            ZORV_OperatingMode_ManualStatusPolling, &device),
                  ZORV_ResultCode_Success);
    }

    const unsigned long delayedBefore = delayed();
    const unsigned long refusedBefore = refused();
    if (chosen.starts == Starts::Late) {
        const bool streamOpen = chosen.call == Call::TcpOpen || chosen.call == Call::SerialOpen;
        setDelay(streamOpen ? OpenLateByMilliseconds : LateByMilliseconds);
    } else if (chosen.starts == Starts::NeverBegun) {
        setDelay(OpenNeverBegunMilliseconds);
    } else {
        setRefusing(1);
    }
    ZORV_ResultCode result = ZORV_ResultCode_Fail;
    switch (chosen.call) {
        case Call::TcpOpen:
        case Call::SerialOpen:
            result = ZORV_Open(stepper.Device().c_str(), stepper.Transport().c_str(), ZORV_OperatingMode_Default,
                               &device);
            break;
        case Call::PolledSimulatedOpen:
            result = ZORV_Open("27000043", "", ZORV_OperatingMode_AutomaticStatusPolling, &device);
            break;
        case Call::CreateSimulation:
            result = ZORV_CreateSimulation(SimulatedServo);
            break;
        case Call::SetStatusMode:
            result = ZORV_SetStatusMode(device, ZORV_OperatingMode_AutomaticStatusPolling);
            break;
        case Call::Drop:
            break;
    }
    setDelay(0);
    setRefusing(0);

    if (chosen.starts == Starts::Late) {
        EXPECT_GT(delayed(), delayedBefore);
        EXPECT_EQ(result, ZORV_ResultCode_Success);
    } else if (chosen.starts == Starts::NeverBegun) {
        EXPECT_GT(delayed(), delayedBefore);
        EXPECT_EQ(result, ZORV_ResultCode_AllocationError);
        EXPECT_TRUE(library.events.WaitForEventsContaining("the system refused a thread (stream reader)", 1, Patience))
            << "no Error line naming the reader";
    } else {
        EXPECT_GT(refused(), refusedBefore);
        EXPECT_EQ(result, ZORV_ResultCode_AllocationError);
        EXPECT_TRUE(library.events.WaitForEventsContaining("the system refused a thread (", 1, Patience))
            << "no Error line naming the thread";
    }
    // A stream's open waited for its late reader: the controller's first
    // reply was read, and the device answers.
    if (result == ZORV_ResultCode_Success && (chosen.call == Call::TcpOpen || chosen.call == Call::SerialOpen)) {
        ZORV_HardwareInfo info{};
        EXPECT_EQ(ZORV_GetHardwareInfo(device, &info, AnswerWait), ZORV_ResultCode_Success);
        EXPECT_EQ(info.serialNumber, WiredSerialNumber);
    }
    if (chosen.call != Call::CreateSimulation &&
        (result == ZORV_ResultCode_Success || chosen.call == Call::SetStatusMode)) {
        EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    }
}

// The child of ADropReconnectsAndACallGivesItsCode.
TEST(LateThreadStartChild, Run) {
    if (std::getenv(ChildMark) == nullptr) {
        GTEST_SKIP() << "the child of the late thread start test; does nothing by itself";
    }
    const char* const caseName = std::getenv(CaseVariable);
    ASSERT_NE(caseName, nullptr);
    const StartCase* chosen = nullptr;
    for (const StartCase& each : Cases) {
        if (std::string(each.name) == caseName) {
            chosen = &each;
        }
    }
    ASSERT_NE(chosen, nullptr);
    const Starts starts = chosen->starts;
    const auto setDelay = Find<void (*)(unsigned)>("zorv_late_thread_starts_delay");
    const auto setRefusing = Find<void (*)(int)>("zorv_late_thread_starts_refuse");
    const auto created = Find<unsigned long (*)()>("zorv_late_thread_starts_created");
    const auto delayed = Find<unsigned long (*)()>("zorv_late_thread_starts_delayed");
    ASSERT_TRUE(setDelay != nullptr && setRefusing != nullptr && created != nullptr && delayed != nullptr)
        << "the late starts are not loaded";
    const unsigned long before = created();
    std::thread([] {}).join();
    if (created() == before) {
        std::_Exit(NotInterposed);
    }
    if (chosen->call != Call::Drop) {
        MakeCall(*chosen);
        return;
    }

    Testing::LoopbackLink link;
    Testing::ScriptedController controller(link, 0x50);
    Testing::ScriptDcServo(controller);
    // Outlives the library: a notification may still be on its way as it
    // shuts down.
    Testing::CallbackRecorder stream;
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(device, &Testing::CallbackRecorder::OnNotification, stream.UserData()),
              ZORV_ResultCode_Success);
    ZORV_HardwareInfo info{};
    ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, RequestWait), ZORV_ResultCode_Success);

    if (starts == Starts::Late) {
        setDelay(LateByMilliseconds);
        link.Controller().ResetConnections();
        ASSERT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamError, 1, Patience));
        const bool reopened = stream.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, 1, Patience);
        setDelay(0);
        EXPECT_GT(delayed(), 0u);
        EXPECT_TRUE(reopened) << "the stream never reconnected";
        EXPECT_TRUE(library.events.WaitForEventsContaining(
            "Worker thread did not start within 2000 milliseconds: it runs once it starts", 1, Patience));
    } else {
        setRefusing(1);
        link.Controller().ResetConnections();
        ASSERT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamError, 1, Patience));
        // The recovery's start has given up on its thread.
        const bool gaveUp = library.events.WaitForEventsContaining(
            "Reconnect postponed: no thread for it; asked for again until one is given", 1, Patience);
        setRefusing(0);
        ASSERT_TRUE(gaveUp);
    }

    // The requests that went out on the old connection, or before the
    // controller was asked again who it is, may fail; answers come back.
    const auto guard = std::chrono::steady_clock::now() + Patience;
    ZORV_ResultCode read = ZORV_ResultCode_TransportClosed;
    while (read != ZORV_ResultCode_Success && std::chrono::steady_clock::now() < guard) {
        read = ZORV_GetHardwareInfo(device, &info, RequestWait);
        if (read != ZORV_ResultCode_Success) {
            std::this_thread::sleep_for(50ms);
        }
    }
    EXPECT_EQ(read, ZORV_ResultCode_Success);
    EXPECT_TRUE(stream.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, 1, Patience));
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

constexpr char WireVariable[] = "ZORV_OWED_RECONNECT_WIRE";
constexpr char Postponed[] = "Reconnect postponed: no thread for it; asked for again until one is given";
// More creations than one start asks for before it gives up (every 100 ms
// for 2 s): once this many more are refused after the postponement was
// told, the reconnect has been asked for again.
constexpr unsigned long RefusalsOfOneStart = 30;
// The numbers of each outage's statuses start this far apart: more than a
// push loop makes in its guard, so no status of one counts for the next.
constexpr std::int32_t StatusesApart = 1'000'000;

constexpr char ClosedReply[] = "Sending the flash-programming reply failed with TransportClosed(16)";
// Statuses pushed at once after each reconnect, every one's reply refused
// until a request asks the controller who it is.
constexpr int StatusesAfterReconnect = 5;

using Wire = Testing::WiredStepper::Wire;

// Which thread meets the drop: the reader (the controller cuts the
// connection), or a write, the connection cut just before it goes: the
// library's own flash-programming reply to a pushed status, or an
// application's status request.
enum class Meets { Reader, LibraryWrite, ApplicationWrite };

struct WireCase {
    const char* name;
    Wire wire;
    Meets meets;
};

constexpr WireCase Wires[] = {
    {"Tcp", Wire::Tcp, Meets::Reader},
    {"PseudoTerminal", Wire::PseudoTerminal, Meets::Reader},
    {"TcpLibraryWrite", Wire::Tcp, Meets::LibraryWrite},
    {"PseudoTerminalLibraryWrite", Wire::PseudoTerminal, Meets::LibraryWrite},
    {"TcpApplicationWrite", Wire::Tcp, Meets::ApplicationWrite},
    {"PseudoTerminalApplicationWrite", Wire::PseudoTerminal, Meets::ApplicationWrite},
};

void PrintTo(const WireCase& each, std::ostream* out) { *out << each.name; }

class OwedReconnectTest : public testing::TestWithParam<WireCase> {};

TEST_P(OwedReconnectTest, APushedOnlyDeviceReconnectsOnceThreadsAreGivenAgain) {
    const char* const inherited = std::getenv("LD_PRELOAD");
    const std::string preload = std::string("LD_PRELOAD=") +
                                (inherited != nullptr ? std::string(inherited) + ":" : "") +
                                ZORV_LATE_THREAD_STARTS_FILE;
    const int status = Testing::RunTestChild("OwedReconnectChild.Run", ChildMark, 400s,
                                             {preload, std::string(WireVariable) + "=" + GetParam().name});
    if (status == NotInterposed) {
        GTEST_SKIP() << "threads are not made through the preloaded pthread_create in this build";
    }
    if (status == NoPseudoTerminal) {
        GTEST_SKIP() << "no pseudo-terminal could be made";
    }
    EXPECT_EQ(status, 0) << "1: the child's test failed, -1: it hung and was killed, above 128: a signal ended it";
}

INSTANTIATE_TEST_SUITE_P(Wires, OwedReconnectTest, testing::ValuesIn(Wires),
                         [](const testing::TestParamInfo<WireCase>& each) { return std::string(each.param.name); });

// Whether a pushed status numbered `first` or later has reached the packet
// callback.
bool SawStatusFrom(const Testing::CallbackRecorder& recorder, std::int64_t first) {
    const auto packets = recorder.Packets();
    return std::any_of(packets.begin(), packets.end(), [first](const Testing::Bytes& packet) {
        return Testing::StatusNumber(reinterpret_cast<const unsigned char*>(packet.data()),
                                     static_cast<unsigned>(packet.size())) >= first;
    });
}

// Pushes statuses numbered from `first`, one after another, until one has
// reached the packet callback; false after Patience. The application
// makes no request meanwhile.
bool PushUntilSeen(Testing::WiredStepper& stepper, const Testing::CallbackRecorder& recorder, std::int32_t first) {
    const auto guard = std::chrono::steady_clock::now() + Patience;
    for (std::int32_t next = first; std::chrono::steady_clock::now() < guard; ++next) {
        // A push fails while the controller has no connection: tried again.
        stepper.PushStatus(next);
        if (SawStatusFrom(recorder, first)) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return SawStatusFrom(recorder, first);
}

// The stepper the drop before a write cuts, for the preloaded module's
// action, which takes no argument.
Testing::WiredStepper* droppedStepper = nullptr;

// A TCP connection reset, so the write finds it gone (a connection merely
// closed would still take the bytes); a pseudo-terminal unplugged.
void DropNow() {
    if (droppedStepper->Tcp() != nullptr) {
        droppedStepper->Tcp()->ResetConnections();
    } else {
        droppedStepper->Unplug();
    }
}

// How many flash-programming replies the controller has received.
std::size_t FlashReplies(const Testing::ScriptedController& controller) {
    const Testing::Bytes reply = Testing::HeaderRequest(0x0017, Testing::WiredStepper::Address);
    const auto requests = controller.Requests();
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), reply));
}

std::size_t CountContaining(const std::vector<std::string>& events, const std::string& text) {
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&text](const std::string& each) {
        return each.find(text) != std::string::npos;
    }));
}

// The child of APushedOnlyDeviceReconnectsOnceThreadsAreGivenAgain.
TEST(OwedReconnectChild, Run) {
    if (std::getenv(ChildMark) == nullptr) {
        GTEST_SKIP() << "the child of the owed reconnect test; does nothing by itself";
    }
    const char* const wireName = std::getenv(WireVariable);
    ASSERT_NE(wireName, nullptr);
    const auto chosen = std::find_if(std::begin(Wires), std::end(Wires),
                                     [wireName](const WireCase& each) { return std::string(each.name) == wireName; });
    ASSERT_NE(chosen, std::end(Wires));
    const auto setRefusing = Find<void (*)(int)>("zorv_late_thread_starts_refuse");
    const auto created = Find<unsigned long (*)()>("zorv_late_thread_starts_created");
    const auto refused = Find<unsigned long (*)()>("zorv_late_thread_starts_refused");
    const auto beforeWrite = Find<void (*)(const void*, unsigned, void (*)())>("zorv_late_thread_starts_before_write");
    ASSERT_TRUE(setRefusing != nullptr && created != nullptr && refused != nullptr && beforeWrite != nullptr)
        << "the late starts are not loaded";
    const unsigned long before = created();
    std::thread([] {}).join();
    if (created() == before) {
        std::_Exit(NotInterposed);
    }

    // Outlives the library: a notification may still be on its way as it
    // shuts down.
    Testing::CallbackRecorder recorder;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Testing::WiredStepper stepper(chosen->wire, 40000711);
    if (!stepper.IsAvailable()) {
        std::_Exit(NoPseudoTerminal);
    }
    droppedStepper = &stepper;
    const std::uint32_t device = stepper.Open();
    ASSERT_NE(device, 0u);
    ASSERT_EQ(ZORV_RegisterPacketHandler(device, &Testing::CallbackRecorder::OnPacket, recorder.UserData()),
              ZORV_ResultCode_Success);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(device, &Testing::CallbackRecorder::OnNotification,
                                               recorder.UserData()),
              ZORV_ResultCode_Success);
    // The stream's callback thread runs, and the statuses flow.
    ASSERT_TRUE(PushUntilSeen(stepper, recorder, 1));

    // Two outages: each told once, however often its reconnect is refused.
    constexpr std::size_t Outages = 2;
    for (std::size_t outage = 1; outage <= Outages; ++outage) {
        setRefusing(1);
        if (chosen->meets == Meets::Reader) {
            stepper.Unplug();
        } else if (chosen->meets == Meets::LibraryWrite) {
            const unsigned char reply[] = {0x17, 0x00};
            beforeWrite(reply, sizeof reply, &DropNow);
            stepper.PushStatus(static_cast<std::int32_t>(StatusesApart * outage - 1));
        } else {
            const unsigned char request[] = {0x80, 0x04};
            beforeWrite(request, sizeof request, &DropNow);
            EXPECT_NE(ZORV_RequestStatus(device, 0), ZORV_ResultCode_Success);
        }
        const bool dropped = recorder.WaitForNotifications(ZORV_NotificationId_DataStreamError, outage, Patience);
        const bool told = dropped && library.events.WaitForEventsContaining(Postponed, outage, Patience);
        // The reconnect is asked for again while still refused.
        const unsigned long refusedWhenTold = refused();
        const auto guard = std::chrono::steady_clock::now() + Patience;
        while (told && refused() < refusedWhenTold + RefusalsOfOneStart && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(50ms);
        }
        const bool askedAgain = refused() >= refusedWhenTold + RefusalsOfOneStart;
        setRefusing(0);
        ASSERT_TRUE(dropped) << "outage " << outage;
        ASSERT_TRUE(told) << "outage " << outage;
        ASSERT_TRUE(askedAgain) << "outage " << outage << ": the reconnect was not asked for again";
        ASSERT_TRUE(stepper.Replug());

        // No request is made: the stream reconnects by itself.
        const auto first = static_cast<std::int32_t>(StatusesApart * outage);
        ASSERT_TRUE(PushUntilSeen(stepper, recorder, first))
            << "outage " << outage << ": no status came once threads were given again";
        ASSERT_TRUE(recorder.WaitForNotifications(ZORV_NotificationId_DataStreamOpened, outage, Patience));
        // More statuses, whose replies are refused alike.
        const std::int32_t last = first + StatusesApart / 2;
        stepper.PushStatuses(last - StatusesAfterReconnect + 1, StatusesAfterReconnect);
        ASSERT_TRUE(PushUntilSeen(stepper, recorder, last));

        // A request asks the controller who it is; replies go out again.
        ZORV_HardwareInfo info{};
        ASSERT_EQ(ZORV_GetHardwareInfo(device, &info, RequestWait), ZORV_ResultCode_Success);
        const std::size_t replies = FlashReplies(stepper.Controller());
        const auto repliesGuard = std::chrono::steady_clock::now() + Patience;
        for (std::int32_t next = last + 1;
             FlashReplies(stepper.Controller()) == replies && std::chrono::steady_clock::now() < repliesGuard;
             ++next) {
            stepper.PushStatus(next);
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_GT(FlashReplies(stepper.Controller()), replies) << "outage " << outage;
    }
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
    // Every line logged has reached the recorder and the file once the
    // library is down.
    library.ShutDown();
    EXPECT_EQ(CountContaining(library.events.Events(), Postponed), Outages);
    EXPECT_EQ(CountContaining(Testing::LogFileMessages(library.home.Path() / "Corvelin" / "QV" / "Logs"),
                              ClosedReply),
              Outages);
}

}  // namespace latethreadstart
}  // namespace
}  // namespace Corvelin::MotionControl
