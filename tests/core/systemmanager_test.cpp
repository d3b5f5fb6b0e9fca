/*
 * Drives a SystemManager through a SystemBed, whose discovery and simulation services can be given
 * hooks and whose event log collects the lines the tests compare. The first tests cover starting
 * and stopping: result codes, states and the order of log lines. The DeviceList fixture then
 * starts the manager for each test and follows devices from AddDiscoveredDevice through the
 * notification worker to recorders registered as callbacks. Queued events arrive on another
 * thread, so a test waits for a recorder's count or calls Shutdown before it reads what arrived.
 * The last tests look at what Shutdown waits for while the worker is busy.
 */
#include "core/systemmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/systembed.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;
using Testing::SystemBed;

// Upper bound for the timed waits, so that an event that does not come from another thread fails
// the test after a minute instead of hanging it.
constexpr auto Limit = 60s;

// Fails unless `expected` appears in `events` in this order (other lines may
// come between).
void ExpectInOrder(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
    // The search resumes behind the last match, so a line expected twice must occur twice: with
    // events b, a, b the list {b, b} passes, while {a, a} fails at its second entry.
    auto at = events.begin();
    for (const auto& line : expected) {
        const auto found = std::find(at, events.end(), line);
        // A fatal failure leaves only this helper, and the calling test runs on. It also keeps the
        // next statement from stepping past end().
        ASSERT_NE(found, events.end()) << "missing or out of order: " << line;
        at = found + 1;
    }
}

// std::count gives a signed difference; the cast lets callers compare with unsigned literals such
// as 1u without mixing signedness.
std::size_t CountOfLine(const std::vector<std::string>& events, const std::string& line) {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), line));
}

TEST(SystemManager, StartsAndShutsDownTheServicesInOrderAndStartsAgain) {
    SystemBed bed;
    auto& manager = bed.Manager();
    ASSERT_EQ(manager.Startup(std::nullopt), ResultCode::Success);
    // The test keeps no pointer to this device, so nothing here delays the DeviceRemoved line
    // expected after discovery.Stop.
    bed.discovery->Find(bed.MakeDevice("27000123"));
    ASSERT_EQ(manager.Shutdown(), ResultCode::Success);

    ExpectInOrder(bed.events.Events(),
                  {"Startup(nullptr)", "Notification process started", "discovery.Initialize", "discovery.Start",
                   "simulation.Initialize", "System started", R"(>> [DeviceAdded] "27000123" on "/dev/ttyUSB0")",
                   "Shutdown()", "Notification process stopped", "simulation.Shutdown", "discovery.Stop",
                   // The list kept the device alive past discovery's Stop.
                   R"(>> [DeviceRemoved] "27000123" on "/dev/ttyUSB0")", "System shutdown complete"});

    // Stopped: a second shutdown gives 0 and logs nothing.
    const auto before = bed.events.Events().size();
    EXPECT_EQ(manager.Shutdown(), ResultCode::Success);
    EXPECT_EQ(bed.events.Events().size(), before);

    ASSERT_EQ(manager.Startup(std::string("abc")), ResultCode::Success);
    EXPECT_EQ(manager.GetState(), SystemManager::State::Started);
    // The log is not cleared between the two runs. The quoted argument belongs to this start alone
    // and counts once, while "System started" comes from both starts and counts twice.
    EXPECT_EQ(CountOfLine(bed.events.Events(), R"(Startup("abc"))"), 1u);
    EXPECT_EQ(CountOfLine(bed.events.Events(), "System started"), 2u);
    EXPECT_EQ(manager.Shutdown(), ResultCode::Success);
}

TEST(SystemManager, RefusesStartupAndShutdownThatArriveInTheWrongState) {
    SystemBed bed;
    auto& manager = bed.Manager();
    // Each result starts as the opposite of what is expected at the end, so a hook that never ran
    // cannot pass for a correct answer.
    ResultCode startWhileStarting = ResultCode::Success;
    ResultCode shutdownWhileStarting = ResultCode::Fail;
    // These calls arrive while the outer Startup is still in progress. They have to be answered
    // from the current state, because waiting for the outer call to finish would never end.
    bed.discovery->OnStart([&] {
        startWhileStarting = manager.Startup(std::nullopt);
        shutdownWhileStarting = manager.Shutdown();
    });
    ResultCode startWhileShuttingDown = ResultCode::Success;
    ResultCode shutdownWhileShuttingDown = ResultCode::Fail;
    // The same two calls again, now from inside a Shutdown that has reached the simulation
    // service.
    bed.simulation->OnShutdown([&] {
        startWhileShuttingDown = manager.Startup(std::nullopt);
        shutdownWhileShuttingDown = manager.Shutdown();
    });

    ASSERT_EQ(manager.Startup(std::nullopt), ResultCode::Success);
    EXPECT_EQ(manager.Startup(std::nullopt), ResultCode::AlreadyStarted);
    ASSERT_EQ(manager.Shutdown(), ResultCode::Success);

    // The two refusals differ: a start in the wrong state gives Fail, but a shutdown in the wrong
    // state gives Success and only the log tells that it did nothing. The outer Startup and
    // Shutdown still complete, as their own results show.
    EXPECT_EQ(startWhileStarting, ResultCode::Fail);
    EXPECT_EQ(shutdownWhileStarting, ResultCode::Success);
    EXPECT_EQ(startWhileShuttingDown, ResultCode::Fail);
    EXPECT_EQ(shutdownWhileShuttingDown, ResultCode::Success);
    ExpectInOrder(bed.events.Events(),
                  {"Unable to startup: Already in progress", "Unable to shutdown: Startup in progress",
                   "System started", "Startup request ignored: Already started", "Unable to startup: Shut down in progress",
                   "Unable to shutdown: Already in progress", "System shutdown complete"});
    EXPECT_EQ(manager.GetState(), SystemManager::State::Stopped);
}

TEST(SystemManager, StartupWithoutSettingsOrLoggingGivesFailAndStaysStopped) {
    // Each turn switches off one service and leaves the others at their defaults, so a Fail can be
    // put down to that single service.
    for (const auto& services : {SystemBed::Services{.logging = false}, SystemBed::Services{.settings = false}}) {
        SystemBed bed(services);
        EXPECT_EQ(bed.Manager().Startup(std::nullopt), ResultCode::Fail);
        EXPECT_EQ(bed.Manager().GetState(), SystemManager::State::Stopped);
    }
}

TEST(SystemManager, StartsWithoutDiscoveryOrSimulation) {
    SystemBed bed(SystemBed::Services{.discovery = false, .simulation = false});
    ASSERT_EQ(bed.Manager().Startup(std::nullopt), ResultCode::Success);
    // Preset to a value other than 0, so the check below shows that the call wrote the count
    // itself.
    std::uint16_t count = 7;
    EXPECT_EQ(bed.Manager().GetDeviceListItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 0);
    // The manager is started, so the answer is Fail for the absent simulation service and not
    // StartRequired.
    EXPECT_EQ(bed.Manager().CreateSimulation("{}"), ResultCode::Fail);
    EXPECT_EQ(bed.Manager().Shutdown(), ResultCode::Success);
}

// One manager call with its arguments bound, so that the same table can run against the manager in
// both of its stopped phases. The lambdas keep their output variables to themselves because only
// the result code is compared.
struct StoppedCall {
    std::string name;
    std::function<ResultCode(SystemManager&)> call;
    ResultCode expected;
};

TEST(SystemManager, AnswersWhileStoppedBeforeStartupAndAfterShutdown) {
    // Declared before the bed, so it is destroyed after it: the manager still has this recorder's
    // user data registered when the test ends.
    CallbackRecorder recorder;
    const std::vector<StoppedCall> calls = {
        {"AddTextToLog",
         [](auto& m) { return m.AddTextToLog(Logging::LogLevel::Error, Logging::LogCategory::User, "x"); },
         ResultCode::StartRequired},
        {"UpdateSystemSettings", [](auto& m) { return m.UpdateSystemSettings("{}"); }, ResultCode::StartRequired},
        {"GetDeviceListItemCount",
         [](auto& m) {
             std::uint16_t count = 0;
             return m.GetDeviceListItemCount(count);
         },
         ResultCode::StartRequired},
        {"GetDeviceListItems",
         [](auto& m) {
             ZORV_DeviceInfo info[1];
             std::uint16_t copied = 0;
             return m.GetDeviceListItems(0, 1, info, &copied);
         },
         ResultCode::StartRequired},
        {"CreateSimulation", [](auto& m) { return m.CreateSimulation("{}"); }, ResultCode::StartRequired},
        {"RemoveSimulation", [](auto& m) { return m.RemoveSimulation("{}"); }, ResultCode::StartRequired},
        {"DiscoverEthernetDeviceInfo",
         [](auto& m) {
             std::uint16_t found = 0;
             return m.DiscoverEthernetDeviceInfo("127.0.0.1", "127.0.0.1", 40303, 1000, nullptr, 0, &found);
         },
         ResultCode::StartRequired},
        {"RegisterLoggingHandler",
         [](auto& m) {
             return m.RegisterLoggingHandler(&CallbackRecorder::OnLogLine, ZORV_LogLevel_Error, 1, 0);
         },
         ResultCode::Success},
        {"RegisterDeviceListChangeHandler",
         [&](auto& m) { return m.RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange2,
                                                                  recorder.UserData()); },
         ResultCode::Success},
    };
    SystemBed bed;
    // The first pass meets a manager that has never been started, the second one that has been
    // through a full start and stop. Both use the same bed, so the second pass also runs with
    // whatever the first one registered.
    for (const bool afterShutdown : {false, true}) {
        if (afterShutdown) {
            ASSERT_EQ(bed.Manager().Startup(std::nullopt), ResultCode::Success);
            bed.Manager().AddDiscoveredDevice(bed.MakeDevice("27000123"));
            ASSERT_EQ(bed.Manager().Shutdown(), ResultCode::Success);
            // The handler registered in the first pass may have seen the device come and go during
            // the run above. Without this, those entries would look like a replay in the check at
            // the end of the loop.
            recorder.Clear();
        }
        for (const auto& call : calls) {
            EXPECT_EQ(call.call(bed.Manager()), call.expected) << call.name << (afterShutdown ? " after" : " before");
        }
        // The list is empty while stopped: registration replays nothing.
        EXPECT_TRUE(recorder.DeviceListChanges().empty());
    }
}

// ---- Device list -------------------------------------------------------------

class DeviceList : public testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can take a started
    // manager for granted.
    void SetUp() override { ASSERT_EQ(bed_.Manager().Startup(std::nullopt), ResultCode::Success); }

    // Gives one object per serial: the first call makes the device and later calls return the same
    // pointer. An add and a remove of "A" therefore name the same device. The map also keeps each
    // device alive until the fixture lets it go.
    std::shared_ptr<Discovery::IDiscoveredDevice> Device(const std::string& serial) {
        auto& device = devices_[serial];
        if (!device) {
            device = bed_.MakeDevice(serial);
        }
        return device;
    }

    // A second recorder that sees the worker's deliveries: once it has
    // `count`, everything queued before has been delivered.
    void ListenForDrain() {
        ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange2,
                                                                 drain_.UserData()),
                  ResultCode::Success);
    }
    // The count is the total since the recorder was registered, not the number since the last
    // wait.
    void Drain(std::size_t count) { ASSERT_TRUE(drain_.WaitForDeviceListChanges(count, Limit)); }

    // Shortens each change to a sign and the device text, such as "+A". Anything other than
    // DeviceAdded is shown with a minus.
    static std::vector<std::string> Changes(const CallbackRecorder& recorder) {
        std::vector<std::string> changes;
        for (const auto& change : recorder.DeviceListChanges()) {
            changes.push_back((change.change == ZORV_DeviceListChange_DeviceAdded ? "+" : "-") + change.device);
        }
        return changes;
    }

    // Members are destroyed from the bottom up: first the fixture's device pointers, then the bed
    // with its manager, and the recorders last, so a delivery during teardown still finds its
    // recorder.
    CallbackRecorder recorder_;
    CallbackRecorder drain_;
    SystemBed bed_;
    std::map<std::string, std::shared_ptr<Discovery::IDiscoveredDevice>> devices_;
};

struct ListCase {
    // Used as the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    std::string name;
    std::string ops;  // "+A" adds device A, "-A" removes it
    std::vector<std::string> expected;
};

class DeviceListTable : public DeviceList, public testing::WithParamInterface<ListCase> {};

TEST_P(DeviceListTable, DeliversOneEventPerRealChangeInQueueOrderOnTheWorker) {
    // Registered while the list is empty, so there is nothing to replay on this thread and each
    // recorded change has to come from the worker.
    ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange,
                                                             recorder_.UserData()),
              ResultCode::Success);
    const auto& ops = GetParam().ops;
    // Reads the text two characters at a time: "+A+B-A+C" gives the steps at 0, 2, 4 and 6, that
    // is add A, add B, remove A, add C. The bound leaves a lone last character unread.
    for (std::size_t i = 0; i + 1 < ops.size(); i += 2) {
        const auto device = Device(std::string(1, ops[i + 1]));
        if (ops[i] == '+') {
            bed_.Manager().AddDiscoveredDevice(device);
        } else {
            bed_.Manager().RemoveDiscoveredDevice(device);
        }
    }
    const auto& expected = GetParam().expected;
    ASSERT_TRUE(recorder_.WaitForDeviceListChanges(expected.size(), Limit));
    // Nothing further arrives: everything queued is delivered by shutdown.
    ASSERT_EQ(bed_.Manager().Shutdown(), ResultCode::Success);
    EXPECT_EQ(Changes(recorder_), expected);
    for (const auto& change : recorder_.DeviceListChanges()) {
        EXPECT_NE(change.thread, std::this_thread::get_id());
        // All deliveries must share one thread; that single thread is what lets the queue order
        // hold at the receiver.
        EXPECT_EQ(change.thread, recorder_.DeviceListChanges().front().thread);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceListTable,
                         testing::Values(ListCase{"QueueOrder", "+A+B-A+C", {"+A", "+B", "-A", "+C"}},
                                         ListCase{"AnnouncedTwiceRemovedTwice", "+A+A-A-A", {"+A", "-A"}},
                                         ListCase{"RemovingAnUnlistedDevice", "-A+B", {"+B"}}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(DeviceList, RegistrationReplaysTheListedDevicesBeforeItReturns) {
    ListenForDrain();
    bed_.Manager().AddDiscoveredDevice(Device("A"));
    bed_.Manager().AddDiscoveredDevice(Device("B"));
    // Both events must have left the queue before recorder_ is registered. One still waiting would
    // reach it from the worker as well as through the replay, and the list below would hold an
    // extra entry.
    Drain(2);

    // Not registered under recorder_.UserData(), so this replay leaves recorder_ empty and the two
    // entries checked below come from the second registration alone.
    ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, 1),
              ResultCode::Success);
    // The same callback again: the later user data wins and the list is
    // replayed again.
    ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange,
                                                             recorder_.UserData()),
              ResultCode::Success);
    // Read without waiting: the replay runs on the calling thread, as the loop below confirms, and
    // is over when the registration returns. Device C, added later, comes from the worker and
    // needs a wait.
    EXPECT_EQ(Changes(recorder_), (std::vector<std::string>{"+A", "+B"}));
    for (const auto& change : recorder_.DeviceListChanges()) {
        EXPECT_EQ(change.thread, std::this_thread::get_id());
    }

    bed_.Manager().AddDiscoveredDevice(Device("C"));
    ASSERT_TRUE(recorder_.WaitForDeviceListChanges(3, Limit));
    EXPECT_EQ(Changes(recorder_).back(), "+C");
    EXPECT_NE(recorder_.DeviceListChanges().back().thread, std::this_thread::get_id());
}

TEST_F(DeviceList, ReadsRecordsByIndexAndChecksItsArguments) {
    for (const auto* serial : {"A", "B", "C"}) {
        bed_.Manager().AddDiscoveredDevice(Device(serial));
    }
    auto& manager = bed_.Manager();
    ZORV_DeviceInfo records[10];
    std::uint16_t copied = 99;
    EXPECT_EQ(manager.GetDeviceListItems(0, 10, records, &copied), ResultCode::Success);
    EXPECT_EQ(copied, 3);
    // Three devices are listed, so index 3 is just past the last one. That is a valid request
    // which copies nothing, not an invalid argument.
    EXPECT_EQ(manager.GetDeviceListItems(3, 10, records, &copied), ResultCode::Success);
    EXPECT_EQ(copied, 0);
    // One record from index 1 is the second device in the order they were added, and it is written
    // to the front of the caller's array.
    EXPECT_EQ(manager.GetDeviceListItems(1, 1, records, &copied), ResultCode::Success);
    EXPECT_EQ(copied, 1);
    EXPECT_STREQ(records[0].device, "B");
    EXPECT_EQ(manager.GetDeviceListItems(0, 1, nullptr, &copied), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.GetDeviceListItems(0, 1, records, nullptr), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.RegisterDeviceListChangeHandler(nullptr, 0), ResultCode::InvalidArgument);
    EXPECT_EQ(manager.UnregisterDeviceListChangeHandler(nullptr), ResultCode::InvalidArgument);
    // This handler was never registered in this test. Removing an unknown handler is a Success;
    // only a null one is refused.
    EXPECT_EQ(manager.UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange), ResultCode::Success);
}

TEST_F(DeviceList, CountAsksDiscoveryFirst) {
    // The list is empty until the hook runs inside the count call, so a count of 1 is possible
    // only if discovery is asked before the list is counted.
    bed_.discovery->OnRequest([this] { bed_.discovery->Find(Device("D")); });
    std::uint16_t count = 0;
    EXPECT_EQ(bed_.Manager().GetDeviceListItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 1);
}

// Callbacks that call back into the manager reach it through this.
SystemManager* reentrantManager = nullptr;
// The handlers are plain functions and cannot capture, so a test puts what they need into these
// globals before it registers them.
Testing::FakeDeviceDiscovery* reentrantDiscovery = nullptr;
std::shared_ptr<Discovery::IDiscoveredDevice> lateDevice;
// Atomic because the handler counts on the worker while the test resets and reads it on its own
// thread.
std::atomic<int> selfRemovingCalls{0};

void SelfRemoving(ZORV_DeviceListChange, const ZORV_DeviceInfo*, unsigned userData) {
    ++selfRemovingCalls;
    // Both calls are made from inside a delivery. They would block for ever if the manager held a
    // non-recursive lock on its handlers while calling them.
    EXPECT_EQ(reentrantManager->UnregisterDeviceListChangeHandler(&SelfRemoving), ResultCode::Success);
    EXPECT_EQ(reentrantManager->RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange2, userData),
              ResultCode::Success);
}

TEST_F(DeviceList, ACallbackMayChangeTheRegistrationsDuringDelivery) {
    reentrantManager = &bed_.Manager();
    selfRemovingCalls = 0;
    // SelfRemoving passes this user data on when it registers the recorder's callback, which is
    // how the later events end up in drain_.
    ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&SelfRemoving, drain_.UserData()), ResultCode::Success);
    // A's event swaps SelfRemoving for the recorder, which the worker then
    // replays A to; B comes to the recorder alone.
    bed_.Manager().AddDiscoveredDevice(Device("A"));
    ASSERT_TRUE(drain_.WaitForDeviceListChanges(1, Limit));
    bed_.Manager().AddDiscoveredDevice(Device("B"));
    ASSERT_TRUE(drain_.WaitForDeviceListChanges(2, Limit));
    // Shutdown flushes the queue first, so a second "+A" or another call of SelfRemoving would
    // show up in the exact checks below.
    ASSERT_EQ(bed_.Manager().Shutdown(), ResultCode::Success);
    EXPECT_EQ(Changes(drain_), (std::vector<std::string>{"+A", "+B"}));
    EXPECT_EQ(selfRemovingCalls.load(), 1);
}

void FindsAnotherDeviceOnAnotherThread(ZORV_DeviceListChange, const ZORV_DeviceInfo*, unsigned) {
    // A discovery pass on another thread reporting a device: it would wait
    // for ever if the replay held the list's lock.
    std::thread pass([] { reentrantDiscovery->Find(lateDevice); });
    // Joining inside the handler holds up the replay until the other thread has put its device on
    // the list, so the two cannot simply run one after the other.
    pass.join();
}

TEST_F(DeviceList, ReplayDoesNotHoldTheListLockWhileItCalls) {
    reentrantDiscovery = bed_.discovery.get();
    lateDevice = Device("L");
    bed_.Manager().AddDiscoveredDevice(Device("A"));
    ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&FindsAnotherDeviceOnAnotherThread, 0),
              ResultCode::Success);
    ASSERT_EQ(bed_.Manager().UnregisterDeviceListChangeHandler(&FindsAnotherDeviceOnAnotherThread),
              ResultCode::Success);
    std::uint16_t count = 0;
    // With an empty hook the request made by the count adds no device, so the 2 below is A and L.
    // The handler may have run more than once and found L again, but a device announced twice is
    // listed once.
    bed_.discovery->OnRequest({});
    EXPECT_EQ(bed_.Manager().GetDeviceListItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 2);
    // The global would otherwise keep its share of the device beyond the end of this test and its
    // bed.
    lateDevice.reset();
}

// ---- Shutdown and the notification worker ----------------------------------

TEST_F(DeviceList, ShutdownDeliversEveryQueuedEventAndWakesAnIdleWorkerAtOnce) {
    ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange,
                                                             recorder_.UserData()),
              ResultCode::Success);
    for (const auto* serial : {"A", "B", "C", "D"}) {
        bed_.Manager().AddDiscoveredDevice(Device(serial));
    }
    // Called without waiting for the recorder, so some of the four events may still be queued. All
    // of them must have been delivered by the time it returns.
    ASSERT_EQ(bed_.Manager().Shutdown(), ResultCode::Success);
    EXPECT_EQ(Changes(recorder_), (std::vector<std::string>{"+A", "+B", "+C", "+D"}));
    // "did not exit" is the line logged when the worker overruns the stop limit. Its absence shows
    // that the worker ended in time.
    for (const auto& line : bed_.events.Events()) {
        EXPECT_EQ(line.find("did not exit"), std::string::npos) << line;
    }
}

// Static: the worker may still be inside the callback's unlock when the
// test sees the last delivery finish.
struct Gate {
    // Guards the flags and the counter below; the handler and the test both hold it whenever they
    // read or change them.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    int finished = 0;
} gate;

void BlocksUntilTheGateOpens(ZORV_DeviceListChange, const ZORV_DeviceInfo*, unsigned) {
    std::unique_lock lock(gate.mutex);
    gate.entered = true;
    gate.changed.notify_all();
    // Waiting releases the mutex, which lets the test see `entered` and open the gate. The gate is
    // not closed again, so the delivery of B passes straight through.
    gate.changed.wait(lock, [] { return gate.open; });
    ++gate.finished;
    gate.changed.notify_all();
}

// The shutdown stops waiting for the worker itself after its stop limit (and
// says so), but returns only once the worker has ended: both deliveries are
// over by then, so nothing of the manager is touched once it is gone.
TEST_F(DeviceList, ACallbackOverrunningTheStopLimitHoldsTheShutdownUntilTheWorkerEnds) {
    {
        // The gate outlives the test, so its fields are reset here; a repeated run in the same
        // process would otherwise find it open.
        std::lock_guard lock(gate.mutex);
        gate.entered = gate.open = false;
        gate.finished = 0;
    }
    ASSERT_EQ(bed_.Manager().RegisterDeviceListChangeHandler(&BlocksUntilTheGateOpens, 0), ResultCode::Success);
    bed_.Manager().AddDiscoveredDevice(Device("A"));
    bed_.Manager().AddDiscoveredDevice(Device("B"));
    {
        // Makes sure the worker is stuck inside A's delivery before the shutdown begins; only then
        // is the stop limit certain to be overrun.
        std::unique_lock lock(gate.mutex);
        ASSERT_TRUE(gate.changed.wait_for(lock, Limit, [] { return gate.entered; }));
    }
    // Runs on its own thread because Shutdown cannot return until the gate opens, and opening it
    // is this thread's job.
    auto shutdown = std::async(std::launch::async, [this] {
        const ResultCode result = bed_.Manager().Shutdown();
        // Reads the counter right after Shutdown returns, so the value tells how many deliveries
        // were over by then.
        std::lock_guard lock(gate.mutex);
        return std::make_pair(result, gate.finished);
    });
    // Kept in a variable instead of asserted at once: leaving the test here would keep the gate
    // shut, and the destructor of a future from std::async would then wait for the shutdown
    // without end.
    const bool overrunLogged = bed_.events.WaitForEventsContaining("did not exit", 1, Limit);
    {
        std::lock_guard lock(gate.mutex);
        gate.open = true;
        gate.changed.notify_all();
    }
    EXPECT_TRUE(overrunLogged);
    ASSERT_EQ(shutdown.wait_for(Limit), std::future_status::ready);
    const auto [result, finished] = shutdown.get();
    EXPECT_EQ(result, ResultCode::Success);
    // The worker finished A, then delivered B, and ended before the return.
    EXPECT_EQ(finished, 2);
    // The devices have two owners here, the manager and the fixture's map. Both must let go before
    // the two DeviceRemoved lines can be expected.
    bed_.DestroyManager();
    devices_.clear();
    EXPECT_TRUE(bed_.events.WaitForEventsContaining("[DeviceRemoved]", 2, Limit));
}

}  // namespace
}  // namespace Corvelin::MotionControl
