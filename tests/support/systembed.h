#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/systemmanager.h"
#include "devices/di/deviceproducts.h"
#include "discovery/discoverytimings.h"
#include "discovery/idiscovereddevice.h"
#include "support/callbackrecorder.h"
#include "support/fakedevicediscovery.h"
#include "support/fakesimulationprovider.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl::Testing {

// A system manager built from the real settings, logging and transport
// managers and device factory under a temporary HOME, with fake (or real)
// discovery and fake simulations. The settings start out as ImmediateLogging, so every log
// line the manager writes is written on the calling thread and, while no
// other thread logs, lands in events.Events() in order with the calls of the
// fakes; with real streams and devices, LoggedEvents() waits for it.
class SystemBed {
public:
    // A settings text that logs on the calling thread and not to the console.
    static constexpr const char* ImmediateLogging =
        R"({"logging.interval": 0, "logging.consoleOutput.level": "None"})";

    struct Services {
        bool discovery = true;
        bool simulation = true;
        bool logging = true;
        bool settings = true;
    };
    // Given the bed's logging service, the simulations to use in place of
    // the fake (which then sees no calls).
    using SimulationMaker =
        std::function<std::shared_ptr<Simulation::ISimulationProvider>(std::shared_ptr<Logging::IAddTextToLog>)>;

    SystemBed() : SystemBed(Services{}) {}
    explicit SystemBed(Services services);
    // With the real device discovery and these waits in the fake's place
    // (`discovery` is then unused).
    SystemBed(Services services, const Discovery::DiscoveryTimings& realDiscovery);
    // The same, with a factory building the products of `products`.
    SystemBed(Services services, const Discovery::DiscoveryTimings& realDiscovery, DI::DeviceProducts products);
    // The fake discovery, with a factory building the products of
    // `products`.
    SystemBed(Services services, DI::DeviceProducts products);
    // With real simulations made by `realSimulation`.
    SystemBed(Services services, const SimulationMaker& realSimulation);
    ~SystemBed();

    SystemBed(const SystemBed&) = delete;
    SystemBed& operator=(const SystemBed&) = delete;

    SystemManager& Manager() { return *manager_; }
    // Drops the manager (its destructor shuts down when started).
    void DestroyManager() { manager_.reset(); }

    // A discovered device whose arrival and departure go to the manager's
    // log; the parent makes it a rack bay.
    std::shared_ptr<Discovery::IDiscoveredDevice> MakeDevice(const std::string& serial,
                                                             const std::string& transport = "/dev/ttyUSB0",
                                                             std::optional<std::string> parent = std::nullopt);

    // Every line logged so far, once it has reached `events`. A line can
    // reach the recorder after its call has returned (a thread already
    // handing lines over takes it), so a marker line is logged and waited
    // for: lines are handed over in the order they were logged.
    std::vector<std::string> LoggedEvents();

    // Declared first: outlives the manager and its callbacks.
    CallbackRecorder events;
    TemporaryHome home;
    std::shared_ptr<FakeDeviceDiscovery> discovery;
    std::shared_ptr<FakeSimulationProvider> simulation;

private:
    SystemBed(Services services, const std::optional<Discovery::DiscoveryTimings>& realDiscovery,
              std::optional<DI::DeviceProducts> products, const SimulationMaker& realSimulation);

    std::shared_ptr<Logging::IAddTextToLog> logger_;
    std::unique_ptr<SystemManager> manager_;
    std::size_t markers_ = 0;
};

}  // namespace Corvelin::MotionControl::Testing
