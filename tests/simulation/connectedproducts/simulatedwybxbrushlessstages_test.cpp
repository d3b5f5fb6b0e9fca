/*
 * Checks ten keys of the brushless stage table against rows of expected numbers, and relations
 * that hold within a stage, such as matching current-loop limits and a low joystick gear at a
 * tenth of full speed. Further tests list texts that Find must reject and pin values the rows
 * leave out, among them serial numbers, jerk and both proportional terms of VARNEA.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "simulation/connectedproducts/simulatedwybxbrushlessstages.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

namespace WybXStages = SimulatedWybXBrushlessStages;

struct WybXStageCase {
    const char* key;
    const char* partNumber;
    bool rotary;
    std::int32_t maxPosition;
    // VARNEA is the odd one among the linear stages: 21990233, where the others expect 1342177.
    std::uint32_t homeVelocity;
    // A hundredth of maxPosition in the linear rows, such as 44000 for 4400000; BREVIA's 32768
    // does not follow from its travel this way.
    std::int32_t jogStep;
    std::uint32_t maxDeceleration;
    std::uint16_t continuousCurrentLimit;
    std::uint16_t axisId;
    std::uint16_t derivative;
};

class SimulatedWybXBrushlessStagesTest : public ::testing::TestWithParam<WybXStageCase> {};

TEST_P(SimulatedWybXBrushlessStagesTest, EachKeyGivesItsStage) {
    const WybXStageCase& each = GetParam();
    const SimulatedBrushlessChannelStage* stage = WybXStages::Find(each.key);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->partNumber, each.partNumber);
    EXPECT_EQ(std::string(stage->records.stageAxis.partNumber), each.partNumber);
    EXPECT_EQ(+stage->rotary, each.rotary);
    EXPECT_EQ(+stage->maxPosition, each.maxPosition);
    EXPECT_EQ(std::int32_t{stage->records.stageAxis.maxPosition}, each.maxPosition);
    EXPECT_EQ(std::uint32_t{stage->records.home.velocity}, each.homeVelocity);
    // The same for rotary and linear stages, so it has no column in the row.
    EXPECT_EQ(std::int32_t{stage->records.home.offsetDistance}, 40960);
    EXPECT_EQ(std::int32_t{stage->records.jog.stepSize}, each.jogStep);
    EXPECT_EQ(std::uint32_t{stage->records.stageAxis.maxDeceleration}, each.maxDeceleration);
    EXPECT_EQ(std::uint16_t{stage->records.motorOutput.continuousCurrentLimit}, each.continuousCurrentLimit);
    EXPECT_EQ(std::uint16_t{stage->records.stageAxis.stageAxisId}, each.axisId);
    EXPECT_EQ(std::uint16_t{stage->records.positionLoop.derivative}, each.derivative);
    // Both current-loop sets keep the firmware's phase; they differ at most
    // in the proportional and integral terms.
    EXPECT_EQ(std::uint16_t{stage->records.currentLoop.phase}, 2u);
    EXPECT_EQ(std::uint16_t{stage->settledCurrentLoop.phase}, 2u);
    // Compares the two sets with each other and not with a number, so the limit may change as long
    // as both change together.
    EXPECT_EQ(std::uint16_t{stage->records.currentLoop.integralLimit},
              std::uint16_t{stage->settledCurrentLoop.integralLimit});
    // Uses the stage's own velocity record, as the row has no velocity column. The division
    // truncates: 13421773 gives 1342177 for VARNEA.
    EXPECT_EQ(std::uint32_t{stage->joystick.lowGearMaxVelocity}, std::uint32_t{stage->records.velocity.maxVelocity} / 10);
}

INSTANTIATE_TEST_SUITE_P(
    AllKeys, SimulatedWybXBrushlessStagesTest,
    ::testing::Values(WybXStageCase{"BREVIA", "BREVIA", true, 2146304000, 6480344, 32768, 10909, 17600, 3, 100},
                      WybXStageCase{"BREVIA/M", "BREVIA/M", true, 2146304000, 6480344, 32768, 10909, 17600, 3, 100},
                      WybXStageCase{"VARNEA", "VARNEA", false, 4400000, 21990233, 44000, 204552, 9830, 18, 1000},
                      WybXStageCase{"VARNEA/M", "VARNEA/M", false, 4400000, 21990233, 44000, 204552, 9830, 18, 1000},
                      WybXStageCase{"VARNEB", "VARNEB", false, 6000000, 1342177, 60000, 204552, 9175, 18, 900},
                      WybXStageCase{"VARNEB/M", "VARNEB/M", false, 6000000, 1342177, 60000, 204552, 9175, 18, 900},
                      WybXStageCase{"VARNEC", "VARNEC", false, 12000000, 1342177, 120000, 204552, 9175, 18, 900},
                      WybXStageCase{"VARNEC/M", "VARNEC/M", false, 12000000, 1342177, 120000, 204552, 9175, 18, 900},
                      WybXStageCase{"GORVAA X AXIS", "GORVAA X Axis", false, 2200000, 1342177, 22000, 34092, 13107,
                                    16, 500},
                      WybXStageCase{"GORVAA Y AXIS", "GORVAA Y Axis", false, 2200000, 1342177, 22000, 34092, 13107,
                                    17, 400}),
    [](const ::testing::TestParamInfo<WybXStageCase>& each) {
        // Names come from the key, which must stay unique after the replacement because GoogleTest
        // refuses duplicates; VARNEA/M becomes VARNEA_M, distinct from VARNEA.
        std::string name = each.param.key;
        for (char& c : name) {
            c = (c == '/' || c == ' ') ? '_' : c;
        }
        return name;
    });

TEST(SimulatedWybXBrushlessStagesKeysTest, OnlyTheExactCatalogueNamesSelectAStage) {
    // VARNED and VARNELE resemble the accepted names but are not in this table. GORVAA X Axis is a
    // part number, and its key spells AXIS in capitals.
    for (const std::string_view key : {"VARNED", "VARNELE", "GORVAA X Axis", "gorvaa x axis", " VARNEA", "VARNEA ", ""}) {
        EXPECT_EQ(WybXStages::Find(key), nullptr) << "'" << key << "'";
    }
}

TEST(SimulatedWybXBrushlessStagesKeysTest, TheStagesSerialNumbersAndLinearLimits) {
    EXPECT_EQ(std::uint32_t{WybXStages::Find("VARNEB")->records.stageAxis.serialNumber}, 8011464u);
    EXPECT_EQ(std::uint32_t{WybXStages::Find("VARNEA")->records.stageAxis.serialNumber}, 12345678u);
    // The negative of BREVIA's maxPosition: the rotary range is symmetric about zero.
    EXPECT_EQ(std::int32_t{WybXStages::Find("BREVIA")->records.stageAxis.minPosition}, -2146304000);
    EXPECT_EQ(std::uint32_t{WybXStages::Find("VARNEA")->records.velocity.acceleration}, 13744u);
    EXPECT_EQ(std::uint32_t{WybXStages::Find("VARNEA")->records.velocity.maxVelocity}, 13421773u);
    EXPECT_EQ(WybXStages::Find("BREVIA")->jerk, 50000u);
    EXPECT_EQ(WybXStages::Find("VARNEC")->jerk, 922337u);
    // VARNEA's settled set has no proportional term.
    EXPECT_EQ(std::uint16_t{WybXStages::Find("VARNEA")->settledCurrentLoop.proportional}, 0u);
    // The set in records has 35 where the settled one has 0, so swapping the two sets would show
    // up here.
    EXPECT_EQ(std::uint16_t{WybXStages::Find("VARNEA")->records.currentLoop.proportional}, 35u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
