#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// One stage or actuator a simulated compact single-channel inertial motor
// controller can drive, as constant data: the name a description would give
// it, its part number and the records the controller would start from. The
// rows live in SimulatedOttreAConnectedProductFactory. The simulated
// controller is made from its serial number alone and asks for no stage, so
// nothing builds from these rows yet. Any thread.
struct SimulatedOttreAConnectedProduct {
    // Stage kinds of the stage-selection record.
    static constexpr std::uint16_t InertiaActuator = 1;
    static constexpr std::uint16_t RotationStage = 2;

    std::string_view name;
    std::string_view partNumber;
    ZORV_PZIM_DriveOperationsParams driveOperations;
    ZORV_PZIM_TesselChannelEnableMode channelEnable;
    ZORV_PZIM_TesselJogParams jog;
    ZORV_PZIM_TesselMmiParams mmi;
    ZORV_PZIM_TesselIoTriggerParams ioTrigger;
    ZORV_PZIM_StageSelectParams stageSelect;
};

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
