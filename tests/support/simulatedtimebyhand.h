#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "api/systemmanagerrootmodule.h"
#include "simulation/simulatedmanualticksource.h"

namespace Corvelin::MotionControl::Testing {

// Simulated time the test drives, for the start-ups made while it lives (make
// it before the StartedLibrary, so that it goes after): the simulated
// controllers' engines tick when Tick is called, and every millisecond on a
// thread of its own between Run and Hold (for a set-up that needs moves
// answered quickly). With the thread held, requests sent meanwhile wait for
// the next Tick together: "within one tick" by construction.
//
// The test's thread only.
class SimulatedTimeByHand {
public:
    SimulatedTimeByHand() { DI::SystemManagerRootModule::SetSimulationTickSource(ticks_); }
    ~SimulatedTimeByHand() {
        Hold();
        DI::SystemManagerRootModule::SetSimulationTickSource(nullptr);
    }

    SimulatedTimeByHand(const SimulatedTimeByHand&) = delete;
    SimulatedTimeByHand& operator=(const SimulatedTimeByHand&) = delete;

    // One tick of every engine with work.
    void Tick() { ticks_->Tick(); }

    // Ticks every millisecond until Hold.
    void Run() {
        if (thread_.joinable()) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!held_) {
                lock.unlock();
                ticks_->Tick();
                lock.lock();
                changed_.wait_for(lock, std::chrono::milliseconds(1), [this] { return held_; });
            }
        });
    }

    // Stops the thread; no tick runs after this returns but those of Tick.
    void Hold() {
        {
            std::lock_guard lock(mutex_);
            held_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    const std::shared_ptr<Simulation::SimulatedManualTickSource> ticks_ =
        std::make_shared<Simulation::SimulatedManualTickSource>();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = true;
    std::thread thread_;
};

}  // namespace Corvelin::MotionControl::Testing
