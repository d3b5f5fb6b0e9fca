/*
 * Builds the starting records of simulated stage channels at compile time and finds them at run
 * time. Each row hands its differing numbers to ZubrStage, which fills in the values common to the
 * family and puts the part number in two places: the lookup key and the stage-axis record. Find
 * walks the pointers in All, so a new row cannot be selected until it is listed there. The rows
 * have static storage, so a pointer from Find stays valid while the program runs.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simulation/connectedproducts/simulatedzubrastage.h"
#include "simulation/connectedproducts/simulatedstageaxispartnumber.h"

// The nine stages of the simulated inertial stage controllers, one row each
// on one family builder, and their lookup by part number. Constant data; any
// thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedZubrAStages {

// The family's shared values.
inline constexpr double MaxPosition = 20.0;
inline constexpr std::uint16_t StageAxisId = 18;
// Product id and axis id are equal in every row, so they cannot tell two stages apart; only the
// part number does.
inline constexpr std::uint16_t StageProductId = 1;
inline constexpr std::uint16_t GearboxRatio = 1;
inline constexpr ZORV_PZIM_EthernetParams DefaultEthernet{0, {192, 168, 1, 10}, {255, 255, 255, 0}, {192, 168, 1, 1}};

// What differs between the stages.
struct ZubrStageNumbers {
    // Zero in the open-loop row, so a conversion that divides by it must handle that case first.
    std::uint32_t countsPerUnit;
    std::int32_t minPosition;
    // The upper limit in counts, separate from the row's floating-point maxPosition, which is 20.0
    // for every stage: FYRD's 2500000 at 1000000 counts per unit is 2.5 units.
    std::int32_t maxPosition;
    std::uint32_t maxAcceleration;
    std::uint32_t maxVelocity;
    std::uint32_t serialNumber;
    // The rows are filled by position, and the two presets have the same type, so swapping them
    // compiles without complaint. The open-loop one comes first.
    std::int32_t openLoopPreset;
    std::int32_t closedLoopPreset;
    ZORV_PZIM_ClosedLoopParams closedLoop;
    ZORV_PZIM_JogParams jog;
};

// Takes the stage's numbers unchanged, with no check that they agree with each other. The one
// acceleration figure serves as both the acceleration and the deceleration limit.
constexpr SimulatedZubrAStage ZubrStage(std::string_view partNumber, const ZubrStageNumbers& n) {
    SimulatedZubrAStage stage{
        .partNumber = partNumber,
        .hasRotaryActuator = false,
        .maxPosition = MaxPosition,
        .abnormalMoveDetection = {1},
        .amplifierOutput = {1, 100, 100},
        .closedLoopMove = {n.closedLoopPreset},
        .closedLoop = n.closedLoop,
        .ethernet = DefaultEthernet,
        .externalTriggerConfig = {0},
        .externalTriggerParams = {0, 0, 0, 0, 0, 0, 1.0F, 0, 1.0F, 0},
        .jog = n.jog,
        .openLoopMove = {n.openLoopPreset},
        .stageAxis = {.stageProductId = StageProductId,
                      .stageAxisId = StageAxisId,
                      .partNumber = {},
                      .serialNumber = n.serialNumber,
                      .countsPerUnit = n.countsPerUnit,
                      .minPosition = n.minPosition,
                      .maxPosition = n.maxPosition,
                      .maxAcceleration = n.maxAcceleration,
                      .maxDeceleration = n.maxAcceleration,
                      .maxVelocity = n.maxVelocity,
                      .gearboxRatio = GearboxRatio,
                      .reserved1 = {},
                      .distanceScaleFactor = 1.0F,
                      .velocityScaleFactor = 1.0F,
                      .accelerationScaleFactor = 1.0F,
                      .reserved2 = {}},
    };
    // Must follow the initialiser, which zeroes the field: the helper writes no terminator and
    // leaves the remaining bytes alone.
    SetStageAxisPartNumber(stage.stageAxis, partNumber);
    return stage;
}

inline constexpr ZORV_PZIM_ClosedLoopParams FastClosedLoop{20000000, 4096, 100, 4000, 1000000000};
// Differs from the fast set only in its first and last values, 800000 against 20000000 and 8000000
// against 1000000000.
inline constexpr ZORV_PZIM_ClosedLoopParams SlowClosedLoop{800000, 4096, 100, 4000, 8000000};
inline constexpr ZORV_PZIM_JogParams StageJog{2, 2000, 20000, 20000, 100000, 20000000, 1000000000};

// FYRA, FYRGB and FYRGAC carry the same numbers and differ only in part number.
inline constexpr SimulatedZubrAStage FyrA =
    ZubrStage("FYRA", {1000000, -10000000, 10000000, 100000000, 10000000, 1234567, 20000, 10000, FastClosedLoop,
                       StageJog});
inline constexpr SimulatedZubrAStage FyrgB =
    ZubrStage("FYRGB", {1000000, -10000000, 10000000, 100000000, 10000000, 1234567, 20000, 10000, FastClosedLoop,
                        StageJog});
inline constexpr SimulatedZubrAStage FyrgAC =
    ZubrStage("FYRGAC", {1000000, -10000000, 10000000, 100000000, 10000000, 1234567, 20000, 10000, FastClosedLoop,
                         StageJog});
inline constexpr SimulatedZubrAStage FyrD =
    ZubrStage("FYRD", {1000000, -2500000, 2500000, 100000000, 8000000, 12345601, 20000, 10000, SlowClosedLoop,
                       StageJog});
inline constexpr SimulatedZubrAStage FyrE =
    ZubrStage("FYRE", {1000000, -25000000, 25000000, 100000000, 10000000, 12345601, 20000, 10000, SlowClosedLoop,
                       StageJog});
inline constexpr SimulatedZubrAStage FyrF =
    ZubrStage("FYRF", {1000000, -6000000, 6000000, 100000000, 15000000, 12345601, 20000, 10000, SlowClosedLoop,
                       StageJog});
// Coarser counts with a longer range: 144000000 over 40000 is 3600 units each way.
inline constexpr SimulatedZubrAStage FyrgG =
    ZubrStage("FYRGG", {40000, -144000000, 144000000, 40000000, 1200000, 1234567, 800000, 400000, FastClosedLoop,
                        StageJog});
inline constexpr SimulatedZubrAStage FyrgH =
    ZubrStage("FYRGH", {1000000, -2250000, 2250000, 100000000, 1000000, 1234567, 20000, 10000, FastClosedLoop,
                        StageJog});
// A bare motor with no encoder (0 counts per unit).
inline constexpr SimulatedZubrAStage OpenLoopMotor =
    ZubrStage("PZIMOpenLoop", {0, -2500000, 2500000, 100000000, 10000000, 1234567, 20000, 10000, SlowClosedLoop,
                               {2, 2000, 2000, 1000, 1000000, 800000, 8000000}});

inline constexpr const SimulatedZubrAStage* All[] = {&FyrA, &FyrgB, &FyrgAC, &FyrD,         &FyrE,
                                                     &FyrF, &FyrgG, &FyrgH,  &OpenLoopMotor};

// The stage whose part number is exactly `partNumber` (case and all), or
// null; never fails.
inline const SimulatedZubrAStage* Find(std::string_view partNumber) {
    // Part numbers in the table are distinct, so the order of rows does not affect the result. A
    // prefix such as "FYR" or an empty text matches no row and falls through to null.
    for (const SimulatedZubrAStage* stage : All) {
        if (stage->partNumber == partNumber) {
            return stage;
        }
    }
    return nullptr;
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedZubrAStages
