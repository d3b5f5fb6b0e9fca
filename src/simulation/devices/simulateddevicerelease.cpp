#include "simulation/devices/simulateddevicerelease.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "simulation/devices/simulatedqeldevice.h"
#include "threading/callbackdelivery.h"
#include "threading/handedoffwork.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

// Never destroyed: a delivery may end during the process's exit.
struct Holds {
    std::mutex mutex;
    std::condition_variable changed;
    // The holds by where they are dropped (see
    // Threading::CallbackDelivery::WhereCallbacksRun); a few entries.
    std::vector<std::pair<const void*, std::size_t>> byPlace;

    // Under the lock.
    bool OnlyAt(const void* place) const {
        return std::all_of(byPlace.begin(), byPlace.end(),
                           [place](const auto& entry) { return entry.first == place || entry.second == 0; });
    }
};

// Null but in the tests that slow a hold's drop (SetDropDelay).
std::atomic<SimulatedDeviceRelease::DropDelay> g_dropDelay{nullptr};

Holds& TheHolds() {
    static auto* const holds = [] {
        Threading::HandedOffWork::Register(&SimulatedDeviceRelease::WaitUntilReleased);
        return new Holds();
    }();
    return *holds;
}

class DeliveryHold {
public:
    explicit DeliveryHold(std::shared_ptr<SimulatedQelDevice> device)
        : device_(std::move(device)), place_(Threading::CallbackDelivery::WhereCallbacksRun()) {
        Holds& holds = TheHolds();
        std::lock_guard lock(holds.mutex);
        const auto entry = std::find_if(holds.byPlace.begin(), holds.byPlace.end(),
                                        [this](const auto& known) { return known.first == place_; });
        if (entry != holds.byPlace.end()) {
            ++entry->second;
        } else {
            holds.byPlace.emplace_back(place_, 1);
        }
    }

    ~DeliveryHold() {
        if (const SimulatedDeviceRelease::DropDelay delay = g_dropDelay.load()) {
            delay();
        }
        // Freed first: a free hands its tick thread off before the count
        // lets a shutdown go on to join it.
        device_.reset();
        Holds& holds = TheHolds();
        {
            std::lock_guard lock(holds.mutex);
            const auto entry = std::find_if(holds.byPlace.begin(), holds.byPlace.end(),
                                            [this](const auto& known) { return known.first == place_; });
            if (--entry->second == 0) {
                holds.byPlace.erase(entry);
            }
        }
        holds.changed.notify_all();
    }

    DeliveryHold(const DeliveryHold&) = delete;
    DeliveryHold& operator=(const DeliveryHold&) = delete;

private:
    std::shared_ptr<SimulatedQelDevice> device_;
    // Where the hold is dropped: the thread that took it, or, for a thread
    // that hands its callbacks over, its delivery's.
    const void* const place_;
};

}  // namespace

std::shared_ptr<void> SimulatedDeviceRelease::Hold(std::shared_ptr<SimulatedQelDevice> device) {
    return std::make_shared<DeliveryHold>(std::move(device));
}

bool SimulatedDeviceRelease::WaitUntilReleased() noexcept {
    Holds& holds = TheHolds();
    std::unique_lock lock(holds.mutex);
    const void* const here = Threading::CallbackDelivery::WhereCallbacksRun();
    const bool held = !holds.OnlyAt(here);
    holds.changed.wait(lock, [&holds, here] { return holds.OnlyAt(here); });
    return held;
}

void SimulatedDeviceRelease::SetDropDelay(DropDelay delay) { g_dropDelay.store(delay); }

}  // namespace Corvelin::MotionControl::Simulation::Devices
