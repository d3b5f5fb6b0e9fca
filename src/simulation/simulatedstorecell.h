#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace Corvelin::MotionControl::Simulation {

// One value of a simulated controller's state store, read and written whole
// under the store's one recursive mutex (shared by all the store's cells, so
// that a product may hold it across several calls). An optional adjustment
// shapes every value written (a product's fixed fields). Any thread; blocks
// only on the store's mutex; cannot fail. The mutex is the store's and must
// outlive the cell.
template <class Value>
class SimulatedStoreCell {
public:
    using Adjust = std::function<Value(const Value&)>;

    SimulatedStoreCell(std::recursive_mutex& mutex, Value initial, Adjust adjust = {})
        : mutex_(mutex), value_(std::move(initial)), adjust_(std::move(adjust)) {}

    Value Read() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Write(const Value& value) {
        std::lock_guard lock(mutex_);
        value_ = adjust_ ? adjust_(value) : value;
    }
    // A read-modify-write under the lock: change must not send or block.
    void Update(const std::function<void(Value&)>& change) {
        std::lock_guard lock(mutex_);
        change(value_);
    }
    std::recursive_mutex& Mutex() const { return mutex_; }

private:
    std::recursive_mutex& mutex_;
    Value value_;
    Adjust adjust_;
};

}  // namespace Corvelin::MotionControl::Simulation
