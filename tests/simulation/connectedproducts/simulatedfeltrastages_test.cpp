/*
 * Checks the four keys of a small stage family, then that its two travels share their settings.
 * The parameterised test finds a key, compares travel and part number with the row, and holds
 * other records to fixed family numbers. The second test takes copies of two stages, evens out
 * travel and name, and expects the rest to match byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "simulation/connectedproducts/simulatedfeltrastages.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

namespace FeltrAStages = SimulatedFeltrAStages;

struct FeltrAStageCase {
    const char* key;
    std::int32_t maxPosition;
};

class SimulatedFeltrAStagesTest : public ::testing::TestWithParam<FeltrAStageCase> {};

TEST_P(SimulatedFeltrAStagesTest, EachKeyGivesItsStageWithTheFamilyRecords) {
    const FeltrAStageCase& each = GetParam();
    const SimulatedFeltrAStage* stage = FeltrAStages::Find(each.key);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->partNumber, each.key);
    EXPECT_EQ(stage->maxPosition, each.maxPosition);
    const SimulatedFeltrAStage::Records& records = stage->records;
    // Braces copy the record member before EXPECT_EQ binds a reference to it, and they refuse a
    // narrowing conversion, so a member changed to a wider type stops the build here.
    EXPECT_EQ(std::int32_t{records.stageAxis.maxPosition}, each.maxPosition);
    // Wrapping the character array in a string compares text instead of addresses.
    EXPECT_EQ(std::string(records.stageAxis.partNumber), each.key);
    EXPECT_EQ(std::uint32_t{records.stageAxis.countsPerUnit}, 2000u);
    EXPECT_EQ(std::uint32_t{records.jog.maxVelocity}, 9358541u);
    EXPECT_EQ(std::uint32_t{records.velocity.maxVelocity}, 1342177u);
    EXPECT_EQ(std::uint16_t{records.motorOutput.energyLimit}, 19660u);
    EXPECT_EQ(std::uint16_t{records.motorOutput.continuousCurrentLimit}, 22937u);
    EXPECT_EQ(std::uint16_t{records.currentLoop.phase}, 2u);
    EXPECT_EQ(std::uint16_t{records.positionLoop.proportional}, 2400u);
}

INSTANTIATE_TEST_SUITE_P(AllKeys, SimulatedFeltrAStagesTest,
                         ::testing::Values(FeltrAStageCase{"VARNEF", 100000}, FeltrAStageCase{"VARNEF/M", 100000},
                                           FeltrAStageCase{"VARNELG", 200000},
                                           FeltrAStageCase{"VARNELG/M", 200000}),
                         [](const ::testing::TestParamInfo<FeltrAStageCase>& each) {
                             std::string name = each.param.key;
                             for (char& c : name) {
                                 // VARNEF/M becomes VARNEF_M, as a slash is not allowed in a
                                 // GoogleTest parameter name.
                                 c = c == '/' ? '_' : c;
                             }
                             return name;
                         });

TEST(SimulatedFeltrAStageFamilyTest, TheTwoTravelsDifferOnlyInTheirTravel) {
    // Copies, because the next lines overwrite members and the stages in the table must stay as
    // they are.
    SimulatedFeltrAStage::Records shorter = FeltrAStages::Find("VARNEF")->records;
    SimulatedFeltrAStage::Records longer = FeltrAStages::Find("VARNELG")->records;
    longer.stageAxis.maxPosition = shorter.stageAxis.maxPosition;
    // Copies the whole array, so bytes behind the terminator match too and can't upset the byte
    // comparison of stageAxis.
    std::memcpy(longer.stageAxis.partNumber, shorter.stageAxis.partNumber, sizeof(longer.stageAxis.partNumber));
    // Comparing bytes takes in every member of a record without naming it; a record type added to
    // Records still needs its own term below.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    EXPECT_TRUE(same(shorter.velocity, longer.velocity) && same(shorter.jog, longer.jog) &&
                same(shorter.home, longer.home) && same(shorter.generalMove, longer.generalMove) &&
                same(shorter.limitSwitch, longer.limitSwitch) && same(shorter.currentLoop, longer.currentLoop) &&
                same(shorter.positionLoop, longer.positionLoop) && same(shorter.motorOutput, longer.motorOutput) &&
                same(shorter.trackSettle, longer.trackSettle) && same(shorter.stageAxis, longer.stageAxis));
    // Neither the benchtop family's keys nor another case.
    EXPECT_EQ(FeltrAStages::Find("VARNELE"), nullptr);
    EXPECT_EQ(FeltrAStages::Find("varnef"), nullptr);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
