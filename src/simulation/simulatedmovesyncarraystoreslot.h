#pragma once

#include <cstring>
#include <memory>
#include <mutex>

#include "simulation/imovesyncarraystore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation {

// The synchronised-move trajectory slot of a product's state store: keeps
// its own copy of the points, never the caller's pointer, as an immutable
// snapshot that a set replaces whole (see simulatedrecordstore.h for slots).
class MoveSyncArrayStoreSlot : public virtual IMoveSyncArrayStore {
public:
    explicit MoveSyncArrayStoreSlot(std::recursive_mutex& mutex)
        : cell_(mutex, std::make_shared<const SimulatedMoveSyncArray>()) {}

    std::shared_ptr<const SimulatedMoveSyncArray> GetMoveSyncArray() override { return cell_.Read(); }
    // The copy is made before the lock is taken; only the swap holds it.
    void SetMoveSyncArray(const ZORV_MoveSyncArray& array) override {
        auto copy = std::make_shared<SimulatedMoveSyncArray>(
            SimulatedMoveSyncArray{array.headWord0, array.axisSelection, array.pointCount, array.headWord3, {}});
        copy->points.resize(std::size_t{array.pointCount} *
                            (SimulatedMoveSyncArray::AxisCount(array.axisSelection) + 1U));
        if (array.points != nullptr && !copy->points.empty()) {
            std::memcpy(copy->points.data(), array.points, copy->points.size() * sizeof(std::uint32_t));
        }
        cell_.Write(std::move(copy));
    }

private:
    SimulatedStoreCell<std::shared_ptr<const SimulatedMoveSyncArray>> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation
