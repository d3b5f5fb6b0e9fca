/*
 * Supplies the row table from which a bay's shared piezo controller builds its responders; the
 * rows are the common benchtop ones, with this bay's store type filled in.
 */
#include "simulation/devices/simulatedyarrixlogicalchannel.h"

#include <array>

#include "simulation/devices/simulatedpiezochannelrows.h"


namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

using YarriXChannelParts = SimulatedPiezoChannelParts<SimulatedYarriXLogicalChannelStateStore>;

// The empty array means no rows are added here.
constexpr auto YarriXChannelResponderRows =
    BenchtopPiezoChannelRows<YarriXChannelParts, 0>(std::array<SimulatedResponderRow<YarriXChannelParts>, 0>{});

}  // namespace

std::span<const SimulatedResponderRow<YarriXChannelParts>> SimulatedYarriXLogicalChannelTraits::Rows() {
    return YarriXChannelResponderRows;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
