/*
 * Checks the simulated stepper stage table in two parts: the lookup by actuator type, then the
 * field values of the one stage that the lookup gives. The second test reads VELMOH directly,
 * which the first has shown to be the object returned for each text tried.
 */
#include <gtest/gtest.h>

#include <string>

#include "simulation/connectedproducts/simulatedwybxstepperstages.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

TEST(SimulatedWybXStepperStagesTest, EveryActuatorTypeGivesVelmoh) {
    // The texts cover other letter case, empty, one wrong letter, a leading space and a different
    // name. Comparing addresses shows that For hands out the shared entry and not an equal copy.
    for (const char* text : {"VELMOH", "velmoh", "", "VELMOG", " VELMOH", "VARNEA"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(&SimulatedWybXStepperStages::For(text), &SimulatedWybXStepperStages::VELMOH);
    }
}

// The travel and the move defaults are the actuator's own, not the
// stage-axis record's limits; both places name product id 177.
TEST(SimulatedWybXStepperStagesTest, VelmohCarriesItsTravelMovesAndProductId) {
    // Unary plus turns a field into a temporary value, so EXPECT_EQ binds its references to that
    // and not to the record's own storage.
    const SimulatedWybXStepperStage& velmoh = SimulatedWybXStepperStages::VELMOH;
    EXPECT_EQ(velmoh.partNumber, "VELMOH");
    EXPECT_FALSE(velmoh.rotary);
    EXPECT_EQ(velmoh.maxPosition, 20480000.0);
    EXPECT_EQ(+velmoh.stageAxis.maxPosition, 1);
    EXPECT_EQ(+velmoh.stageAxis.minPosition, 1);
    EXPECT_EQ(+velmoh.stageAxis.countsPerUnit, 1u);
    EXPECT_EQ(+velmoh.stageAxis.stageAxisId, 18u);
    EXPECT_EQ(+velmoh.stageAxis.serialNumber, 127000003u);
    EXPECT_EQ(std::string(velmoh.stageAxis.partNumber), "VELMOH");
    EXPECT_EQ(+velmoh.stageAxis.distanceScaleFactor, 500.0f);
    EXPECT_EQ(+velmoh.stageAxis.accelerationScaleFactor, 500.0f);
    EXPECT_EQ(+velmoh.identity.id, 177u);
    EXPECT_EQ(+velmoh.stageAxis.stageProductId, 177u);

    // The defaults hang together: the velocity maximum is 20 times the jog maximum (20 * 21987328
    // = 439746560) and the acceleration 40 times the jog one (40 * 2253 = 90120).
    EXPECT_EQ(+velmoh.records.velocity.maxVelocity, 439746560u);
    EXPECT_EQ(+velmoh.records.velocity.acceleration, 90120u);
    EXPECT_EQ(+velmoh.records.jog.maxVelocity, 21987328u);
    EXPECT_EQ(+velmoh.records.jog.acceleration, 2253u);
    EXPECT_EQ(+velmoh.records.jog.stepSize, 204800);
    EXPECT_EQ(+velmoh.records.home.velocity, 21987328u);
    EXPECT_EQ(+velmoh.records.home.offsetDistance, 204800);
    EXPECT_EQ(+velmoh.records.generalMove.backlashDistance, 4096);
    EXPECT_EQ(+velmoh.records.limitSwitch.clockwiseHardLimit, 4u);
    EXPECT_EQ(+velmoh.records.limitSwitch.softLimitMode, 1u);
    EXPECT_EQ(+velmoh.joystick.highGearMaxVelocity, 1u);
    EXPECT_EQ(+velmoh.jerk, 1u);
    EXPECT_EQ(+velmoh.currentLoop.proportional, 20u);
    EXPECT_EQ(+velmoh.currentLoop.integral, 80u);
    EXPECT_EQ(+velmoh.currentLoop.feedForward, 500u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
