/*
 * Compares the simulated stage table with one expected row per stage, in table order, and with the
 * product catalogue of the host library. The first test finds a stage by part number and also
 * indexes the table, which ties lookup, order and contents together. The second covers the
 * lookup's fallback to DUNVA, and the third requires that the host offers each simulated name and
 * that ids are distinct.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "devices/connectedproducts/connectedproductfactory.h"
#include "simulation/connectedproducts/simulatedgantrbstages.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

namespace GantrBStages = SimulatedGantrBStages;

// One row per stage: what it is, how far it travels and the values of its
// group that tell the groups apart.
struct GantrBStageCase {
    std::string partNumber;
    std::uint16_t id;
    bool rotary;
    // A double, as some travels are not whole counts: DUNVA's 6 * 2184533.33 is 13107199.98.
    double maxPosition;
    std::int32_t jogStep;
    std::uint32_t jogAcceleration;
    std::uint32_t joystickAcceleration;
    std::uint32_t joystickMaxVelocity;
    std::int32_t backlash;
};

const std::vector<GantrBStageCase>& GantrBStageCases() {
    // The travels are compared without tolerance, so the way a number is written matters:
    // 26112393.189999998 and 26112393.19 are different doubles, and shortening the GLIMBE literal
    // would change what the test expects.
    static const std::vector<GantrBStageCase> cases{
        {"VELMOG", 176, false, 10240000.0, 204800, 2253, 2253, 21987328, 4096},
        {"VELMOH", 177, false, 20480000.0, 204800, 2253, 2253, 21987328, 4096},
        {"VYA", 118, true, 409600.0, 68267, 312920, 312920, 76955648, 0},
        {"VYRB", 119, true, 409600.0, 34133, 312920, 312920, 76955648, 0},
        {"VYRDC", 117, true, 409600.0, 68267, 312920, 312920, 76955648, 0},
        {"DUNVA", 64, false, 6 * 2184533.33, 218453, 24032, 24032, 117265749, 43691},
        {"DUNVB", 65, false, 13 * 2184533.33, 218453, 24032, 24032, 117265749, 43691},
        {"DUNVC", 66, false, 54613333.25, 218453, 24032, 24032, 117265749, 43691},
        {"GLIMBD", 48, false, 6 * 2008645.63, 200862, 22097, 22097, 107822961, 40172},
        {"GLIMBE", 49, false, 26112393.189999998, 200862, 22097, 22097, 107822961, 40172},
        {"GLIMBF", 50, false, 25 * 2008645.63, 200862, 22097, 22097, 107822961, 40172},
        {"KOVRA", 67, false, 5324800.0, 40960, 22530, 22530, 109936640, 4096},
        {"DWEA", 68, false, 5324800.0, 40960, 22530, 22530, 109936640, 4096},
    };
    return cases;
}

TEST(SimulatedGantrBStagesTest, EachStageIsItsRowInTheFactorysOrder) {
    const auto& cases = GantrBStageCases();
    // Stops the test on a length mismatch, since the loop indexes All with positions from cases.
    ASSERT_EQ(std::size(GantrBStages::All), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const GantrBStageCase& expected = cases[i];
        SCOPED_TRACE(expected.partNumber);
        const SimulatedGantrBStage& stage = GantrBStages::FindOrDefault(expected.partNumber);
        // FindOrDefault returns a stage even on a miss, so comparing addresses is what shows that
        // the part number found its own entry and not the fallback. It also pins the table's
        // order.
        EXPECT_EQ(&stage, &GantrBStages::All[i]);
        EXPECT_EQ(stage.partNumber, expected.partNumber);
        EXPECT_EQ(stage.identity.name, expected.partNumber);
        EXPECT_EQ(+stage.identity.id, +expected.id);
        EXPECT_EQ(+stage.rotary, expected.rotary);
        // The double product itself, not a rounded count.
        EXPECT_EQ(+stage.maxPosition, expected.maxPosition);
        const SimulatedGantrBStage::Records& records = stage.records;
        EXPECT_EQ(+records.jog.stepSize, expected.jogStep);
        EXPECT_EQ(+records.jog.acceleration, expected.jogAcceleration);
        EXPECT_EQ(+records.jog.mode, ZORV_JogMode_SingleStep);
        EXPECT_EQ(+records.jog.stopMode, ZORV_JogStopMode_Immediate);
        EXPECT_EQ(+records.joystickAcceleration, expected.joystickAcceleration);
        EXPECT_EQ(+records.joystickMaxVelocity, expected.joystickMaxVelocity);
        EXPECT_EQ(+records.generalMove.backlashDistance, expected.backlash);
        EXPECT_EQ(+records.home.direction, ZORV_HomeDirection_Reverse);
        EXPECT_EQ(+records.home.limitSwitch, ZORV_HomeLimitSwitch_Reverse);
        const ZORV_LimitSwitchParams limits = records.limitSwitch;
        EXPECT_EQ(+limits.clockwiseHardLimit, 4);
        EXPECT_EQ(+limits.counterclockwiseHardLimit, 1);
        EXPECT_EQ(+limits.clockwiseSoftLimit, 0);
        EXPECT_EQ(+limits.counterclockwiseSoftLimit, 0);
        EXPECT_EQ(+limits.softLimitMode, 1);
        // Nothing writes the panel record's last two bytes.
        unsigned char panel[sizeof(ZORV_TesselMmiParams)];
        // Copying into raw bytes reaches the end of the record whatever members lie there; the two
        // indexes count back from its size.
        std::memcpy(panel, &records.mmi, sizeof(panel));
        EXPECT_EQ(panel[sizeof(panel) - 2], 0);
        EXPECT_EQ(panel[sizeof(panel) - 1], 0);
        EXPECT_EQ(+records.mmi.displayTimeout, 100);
    }
}

TEST(SimulatedGantrBStagesTest, ATextNamingNoStageGivesTheSixMillimetreStage) {
    EXPECT_EQ(GantrBStages::FindOrDefault("DUNVC").identity.id, 66);
    EXPECT_EQ(GantrBStages::FindOrDefault("GLIMBF").identity.id, 50);
    // The fallback stage is linear, so a true value here can't come from it.
    EXPECT_TRUE(GantrBStages::FindOrDefault("VYRDC").rotary);
    // Near misses in case or spacing get the same answer as an empty text. DUNVA closes the list
    // as a real name with the same result, so the result alone does not tell a hit from a
    // fallback.
    for (const char* text : {"dunvc", "DUNVC ", "Unknown", "", "DUNVA"}) {
        SCOPED_TRACE(text);
        const SimulatedGantrBStage& stage = GantrBStages::FindOrDefault(text);
        EXPECT_EQ(+stage.identity.id, 64);
        EXPECT_EQ(stage.partNumber, "DUNVA");
    }
}

TEST(SimulatedGantrBStagesTest, TheHostsCatalogueOffersEveryStageTheSimulationCarries) {
    Utilities::StringUtilities strings;
    // The variable holds the catalogue by value, so it outlives the temporary factory, which is
    // gone after this statement.
    const auto catalogue = MotionControl::Devices::ConnectedProducts::ConnectedProductFactory(strings)
                               .GetGantrelSupportedProducts();
    std::set<std::string> offered;
    for (const auto& product : catalogue) {
        offered.insert(product.GetName());
    }
    std::set<std::uint16_t> ids;
    for (const SimulatedGantrBStage& stage : GantrBStages::All) {
        // A set counts 0 or 1, so this tests presence only, and in one direction: catalogue names
        // with no simulated stage do not fail it.
        EXPECT_EQ(offered.count(std::string(stage.partNumber)), 1U) << stage.partNumber;
        ids.insert(stage.identity.id);
    }
    // Two stages sharing an id would leave the set smaller than the table.
    EXPECT_EQ(ids.size(), std::size(GantrBStages::All));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
