#include "protocol/abandonedwaits.h"

#include <map>
#include <mutex>

namespace Corvelin::MotionControl::Protocol::Qel {

namespace {

struct Registry {
    std::mutex mutex;
    std::multimap<const void*, std::stop_source*> watches;
    struct Mark {
        const void* holder = nullptr;
        bool abandoned = false;
        std::chrono::steady_clock::time_point lastAbandoned;
    };
    std::map<const void*, Mark> marks;
};

// Deliberately never destroyed: a command may wait on a thread that outlives
// static destruction.
Registry& GetRegistry() {
    static auto* const registry = new Registry();
    return *registry;
}

}  // namespace

void AbandonedWaits::Abandon(const void* owner, const void* holder) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto& mark = registry.marks[owner];
    mark.holder = holder;
    mark.abandoned = true;
    mark.lastAbandoned = std::chrono::steady_clock::now();
    const auto [first, last] = registry.watches.equal_range(owner);
    for (auto watch = first; watch != last; ++watch) {
        watch->second->request_stop();
    }
}

void AbandonedWaits::Resume(const void* owner) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    if (const auto found = registry.marks.find(owner); found != registry.marks.end()) {
        found->second.abandoned = false;
    }
}

void AbandonedWaits::Forget(const void* holder) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.marks, [holder](const auto& entry) { return entry.second.holder == holder; });
}

AbandonedWaits::Watch::Watch(const void* owner, std::chrono::steady_clock::time_point since) : owner_(owner) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    if (const auto found = registry.marks.find(owner);
        found != registry.marks.end() && (found->second.abandoned || found->second.lastAbandoned >= since)) {
        source_.request_stop();
    }
    registry.watches.emplace(owner, &source_);
}

AbandonedWaits::Watch::~Watch() {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    const auto [first, last] = registry.watches.equal_range(owner_);
    for (auto watch = first; watch != last; ++watch) {
        if (watch->second == &source_) {
            registry.watches.erase(watch);
            break;
        }
    }
}

}  // namespace Corvelin::MotionControl::Protocol::Qel
