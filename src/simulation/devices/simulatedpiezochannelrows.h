/*
 * Joins three runs of rows into the one table from which a piezo amplifier channel's responders
 * are made. Each row pairs a label with a pointer to a function that builds one responder from a
 * Parts value, so nothing is built here and no state is held. The function template named in a row
 * decides which parts its responder is tied to, such as the store, the piezo engine or both.
 * Everything is constexpr, so a product can have its whole table as a compile-time constant.
 */
#pragma once

#include <array>
#include <cstddef>

#include "simulation/devices/simulatedpiezochannelcontroller.h"
#include "simulation/devices/simulatedresponderrow.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/features/piezo/simulatedautomaticpiezostatusupdatesdevicefeature.h"
#include "simulation/features/piezo/simulatedmaxoutputvoltageparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedmaxtraveldevicefeature.h"
#include "simulation/features/piezo/simulatedoutputvoltagecontrolsourceparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedoutputvoltagedevicefeature.h"
#include "simulation/features/piezo/simulatedpiezopositionloopparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedpiezostatusbitsdevicefeature.h"
#include "simulation/features/piezo/simulatedpositioncontrolmodedevicefeature.h"
#include "simulation/features/piezo/simulatedpositiondevicefeature.h"
#include "simulation/features/piezo/simulatedslewrateparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedzerodevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The registration table of a benchtop piezo amplifier channel (a rack's
// bay or the single-channel unit), in the product's order: the channel's 14
// responders, with `extra` (the single unit's own, such as its digital
// outputs) after the status updates. Constant data for the table controller.
template <class Parts, std::size_t Extra>
constexpr std::array<SimulatedResponderRow<Parts>, 14 + Extra> BenchtopPiezoChannelRows(
    const std::array<SimulatedResponderRow<Parts>, Extra>& extra) {
    namespace Pz = Features::Piezo;
    // Kept apart from the tail only so that the caller's rows can go in between. The sizes 2 and
    // 12 are the 14 in the return type, so a row added to either list means changing that list's
    // size and the 14 as well.
    const std::array<SimulatedResponderRow<Parts>, 2> head{{
        {"channel enable state", &RespondOnStore<Features::SimulatedChannelEnableStateDeviceFeature, Parts>},
        {"piezo status updates", &RespondOnStoreTicking<Pz::SimulatedAutomaticPiezoStatusUpdatesDeviceFeature, Parts>},
    }};
    const std::array<SimulatedResponderRow<Parts>, 12> tail{{
        {"hardware information", &RespondOnStore<Features::SimulatedHardwareInfoDeviceFeature, Parts>},
        {"maximum output voltage", &RespondOnStore<Pz::SimulatedMaxOutputVoltageParamsDeviceFeature, Parts>},
        {"maximum travel", &RespondOnStore<Pz::SimulatedMaxTravelDeviceFeature, Parts>},
        {"output voltage control source",
         &RespondOnStore<Pz::SimulatedOutputVoltageControlSourceParamsDeviceFeature, Parts>},
        {"output voltage", &RespondOnStoreAndPiezoEngine<Pz::SimulatedOutputVoltageDeviceFeature, Parts>},
        {"position", &RespondOnStoreAndPiezoEngine<Pz::SimulatedPositionDeviceFeature, Parts>},
        {"position loop parameters", &RespondOnStore<Pz::SimulatedPiezoPositionLoopParamsDeviceFeature, Parts>},
        {"restore factory defaults", &RespondAlone<Features::SimulatedRestoreFactoryDefaultsDeviceFeature, Parts>},
        {"position control mode", &RespondOnStoreAndPiezoEngine<Pz::SimulatedPositionControlModeDeviceFeature, Parts>},
        {"slew rates", &RespondOnStore<Pz::SimulatedSlewRateParamsDeviceFeature, Parts>},
        {"piezo status bits", &RespondOnStore<Pz::SimulatedPiezoStatusBitsDeviceFeature, Parts>},
        {"zero", &RespondOnPiezoEngine<Pz::SimulatedZeroDeviceFeature, Parts>},
    }};
    // Value-initialised, so a size that is too large would leave empty rows at the end without any
    // error.
    std::array<SimulatedResponderRow<Parts>, 14 + Extra> rows{};
    // One index runs through all three loops, which is what keeps the order. With Extra = 1 the
    // head fills 0 and 1, the extra row lands at 2 and the tail takes 3 to 14, giving 15 rows.
    std::size_t at = 0;
    for (const auto& row : head) {
        rows[at++] = row;
    }
    // With Extra = 0 this loop does nothing and the tail follows the head directly.
    for (const auto& row : extra) {
        rows[at++] = row;
    }
    for (const auto& row : tail) {
        rows[at++] = row;
    }
    return rows;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
