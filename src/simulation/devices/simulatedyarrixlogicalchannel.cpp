#include "simulation/devices/simulatedyarrixlogicalchannel.h"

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

namespace {

namespace YarriXChannelPiezo = Features::Piezo;
using YarriXChannelParts = SimulatedPiezoChannelParts<SimulatedYarriXLogicalChannelStateStore>;

// The registration table, in the product's order.
constexpr SimulatedResponderRow<YarriXChannelParts> YarriXChannelResponderRows[] = {
    {"channel enable state", &RespondOnStore<Features::SimulatedChannelEnableStateDeviceFeature, YarriXChannelParts>},
    {"piezo status updates",
     &RespondOnStoreTicking<YarriXChannelPiezo::SimulatedAutomaticPiezoStatusUpdatesDeviceFeature, YarriXChannelParts>},
    {"hardware information", &RespondOnStore<Features::SimulatedHardwareInfoDeviceFeature, YarriXChannelParts>},
    {"maximum output voltage",
     &RespondOnStore<YarriXChannelPiezo::SimulatedMaxOutputVoltageParamsDeviceFeature, YarriXChannelParts>},
    {"maximum travel", &RespondOnStore<YarriXChannelPiezo::SimulatedMaxTravelDeviceFeature, YarriXChannelParts>},
    {"output voltage control source",
     &RespondOnStore<YarriXChannelPiezo::SimulatedOutputVoltageControlSourceParamsDeviceFeature, YarriXChannelParts>},
    {"output voltage",
     &RespondOnStoreAndPiezoEngine<YarriXChannelPiezo::SimulatedOutputVoltageDeviceFeature, YarriXChannelParts>},
    {"position", &RespondOnStoreAndPiezoEngine<YarriXChannelPiezo::SimulatedPositionDeviceFeature, YarriXChannelParts>},
    {"position loop parameters",
     &RespondOnStore<YarriXChannelPiezo::SimulatedPiezoPositionLoopParamsDeviceFeature, YarriXChannelParts>},
    {"restore factory defaults",
     &RespondAlone<Features::SimulatedRestoreFactoryDefaultsDeviceFeature, YarriXChannelParts>},
    {"position control mode",
     &RespondOnStoreAndPiezoEngine<YarriXChannelPiezo::SimulatedPositionControlModeDeviceFeature, YarriXChannelParts>},
    {"slew rates", &RespondOnStore<YarriXChannelPiezo::SimulatedSlewRateParamsDeviceFeature, YarriXChannelParts>},
    {"piezo status bits",
     &RespondOnStore<YarriXChannelPiezo::SimulatedPiezoStatusBitsDeviceFeature, YarriXChannelParts>},
    {"zero", &RespondOnPiezoEngine<YarriXChannelPiezo::SimulatedZeroDeviceFeature, YarriXChannelParts>},
};

}  // namespace

std::span<const SimulatedResponderRow<YarriXChannelParts>> SimulatedYarriXLogicalChannelTraits::Rows() {
    return YarriXChannelResponderRows;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
