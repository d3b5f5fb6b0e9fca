#include "simulation/devices/simulateddevicerelease.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "simulation/devices/simulatedqeldevice.h"
#include "threading/handedoffwork.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

// Never destroyed: a delivery may end during the process's exit.
struct Holds {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t count = 0;
};

Holds& TheHolds() {
    static auto* const holds = [] {
        Threading::HandedOffWork::Register(&SimulatedDeviceRelease::WaitUntilReleased);
        return new Holds();
    }();
    return *holds;
}

thread_local std::size_t holdsOfThisThread = 0;

class DeliveryHold {
public:
    explicit DeliveryHold(std::shared_ptr<SimulatedQelDevice> device) : device_(std::move(device)) {
        Holds& holds = TheHolds();
        std::lock_guard lock(holds.mutex);
        ++holds.count;
        ++holdsOfThisThread;
    }

    ~DeliveryHold() {
        // Freed first: a free hands its tick thread off before the count
        // lets a shutdown go on to join it.
        device_.reset();
        Holds& holds = TheHolds();
        {
            std::lock_guard lock(holds.mutex);
            --holds.count;
            --holdsOfThisThread;
        }
        holds.changed.notify_all();
    }

    DeliveryHold(const DeliveryHold&) = delete;
    DeliveryHold& operator=(const DeliveryHold&) = delete;

private:
    std::shared_ptr<SimulatedQelDevice> device_;
};

}  // namespace

std::shared_ptr<void> SimulatedDeviceRelease::Hold(std::shared_ptr<SimulatedQelDevice> device) {
    return std::make_shared<DeliveryHold>(std::move(device));
}

bool SimulatedDeviceRelease::WaitUntilReleased() noexcept {
    Holds& holds = TheHolds();
    std::unique_lock lock(holds.mutex);
    const bool held = holds.count > holdsOfThisThread;
    holds.changed.wait(lock, [&holds] { return holds.count <= holdsOfThisThread; });
    return held;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
