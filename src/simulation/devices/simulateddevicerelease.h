#pragma once

#include <memory>

namespace Corvelin::MotionControl::Simulation::Devices {

class SimulatedQelDevice;

// The holds deliveries take on simulated controllers. A packet delivered
// into a controller holds it until the delivering thread (a tick, a write)
// has let go of its locks and run the callbacks it held back, so a removal
// that drops the last owner meanwhile frees the controller afterwards, on
// that thread, and its tick thread with it. A shutdown waits for those
// holds (through Threading::HandedOffWork), so that such a free has handed
// its threads off before the shutdown joins them: nothing of a simulation
// runs once the shutdown has returned.
//
// Any thread. Only WaitUntilReleased blocks.
class SimulatedDeviceRelease {
public:
    // Holds `device` for a delivery on the calling thread until the returned
    // hold is dropped, which drops `device` (freeing it if no one else owns
    // it) and only then counts the hold as ended. Drop it where the calling
    // thread's held-back callbacks run (a tick thread's go to its delivery).
    static std::shared_ptr<void> Hold(std::shared_ptr<SimulatedQelDevice> device);

    // Waits until no delivery on another thread holds a controller: the
    // holds dropped where the calling thread is (a shutdown made from a
    // callback of a delivery) are not waited for. Blocks for as long as a delivering thread
    // stays inside an application callback, as the wait for released data
    // streams does. Whether there was such a hold to wait for.
    static bool WaitUntilReleased() noexcept;

    // For tests: `delay` (null for none) runs on every thread that drops a
    // hold from now on, before the controller is let go, as if that thread
    // were descheduled there. Any thread.
    using DropDelay = void (*)();
    static void SetDropDelay(DropDelay delay);
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
