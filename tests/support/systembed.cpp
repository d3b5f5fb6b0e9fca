/*
 * Wires a SystemManager to real settings, logging, transport and device factory objects, and to
 * discovery and simulations that are fake or real as the caller chooses. The public constructors
 * hand their choices to one private constructor, which builds the parts in dependency order and
 * then registers the recorder as log handler. The fakes and that handler write to the same
 * `events`, so fake calls and log lines form one sequence. LoggedEvents() uses the bed's own
 * logger to push a marker through the log before it reads that sequence.
 */
#include "support/systembed.h"

#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include "devices/qeldevicefactory.h"
#include "discovery/devicediscovery.h"
#include "discovery/deviceinfo.h"
#include "discovery/discovereddevice.h"
#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/filelogger.h"
#include "logging/loggingmanager.h"
#include "settings/settingsmanager.h"
#include "transport/datastreams/datastreamfactory.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "transport/transportinfofactory.h"
#include "transport/transportmanager.h"
#include "transport/transportutilities.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

// An empty optional or an empty function stands for "not chosen" in these delegating constructors:
// fake discovery, the factory's own products, fake simulations.
SystemBed::SystemBed(Services services) : SystemBed(services, std::nullopt, std::nullopt, {}) {}

SystemBed::SystemBed(Services services, const Discovery::DiscoveryTimings& realDiscovery)
    : SystemBed(services, std::optional(realDiscovery), std::nullopt, {}) {}

SystemBed::SystemBed(Services services, const Discovery::DiscoveryTimings& realDiscovery, DI::DeviceProducts products)
    : SystemBed(services, std::optional(realDiscovery), std::optional(std::move(products)), {}) {}

SystemBed::SystemBed(Services services, DI::DeviceProducts products)
    : SystemBed(services, std::nullopt, std::optional(std::move(products)), {}) {}

SystemBed::SystemBed(Services services, const SimulationMaker& realSimulation)
    : SystemBed(services, std::nullopt, std::nullopt, realSimulation) {}

// Both fakes are built even when a real counterpart takes their place, so `discovery` and
// `simulation` are never null for a test that reads them. `events` is declared ahead of them and
// therefore already exists here.
SystemBed::SystemBed(Services services, const std::optional<Discovery::DiscoveryTimings>& realDiscovery,
                     std::optional<DI::DeviceProducts> products, const SimulationMaker& realSimulation)
    : discovery(std::make_shared<FakeDeviceDiscovery>(events)),
      simulation(std::make_shared<FakeSimulationProvider>(events)) {
    auto strings = std::make_shared<Utilities::StringUtilities>();
    auto settings = std::make_shared<Settings::SettingsManager>();
    // Applied before the logging manager is built on these settings, so that it starts out with
    // immediate, console-free logging.
    EXPECT_EQ(settings->UpdateSystemSettings(ImmediateLogging), ResultCode::Success);
    auto fileSystem = std::make_shared<FileSystem::FileSystemManager>(settings);
    auto logging = std::make_shared<Logging::LoggingManager>(
        settings, std::make_shared<Logging::FileLogger>(fileSystem, std::make_shared<File::OutFileStream>()),
        strings);
    auto utilities = std::make_shared<Transport::TransportUtilities>(strings);
    auto transport = std::make_shared<Transport::TransportManager>(
        utilities,
        std::make_shared<Transport::DataStreams::DataStreamFactory>(
            logging, std::make_shared<Transport::PacketFilters::PacketFilterFactory>(logging), utilities),
        std::make_shared<Transport::TransportInfoFactory>(logging, utilities), logging);
    // Kept even when the manager gets no logging service, because MakeDevice() passes it to the
    // devices it builds.
    logger_ = logging;
    auto factory = products ? std::make_shared<Devices::QelDeviceFactory>(logging, fileSystem, std::move(*products))
                            : std::make_shared<Devices::QelDeviceFactory>(logging, fileSystem);
    std::shared_ptr<Discovery::IDeviceDiscovery> deviceDiscovery;
    // Timings for real discovery take precedence over `services.discovery`, even when that flag is
    // false. With neither, the pointer stays null and the manager runs without discovery.
    if (realDiscovery) {
        deviceDiscovery =
            std::make_shared<Discovery::DeviceDiscovery>(logging, factory, settings, transport, *realDiscovery);
    } else if (services.discovery) {
        deviceDiscovery = discovery;
    }
    // The `settings` and `logging` flags decide only what the manager is handed; transport and
    // factory were built with the real objects either way. A simulation maker likewise wins over
    // `services.simulation`, and the explicit conversion to the interface pointer gives both arms
    // of the outer choice one type.
    manager_ = std::make_unique<SystemManager>(
        services.settings ? settings : nullptr, services.logging ? logging : nullptr, deviceDiscovery, nullptr,
        transport, factory,
        realSimulation ? realSimulation(logging)
                                : (services.simulation ? std::shared_ptr<Simulation::ISimulationProvider>(simulation)
                                                       : nullptr),
        strings, fileSystem);
    if (services.logging) {
        // Registration needs no start-up; the manager's lines reach the
        // recorder from then on.
        EXPECT_EQ(manager_->RegisterLoggingHandler(&CallbackRecorder::OnLogLine, ZORV_LogLevel_Information,
                                                   ZORV_LogCategoryFilter_All, events.UserData()),
                  ResultCode::Success);
    }
}

// The manager goes while the logger, the fakes, the temporary HOME and the recorder still exist,
// since its shutdown may use them. After DestroyManager() this does nothing.
SystemBed::~SystemBed() { manager_.reset(); }

std::vector<std::string> SystemBed::LoggedEvents() {
    if (!logger_) {
        return events.Events();
    }
    // The growing number keeps a marker from an earlier call from ending this wait: the second
    // call looks for "Test bed marker 2", which the first never logged.
    const std::string marker = "Test bed marker " + std::to_string(++markers_);
    EXPECT_EQ(logger_->AddTextToLog(Logging::LogLevel::Information, Logging::LogCategory::Internal, marker),
              ResultCode::Success);
    // A timeout fails the test without stopping it, and the events recorded up to then are still
    // returned. The result includes the marker line itself, which tests comparing whole lists must
    // allow for.
    EXPECT_TRUE(events.WaitForEventsContaining(marker, 1, std::chrono::seconds(60))) << marker;
    return events.Events();
}

std::shared_ptr<Discovery::IDiscoveredDevice> SystemBed::MakeDevice(const std::string& serial,
                                                                    const std::string& transport,
                                                                    std::optional<std::string> parent) {
    // A plain C struct without initialisers, zeroed so that the device never carries indeterminate
    // bytes.
    ZORV_HardwareInfo hardware;
    std::memset(&hardware, 0, sizeof(hardware));
    auto info = std::make_shared<Discovery::DeviceInfo>(ZORV_DeviceFamily{0}, ZORV_DeviceType{16}, "Test Controller",
                                                        "TST101", serial, std::move(parent), transport);
    return std::make_shared<Discovery::DiscoveredDevice>(logger_, std::byte{0x50}, info, false, hardware, 0);
}

}  // namespace Corvelin::MotionControl::Testing
