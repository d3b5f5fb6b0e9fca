/*
 * Runs DeviceDiscovery against scripted controllers on pseudo-terminal and loopback links, and
 * judges it by result codes, log texts and the calls its handler received. The fixture's bed holds
 * the log, settings, timings and handler that a test shares with the discovery under test, so a
 * test sets these up before it makes and starts the discovery. Passes run on other threads in many
 * of the tests, so those wait for a log line or a handler call before they act or compare. The
 * last test goes through the system manager instead and watches the device list and its change
 * callbacks.
 */
#include "discovery/devicediscovery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/callbackrecorder.h"
#include "support/discoverybed.h"
#include "support/hardwareinforeply.h"
#include "support/scriptedcontroller.h"
#include "support/systembed.h"
#include "support/wirelinks.h"

namespace Corvelin::MotionControl::Discovery {
namespace {

using namespace std::chrono_literals;
using Testing::ScriptedController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsSubsetOf;

// An upper bound for waiting on other threads, not a pause: it is generous so that a busy machine
// does not fail a test.
constexpr auto Patience = 60s;

// The serial number given here is what the handler's calls show, as "+27000123".
void AnswerAsServo(ScriptedController& controller) { Testing::AnswerTheProbe(controller, {27000123, "TDC001"}); }

// Discovery keeps working with a plain pointer to bed.handler after Make returns. Each test holds
// its discovery in a local variable, which is destroyed before the fixture and so before the
// handler.
class DeviceDiscoveryTest : public ::testing::Test {
protected:
    std::unique_ptr<DeviceDiscovery> Make() {
        auto discovery =
            std::make_unique<DeviceDiscovery>(bed.log, bed.factory, bed.settings, bed.transport, bed.timings);
        discovery->Initialize(&bed.handler);
        return discovery;
    }

    // Counts full passes only: a request that names a transport does not log this line, so it
    // leaves the count as it was.
    std::size_t Passes() const { return bed.log->CountContaining("PerformDiscovery [BEGIN]"); }

    Testing::DiscoveryBed bed;
};

TEST_F(DeviceDiscoveryTest, FailsWithoutAStartedEngineAndStartsNothingWithoutAHandler) {
    auto discovery = Make();
    // Initialize alone is not enough; a request before Start is refused.
    EXPECT_EQ(discovery->RequestDiscovery(std::nullopt, nullptr), ResultCode::Fail);
    discovery->Start();
    // Stop takes the engine back to the refusing state, so the next request fails like the one
    // before Start.
    discovery->Stop();
    EXPECT_EQ(discovery->RequestDiscovery(std::nullopt, nullptr), ResultCode::Fail);

    // Start has nobody to report to now, so it leaves the engine stopped, and the request after it
    // is refused.
    discovery->Initialize(nullptr);
    discovery->Start();
    EXPECT_EQ(discovery->RequestDiscovery(std::nullopt, nullptr), ResultCode::Fail);
}

TEST_F(DeviceDiscoveryTest, WithIntervalZeroRunsNoWorkerButServesForegroundRequests) {
    bed.SetConnections("", 0);
    auto discovery = Make();

    discovery->Start();
    // A worker would have logged its start line, so an empty log shows that Start launched none.
    EXPECT_THAT(bed.log->Texts(), IsEmpty());

    EXPECT_EQ(discovery->RequestDiscovery(std::nullopt, nullptr), ResultCode::Success);
    // With no connections to search, a pass leaves exactly its two bracketing lines, and they name
    // the foreground as its origin.
    EXPECT_THAT(bed.log->Texts(), ElementsAre("PerformDiscovery [BEGIN] (foreground)", "PerformDiscovery [END]"));
    discovery->Stop();
    EXPECT_FALSE(bed.log->Contains("Background device discovery process stopped"));
}

TEST_F(DeviceDiscoveryTest, SearchesInTheBackgroundAndAnnouncesEverythingAgainAfterARestart) {
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << link.GetErrorText();
    }
    ScriptedController servo(link, 0x50);
    AnswerAsServo(servo);
    // The blanks around the path and the empty entries between the commas must be skipped: the
    // list stands for one port.
    bed.SetConnections(" " + link.GetPortPath() + " ,, ", 10);
    auto discovery = Make();

    discovery->Start();
    ASSERT_TRUE(bed.handler.WaitForCalls(1, Patience));
    // Waiting for two ended passes makes the single "+" below meaningful: the second pass found
    // the servo again and did not announce it twice.
    ASSERT_TRUE(bed.log->WaitFor("PerformDiscovery [END]", Patience, 2));
    discovery->Stop();
    EXPECT_THAT(bed.handler.Calls(), ElementsAre("+27000123"));
    // A subset, because the number of passes that fit in before Stop varies from run to run.
    EXPECT_THAT((std::vector<std::string>{"Background device discovery process started",
                                          "PerformDiscovery [BEGIN] (background)",
                                          "Transport \"" + link.GetPortPath() + "\" available", "PerformDiscovery [END]",
                                          "Background device discovery process stopped"}),
                IsSubsetOf(bed.log->Texts()));

    // A restart begins with no known devices, so the same servo is announced a second time, with
    // no removal in between.
    discovery->Start();
    ASSERT_TRUE(bed.handler.WaitForCalls(2, Patience));
    discovery->Stop();
    EXPECT_THAT(bed.handler.Calls(), ElementsAre("+27000123", "+27000123"));
}

TEST_F(DeviceDiscoveryTest, SearchesNewConnectionsFromTheNextPassOn) {
    Testing::LoopbackLink link;
    ScriptedController servo(link, 0x50);
    AnswerAsServo(servo);
    bed.SetConnections("", 5);
    auto discovery = Make();
    discovery->Start();
    // One pass must end with the empty list first; otherwise the very first pass might already see
    // the new connection, and the test would not show that a later pass reads the settings afresh.
    ASSERT_TRUE(bed.log->WaitFor("PerformDiscovery [END]", Patience));

    bed.SetConnections(link.Endpoint());

    EXPECT_TRUE(bed.handler.WaitForCalls(1, Patience));
    discovery->Stop();
    EXPECT_THAT(bed.handler.Calls(), ElementsAre("+27000123"));
}

TEST_F(DeviceDiscoveryTest, StopDuringTheProbeOfASilentPortEndsItAtOnceAndReportsNothing) {
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << link.GetErrorText();
    }
    // Far past the worker stop limit: a probe that waited its reply out
    // would leave the overrun line behind.
    bed.timings.hardwareInfoWait = 60s;
    bed.SetConnections(link.GetPortPath() + ",127.0.0.1:1", 10);
    auto discovery = Make();
    discovery->Start();
    // Stop must arrive while the pass is waiting for its probe threads. Called earlier, it could
    // end the pass before any probe began.
    ASSERT_TRUE(bed.log->WaitForContaining("Waiting for discovery background threads", Patience));

    discovery->Stop();

    const auto texts = bed.log->Texts();
    EXPECT_EQ(bed.log->CountContaining("did not exit within"), 0u) << ::testing::PrintToString(texts);
    // The cancel is logged at each level, from the transport up to the pass, and the pass still
    // logs its END line.
    EXPECT_THAT((std::vector<std::string>{
                    "Discovery aborted on transport \"" + link.GetPortPath() +
                        "\": Cancel requested (background discovery threads - before progress check)",
                    "PerformDiscoveryOnTransport [Aborted - Cancel requested]",
                    "PerformDiscovery [Aborted - Cancel requested]", "PerformDiscovery [END]",
                    "Background device discovery process stopped"}),
                IsSubsetOf(texts));
    EXPECT_THAT(bed.handler.Calls(), IsEmpty());
}

TEST_F(DeviceDiscoveryTest, ForegroundRequestGivesUpWith4WhenThePassRunningDoesNotEndInTime) {
    Testing::LoopbackLink link;
    ScriptedController servo(link, 0x50);
    AnswerAsServo(servo);
    bed.SetConnections(link.Endpoint(), 0);
    // Short, so that the second request gives up quickly while the first pass is held.
    bed.timings.foregroundLockWait = 20ms;
    auto discovery = Make();
    discovery->Start();
    // Holding the handler inside its add call keeps the first pass running for as long as the test
    // needs.
    bed.handler.HoldAdds();
    auto running = std::async(std::launch::async, [&] { return discovery->RequestDiscovery(std::nullopt, nullptr); });
    ASSERT_TRUE(bed.handler.WaitUntilHeld(Patience));

    // Naming a transport does not get round the wait: this request also needs the running pass to
    // end first.
    EXPECT_EQ(discovery->RequestDiscovery(link.Endpoint(), nullptr), ResultCode::Timeout);

    // The held pass can only finish after this, so it must come before running.get().
    bed.handler.Release();
    EXPECT_EQ(running.get(), ResultCode::Success);
    discovery->Stop();
}

TEST_F(DeviceDiscoveryTest, FullRequestsThatWaitedForAForegroundPassRunNoPassOfTheirOwn) {
    Testing::LoopbackLink link;
    ScriptedController servo(link, 0x50);
    AnswerAsServo(servo);
    bed.SetConnections(link.Endpoint(), 0);
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    // Called on the threads of the waiting requests, hence the mutex around the counter.
    bed.timings.onForegroundWait = [&] {
        std::lock_guard lock(mutex);
        ++waiting;
        changed.notify_all();
    };
    auto discovery = Make();
    discovery->Start();
    bed.handler.HoldAdds();
    auto running = std::async(std::launch::async, [&] { return discovery->RequestDiscovery(std::nullopt, nullptr); });
    ASSERT_TRUE(bed.handler.WaitUntilHeld(Patience));
    auto second = std::async(std::launch::async, [&] { return discovery->RequestDiscovery(std::nullopt, nullptr); });
    auto third = std::async(std::launch::async, [&] { return discovery->RequestDiscovery(std::nullopt, nullptr); });
    {
        std::unique_lock lock(mutex);
        // Both requests must be waiting before the pass is released. One that came later would
        // find no pass running and start its own, making two passes instead of one.
        ASSERT_TRUE(changed.wait_for(lock, Patience, [&] { return waiting == 2; }));
    }

    bed.handler.Release();

    EXPECT_EQ(running.get(), ResultCode::Success);
    EXPECT_EQ(second.get(), ResultCode::Success);
    EXPECT_EQ(third.get(), ResultCode::Success);
    EXPECT_EQ(Passes(), 1u);
    // A later request runs a pass of its own.
    EXPECT_EQ(discovery->RequestDiscovery(std::nullopt, nullptr), ResultCode::Success);
    EXPECT_EQ(Passes(), 2u);
    discovery->Stop();
}

TEST_F(DeviceDiscoveryTest, SearchesAGivenTransportAloneAndDropsATransportThatIsNoLongerAvailable) {
    Testing::LoopbackLink link;
    ScriptedController servo(link, 0x50);
    AnswerAsServo(servo);
    // The settings leave out the loopback endpoint, so the servo can only be found through the
    // transport named in the request.
    bed.SetConnections("type=simulated,27000001", 0);
    auto discovery = Make();
    discovery->Start();

    EXPECT_EQ(discovery->RequestDiscovery(link.Endpoint(), nullptr), ResultCode::Success);
    EXPECT_THAT(bed.handler.Calls(), ElementsAre("+27000123"));
    EXPECT_EQ(Passes(), 0u);

    // The simulated type has no transport information: not available, and
    // nothing found on it.
    EXPECT_EQ(discovery->RequestDiscovery(std::nullopt, nullptr), ResultCode::Success);
    // Still one entry: the full pass neither announces the servo again nor reports it as removed.
    EXPECT_THAT(bed.handler.Calls(), ElementsAre("+27000123"));
    discovery->Stop();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery

namespace Corvelin::MotionControl::Discovery {
namespace {

// Through the system manager: the device list and its callbacks.
TEST(DeviceDiscoveryInSystemTest, CountsADeviceConnectedJustBeforeAndReportsAddsThenRemovesInListOrder) {
    Testing::PseudoTerminalLink link;
    if (!link.IsAvailable()) {
        GTEST_SKIP() << link.GetErrorText();
    }
    Testing::SystemBed bed(Testing::SystemBed::Services{}, Testing::DiscoveryBed::ShortTimings());
    // Registered before Startup, so that no change can happen unheard.
    ASSERT_EQ(bed.Manager().RegisterDeviceListChangeHandler(&Testing::CallbackRecorder::OnDeviceListChange,
                                                            bed.events.UserData()),
              ResultCode::Success);
    // With the interval at 0 no background pass runs, so the count requests below must bring about
    // the search themselves.
    ASSERT_EQ(bed.Manager().Startup(R"({"logging.interval": 0, "logging.consoleOutput.level": "None",
                                        "deviceDiscovery.interval": 0,
                                        "deviceDiscovery.connections": ")" +
                                    link.GetPortPath() + "\"}"),
              ResultCode::Success);

    auto rack = std::make_unique<ScriptedController>(link, 0x11);
    Testing::AnswerTheProbe(*rack, {103000001, "BBD202", 1, 1, 2});
    auto bay = std::make_unique<ScriptedController>(link, 0x22);
    Testing::AnswerTheProbe(*bay, {104000002});
    std::uint16_t count = 0;
    EXPECT_EQ(bed.Manager().GetDeviceListItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 2u);

    // The link stays open while both controllers stop answering, so the next count must drop them
    // because of their silence.
    rack.reset();
    bay.reset();
    EXPECT_EQ(bed.Manager().GetDeviceListItemCount(count), ResultCode::Success);
    EXPECT_EQ(count, 0u);

    // The callbacks may arrive after the count has returned. Four are due: two adds and two
    // removes.
    ASSERT_TRUE(bed.events.WaitForDeviceListChanges(4, Patience));
    std::vector<std::string> changes;
    for (const auto& change : bed.events.DeviceListChanges()) {
        changes.push_back((change.change == ZORV_DeviceListChange_DeviceAdded ? "+" : "-") + change.device);
    }
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(changes.begin(), changes.begin() + 2), ElementsAre("+103000001", "+104000002"));
    // Only the adds are held to an order, rack before bay; the removes may come in either order.
    EXPECT_THAT(std::vector<std::string>(changes.begin() + 2, changes.end()),
                ::testing::UnorderedElementsAre("-103000001", "-104000002"));
    EXPECT_EQ(bed.Manager().Shutdown(), ResultCode::Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery
