#pragma once

#include <mutex>

#include "simulation/simulatedstorecell.h"

// Declares, for one value of a simulated controller's state, the read-only
// store interface I<Name>ReadOnlyStore (Get<Value>), the store interface
// I<Name>Store (adds Set<Value>) and the slot <Name>StoreSlot that implements
// both on a SimulatedStoreCell. A product's state store derives from the
// slots of its values, all built on the store's one recursive mutex; a slot
// implements its interface as a virtual base, so that a product's combined
// store interface may list the same interfaces and the slots answer them.
//
// The interfaces: any thread; a get returns a copy, a set copies the value
// in before it returns; both take the store's mutex for the call only and
// cannot fail. The store is the controller's and outlives the features and
// engines that hold its interfaces.
#define ZORV_SIMULATED_RECORD_STORE(Name, ValueName, Value)                                         \
    class I##Name##ReadOnlyStore {                                                                  \
    public:                                                                                         \
        virtual ~I##Name##ReadOnlyStore() = default;                                                \
        virtual Value Get##ValueName() = 0;                                                         \
    };                                                                                              \
    class I##Name##Store : public I##Name##ReadOnlyStore {                                          \
    public:                                                                                         \
        virtual void Set##ValueName(const Value& value) = 0;                                        \
    };                                                                                              \
    class Name##StoreSlot : public virtual I##Name##Store {                                         \
    public:                                                                                         \
        Name##StoreSlot(std::recursive_mutex& mutex, Value initial,                                 \
                        ::Corvelin::MotionControl::Simulation::SimulatedStoreCell<Value>::Adjust adjust = {}) \
            : cell_(mutex, initial, std::move(adjust)) {}                                           \
        Value Get##ValueName() override { return cell_.Read(); }                                    \
        void Set##ValueName(const Value& value) override { cell_.Write(value); }                    \
                                                                                                    \
    private:                                                                                        \
        ::Corvelin::MotionControl::Simulation::SimulatedStoreCell<Value> cell_;                     \
    }
