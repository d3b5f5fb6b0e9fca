#include "simulation/devices/simulatedyarria.h"

#include <array>
#include <cstdint>
#include <memory>

#include "simulation/devices/simulatedpiezochannelrows.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using YarriAParts = SimulatedPiezoChannelParts<SimulatedYarriAStateStore>;

// The unit's outputs answer the rack messages.
constexpr std::uint16_t YarriADigitalOutputsVariant = 1;

// The registration table, in the product's order: the channel's, with the
// unit's digital outputs.
constexpr auto YarriAResponderRows = BenchtopPiezoChannelRows<YarriAParts, 1>(
    std::array<SimulatedResponderRow<YarriAParts>, 1>{{{"digital outputs",
        [](const YarriAParts& parts) -> std::unique_ptr<ISimulatedQelDeviceFeature> {
            return std::make_unique<Features::SimulatedDigitalOutputsDeviceFeature>(parts.store,
                                                                                   YarriADigitalOutputsVariant);
        }}}});

}  // namespace

std::span<const SimulatedResponderRow<YarriAParts>> SimulatedYarriATraits::Rows() {
    return YarriAResponderRows;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
