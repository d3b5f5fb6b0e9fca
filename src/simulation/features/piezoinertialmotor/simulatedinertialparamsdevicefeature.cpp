/*
 * Answers requests for one inertial parameter record and stores its sets through the two callbacks
 * of its row.
 */
#include "simulation/features/piezoinertialmotor/simulatedinertialparamsdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// The base is initialised first, so row.ids is read before row is moved into row_.
SimulatedInertialParamsDeviceFeature::SimulatedInertialParamsDeviceFeature(std::uint16_t subMessageId,
                                                                           SimulatedParameterRow row)
    : SimulatedQelSubmessageDeviceFeature(row.ids.setId, row.ids.requestId, row.ids.getId, subMessageId,
                                          row.ids.withChannelWord),
      row_(std::move(row)) {}

std::optional<std::vector<std::byte>> SimulatedInertialParamsDeviceFeature::ReadRecord(const Header& request) {
    if (!row_.answer) {
        return std::nullopt;
    }
    return row_.answer(request);
}

void SimulatedInertialParamsDeviceFeature::WriteRecord(const Header& set, const std::byte* record, std::size_t size) {
    // The store callback gets no size, so short records must end here: with a setSize of 12, 11
    // bytes are dropped.
    if (!row_.store || record == nullptr || size < row_.setSize) {
        return;
    }
    row_.store(set, record);
}

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
