#pragma once

#include <functional>

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation {

// A motor channel's universal status (12 bytes) in its controller's state
// store. Any thread; each call takes the store's mutex for its own duration;
// a get returns a copy, a set copies in; nothing fails.
class IUniversalStatusReadOnlyStore {
public:
    virtual ~IUniversalStatusReadOnlyStore() = default;

    virtual ZORV_UniversalStatus GetUniversalStatus() = 0;
};

class IUniversalStatusStore : public IUniversalStatusReadOnlyStore {
public:
    virtual void SetUniversalStatus(const ZORV_UniversalStatus& status) = 0;
    // Read, change and write back under one hold of the store's mutex, so
    // that no other writer's change is lost; change must not send or block.
    virtual void UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
