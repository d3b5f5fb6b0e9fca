/*
 * Tests the feature that reads and writes one discrete setting, the bow index, against a scripted
 * controller. One row feeds the shared parameter suite, and two further tests use a bed that adds
 * the feature to a module and then initializes it. A value can arrive through the typed setter or
 * through the named setting, and both paths meet the same check. The constructor flag decides
 * whether values other than 0 are offered and accepted.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/motion/bowindexdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace Testing::ParameterSuite;
using namespace std::chrono_literals;
using Testing::Integer;
using Testing::ScriptedModuleBed;

// The flag is captured by value, so the returned maker stays usable after this call has ended.
// Each run of the maker builds a new feature around the command it is handed.
std::function<Handles(ScriptedModuleBed&)> BowIndexMaker(bool sCurvesAllowed) {
    return MakerFrom<BowIndexDeviceFeature>([=](std::shared_ptr<Protocol::Qel::StandardQelCommand> command) {
        return std::make_shared<BowIndexDeviceFeature>(FirmwareVersion(), std::move(command), sCurvesAllowed);
    });
}

// Nineteen entries in all: 0 for the trapezoidal profile and 1 to 18 for the numbered curves.
DiscreteValues Profiles() {
    DiscreteValues values{{0, "Trapezoidal"}};
    for (int curve = 1; curve <= 18; ++curve) {
        values[curve] = "S-Curve " + std::to_string(curve);
    }
    return values;
}

std::vector<FeatureCase> BowIndexCases() {
    return {{"BowIndex",
             BowIndexMaker(true),
             0x04F4,
             0x04F5,
             0x04F6,
             2,
             3,
             "HCMSG_MOT_GET_BOWINDEX",
             {{"move.bowIndex", 0, 2, false, {}, {}, false, "Move|Bow Index", 0, 0, Profiles()}},
             {"move.bowIndex"}}};
}

INSTANTIATE_TEST_SUITE_P(BowIndex, ParameterFeaturesTest, ::testing::ValuesIn(BowIndexCases()), CaseName);

// The bed must be declared before the feature, because members are initialized in declaration
// order and the feature's initializer already calls bed.module. Initialize comes last, once the
// module has the feature to bind.
struct BowIndexBed {
    explicit BowIndexBed(bool sCurvesAllowed)
        : feature(bed.module.Add(std::make_shared<BowIndexDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), sCurvesAllowed))) {
        bed.Initialize();
    }
    ScriptedModuleBed bed;
    std::shared_ptr<BowIndexDeviceFeature> feature;
};

// The last named profile is 18, so 19 shows that the list of names is no upper bound when S-curves
// are allowed.
TEST(BowIndexDeviceFeatureTest, ValuesBeyondTheNamedProfilesAreSentByRecordAndBySetting) {
    BowIndexBed f(true);
    // Low byte first: id 0x04F4, data length 4, the two address bytes, then channel word 1 and
    // value word 0x0013 = 19.
    f.bed.controller.Expect("F4 04 04 00 D0 01 01 00 13 00");
    EXPECT_EQ(f.feature->SetBowIndex(19), ResultCode::Success);
    f.bed.controller.Expect("F4 04 04 00 D0 01 01 00 05 00");
    EXPECT_EQ(f.feature->SetSetting("move.bowIndex", Integer(5), std::nullopt), ResultCode::Success);
    f.bed.controller.Expect("F4 04 04 00 D0 01 01 00 13 00");
    EXPECT_EQ(f.feature->SetSetting("move.bowIndex", Integer(19), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(f.bed.controller.AllExpectationsMet()) << f.bed.controller.Describe();
}

TEST(BowIndexDeviceFeatureTest, WithoutSCurvesOnlyTrapezoidalIsOfferedAndSent) {
    BowIndexBed f(false);
    std::vector<std::shared_ptr<ISettingStore>> stores;
    f.feature->GetSettingStores(stores);
    ASSERT_EQ(stores.size(), 1u);
    DiscreteValues values;
    stores[0]->GetDiscreteValues(values);
    EXPECT_EQ(values, (DiscreteValues{{0, "Trapezoidal"}}));

    EXPECT_EQ(f.feature->SetBowIndex(5), ResultCode::InvalidArgument);
    EXPECT_TRUE(f.bed.controller.Requests().empty());
    ZORV_BowIndex cached = 0;
    // The refused 5 must not reach the cache. With a wait of 0 ms and nothing loaded, the read has
    // no value to give.
    EXPECT_EQ(f.feature->GetBowIndex(&cached, 0ms), ResultCode::DataNotLoaded);

    f.bed.controller.Expect("F4 04 04 00 D0 01 01 00 00 00");
    EXPECT_EQ(f.feature->SetBowIndex(0), ResultCode::Success);
    // The setting path meets the same check, after seeding from the cache.
    EXPECT_EQ(f.feature->SetSetting("move.bowIndex", Integer(3), std::nullopt), ResultCode::InvalidArgument);
    // Only the 0 went out; the refused 5 and 3 added no request.
    EXPECT_EQ(f.bed.controller.Requests().size(), 1u);
    EXPECT_TRUE(f.bed.controller.AllExpectationsMet()) << f.bed.controller.Describe();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
