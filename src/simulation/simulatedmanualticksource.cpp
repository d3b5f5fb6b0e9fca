/*
 * Drives simulated tick targets by explicit calls instead of a clock. The source and its tickers
 * share one registry: a ticker's Wake marks its entry awake, and a round ticks the awake entries
 * until their targets report no more work. Two locks split the job, one spanning a round and one
 * guarding the entries briefly; where both are taken, the round lock comes first.
 */
#include "simulation/simulatedmanualticksource.h"

#include <algorithm>
#include <cstdint>

namespace Corvelin::MotionControl::Simulation {

struct SimulatedManualTickSource::Registry {
    struct Entry {
        ISimulatedTickTarget* target = nullptr;
        bool awake = false;
        std::uint64_t wakes = 0;
    };

    // Held across a round of ticks (recursive: a tick may destroy a ticker).
    std::recursive_mutex tickMutex;
    // Guards the entries; never held during a tick, so a Wake from any thread
    // (one holding a feature's lock included) cannot wait for a tick.
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
};

namespace {

class ManualTicker : public ISimulatedTicker {
public:
    using Registry = SimulatedManualTickSource::Registry;

    ManualTicker(std::shared_ptr<Registry> registry, std::shared_ptr<Registry::Entry> entry)
        : registry_(std::move(registry)), entry_(std::move(entry)) {}
    ~ManualTicker() override {
        // Taking the round lock first waits out a round on another thread, so the target is not
        // ticked once this returns. The reverse order could deadlock with Tick.
        std::lock_guard tick(registry_->tickMutex);
        std::lock_guard lock(registry_->mutex);
        std::erase(registry_->entries, entry_);
    }
    ManualTicker(const ManualTicker&) = delete;
    ManualTicker& operator=(const ManualTicker&) = delete;

    void Wake() override {
        std::lock_guard lock(registry_->mutex);
        ++entry_->wakes;
        entry_->awake = true;
    }

private:
    // Shared, so a ticker may outlive the source and still unregister.
    std::shared_ptr<Registry> registry_;
    std::shared_ptr<Registry::Entry> entry_;
};

}  // namespace

SimulatedManualTickSource::SimulatedManualTickSource() : registry_(std::make_shared<Registry>()) {}

SimulatedManualTickSource::~SimulatedManualTickSource() = default;

std::unique_ptr<ISimulatedTicker> SimulatedManualTickSource::CreateTicker(ISimulatedTickTarget& target) {
    auto entry = std::make_shared<Registry::Entry>();
    // Kept as a plain pointer: the target must live until its ticker is destroyed.
    entry->target = &target;
    {
        std::lock_guard lock(registry_->mutex);
        registry_->entries.push_back(entry);
    }
    return std::make_unique<ManualTicker>(registry_, std::move(entry));
}

std::size_t SimulatedManualTickSource::Tick() {
    std::lock_guard tick(registry_->tickMutex);
    // A copy, because ticks may add or erase entries; its shared pointers also keep an entry valid
    // when its own tick destroys the ticker.
    std::vector<std::shared_ptr<Registry::Entry>> awake;
    {
        std::lock_guard lock(registry_->mutex);
        for (const auto& entry : registry_->entries) {
            if (entry->awake) {
                awake.push_back(entry);
            }
        }
    }
    for (const auto& entry : awake) {
        std::uint64_t wakes = 0;
        {
            std::lock_guard lock(registry_->mutex);
            // A ticker destroyed by an earlier tick of this round is skipped.
            if (std::find(registry_->entries.begin(), registry_->entries.end(), entry) == registry_->entries.end()) {
                continue;
            }
            wakes = entry->wakes;
        }
        const bool more = entry->target->Tick();
        std::lock_guard lock(registry_->mutex);
        // A Wake during the tick changes the count, say from 3 to 4, and keeps the entry awake
        // although the target reported no more work.
        if (!more && entry->wakes == wakes) {
            entry->awake = false;
        }
    }
    return awake.size();
}

std::size_t SimulatedManualTickSource::Tick(std::size_t count) {
    std::size_t ticks = 0;
    // With one target that finishes on its third tick, a count of 5 returns 3.
    while (ticks < count && AwakeCount() > 0) {
        Tick();
        ++ticks;
    }
    return ticks;
}

std::size_t SimulatedManualTickSource::AwakeCount() const {
    std::lock_guard lock(registry_->mutex);
    return static_cast<std::size_t>(
        std::count_if(registry_->entries.begin(), registry_->entries.end(), [](const auto& e) { return e->awake; }));
}

}  // namespace Corvelin::MotionControl::Simulation
