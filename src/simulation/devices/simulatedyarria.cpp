#include "simulation/devices/simulatedyarria.h"

#include <cstdint>
#include <memory>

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
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace YarriAPiezo = Features::Piezo;
using YarriAParts = SimulatedPiezoChannelParts<SimulatedYarriAStateStore>;

// The unit's outputs answer the rack messages.
constexpr std::uint16_t YarriADigitalOutputsVariant = 1;

// The registration table, in the product's order.
constexpr SimulatedResponderRow<YarriAParts> YarriAResponderRows[] = {
    {"channel enable state", &RespondOnStore<Features::SimulatedChannelEnableStateDeviceFeature, YarriAParts>},
    {"piezo status updates",
     &RespondOnStoreTicking<YarriAPiezo::SimulatedAutomaticPiezoStatusUpdatesDeviceFeature, YarriAParts>},
    {"digital outputs",
     [](const YarriAParts& parts) -> std::unique_ptr<ISimulatedQelDeviceFeature> {
         return std::make_unique<Features::SimulatedDigitalOutputsDeviceFeature>(parts.store, YarriADigitalOutputsVariant);
     }},
    {"hardware information", &RespondOnStore<Features::SimulatedHardwareInfoDeviceFeature, YarriAParts>},
    {"maximum output voltage",
     &RespondOnStore<YarriAPiezo::SimulatedMaxOutputVoltageParamsDeviceFeature, YarriAParts>},
    {"maximum travel", &RespondOnStore<YarriAPiezo::SimulatedMaxTravelDeviceFeature, YarriAParts>},
    {"output voltage control source",
     &RespondOnStore<YarriAPiezo::SimulatedOutputVoltageControlSourceParamsDeviceFeature, YarriAParts>},
    {"output voltage",
     &RespondOnStoreAndPiezoEngine<YarriAPiezo::SimulatedOutputVoltageDeviceFeature, YarriAParts>},
    {"position", &RespondOnStoreAndPiezoEngine<YarriAPiezo::SimulatedPositionDeviceFeature, YarriAParts>},
    {"position loop parameters",
     &RespondOnStore<YarriAPiezo::SimulatedPiezoPositionLoopParamsDeviceFeature, YarriAParts>},
    {"restore factory defaults",
     &RespondAlone<Features::SimulatedRestoreFactoryDefaultsDeviceFeature, YarriAParts>},
    {"position control mode",
     &RespondOnStoreAndPiezoEngine<YarriAPiezo::SimulatedPositionControlModeDeviceFeature, YarriAParts>},
    {"slew rates", &RespondOnStore<YarriAPiezo::SimulatedSlewRateParamsDeviceFeature, YarriAParts>},
    {"piezo status bits",
     &RespondOnStore<YarriAPiezo::SimulatedPiezoStatusBitsDeviceFeature, YarriAParts>},
    {"zero", &RespondOnPiezoEngine<YarriAPiezo::SimulatedZeroDeviceFeature, YarriAParts>},
};

}  // namespace

std::span<const SimulatedResponderRow<YarriAParts>> SimulatedYarriATraits::Rows() {
    return YarriAResponderRows;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
