#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "discovery/isimulationprovider.h"
#include "logging/iaddtexttolog.h"
#include "simulation/isimulationfactory.h"

namespace Corvelin::MotionControl::Simulation {

// The system's simulations: builds simulated controllers through the
// factory, keeps each top-level controller by its serial number, and
// announces it and its logical channels to the device-notifications handler
// as discovered devices (each channel at its own address).
//
// Every operation may run on any thread at once with the others. One mutex
// guards both maps; creations, removals and shutdowns are serialised among
// themselves, and tell the handler without holding the map lock (so the
// system manager may ask GetSimulation while it holds its own locks).
// Controllers are let go only after every lock is released: letting go
// waits for deliveries into the controller on other threads, and such a
// delivery may run an application callback that calls this manager.
//
// A refused description gives one Warning line in the Internal category
// saying why; nothing else is logged here (each discovered device logs its
// own arrival and departure).
class SimulationManager final : public ISimulationProvider {
public:
    // Either may be null: no factory builds nothing; no logger logs nothing.
    SimulationManager(std::shared_ptr<ISimulationFactory> factory, std::shared_ptr<Logging::IAddTextToLog> logger);
    // Shuts down.
    ~SimulationManager() override;

    SimulationManager(const SimulationManager&) = delete;
    SimulationManager& operator=(const SimulationManager&) = delete;

    void Initialize(Discovery::IDeviceNotificationsHandler* handler) override;
    // 0; 24 (SimulationCreationError) when nothing was built; 12
    // (InvalidArgument), nothing kept or announced, when two of its serial
    // numbers (the controller's and its channels') are the same or one is a
    // live simulation's. A controller with the serial number of a live one
    // replaces it whole, whose records are withdrawn first.
    ResultCode CreateSimulation(const std::string& description) override;
    // 0 when at least one simulation went (a rack with all its channels);
    // 12 (InvalidArgument) when the description names none.
    ResultCode RemoveSimulation(const std::string& description) override;
    ResultCode GetSimulation(const std::string& deviceString, std::shared_ptr<ISimulatedQelDevice>& device) override;
    // 0 with the top-level controller or logical channel of that serial
    // number; 5 (Fail), device unchanged, when there is none.
    ResultCode GetSimulation(std::uint32_t serialNumber, std::shared_ptr<ISimulatedQelDevice>& device);
    // Forgets every simulation and withdraws every record, once; the handler
    // stays recorded.
    void Shutdown() override;

private:
    using Controllers = std::vector<std::shared_ptr<ISimulatedQelDevice>>;
    using Records = std::vector<std::shared_ptr<Discovery::IDiscoveredDevice>>;

    // The controller followed by its channels in key order, or nothing.
    Controllers GetSimulations(std::uint32_t serialNumber);
    // Under mutex_: why the serial numbers of a new controller and its
    // channels (`added`, the controller first) cannot all be announced: one
    // given twice, or one of a live simulation other than the one of serial
    // number `replacing`. Empty when they can.
    std::string FindSerialNumberCollision(
        const std::vector<std::pair<std::uint32_t, std::shared_ptr<Discovery::IDiscoveredDevice>>>& added,
        std::uint32_t replacing) const;
    // Erases the records of these serial numbers, in ascending order.
    Records TakeRecords(const std::vector<std::uint32_t>& serialNumbers);
    std::shared_ptr<Discovery::IDiscoveredDevice> CreateDiscoveredDevice(ISimulatedQelDevice& simulation);
    void Warn(const std::string& text);

    const std::shared_ptr<ISimulationFactory> factory_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;

    // Held through a whole creation, removal or shutdown, handler calls
    // included; taken before mutex_.
    std::mutex operationMutex_;

    std::mutex mutex_;
    Discovery::IDeviceNotificationsHandler* handler_ = nullptr;
    std::map<std::uint32_t, std::shared_ptr<ISimulatedQelDevice>> simulations_;
    std::map<std::uint32_t, std::shared_ptr<Discovery::IDiscoveredDevice>> records_;
};

}  // namespace Corvelin::MotionControl::Simulation
