/*
 * Checks which simulated stage the factory creates for a key and what that stage reports.
 * StageCases joins one key of each stage with its own values and with the GroupValues it shares
 * with related stages, and the parameterized test compares every record against them. Further
 * tests cover the remaining spellings of the keys, the two interface paths into one stage, and the
 * scales and rounding helpers. Expected numbers are written out as literals, so a change in a
 * constant or in rounding shows up here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/connectedproducts/simulateddadazaconnectedproduct.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductconstants.h"
#include "simulation/connectedproducts/simulateddadazaconnectedproductfactory.h"
#include "simulation/connectedproducts/simulatedq5ka.h"
#include "simulation/connectedproducts/stageconstantarithmetic.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

// What every stage of one group reports besides its identity.
struct GroupValues {
    // The groups below are filled by position, so the order of these fields is part of the table.
    // Neighbours often have the same type, and exchanging two of them would still compile.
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

// The values are in device units. The maximum velocity 293202 is 4 times the scale 73300.705...,
// which is 293202.82, cut to a whole number; the last test checks that same product.
constexpr GroupValues G1{99, 293202, 89, 247389, 74, 219902, 1638, 2, 327, 146601, 327, 4, 1, 850, 50, 2720, 50};
constexpr GroupValues G2{50, 19546, 45, 131940, 38, 14660, 1638, 2, 0, 1, 327, 1, 1, 850, 50, 2720, 50};
constexpr GroupValues G3{392, 2146530, 352, 1655895, 392, 2146530, 17277, 2, 34554, 766618, 1727, 2, 2, 817, 51, 2720, 51};
constexpr GroupValues G4{146, 428997, 131, 966187, 219, 643495, 9598, 2, 7678, 428997, 1919, 4, 1, 850, 150, 2720, 50};
constexpr GroupValues G5{149, 329853, 134, 247389, 149, 329853, 2457, 2, 24576, 274877, 245, 2, 2, 435, 195, 993, 195};
constexpr GroupValues G6{392, 2146530, 352, 1586899, 522, 1533236, 3455, 2, 10366, 766618, 863, 2, 2, 435, 195, 993, 195};
// Differs from G6 only in the backlash, 10366 instead of 863, which here equals the home offset.
// Q7KA and Q7KB use it, but Q7KC uses G6.
constexpr GroupValues G6Long{392, 2146530, 352, 1586899, 522, 1533236, 3455, 2, 10366, 766618, 10366, 2, 2, 435, 195, 993, 195};
// The unidentified stage matches G5 except for the joystick's maximum velocity, the home direction
// and the counterclockwise limit.
constexpr GroupValues G7{149, 329853, 134, 38647, 149, 329853, 2457, 1, 24576, 274877, 245, 2, 4, 435, 195, 993, 195};

struct StageCase {
    // The key is what the factory is asked for and the part number is what the stage reports. They
    // may differ: "BRESA/M-Q5" gives a stage that calls itself "BRESA-Q5".
    std::string key;
    std::string partNumber;
    bool rotary;
    double maxPosition;
    std::uint16_t dcId;
    GroupValues values;
};

// Every stage by one of its keys, with the exact doubles its travel must be.
const std::vector<StageCase>& StageCases() {
    // 1073741824 is 2 to the power of 30, the constant PositiveInfinity_FromFirmware. The rotary
    // stages and the unidentified one report it as their travel.
    static const std::vector<StageCase> cases{
        {"GWAQ3", "GWAQ3", true, 1073741824.0, 5, G1},
        {"GWA-Q4", "GWAQ4", true, 1073741824.0, 12, G2},
        {"BRESA/M-Q5", "BRESA-Q5", false, 863874.0524999999, 7, G3},
        {"BRESBQ5", "BRESB-Q5", false, 1727748.1049999997, 8, G3},
        {"BRESSCMQ5", "BRESSC-Q5", false, 3455496.2099999995, 24, G3},
        {"HYNAQ5M", "HYNAQ5", true, 1073741824.0, 6, G4},
        {"HYNBQ5", "HYNBQ5", true, 1073741824.0, 13, G4},
        {"Q3KA", "Q3KA", false, 147456.0, 2, G5},
        {"Q3KB", "Q3KB", false, 294912.0, 3, G5},
        {"Q3KC", "Q3KC", false, 614400.0, 4, G5},
        {"Q5KA", "Q5KA", false, 207329.77259999997, 11, G6},
        {"Q5KB", "Q5KB", false, 414659.54519999993, 10, G6},
        {"Q5KC", "Q5KC", false, 863874.0524999999, 9, G6},
        {"Q7KA", "Q7KA", false, 207329.77259999997, 21, G6Long},
        {"Q7KB", "Q7KB", false, 414659.54519999993, 22, G6Long},
        {"Q7KC", "Q7KC", false, 863874.0524999999, 23, G6},
        {"Unknown", "Unknown", false, 1073741824.0, 1, G7},
    };
    return cases;
}

class DadazAStagesTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(DadazAStagesTest, ReportsItsRecords) {
    const StageCase& c = GetParam();
    // The factory is a temporary that is gone after this statement, so the stage must be usable
    // without it.
    const auto stage = SimulatedDadazAConnectedProductFactory().Create(c.key);
    ASSERT_NE(stage, nullptr);
    const GroupValues& v = c.values;

    EXPECT_EQ(stage->GetPartNumber(), c.partNumber);
    EXPECT_EQ(stage->GetHasRotaryActuator(), c.rotary);
    EXPECT_EQ(stage->GetMaxPosition(), c.maxPosition);
    EXPECT_EQ(stage->GetDcConnectedProductId(), c.dcId);
    EXPECT_EQ(stage->GetJoystickAcceleration(), v.joystickAcceleration);
    EXPECT_EQ(stage->GetJoystickMaxVelocity(), v.joystickMaxVelocity);

    const ZORV_VelocityParams velocity = stage->GetVelocityParams();
    // Unary plus turns the field into a temporary value, because EXPECT_EQ takes its arguments by
    // reference and GCC does not bind references to the members of packed structs. The "+ 0" on
    // the backlash does the same.
    EXPECT_EQ(+velocity.minVelocity, 0u);
    EXPECT_EQ(+velocity.acceleration, v.velocityAcceleration);
    EXPECT_EQ(+velocity.maxVelocity, v.velocityMax);

    const ZORV_JogParams jog = stage->GetJogParams();
    // Expectations written as literals, such as this mode, hold for every stage; those taken from
    // v differ between groups.
    EXPECT_EQ(+jog.mode, 2);
    EXPECT_EQ(+jog.stepSize, v.jogStep);
    EXPECT_EQ(+jog.minVelocity, 0u);
    EXPECT_EQ(+jog.acceleration, v.jogAcceleration);
    EXPECT_EQ(+jog.maxVelocity, v.jogMax);
    EXPECT_EQ(+jog.stopMode, 2);

    const ZORV_HomeParams home = stage->GetHomeParams();
    EXPECT_EQ(+home.direction, v.homeDirection);
    EXPECT_EQ(+home.limitSwitch, 1);
    EXPECT_EQ(+home.velocity, v.homeVelocity);
    EXPECT_EQ(+home.offsetDistance, v.homeOffset);
    EXPECT_EQ(stage->GetGeneralMoveParams().backlashDistance + 0, v.backlash);

    const ZORV_LimitSwitchParams limits = stage->GetLimitSwitchParams();
    EXPECT_EQ(+limits.clockwiseHardLimit, v.clockwiseHardLimit);
    EXPECT_EQ(+limits.counterclockwiseHardLimit, v.counterclockwiseHardLimit);
    EXPECT_EQ(+limits.clockwiseSoftLimit, 1073741824);
    EXPECT_EQ(+limits.counterclockwiseSoftLimit, -1073741824);
    EXPECT_EQ(+limits.softLimitMode, 1);

    const ZORV_DcPidParams pid = stage->GetDcPidParams();
    EXPECT_EQ(+pid.proportional, v.proportional);
    EXPECT_EQ(+pid.integral, v.integral);
    EXPECT_EQ(+pid.derivative, v.derivative);
    EXPECT_EQ(+pid.integralLimit, v.integralLimit);
    EXPECT_EQ(+pid.updateFilter, 0);
}

INSTANTIATE_TEST_SUITE_P(AllStages, DadazAStagesTest, ::testing::ValuesIn(StageCases()),
                         [](const ::testing::TestParamInfo<StageCase>& stageInfo) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "BRESA-Q5" becomes "BRESA_Q5". Names must also be unique, so a
                             // second row with the same part number would need another naming
                             // rule.
                             std::string name = stageInfo.param.partNumber;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values other than EOF, which
                                 // a plain char can hold; hence the cast.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(DadazAStageFactoryTest, EveryKeyGivesItsStageAndOtherTextsTheUnidentifiedOne) {
    struct KeyCase {
        const char* key;
        const char* partNumber;
        std::uint16_t dcId;
    };
    // A stage can have several spellings, with or without the hyphen and with or without the M:
    // four keys lead to BRESA-Q5. A text that is no key gives the stage "Unknown" with id 1, not a
    // null pointer.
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
    const SimulatedDadazAConnectedProductFactory factory;
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.key);
        const auto stage = factory.Create(k.key);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->GetPartNumber(), k.partNumber);
        EXPECT_EQ(stage->GetDcConnectedProductId(), k.dcId);
    }
    // Each call makes a new stage. Both results live until the comparison is done, so the second
    // cannot reuse the address of the first.
    EXPECT_NE(factory.Create("Q5KA"), factory.Create("Q5KA"));
}

TEST(DadazAStageFactoryTest, BothViewsOfTheCommonStageGiveOneAnswer) {
    const SimulatedQ5KA stage;
    // The stage reaches this interface through two of its bases, and the casts choose which path
    // is taken.
    const ISimulatedConnectedProduct& throughBase = static_cast<const SimulatedConnectedProduct&>(stage);
    const ISimulatedConnectedProduct& throughFamily = static_cast<const ISimulatedDadazAConnectedProduct&>(stage);
    EXPECT_EQ(throughBase.GetPartNumber(), "Q5KA");
    EXPECT_EQ(throughFamily.GetPartNumber(), "Q5KA");
    // Comparing addresses asks for more than equal values: both paths must return the same stored
    // record.
    EXPECT_EQ(&throughBase.GetJogParams(), &throughFamily.GetJogParams());
    EXPECT_EQ(throughBase.GetMaxPosition(), throughFamily.GetMaxPosition());
    EXPECT_EQ(static_cast<const IGetSimulatedDcConnectedProductId&>(stage).GetDcConnectedProductId(), 11);
}

TEST(DadazAStageConstantsTest, DerivedScalesAreTheDoublePrecisionResults) {
    using namespace SimulatedDadazAConstants;
    // EXPECT_EQ compares doubles exactly, without the tolerance of EXPECT_DOUBLE_EQ. Reordering
    // the factors of a scale can change its last digit and fail here.
    EXPECT_EQ(GwAQ3_AccelerationScale, 24.995600000000003);
    EXPECT_EQ(HyndalQ5_PositionScale, 1919.641857862339);
    EXPECT_EQ(GwAQ3_VelocityScale, 73300.70533333333);
    EXPECT_EQ(GwAQ4_VelocityScale, 4886.666666666667);
    EXPECT_EQ(HyndalQ5_VelocityScale, 42899.72624510352);
    EXPECT_EQ(std::string(Unknown_PartNumber), "Unknown");
    EXPECT_EQ(PositiveInfinity_FromFirmware, 1 << 30);
    EXPECT_EQ(NegativeInfinity_FromFirmware, -(1 << 30));
}

TEST(StageConstantArithmeticTest, GivesTheFirmwaresNumbers) {
    using namespace StageConstantArithmetic;
    EXPECT_EQ(TruncatedProductLow32(0.1, 13421773u), 1342177u);  // 1342177.3, truncated
    EXPECT_EQ(TruncatedProductLow32(0.1, 64803440u), 6480344u);
    EXPECT_EQ(DividedSigned(4400000, 100), 44000);
    EXPECT_EQ(DividedUnsigned(3276800u, 100u), 32768u);
    EXPECT_EQ(DividedUnsigned(13421773u, 10u), 1342177u);
    // The value is divided by the scale and rounded: 0.4 / 0.00003051850947599719 is about 13106.8
    // and gives 13107, while 60 / 0.0030518509475997192 is about 19660.2 and gives 19660.
    EXPECT_EQ(RoundedUInt16(0.4, 3.051850947599719e-05), 13107);
    EXPECT_EQ(RoundedUInt16(0.7, 3.051850947599719e-05), 22937);
    EXPECT_EQ(RoundedUInt16(60, 0.0030518509475997192), 19660);
    EXPECT_EQ(ToDeviceUnits(250, 134217.728), 33554432u);
    // Here the scale is a factor, and the product is rounded to nearest: 2000 * 13.7438953472 is
    // 27487.79 and gives 27488. TruncatedUInt32 below drops the fraction instead, so 293202.82
    // gives 293202. Exchanging the two helpers would shift such results by one.
    EXPECT_EQ(ToDeviceUnits(2000, 13.7438953472), 27488u);
    EXPECT_EQ(ToDeviceUnits(1080, 61083.97932088889), 65970698u);
    EXPECT_EQ(ToDeviceUnits(7200, 6.254999482459022), 45036u);
    EXPECT_EQ(TruncatedUInt32(4 * 73300.70533333333), 293202u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
