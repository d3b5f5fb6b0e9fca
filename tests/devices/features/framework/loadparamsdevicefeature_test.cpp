/*
 * Runs a list of parameter providers in order and reports how the load went. Success and
 * InsufficientFirmware let the load go on, while another failure ends it and becomes the result.
 * The providers are fakes that note each wait they are given and can run a hook in the middle of
 * the load, which lets the tests check order, repetition and changes to the list while it is in
 * use.
 */
#include "devices/features/framework/loadparamsdevicefeature.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;

// Notes the wait before running the hook, so a call is counted whatever the hook does.
class FakeProvider : public ILoadParams {
public:
    explicit FakeProvider(ResultCode result, std::function<void()> onLoad = nullptr)
        : result_(result), onLoad_(std::move(onLoad)) {}

    ResultCode LoadParams(std::chrono::milliseconds wait) override {
        waits_.push_back(wait);
        if (onLoad_) {
            onLoad_();
        }
        return result_;
    }

    const std::vector<std::chrono::milliseconds>& Waits() const { return waits_; }

private:
    ResultCode result_;
    std::function<void()> onLoad_;
    std::vector<std::chrono::milliseconds> waits_;
};

// The null entry is passed over and so is the firmware result; Timeout from the fourth entry then
// ends the load, leaving the fifth without a call.
TEST(LoadParamsDeviceFeatureTest, PassesOverInsufficientFirmwareAndStopsAtTheFirstFailure) {
    FakeProvider first(ResultCode::Success);
    FakeProvider tooOld(ResultCode::InsufficientFirmware);
    FakeProvider failing(ResultCode::Timeout);
    FakeProvider never(ResultCode::Success);
    LoadParamsDeviceFeature feature;
    feature.RegisterProviders({&first, nullptr, &tooOld, &failing, &never});

    EXPECT_EQ(feature.LoadParams(), ResultCode::Timeout);
    // Called without an argument, LoadParams hands the provider a wait of 2500 ms, and the
    // one-element vector also proves a single call.
    EXPECT_EQ(first.Waits(), std::vector<std::chrono::milliseconds>{2500ms});
    EXPECT_EQ(tooOld.Waits().size(), 1u);
    EXPECT_EQ(failing.Waits().size(), 1u);
    EXPECT_TRUE(never.Waits().empty());
}

TEST(LoadParamsDeviceFeatureTest, LoadsEveryProviderInOrderUntilUnregistered) {
    std::vector<int> order;
    FakeProvider first(ResultCode::Success, [&] { order.push_back(1); });
    FakeProvider second(ResultCode::Success, [&] { order.push_back(2); });
    LoadParamsDeviceFeature feature;
    feature.RegisterProviders({&first, &second});
    EXPECT_EQ(feature.LoadParams(), ResultCode::Success);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // Registering again replaces the list.
    feature.RegisterProviders({&second});
    EXPECT_EQ(feature.LoadParams(), ResultCode::Success);
    // The second load adds one 2 and no 1, so the first provider is gone from the list.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));

    feature.UnregisterAllProviders();
    // An empty list is a successful load, not an error.
    EXPECT_EQ(feature.LoadParams(), ResultCode::Success);
    EXPECT_EQ(order.size(), 3u);
}

TEST(LoadParamsDeviceFeatureTest, SkipsProvidersUnregisteredDuringTheLoad) {
    // Declared ahead of the providers because the hook below captures it.
    LoadParamsDeviceFeature feature;
    FakeProvider later(ResultCode::Success);
    // The list is emptied from inside a provider's own load. LoadParams therefore has to tolerate
    // that call while it is running and check, before going on, that the next provider is still
    // registered.
    FakeProvider unregistering(ResultCode::Success, [&] { feature.UnregisterAllProviders(); });
    feature.RegisterProviders({&unregistering, &later});

    EXPECT_EQ(feature.LoadParams(), ResultCode::Success);
    EXPECT_TRUE(later.Waits().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
