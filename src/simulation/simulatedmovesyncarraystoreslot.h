#pragma once

#include <cstring>
#include <mutex>

#include "simulation/imovesyncarraystore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation {

// The synchronised-move trajectory slot of a product's state store: keeps
// its own copy of the points, never the caller's pointer (see
// simulatedrecordstore.h for slots).
class MoveSyncArrayStoreSlot : public IMoveSyncArrayStore {
public:
    explicit MoveSyncArrayStoreSlot(std::recursive_mutex& mutex) : cell_(mutex, {}) {}

    SimulatedMoveSyncArray GetMoveSyncArray() override { return cell_.Read(); }
    void SetMoveSyncArray(const ZORV_MoveSyncArray& array) override {
        SimulatedMoveSyncArray copy{array.headWord0, array.axisSelection, array.pointCount, array.headWord3, {}};
        copy.points.resize(std::size_t{array.pointCount} *
                           (SimulatedMoveSyncArray::AxisCount(array.axisSelection) + 1U));
        if (array.points != nullptr && !copy.points.empty()) {
            std::memcpy(copy.points.data(), array.points, copy.points.size() * sizeof(std::uint32_t));
        }
        cell_.Write(copy);
    }

private:
    SimulatedStoreCell<SimulatedMoveSyncArray> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation
