/*
 * Covers the stage factory's name lookup and the records its stages have in common. The first test
 * runs exact and near-miss names through Create, which returns null for a name it doesn't know;
 * the second walks All and expects identical drive, jog, panel and trigger settings from each
 * stage.
 */
#include "simulation/connectedproducts/simulatedottreaconnectedproductfactory.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {
namespace {

TEST(SimulatedOttreAConnectedProductFactoryTest, NamesFindTheirStageExactly) {
    struct Case {
        std::string_view asked;
        std::string_view partNumber;  // empty: no stage
        std::uint16_t stageType;
    };
    // ThexiE shows that the name asked for and the part number reported can differ: that
    // mixed-case spelling finds the stage whose part number is THEXIE, while asking for THEXIE
    // itself finds nothing. In rows without a stage, stageType is not read.
    const Case cases[] = {
        {"WOMA", "WOMA", 2},     {"WOMBB", "WOMBB", 2}, {"WOMBC", "WOMBC", 2},   {"ThexiE", "THEXIE", 1},
        {"THEXA", "THEXA", 1},   {"THEXB", "THEXB", 1}, {"THEXC", "THEXC", 1},   {"THEXID", "THEXID", 1},
        {"THEXIE", "", 0},       {"woma", "", 0},       {"", "", 0},             {"WOMA ", "", 0},
    };
    for (const Case& each : cases) {
        const SimulatedOttreAConnectedProduct* stage = SimulatedOttreAConnectedProductFactory::Create(each.asked);
        if (each.partNumber.empty()) {
            EXPECT_EQ(stage, nullptr) << '"' << each.asked << '"';
            continue;
        }
        ASSERT_NE(stage, nullptr) << each.asked;
        EXPECT_EQ(stage->partNumber, each.partNumber);
        EXPECT_EQ(+stage->stageSelect.stageType, each.stageType) << each.asked;
    }
}

TEST(SimulatedOttreAConnectedProductFactoryTest, EveryStageCarriesTheFamilyRecords) {
    for (const SimulatedOttreAConnectedProduct* stage : SimulatedOttreAConnectedProductFactory::All) {
        // Each record is copied whole before its members are read, and unary plus hands EXPECT_EQ
        // a value, not a reference to a member.
        const ZORV_PZIM_DriveOperationsParams drive = stage->driveOperations;
        EXPECT_EQ(+drive.maximumVoltage, 120) << stage->name;
        EXPECT_EQ(+drive.stepRate, 10000u) << stage->name;
        EXPECT_EQ(+drive.stepAcceleration, 500u) << stage->name;
        const ZORV_PZIM_TesselJogParams jog = stage->jog;
        EXPECT_EQ(+jog.mode, 2);
        EXPECT_EQ(+jog.forwardStepSize, 250u);
        EXPECT_EQ(+jog.reverseStepSize, 250u);
        // Jog swaps the two drive numbers: rate 500 with acceleration 10000 here, against rate
        // 10000 with acceleration 500 above.
        EXPECT_EQ(+jog.stepRate, 500u);
        EXPECT_EQ(+jog.stepAcceleration, 10000u);
        const ZORV_PZIM_TesselMmiParams mmi = stage->mmi;
        EXPECT_EQ(+mmi.joystickMode, 2);
        EXPECT_EQ(+mmi.maxStepRate, 10000);
        EXPECT_EQ(+mmi.directionSense, 1);
        EXPECT_EQ(+mmi.presetPosition1, 0);
        EXPECT_EQ(+mmi.presetPosition2, 0);
        EXPECT_EQ(+mmi.displayBrightness, 60);
        const ZORV_PZIM_TesselIoTriggerParams io = stage->ioTrigger;
        EXPECT_EQ(+io.triggerChannel1, 1);
        EXPECT_EQ(+io.triggerChannel2, 1);
        EXPECT_EQ(+io.io1Mode, 0);
        EXPECT_EQ(+io.io1Polarity, 1);
        EXPECT_EQ(+io.io2Mode, 0);
        EXPECT_EQ(+io.io2Polarity, 1);
        EXPECT_EQ(+stage->channelEnable, 1);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
