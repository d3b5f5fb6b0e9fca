/*
 * Tests a feature that switches between status pushed by the controller, status requested by hand
 * and status polled by a timer. Mode changes go out as start and stop messages to a scripted
 * controller, while polling calls a fake status request that notes when each call began and ended.
 * The fixture joins the two sides by recording how many requests were in flight whenever a stop
 * message was sent. Several tests hold a request open to show that leaving the polling mode, or
 * uninitializing, waits for it.
 */
#include "devices/features/framework/statusmodedevicefeature.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/scriptedmodulebed.h"
#include "support/signal.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Written as hex text, the form in which the scripted controller is set up and in which Requests()
// gives back what was sent.
constexpr const char* StartMessage = "11 00 01 00 50 01";
constexpr const char* StopMessage = "12 00 01 00 50 01";
// The interval less a margin for the clock's rounding.
constexpr auto MinimumGap = 240ms;

// The interim number comes second and the minor one last. The separate wrapper types keep the
// parts from being swapped in the constructor call.
FirmwareVersion Version(int major, int interim, int minor) {
    return FirmwareVersion(FirmwareVersionMajor(major), FirmwareVersionInterim(interim), FirmwareVersionMinor(minor));
}

// A status-request feature that records each request; it can take a while
// and can hold a request until the test releases it.
class FakeStatusRequest : public IStatusRequestDeviceFeature, public IGetRequiredFirmwareVersion {
public:
    // Both ends of a call are kept because the interval is measured from the end of one request to
    // the start of the next.
    struct Call {
        Clock::time_point start;
        Clock::time_point end;
        std::chrono::milliseconds wait;
    };

    explicit FakeStatusRequest(FirmwareVersion required = {}, std::chrono::milliseconds takes = 0ms)
        : required_(required), takes_(takes) {}

    ResultCode RequestStatus(std::chrono::milliseconds wait) override {
        const Clock::time_point start = Clock::now();
        {
            // The lock is held just for the counters and not during the wait below. Otherwise a
            // second request would queue here without being counted, and InFlight() would block
            // while a request is held.
            std::lock_guard lock(mutex_);
            ++inFlight_;
            maxInFlight_ = std::max(maxInFlight_, inFlight_);
        }
        std::this_thread::sleep_for(takes_);  // stands for the device's reply time
        // Tells the test that the request is under way, then parks the calling thread. The 60 s
        // limit keeps a test that never releases it from hanging for good.
        if (holdRequests) {
            entered.Set();
            release.WaitFor(60s);
        }
        {
            // The call leaves the in-flight count and enters the list under one lock, so no reader
            // finds it in both or in neither.
            std::lock_guard lock(mutex_);
            --inFlight_;
            calls_.push_back({start, Clock::now(), wait});
        }
        changed_.notify_all();
        return ResultCode::Success;
    }

    const FirmwareVersion& GetRequiredFirmwareVersion() const override { return required_; }

    bool WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        // The predicate is tested before waiting, so calls already recorded count too, and a
        // timeout returns false.
        return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
    }
    std::vector<Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int InFlight() const {
        std::lock_guard lock(mutex_);
        return inFlight_;
    }
    int MaxInFlight() const {
        std::lock_guard lock(mutex_);
        return maxInFlight_;
    }

    // Set before polling starts.
    bool holdRequests = false;
    Testing::Signal entered;
    Testing::Signal release;

private:
    const FirmwareVersion required_;
    const std::chrono::milliseconds takes_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Call> calls_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
};

// Each request came one interval after the previous one had returned, with
// the 2500 ms wait.
void ExpectSpacedRequests(const std::vector<FakeStatusRequest::Call>& calls) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].wait, 2500ms);
        if (i > 0) {
            // Measured from end to start: a timer with a fixed period from start to start would
            // shorten this gap by the time the request takes, 50 ms in the fixture.
            EXPECT_GE(calls[i].start - calls[i - 1].end, MinimumGap) << "request " << i;
        }
    }
}

class StatusModeDeviceFeatureTest : public ::testing::Test {
protected:
    StatusModeDeviceFeatureTest() {
        // The feature has to be added before the bed is initialized, because a feature that is not
        // registered with the module has no bound command to send.
        automaticUpdates_ = bed_.module.Add(std::make_shared<AutomaticStatusUpdatesDeviceFeature>(
            Version(1, 0, 0), std::make_shared<Protocol::Qel::StandardQelCommand>(),
            StartUpdateMessagesCommand::StartUpdateMessages));
        bed_.Initialize();
        bed_.controller.Allow(StartMessage);
        // Runs when the stop message arrives and notes the requests in flight at that moment,
        // which lets a test check that polling had ended first. The controller sends no bytes
        // back.
        bed_.controller.Allow(StopMessage).ReplyWith([this](const Testing::Bytes&) {
            std::lock_guard lock(stopMutex_);
            inFlightAtStop_.push_back(statusRequest_.InFlight());
            return Testing::Bytes{};
        });
    }

    std::vector<std::string> Requests() const {
        std::vector<std::string> texts;
        for (const auto& request : bed_.controller.Requests()) {
            texts.push_back(Testing::ToHex(request));
        }
        return texts;
    }

    std::vector<int> InFlightAtStop() {
        std::lock_guard lock(stopMutex_);
        return inFlightAtStop_;
    }

    Testing::ScriptedModuleBed bed_;
    std::shared_ptr<AutomaticStatusUpdatesDeviceFeature> automaticUpdates_;
    FakeStatusRequest statusRequest_{Version(0, 0, 0), 50ms};
    std::mutex stopMutex_;
    std::vector<int> inFlightAtStop_;
    // Last, so that it stops polling before the fake goes.
    StatusModeDeviceFeature feature_;
};

TEST_F(StatusModeDeviceFeatureTest, ModesWithoutPolling) {
    struct Case {
        ZORV_OperatingMode mode;
        bool withAutomaticUpdates;
        bool withStatusRequest;
        ResultCode result;
        std::vector<std::string> requests;
    };
    // In these cases the low three bits decide the mode: 0xFFFFFFF9 acts as 1 and 0x104 as 4,
    // while 0x107 is refused as 7 along with 3, 5 and 6. Pushed status needs the automatic updates
    // feature, but manual polling succeeds silently without it. The row with mode 2 and no status
    // request shows the order of steps: the stop message has gone out by the time the call reports
    // FunctionNotSupported.
    const Case cases[] = {
        {0x0, true, true, ResultCode::Success, {StartMessage}},
        {0x0, false, true, ResultCode::FunctionNotSupported, {}},
        {0x1, true, true, ResultCode::Success, {StopMessage}},
        {0xFFFFFFF9, true, true, ResultCode::Success, {StopMessage}},
        {0x1, false, true, ResultCode::Success, {}},
        {0x2, true, false, ResultCode::FunctionNotSupported, {StopMessage}},
        {0x104, true, true, ResultCode::Success, {}},
        {0x3, true, true, ResultCode::InvalidArgument, {}},
        {0x5, true, true, ResultCode::InvalidArgument, {}},
        {0x6, true, true, ResultCode::InvalidArgument, {}},
        {0x107, true, true, ResultCode::InvalidArgument, {}},
    };
    // The controller's record is not cleared between cases, so each comparison covers all messages
    // so far, and a case that should send nothing must leave the list unchanged.
    std::vector<std::string> expectedRequests;
    for (const Case& c : cases) {
        feature_.Initialize(c.withAutomaticUpdates ? automaticUpdates_.get() : nullptr,
                            c.withStatusRequest ? &statusRequest_ : nullptr, bed_.log);
        EXPECT_EQ(feature_.SetStatusMode(c.mode), c.result) << "mode " << c.mode;
        expectedRequests.insert(expectedRequests.end(), c.requests.begin(), c.requests.end());
        EXPECT_EQ(Requests(), expectedRequests) << "mode " << c.mode;
    }
    EXPECT_TRUE(statusRequest_.Calls().empty());
}

TEST_F(StatusModeDeviceFeatureTest, AutomaticPollingAsksOneIntervalAfterEachRequestReturned) {
    feature_.Initialize(automaticUpdates_.get(), &statusRequest_, bed_.log);
    // Taken before the mode is set, so the measured gap can be longer than the real one but not
    // shorter, and a slow machine cannot fail the check.
    const Clock::time_point started = Clock::now();
    ASSERT_EQ(feature_.SetStatusMode(0x102), ResultCode::Success);
    EXPECT_EQ(Requests(), std::vector<std::string>{StopMessage});
    ASSERT_TRUE(statusRequest_.WaitForCalls(2, 60s));
    EXPECT_GE(statusRequest_.Calls()[0].start - started, MinimumGap);

    // Again: the stop message goes out once more, the same timer goes on.
    ASSERT_EQ(feature_.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
    EXPECT_EQ(Requests(), (std::vector<std::string>{StopMessage, StopMessage}));
    // Waits for calls made after the mode was set again. A second timer running beside the first
    // would show up as a short gap or as two requests in flight.
    ASSERT_TRUE(statusRequest_.WaitForCalls(4, 60s));

    ASSERT_EQ(feature_.SetStatusMode(ZORV_OperatingMode_ManualStatusPolling), ResultCode::Success);
    // Read after polling has been left, so no further request changes the list while it is
    // checked.
    const auto calls = statusRequest_.Calls();
    ExpectSpacedRequests(calls);
    EXPECT_EQ(statusRequest_.MaxInFlight(), 1);
    EXPECT_EQ(Requests(), (std::vector<std::string>{StopMessage, StopMessage, StopMessage}));
    // The timer was gone before the last stop message.
    EXPECT_EQ(InFlightAtStop().back(), 0);
}

TEST_F(StatusModeDeviceFeatureTest, LeavingAutomaticPollingWaitsForTheRequestUnderWay) {
    statusRequest_.holdRequests = true;
    feature_.Initialize(automaticUpdates_.get(), &statusRequest_, bed_.log);
    ASSERT_EQ(feature_.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
    ASSERT_TRUE(statusRequest_.entered.WaitFor(60s));

    // Starts as a failure so that the later check proves the thread stored a result.
    ResultCode result = ResultCode::Fail;
    // Needs a thread of its own, because the call blocks until the held request returns and this
    // thread is the one that releases it.
    std::thread owner([&] { result = feature_.SetStatusMode(ZORV_OperatingMode_StatusPushedByController); });
    // A request that overruns the timer's stop limit is reported through
    // the device's logger, and still waited for: nothing goes out meanwhile.
    EXPECT_TRUE(bed_.log->WaitForContaining("did not exit within 2000 milliseconds", 60s));
    // The one message is the stop sent on entering polling; the start message must wait until the
    // request has returned.
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
    statusRequest_.release.Set();
    owner.join();

    EXPECT_EQ(result, ResultCode::Success);
    EXPECT_EQ(Requests(), (std::vector<std::string>{StopMessage, StartMessage}));
    EXPECT_EQ(statusRequest_.Calls().size(), 1u);
    EXPECT_EQ(statusRequest_.InFlight(), 0);
}

TEST_F(StatusModeDeviceFeatureTest, AFailedStopMessageStartsNoPolling) {
    // Not registered with the module, so its command is not bound: 19.
    AutomaticStatusUpdatesDeviceFeature unbound(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(),
                                                StartUpdateMessagesCommand::StartUpdateMessages);
    feature_.Initialize(&unbound, &statusRequest_, bed_.log);
    EXPECT_EQ(feature_.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::NotInitialized);
    // The wait is more than twice the minimum gap, long enough for a timer that had been started
    // to make its first request.
    EXPECT_FALSE(statusRequest_.WaitForCalls(1, 600ms));
    // The local feature is destroyed before the fixture's one, which must let go of its pointer
    // first.
    feature_.UnInitialize();
}

TEST_F(StatusModeDeviceFeatureTest, UnInitializeWaitsForTheRequestUnderWayAndForgetsTheFeatures) {
    statusRequest_.holdRequests = true;
    feature_.Initialize(automaticUpdates_.get(), &statusRequest_, bed_.log);
    ASSERT_EQ(feature_.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
    ASSERT_TRUE(statusRequest_.entered.WaitFor(60s));

    Testing::Signal done;
    std::thread owner([&] {
        feature_.UnInitialize();
        done.Set();
    });
    // A timeout is the expected outcome here: UnInitialize is still waiting for the held request.
    EXPECT_FALSE(done.WaitFor(200ms));
    statusRequest_.release.Set();
    owner.join();
    EXPECT_EQ(statusRequest_.InFlight(), 0);

    // The timer still runs but asks nothing; without the features automatic
    // polling is refused and pushed status is not supported.
    EXPECT_EQ(feature_.SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::FunctionNotSupported);
    EXPECT_EQ(feature_.SetStatusMode(ZORV_OperatingMode_StatusPushedByController), ResultCode::FunctionNotSupported);
    // Still the single stop message from the start of the test: with the automatic updates feature
    // forgotten, the refused polling mode has nothing to send it through.
    EXPECT_EQ(Requests(), std::vector<std::string>{StopMessage});
    EXPECT_EQ(statusRequest_.Calls().size(), 1u);
}

TEST(StatusModeDeviceFeatureVersionTest, RequiresTheHigherVersionOfItsTwoFeatures) {
    AutomaticStatusUpdatesDeviceFeature automaticUpdates(
        Version(1, 2, 3), std::make_shared<Protocol::Qel::StandardQelCommand>(),
        StartUpdateMessagesCommand::StartUpdateMessages);
    FakeStatusRequest newer(Version(1, 3, 0));
    FakeStatusRequest older(Version(1, 2, 2));
    StatusModeDeviceFeature feature;
    // With no features given there is no requirement, which reads as version 0.
    EXPECT_EQ(feature.GetRequiredFirmwareVersion().ToUInt32(), 0u);

    feature.Initialize(&automaticUpdates, &newer, nullptr);
    // Each part takes one byte, so 1.3.0 reads as 0x010300. It beats 1.2.3 because the interim
    // number is compared before the minor one.
    EXPECT_EQ(feature.GetRequiredFirmwareVersion().ToUInt32(), 0x010300u);
    feature.Initialize(&automaticUpdates, &older, nullptr);
    EXPECT_EQ(feature.GetRequiredFirmwareVersion().ToUInt32(), 0x010203u);
    // With one feature missing, the requirement is that of the other alone.
    feature.Initialize(nullptr, &older, nullptr);
    EXPECT_EQ(feature.GetRequiredFirmwareVersion().ToUInt32(), 0x010202u);
    feature.UnInitialize();
    EXPECT_EQ(feature.GetRequiredFirmwareVersion().ToUInt32(), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
