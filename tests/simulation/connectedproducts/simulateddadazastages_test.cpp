/*
 * Holds the simulated stage table to expected numbers, once by value and once by key. A
 * parameterised test looks up one key per stage and compares identity, travel and motion records
 * with a row that borrows its shared values from a group constant. Two further tests cover the key
 * space: the listed spellings must reach their stages, other texts must fall back to the
 * unidentified stage, and neither keys nor ids may collide.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "simulation/connectedproducts/simulateddadazastages.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

// What every stage of one group reports besides its identity.
struct GroupValues {
    // The group constants below fill these members by position, and many members are plain 32-bit
    // integers, so one inserted or moved here can shift the numbers without a compile error. In
    // G1, for instance, 1638, 2, 327, 146601 and 327 are jog step, home direction, home offset,
    // home velocity and backlash.
    std::uint32_t velocityAcceleration, velocityMax;
    std::uint32_t joystickAcceleration, joystickMaxVelocity;
    std::uint32_t jogAcceleration, jogMax;
    std::int32_t jogStep;
    std::uint16_t homeDirection;
    std::int32_t homeOffset;
    std::uint32_t homeVelocity;
    std::int32_t backlash;
    std::uint16_t clockwiseHardLimit, counterclockwiseHardLimit;
    std::uint32_t proportional, integral, derivative, integralLimit;
};

constexpr GroupValues G1{99, 293202, 89, 247389, 74, 219902, 1638, 2, 327, 146601, 327, 4, 1, 850, 50, 2720, 50};
constexpr GroupValues G2{50, 19546, 45, 131940, 38, 14660, 1638, 2, 0, 1, 327, 1, 1, 850, 50, 2720, 50};
constexpr GroupValues G3{392, 2146530, 352, 1655895, 392, 2146530, 17277, 2, 34554, 766618, 1727, 2, 2, 817, 51, 2720, 51};
constexpr GroupValues G4{146, 428997, 131, 966187, 219, 643495, 9598, 2, 7678, 428997, 1919, 4, 1, 850, 150, 2720, 50};
constexpr GroupValues G5{149, 329853, 134, 247389, 149, 329853, 2457, 2, 24576, 274877, 245, 2, 2, 435, 195, 993, 195};
constexpr GroupValues G6{392, 2146530, 352, 1586899, 522, 1533236, 3455, 2, 10366, 766618, 863, 2, 2, 435, 195, 993, 195};
// Same as G6 but for the backlash, 10366 instead of 863; Q7KA and Q7KB use it while Q7KC stays
// with G6.
constexpr GroupValues G6Long{392, 2146530, 352, 1586899, 522, 1533236, 3455, 2, 10366, 766618, 10366, 2, 2, 435, 195, 993, 195};
// Only the unidentified stage uses this group. It departs from G5 in three values: joystick
// maximum velocity 38647 instead of 247389, home direction 1 instead of 2, and counterclockwise
// hard limit 4 instead of 2.
constexpr GroupValues G7{149, 329853, 134, 38647, 149, 329853, 2457, 1, 24576, 274877, 245, 2, 4, 435, 195, 993, 195};

struct StageCase {
    std::string key;
    std::string partNumber;
    bool rotary;
    // Truncated counts can't be scaled from one another: Q5KB expects 414659, one more than twice
    // Q5KA's 207329.
    std::int32_t maxPosition;  // the travel's encoder counts, truncated
    std::uint16_t dcId;
    GroupValues values;
};

// Every stage by one of its keys.
const std::vector<StageCase>& StageCases() {
    static const std::vector<StageCase> cases{
        {"GWAQ3", "GWAQ3", true, 1073741824, 5, G1},
        {"GWA-Q4", "GWAQ4", true, 1073741824, 12, G2},
        {"BRESA/M-Q5", "BRESA-Q5", false, 863874, 7, G3},
        {"BRESBQ5", "BRESB-Q5", false, 1727748, 8, G3},
        {"BRESSCMQ5", "BRESSC-Q5", false, 3455496, 24, G3},
        {"HYNAQ5M", "HYNAQ5", true, 1073741824, 6, G4},
        {"HYNBQ5", "HYNBQ5", true, 1073741824, 13, G4},
        {"Q3KA", "Q3KA", false, 147456, 2, G5},
        {"Q3KB", "Q3KB", false, 294912, 3, G5},
        {"Q3KC", "Q3KC", false, 614400, 4, G5},
        {"Q5KA", "Q5KA", false, 207329, 11, G6},
        {"Q5KB", "Q5KB", false, 414659, 10, G6},
        {"Q5KC", "Q5KC", false, 863874, 9, G6},
        {"Q7KA", "Q7KA", false, 207329, 21, G6Long},
        {"Q7KB", "Q7KB", false, 414659, 22, G6Long},
        {"Q7KC", "Q7KC", false, 863874, 23, G6},
        {"Unknown", "Unknown", false, 1073741824, 1, G7},
    };
    return cases;
}

class DadazAStagesTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(DadazAStagesTest, ReportsItsRecords) {
    const StageCase& c = GetParam();
    const SimulatedDadazAStage& stage = SimulatedDadazAStages::FindOrUnknown(c.key);
    const GroupValues& v = c.values;
    const SimulatedDadazAStage::Records& r = stage.records;

    EXPECT_EQ(stage.partNumber, c.partNumber);
    EXPECT_EQ(stage.rotary, c.rotary);
    EXPECT_EQ(stage.maxPosition, c.maxPosition);
    EXPECT_EQ(stage.identity.id, c.dcId);
    EXPECT_EQ(r.joystickAcceleration, v.joystickAcceleration);
    EXPECT_EQ(r.joystickMaxVelocity, v.joystickMaxVelocity);

    // Packed fields are compared through copies.
    EXPECT_EQ(+r.velocity.minVelocity, 0u);
    // Unary plus yields a temporary, which the reference parameters of EXPECT_EQ can bind to where
    // a packed member could not be. It also promotes narrow integers to int.
    EXPECT_EQ(+r.velocity.acceleration, v.velocityAcceleration);
    EXPECT_EQ(+r.velocity.maxVelocity, v.velocityMax);

    EXPECT_EQ(+r.jog.mode, 2);
    EXPECT_EQ(+r.jog.stepSize, v.jogStep);
    EXPECT_EQ(+r.jog.minVelocity, 0u);
    EXPECT_EQ(+r.jog.acceleration, v.jogAcceleration);
    EXPECT_EQ(+r.jog.maxVelocity, v.jogMax);
    EXPECT_EQ(+r.jog.stopMode, 2);

    EXPECT_EQ(+r.home.direction, v.homeDirection);
    EXPECT_EQ(+r.home.limitSwitch, 1);
    EXPECT_EQ(+r.home.velocity, v.homeVelocity);
    EXPECT_EQ(+r.home.offsetDistance, v.homeOffset);
    EXPECT_EQ(+r.generalMove.backlashDistance, v.backlash);

    EXPECT_EQ(+r.limitSwitch.clockwiseHardLimit, v.clockwiseHardLimit);
    EXPECT_EQ(+r.limitSwitch.counterclockwiseHardLimit, v.counterclockwiseHardLimit);
    // The soft limits don't depend on the group: plus and minus 2^30, the same 1073741824 that the
    // rotary rows have as maxPosition.
    EXPECT_EQ(+r.limitSwitch.clockwiseSoftLimit, 1073741824);
    EXPECT_EQ(+r.limitSwitch.counterclockwiseSoftLimit, -1073741824);
    EXPECT_EQ(+r.limitSwitch.softLimitMode, 1);

    EXPECT_EQ(+r.dcPid.proportional, v.proportional);
    EXPECT_EQ(+r.dcPid.integral, v.integral);
    EXPECT_EQ(+r.dcPid.derivative, v.derivative);
    EXPECT_EQ(+r.dcPid.integralLimit, v.integralLimit);
    EXPECT_EQ(+r.dcPid.updateFilter, 0);
}

INSTANTIATE_TEST_SUITE_P(AllStages, DadazAStagesTest, ::testing::ValuesIn(StageCases()),
                         [](const ::testing::TestParamInfo<StageCase>& stageInfo) {
                             std::string name = stageInfo.param.partNumber;
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores in a
                                 // parameter name, so BRESA-Q5 becomes BRESA_Q5. Names must also
                                 // be unique; they come from partNumber, so StageCases can hold
                                 // just one row per stage. The cast keeps a negative char out of
                                 // isalnum, where the behaviour would be undefined.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(DadazAStageLookupTest, EveryKeyGivesItsStageAndOtherTextsTheUnidentifiedOne) {
    struct KeyCase {
        const char* key;
        const char* partNumber;
        std::uint16_t dcId;
    };
    // The first 31 rows are the complete key set that the next test counts, so a new key needs a
    // row here and a higher count there.
    const KeyCase keys[] = {
        {"GWA-Q3", "GWAQ3", 5},         {"GWA-Q4", "GWAQ4", 12},        {"BRESA-Q5", "BRESA-Q5", 7},
        {"BRESA/M-Q5", "BRESA-Q5", 7},  {"BRESB-Q5", "BRESB-Q5", 8},    {"BRESB/M-Q5", "BRESB-Q5", 8},
        {"BRESSC-Q5", "BRESSC-Q5", 24}, {"BRESSC/M-Q5", "BRESSC-Q5", 24}, {"HYNAQ5", "HYNAQ5", 6},
        {"HYNAQ5/M", "HYNAQ5", 6},      {"HYNBQ5", "HYNBQ5", 13},       {"HYNBQ5/M", "HYNBQ5", 13},
        {"Q3KA", "Q3KA", 2},            {"Q3KB", "Q3KB", 3},            {"Q3KC", "Q3KC", 4},
        {"Q5KA", "Q5KA", 11},           {"Q5KB", "Q5KB", 10},           {"Q5KC", "Q5KC", 9},
        {"Q7KA", "Q7KA", 21},           {"Q7KB", "Q7KB", 22},           {"Q7KC", "Q7KC", 23},
        {"GWAQ3", "GWAQ3", 5},          {"GWAQ4", "GWAQ4", 12},         {"BRESAQ5", "BRESA-Q5", 7},
        {"BRESAMQ5", "BRESA-Q5", 7},    {"BRESBQ5", "BRESB-Q5", 8},     {"BRESBMQ5", "BRESB-Q5", 8},
        {"BRESSCQ5", "BRESSC-Q5", 24},  {"BRESSCMQ5", "BRESSC-Q5", 24}, {"HYNAQ5M", "HYNAQ5", 6},
        {"HYNBQ5M", "HYNBQ5", 13},
        // Not keys: exact, case-sensitive, untrimmed.
        {"", "Unknown", 1},             {"q3ka", "Unknown", 1},         {"Q3KA ", "Unknown", 1},
        {"Unknown", "Unknown", 1},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.key);
        const SimulatedDadazAStage& stage = SimulatedDadazAStages::FindOrUnknown(k.key);
        EXPECT_EQ(stage.partNumber, k.partNumber);
        EXPECT_EQ(stage.identity.id, k.dcId);
        // Id 1 marks the fallback, so Find must return null just where FindOrUnknown fell back.
        // The text Unknown is no exception: it is the fallback's part number but not a key.
        EXPECT_EQ(SimulatedDadazAStages::Find(k.key) != nullptr, k.dcId != 1);
    }
}

TEST(DadazAStageLookupTest, NoTextSelectsTwoStagesAndEveryStageHasADistinctId) {
    std::set<std::string_view> keys;
    // Seeding the set with the unidentified stage's id makes the insert below fail if a listed
    // stage also used id 1.
    std::set<std::uint16_t> ids{SimulatedDadazAStages::Unknown.identity.id};
    std::size_t keyCount = 0;
    for (const SimulatedDadazAStage& stage : SimulatedDadazAStages::All) {
        EXPECT_TRUE(ids.insert(stage.identity.id).second) << stage.identity.name;
        for (std::string_view key : stage.keys) {
            // Empty entries in a key list name nothing; inserting them would report a false
            // duplicate from the second one on.
            if (!key.empty()) {
                ++keyCount;
                EXPECT_TRUE(keys.insert(key).second) << key;
            }
        }
    }
    EXPECT_EQ(keyCount, 31u);
    // Sixteen listed stages plus the seeded id.
    EXPECT_EQ(ids.size(), 17u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
