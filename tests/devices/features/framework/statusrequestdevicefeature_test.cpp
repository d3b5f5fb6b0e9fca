/*
 * Tests a feature that passes a status request to a list of sources in turn, giving them one
 * shared deadline. The fake sources record the wait they were handed and then sleep, so the tests
 * can see how much time was left for the next source and which sources were not asked at all.
 */
#include "devices/features/framework/statusrequestdevicefeature.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// A status source that takes a given time (or the whole wait it is given, as
// a source whose reply never comes) and records every wait it was given.
class FakeSource : public IRequestStatus {
public:
    explicit FakeSource(std::chrono::milliseconds takes = 0ms, ResultCode result = ResultCode::Success)
        : takes_(takes), result_(result) {}

    static FakeSource UsingItsWholeWait() {
        FakeSource source;
        source.usesWholeWait_ = true;
        return source;
    }

    ResultCode RequestStatus(std::chrono::milliseconds wait) override {
        // Recorded before the sleep and without a lock; the tests read the list after the request
        // has returned.
        waits.push_back(wait);
        // Stands for the device's reply time.
        std::this_thread::sleep_for(usesWholeWait_ ? std::max(wait, 0ms) : takes_);
        return result_;
    }

    std::vector<std::chrono::milliseconds> waits;

private:
    std::chrono::milliseconds takes_;
    ResultCode result_;
    bool usesWholeWait_ = false;
};

TEST(StatusRequestDeviceFeatureTest, AsksEverySourceInOrderWithinOneDeadline) {
    FakeSource a(100ms);
    FakeSource b;
    StatusRequestDeviceFeature feature({&a, &b});

    EXPECT_EQ(feature.RequestStatus(1000ms), ResultCode::Success);

    EXPECT_THAT(a.waits, ElementsAre(1000ms));
    ASSERT_EQ(b.waits.size(), 1u);
    // The first source uses up at least 100 of the 1000 ms, so at most 900 can remain.
    EXPECT_LE(b.waits[0], 900ms);
    EXPECT_GE(b.waits[0], 400ms);  // generous: a loaded machine may be slow
}

TEST(StatusRequestDeviceFeatureTest, EndsWithTimeoutOnceNoWholeMillisecondRemains) {
    FakeSource a = FakeSource::UsingItsWholeWait();
    FakeSource b;
    StatusRequestDeviceFeature feature({&a, &b});
    // The first source uses all 30 ms, so the second is not asked.
    EXPECT_EQ(feature.RequestStatus(30ms), ResultCode::Timeout);
    EXPECT_THAT(a.waits, ElementsAre(30ms));
    EXPECT_TRUE(b.waits.empty());

    // The check follows the last source too.
    FakeSource last = FakeSource::UsingItsWholeWait();
    StatusRequestDeviceFeature single({&last});
    EXPECT_EQ(single.RequestStatus(20ms), ResultCode::Timeout);
}

TEST(StatusRequestDeviceFeatureTest, TheFirstFailureEndsTheRequest) {
    FakeSource a;
    FakeSource b(0ms, ResultCode::NotInitialized);
    FakeSource c;
    StatusRequestDeviceFeature feature({&a, &b, &c});
    // The failing source's own result is returned, and the source after it is left alone.
    EXPECT_EQ(feature.RequestStatus(2500ms), ResultCode::NotInitialized);
    EXPECT_EQ(a.waits.size(), 1u);
    EXPECT_EQ(b.waits.size(), 1u);
    EXPECT_TRUE(c.waits.empty());
}

TEST(StatusRequestDeviceFeatureTest, NoWaitAndInfiniteWaitGoToEverySourceUnchanged) {
    // These two waits set no deadline: the 20 ms spent in the first source is not subtracted for
    // the next. The null entry between them is skipped.
    for (const auto wait : {0ms, -1ms}) {
        FakeSource a(20ms);
        FakeSource b(20ms);
        StatusRequestDeviceFeature feature({&a, nullptr, &b});
        EXPECT_EQ(feature.RequestStatus(wait), ResultCode::Success) << wait.count();
        EXPECT_THAT(a.waits, ElementsAre(wait));
        EXPECT_THAT(b.waits, ElementsAre(wait));
    }
}

TEST(StatusRequestDeviceFeatureTest, AnyOtherNegativeWaitHasRunOutAlready) {
    FakeSource a;
    FakeSource b;
    StatusRequestDeviceFeature feature({&a, &b});
    // The remaining time is checked after a source has returned, not before the first one, so that
    // source still gets the -5 ms as it stands.
    EXPECT_EQ(feature.RequestStatus(-5ms), ResultCode::Timeout);
    EXPECT_THAT(a.waits, ElementsAre(-5ms));
    EXPECT_TRUE(b.waits.empty());
}

TEST(StatusRequestDeviceFeatureTest, WithoutSourcesSucceedsAtOnce) {
    StatusRequestDeviceFeature feature({});
    EXPECT_EQ(feature.RequestStatus(2500ms), ResultCode::Success);
    // With no source to follow, the deadline is not checked, so even a wait of 1 ms cannot end in
    // a timeout.
    EXPECT_EQ(feature.RequestStatus(1ms), ResultCode::Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
