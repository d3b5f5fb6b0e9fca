#include "simulation/features/piezoinertialmotor/simulatedinertialparamsdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

SimulatedInertialParamsDeviceFeature::SimulatedInertialParamsDeviceFeature(std::uint16_t subMessageId,
                                                                           SimulatedParameterRow row)
    : SimulatedQelSubmessageDeviceFeature(row.ids.setId, row.ids.requestId, row.ids.getId, subMessageId,
                                          row.ids.withChannelWord),
      row_(std::move(row)) {}

void SimulatedInertialParamsDeviceFeature::ProcessMessage(const std::vector<std::byte>& packet) {
    if (!row_.answer && IsRequestMessage(packet)) {
        return;
    }
    current_ = &packet;
    SimulatedQelSubmessageDeviceFeature::ProcessMessage(packet);
    current_ = nullptr;
}

std::vector<std::byte> SimulatedInertialParamsDeviceFeature::ReadRecord() {
    const std::optional<std::vector<std::byte>> data = row_.answer(SimulatedParameterRow::Header(current_->data()));
    return data ? *data : std::vector<std::byte>{};
}

void SimulatedInertialParamsDeviceFeature::WriteRecord(const std::byte* record, std::size_t size) {
    if (!row_.store || record == nullptr || size < row_.setSize) {
        return;
    }
    row_.store(SimulatedParameterRow::Header(current_->data()), record);
}

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
