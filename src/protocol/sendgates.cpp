/*
 * Keeps one gate per owner pointer in a process-wide registry and asks it before a send. Set and
 * Clear change the map under the registry's mutex; Pass looks the gate up under the same mutex,
 * then lets it decide with the mutex released. A separate per-thread count, raised and lowered by
 * DeliveryScope, lets a gate ask through IsDelivering whether the sending thread is busy
 * delivering.
 */
#include "protocol/sendgates.h"

#include <map>
#include <mutex>
#include <utility>

namespace Corvelin::MotionControl::Protocol::Qel {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<const void*, std::shared_ptr<ISendGate>> gates;
};

// Deliberately never destroyed: a command may send on a thread that outlives
// static destruction.
Registry& GetRegistry() {
    static auto* const registry = new Registry();
    return *registry;
}

// A count, not a flag: leaving the inner of two scopes goes from 2 to 1 and still reads as
// delivering.
thread_local int deliveryDepth = 0;

}  // namespace

void SendGates::Set(const void* owner, std::shared_ptr<ISendGate> gate) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.gates.insert_or_assign(owner, std::move(gate));
}

void SendGates::Clear(const void* owner) {
    std::shared_ptr<ISendGate> gone;
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    if (const auto found = registry.gates.find(owner); found != registry.gates.end()) {
        // Freed after the lock is let go.
        gone = std::move(found->second);
        registry.gates.erase(found);
    }
}

ResultCode SendGates::Pass(const void* owner) {
    std::shared_ptr<ISendGate> gate;
    {
        auto& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.gates.find(owner);
        if (found == registry.gates.end()) {
            return ResultCode::Success;
        }
        // The copy keeps the gate alive through BeforeSend even if Clear runs on another thread
        // meanwhile.
        gate = found->second;
    }
    return gate->BeforeSend();
}

SendGates::DeliveryScope::DeliveryScope() { ++deliveryDepth; }

SendGates::DeliveryScope::~DeliveryScope() { --deliveryDepth; }

bool SendGates::IsDelivering() { return deliveryDepth != 0; }

}  // namespace Corvelin::MotionControl::Protocol::Qel
