#pragma once

#include <map>
#include <mutex>
#include <utility>

namespace Corvelin::MotionControl::Simulation {

// What a write to an index the store does not hold does: dropped, so that
// the set of indices stays the product's, or added, where the product's
// firmware keeps whatever index it is sent.
enum class SimulatedIndexedKeys { Fixed, AddedOnWrite };

// Values of a simulated controller's state kept per index (scenario,
// monitor, port), under the store's one recursive mutex. A read of an index
// the store does not hold gives a zeroed value and inserts nothing; a write
// to such an index is dropped or added as the cell's keys say. Any thread;
// cannot fail but for std::bad_alloc on an added index. The mutex must
// outlive the cell.
template <class Index, class Value>
class SimulatedIndexedStoreCell {
public:
    SimulatedIndexedStoreCell(std::recursive_mutex& mutex, std::map<Index, Value> initial,
                              SimulatedIndexedKeys keys = SimulatedIndexedKeys::Fixed)
        : mutex_(mutex), values_(std::move(initial)), keys_(keys) {}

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
        } else if (keys_ == SimulatedIndexedKeys::AddedOnWrite) {
            values_.emplace(index, value);
        }
    }
    bool Holds(const Index& index) const {
        std::lock_guard lock(mutex_);
        return values_.count(index) != 0;
    }

private:
    std::recursive_mutex& mutex_;
    std::map<Index, Value> values_;
    const SimulatedIndexedKeys keys_;
};

}  // namespace Corvelin::MotionControl::Simulation
