#pragma once

#include <map>
#include <mutex>
#include <utility>

namespace Corvelin::MotionControl::Simulation {

// Values of a simulated controller's state kept per index (scenario,
// monitor, port), under the store's one recursive mutex. A read of an index
// the store does not hold gives a zeroed value instead of failing; a write
// to such an index is dropped, so the set of indices stays the product's.
// Any thread; cannot fail. The mutex must outlive the cell.
template <class Index, class Value>
class SimulatedIndexedStoreCell {
public:
    SimulatedIndexedStoreCell(std::recursive_mutex& mutex, std::map<Index, Value> initial)
        : mutex_(mutex), values_(std::move(initial)) {}

    Value Read(const Index& index) const {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(index);
        return found == values_.end() ? Value{} : found->second;
    }
    void Write(const Index& index, const Value& value) {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(index);
        if (found != values_.end()) {
            found->second = value;
        }
    }
    bool Holds(const Index& index) const {
        std::lock_guard lock(mutex_);
        return values_.count(index) != 0;
    }

private:
    std::recursive_mutex& mutex_;
    std::map<Index, Value> values_;
};

}  // namespace Corvelin::MotionControl::Simulation
