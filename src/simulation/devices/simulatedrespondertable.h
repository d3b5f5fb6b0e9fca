#pragma once

#include <memory>
#include <span>
#include <vector>

#include "simulation/devices/simulatedqeldevicefeaturegroup.h"
#include "simulation/devices/simulatedresponderrow.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// A simulated controller's responders built from its registration table:
// owns one responder per row, in row order, and the dispatch group over
// them, so that registration, dispatch and the question which responder
// answers which key all come from the one table. Responders go in reverse
// row order. Threads and lifetimes as SimulatedQelDeviceFeatureGroup; the
// parts must outlive the table. Construction may throw std::bad_alloc.
template <class Parts>
class SimulatedResponderTable {
public:
    SimulatedResponderTable(std::span<const SimulatedResponderRow<Parts>> rows, const Parts& parts)
        : owned_(Build(rows, parts)), group_(Listed(rows, owned_)) {}
    ~SimulatedResponderTable() {
        while (!owned_.empty()) {
            owned_.pop_back();
        }
    }

    SimulatedResponderTable(const SimulatedResponderTable&) = delete;
    SimulatedResponderTable& operator=(const SimulatedResponderTable&) = delete;

    SimulatedQelDeviceFeatureGroup& Group() { return group_; }
    const SimulatedQelDeviceFeatureGroup& Group() const { return group_; }

private:
    using Owned = std::vector<std::unique_ptr<ISimulatedQelDeviceFeature>>;

    static Owned Build(std::span<const SimulatedResponderRow<Parts>> rows, const Parts& parts) {
        Owned owned;
        owned.reserve(rows.size());
        for (const auto& row : rows) {
            owned.push_back(row.make(parts));
        }
        return owned;
    }
    static std::vector<SimulatedQelDeviceFeatureGroup::Responder> Listed(
        std::span<const SimulatedResponderRow<Parts>> rows, const Owned& owned) {
        std::vector<SimulatedQelDeviceFeatureGroup::Responder> listed;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            listed.push_back({rows[i].name, owned[i].get()});
        }
        return listed;
    }

    Owned owned_;
    SimulatedQelDeviceFeatureGroup group_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
