#pragma once

#include <functional>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation {

// A universal motor controller channel's status (16 bytes) in its state
// store. Contract as IUniversalStatusStore.
class IWybornStatusReadOnlyStore {
public:
    virtual ~IWybornStatusReadOnlyStore() = default;

    virtual ZORV_WybornStatus GetWybornStatus() = 0;
};

class IWybornStatusStore : public IWybornStatusReadOnlyStore {
public:
    virtual void SetWybornStatus(const ZORV_WybornStatus& status) = 0;
    // Read, change and write back under one hold of the store's mutex;
    // change must not send or block.
    virtual void UpdateWybornStatus(const std::function<void(ZORV_WybornStatus&)>& change) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
