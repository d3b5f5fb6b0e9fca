#pragma once

#include <string_view>

#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"
#include "simulation/connectedproducts/simulatedottreaconnectedproduct.h"
#include "simulation/devices/simulatedtesselinertialconstants.h"

// The stages of the simulated compact single-channel inertial motor
// controller, one row each, and their lookup by name. Every stage carries
// the family's records; only the part number and the stage kind differ.
// Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedOttreAConnectedProductFactory {

namespace Family = Devices::SimulatedTesselInertialConstants;
namespace StageNames = MotionControl::Devices::ConnectedProducts;

// The stage family's drive operations hold 10000 as the step rate and 500
// as the step acceleration: the other way round from the controller's own.
inline constexpr std::uint32_t StageDriveOperationsStepRate = 10000;
inline constexpr std::uint32_t StageDriveOperationsStepAcceleration = 500;

inline constexpr SimulatedOttreAConnectedProduct Stage(std::string_view name, std::string_view partNumber,
                                                       std::uint16_t stageType) {
    return SimulatedOttreAConnectedProduct{
        .name = name,
        .partNumber = partNumber,
        .driveOperations = {Family::DriveOperations_MaxVoltage_FromBrennic, StageDriveOperationsStepRate,
                            StageDriveOperationsStepAcceleration},
        .channelEnable = Family::DefaultChannelEnableMode,
        .jog = {Family::TesselJogModeJogMode_FromBrennic, Family::TesselJogModeJogStepSizeForward_FromBrennic,
                Family::TesselJogModeJogStepSizeReverse_FromBrennic, Family::TesselJogModeJogStepVelocity_FromBrennic,
                Family::TesselJogModeJogStepAcceleration_FromBrennic},
        .mmi = {Family::TesselMmiParamsJoyStickMode, Family::TesselMmiParamsJoyStickMaxVelocity,
                Family::TesselMmiParamsJoyStickDirectionSense, Family::TesselMmiParamsPresetPositionOne,
                Family::TesselMmiParamsPresetPositionTwo, Family::TesselMmiParamsDisplayBrightness, {}},
        .ioTrigger = {Family::TesselTriggerIoConfigChannel1_FromBrennic, Family::TesselTriggerIoConfigChannel2_FromBrennic,
                      Family::TesselTriggerIoConfig1Mode_FromBrennic, Family::TesselTriggerIoConfig1Polarity_FromBrennic,
                      Family::TesselTriggerIoConfig2Mode_FromBrennic, Family::TesselTriggerIoConfig2Polarity_FromBrennic,
                      {}},
        .stageSelect = {stageType, {}},
    };
}

inline constexpr SimulatedOttreAConnectedProduct WomA =
    Stage(StageNames::ConnectedProduct_Name_WomA, StageNames::ConnectedProduct_PartNumber_WomA, SimulatedOttreAConnectedProduct::RotationStage);
inline constexpr SimulatedOttreAConnectedProduct WombB =
    Stage(StageNames::ConnectedProduct_Name_WombB, StageNames::ConnectedProduct_PartNumber_WombB, SimulatedOttreAConnectedProduct::RotationStage);
inline constexpr SimulatedOttreAConnectedProduct WombC =
    Stage(StageNames::ConnectedProduct_Name_WombC, StageNames::ConnectedProduct_PartNumber_WombC, SimulatedOttreAConnectedProduct::RotationStage);
// Looked up by its mixed-case name; its part number is upper case.
inline constexpr SimulatedOttreAConnectedProduct ThexiE =
    Stage(StageNames::ConnectedProduct_Name_ThexiE, StageNames::ConnectedProduct_PartNumber_ThexiE,
          SimulatedOttreAConnectedProduct::InertiaActuator);
inline constexpr SimulatedOttreAConnectedProduct ThexA =
    Stage(StageNames::ConnectedProduct_Name_ThexA, StageNames::ConnectedProduct_PartNumber_ThexA,
          SimulatedOttreAConnectedProduct::InertiaActuator);
inline constexpr SimulatedOttreAConnectedProduct ThexB =
    Stage(StageNames::ConnectedProduct_Name_ThexB, StageNames::ConnectedProduct_PartNumber_ThexB, SimulatedOttreAConnectedProduct::InertiaActuator);
inline constexpr SimulatedOttreAConnectedProduct ThexC =
    Stage(StageNames::ConnectedProduct_Name_ThexC, StageNames::ConnectedProduct_PartNumber_ThexC, SimulatedOttreAConnectedProduct::InertiaActuator);
inline constexpr SimulatedOttreAConnectedProduct ThexiD =
    Stage(StageNames::ConnectedProduct_Name_ThexiD, StageNames::ConnectedProduct_PartNumber_ThexiD, SimulatedOttreAConnectedProduct::InertiaActuator);

// In id order (0 to 7).
inline constexpr const SimulatedOttreAConnectedProduct* All[] = {&WomA,  &WombB, &WombC, &ThexiE,
                                                                 &ThexA, &ThexB, &ThexC, &ThexiD};

// The stage named exactly `name` (case and all), or null; never fails.
inline const SimulatedOttreAConnectedProduct* Create(std::string_view name) {
    for (const SimulatedOttreAConnectedProduct* stage : All) {
        if (stage->name == name) {
            return stage;
        }
    }
    return nullptr;
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedOttreAConnectedProductFactory
