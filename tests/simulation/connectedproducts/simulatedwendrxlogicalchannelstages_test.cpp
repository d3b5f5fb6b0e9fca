/*
 * Runs fourteen keys of the logical channel stages through Find and compares the stage with a row
 * of expected numbers. Some checks use the row directly, others derive the expectation from it,
 * such as the product id and the joystick's low gear, and a few are the same for the whole table.
 * A separate test lists texts that look like keys and must return null.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "simulation/connectedproducts/simulatedwendrxlogicalchannelstages.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

namespace WendrXStages = SimulatedWendrXLogicalChannelStages;

struct WendrXStageCase {
    // Text given to Find. It can differ from partNumber in case: GORVAA X AXIS finds the stage
    // that reports GORVAA X Axis.
    const char* key;
    const char* partNumber;
    bool rotary;
    std::int32_t minPosition;
    std::int32_t maxPosition;
    std::uint32_t serialNumber;
    std::uint16_t axisId;
    std::uint32_t acceleration;
    std::uint32_t maxVelocity;
    std::uint32_t homeVelocity;
    std::uint16_t continuousCurrentLimit;
    // Proportional term of settledCurrentLoop, which the stage holds outside its records. Zero is
    // a real expectation, as for VARNEA and VARNEC, not a blank.
    std::uint16_t settledProportional;
    std::uint16_t derivative;
};

class SimulatedWendrXLogicalChannelStagesTest : public ::testing::TestWithParam<WendrXStageCase> {};

TEST_P(SimulatedWendrXLogicalChannelStagesTest, EachKeyGivesItsStage) {
    const WendrXStageCase& each = GetParam();
    const SimulatedBrushlessChannelStage* stage = WendrXStages::Find(each.key);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->partNumber, each.partNumber);
    EXPECT_EQ(std::string(stage->records.stageAxis.partNumber), each.partNumber);
    EXPECT_EQ(+stage->rotary, each.rotary);
    EXPECT_EQ(+stage->maxPosition, each.maxPosition);
    // Brace initialisation copies the member out and rejects narrowing, so the type named here
    // also guards the member's width.
    EXPECT_EQ(std::int32_t{stage->records.stageAxis.minPosition}, each.minPosition);
    EXPECT_EQ(std::int32_t{stage->records.stageAxis.maxPosition}, each.maxPosition);
    EXPECT_EQ(std::uint32_t{stage->records.stageAxis.serialNumber}, each.serialNumber);
    EXPECT_EQ(std::uint16_t{stage->records.stageAxis.stageAxisId}, each.axisId);
    // For linear stages the product id repeats the axis id, so GORVAA X Axis has 16 for both. The
    // rotary ones break the rule: BREVIA has axis id 3 and product id 18.
    EXPECT_EQ(std::uint16_t{stage->records.stageAxis.stageProductId}, each.rotary ? 18 : each.axisId);
    // The panel's acceleration and velocity are the defaults, not the
    // stage-axis maxima.
    EXPECT_EQ(std::uint32_t{stage->records.velocity.acceleration}, each.acceleration);
    EXPECT_EQ(std::uint32_t{stage->records.velocity.maxVelocity}, each.maxVelocity);
    EXPECT_EQ(std::uint32_t{stage->records.home.velocity}, each.homeVelocity);
    EXPECT_EQ(std::int32_t{stage->records.home.offsetDistance}, 0);
    EXPECT_EQ(std::uint16_t{stage->records.home.limitSwitch}, 1u);
    EXPECT_EQ(std::uint16_t{stage->records.motorOutput.continuousCurrentLimit}, each.continuousCurrentLimit);
    EXPECT_EQ(std::uint16_t{stage->settledCurrentLoop.proportional}, each.settledProportional);
    EXPECT_EQ(std::uint16_t{stage->settledCurrentLoop.phase}, 2u);
    EXPECT_EQ(std::uint16_t{stage->records.positionLoop.derivative}, each.derivative);
    // Integer division drops the remainder: 13421773 / 10 gives 1342177. In this table the result
    // also equals the row's home velocity.
    EXPECT_EQ(std::uint32_t{stage->joystick.lowGearMaxVelocity}, each.maxVelocity / 10);
}

// Shared by the linear rows, which all expect the same acceleration and maximum velocity; the
// BREVIA rows write out their own.
constexpr std::uint32_t WendrXStageLinearAcceleration = 13744;
constexpr std::uint32_t WendrXStageLinearVelocity = 13421773;

// The /M rows repeat the numbers of their plain twins but expect a part number that keeps the /M.
// BREVIA's range runs from -2146304000 to 2146304000, close to the ends of a signed 32-bit
// integer, whereas the linear ranges start at 0.
INSTANTIATE_TEST_SUITE_P(
    AllKeys, SimulatedWendrXLogicalChannelStagesTest,
    ::testing::Values(
        WendrXStageCase{"BREVIA", "BREVIA", true, -2146304000, 2146304000, 12345678, 3, 1000, 64803440, 6480344,
                        17600, 30, 100},
        WendrXStageCase{"BREVIA/M", "BREVIA/M", true, -2146304000, 2146304000, 12345678, 3, 1000, 64803440, 6480344,
                        17600, 30, 100},
        WendrXStageCase{"VARNEA", "VARNEA", false, 0, 4400000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 9830, 0, 1000},
        WendrXStageCase{"VARNEA/M", "VARNEA/M", false, 0, 4400000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 9830, 0, 1000},
        WendrXStageCase{"VARNEB", "VARNEB", false, 0, 6000000, 8011464, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 9175, 180, 900},
        WendrXStageCase{"VARNEB/M", "VARNEB/M", false, 0, 6000000, 8011464, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 9175, 180, 900},
        WendrXStageCase{"VARNEC", "VARNEC", false, 0, 12000000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 9175, 0, 900},
        WendrXStageCase{"VARNEC/M", "VARNEC/M", false, 0, 12000000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 9175, 0, 900},
        WendrXStageCase{"VARNED", "VARNED", false, 0, 16000000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 19660, 250, 1000},
        WendrXStageCase{"VARNED/M", "VARNED/M", false, 0, 16000000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 19660, 250, 1000},
        WendrXStageCase{"VARNELE", "VARNELE", false, 0, 20000000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 19660, 250, 1000},
        WendrXStageCase{"VARNELE/M", "VARNELE/M", false, 0, 20000000, 12345678, 18, WendrXStageLinearAcceleration,
                        WendrXStageLinearVelocity, 1342177, 19660, 250, 1000},
        WendrXStageCase{"GORVAA X AXIS", "GORVAA X Axis", false, 0, 2200000, 12345678, 16,
                        WendrXStageLinearAcceleration, WendrXStageLinearVelocity, 1342177, 13107, 0, 500},
        WendrXStageCase{"GORVAA Y AXIS", "GORVAA Y Axis", false, 0, 2200000, 12345678, 17,
                        WendrXStageLinearAcceleration, WendrXStageLinearVelocity, 1342177, 13107, 0, 400}),
    [](const ::testing::TestParamInfo<WendrXStageCase>& each) {
        std::string name = each.param.key;
        for (char& c : name) {
            // Both characters occur in keys and neither is allowed in a GoogleTest parameter name:
            // GORVAA X AXIS becomes GORVAA_X_AXIS.
            c = (c == '/' || c == ' ') ? '_' : c;
        }
        return name;
    });

TEST(SimulatedWendrXLogicalChannelStagesKeysTest, OnlyTheExactCatalogueNamesSelectAStage) {
    // GORVAA X Axis is a part number that a stage reports, yet not a key. The quotes in the
    // failure message make stray spaces visible.
    for (const std::string_view key : {"GORVAA X Axis", "gorvaa x axis", " VARNEA", "VARNEA ", "VARNEF", ""}) {
        EXPECT_EQ(WendrXStages::Find(key), nullptr) << "'" << key << "'";
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
