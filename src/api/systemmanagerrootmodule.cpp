/*
 * Builds the library's objects by hand and passes each one what it depends on. The first call that
 * needs a shared object constructs the whole process-wide set at once, and the getters then hand
 * out references to its members. CreateSystemManager combines that set with discovery and
 * simulation objects made anew for each call. The simulated controllers take their time from a
 * tick source that a test can replace, kept in a variable under a mutex; a replacement affects
 * only managers created after it is set.
 */
#include "api/systemmanagerrootmodule.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

#include "devices/qeldevicefactory.h"
#include "discovery/devicediscovery.h"
#include "discovery/ethernetdiscovery.h"
#include "discovery/simulationmanager.h"
#include "filesystem/filesystemmanager.h"
#include "filesystem/outfilestream.h"
#include "logging/filelogger.h"
#include "simulation/devices/simulatednesbiaconstants.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedtimerticksource.h"
#include "threading/ithreadlog.h"
#include "transport/datastreams/datastreamfactory.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "transport/transportinfofactory.h"
#include "transport/transportmanager.h"
#include "transport/transportutilities.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::DI {

// The process-wide objects, built once in dependency order.
struct SystemManagerRootModule::Singletons {
    // C++ initializes members in the order they are declared below, whatever the order of this
    // list. The two must stay in step, since each initializer reads members set before it:
    // fileSystem needs settings, and logging needs settings, fileSystem and strings.
    Singletons()
        : settings(std::make_shared<Settings::SettingsManager>()),
          fileSystem(std::make_shared<FileSystem::FileSystemManager>(settings)),
          strings(std::make_shared<Utilities::StringUtilities>()),
          logging(std::make_shared<Logging::LoggingManager>(
              settings, std::make_shared<Logging::FileLogger>(fileSystem, std::make_shared<File::OutFileStream>()),
              strings)),
          transportUtilities(std::make_shared<Transport::TransportUtilities>(strings)),
          transportInfoFactory(std::make_shared<Transport::TransportInfoFactory>(logging, transportUtilities)),
          dataStreamFactory(std::make_shared<Transport::DataStreams::DataStreamFactory>(
              logging, std::make_shared<Transport::PacketFilters::PacketFilterFactory>(logging), transportUtilities)),
          transportProvider(std::make_shared<Transport::TransportManager>(transportUtilities, dataStreamFactory,
                                                                          transportInfoFactory, logging)),
          deviceFactory(std::make_shared<Devices::QelDeviceFactory>(logging, fileSystem)) {}

    // Must stay the first member, because fileSystem and logging copy this pointer while they are
    // constructed; declared later, it would be read before it exists.
    const std::shared_ptr<Settings::SettingsManager> settings;
    const std::shared_ptr<FileSystem::IFileSystem> fileSystem;
    const std::shared_ptr<Utilities::IStringUtilities> strings;
    // Held as the concrete LoggingManager, like settings, because its getter returns that type;
    // the members after these two are held by interface.
    const std::shared_ptr<Logging::LoggingManager> logging;
    const std::shared_ptr<Transport::ITransportUtilities> transportUtilities;
    const std::shared_ptr<Transport::ITransportInfoFactory> transportInfoFactory;
    const std::shared_ptr<Transport::DataStreams::IDataStreamFactory> dataStreamFactory;
    const std::shared_ptr<Transport::ITransportProvider> transportProvider;
    const std::shared_ptr<Devices::IQelDeviceFactory> deviceFactory;
};

namespace {

// Guards testTickSource alone. Both variables are constant-initialized, so they are usable even
// during another file's static initialization.
std::mutex tickSourceMutex;
std::shared_ptr<Simulation::ISimulatedTickSource> testTickSource;

// A test's source, when set, drives every period.
std::shared_ptr<Simulation::ISimulatedTickSource> SimulationTickSource(
    const std::shared_ptr<Threading::IThreadLog>& logger,
    std::chrono::milliseconds period = Simulation::SimulatedTimerTickSource::DefaultPeriod) {
    {
        std::lock_guard lock(tickSourceMutex);
        // Returns a copy made under the lock, so a later SetSimulationTickSource cannot take the
        // source away from its user. The requested period is ignored here.
        if (testTickSource) {
            return testTickSource;
        }
    }
    // Reached only without a test source, and after the lock is released. Each call makes a
    // separate source, so one start-up gets two: one at DefaultPeriod and one at SignalPeriod.
    return std::make_shared<Simulation::SimulatedTimerTickSource>(period, logger);
}

}  // namespace

void SystemManagerRootModule::SetSimulationTickSource(std::shared_ptr<Simulation::ISimulatedTickSource> source) {
    std::lock_guard lock(tickSourceMutex);
    // Drops the module's reference to the previous source; managers already created keep the one
    // they were given.
    testTickSource = std::move(source);
}

// The language lets one thread run the initializer of a function-local static while others wait.
// If the constructor throws, the static stays unset and the next call tries again.
const SystemManagerRootModule::Singletons& SystemManagerRootModule::GetSingletons() {
    // Deliberately leaked: the library's unload-time shutdown and threads
    // that outlive it may still use these objects.
    static const Singletons* const instance = new Singletons();
    return *instance;
}

std::unique_ptr<SystemManager> SystemManagerRootModule::CreateSystemManager() {
    const Singletons& shared = GetSingletons();
    // Discovery belongs to one start-up: a restart begins with nothing known.
    auto discovery = std::make_shared<Discovery::DeviceDiscovery>(shared.logging, shared.deviceFactory,
                                                                  shared.settings, shared.transportProvider);
    // So are the simulations: a restart begins with none.
    auto simulations = std::make_shared<Simulation::SimulationManager>(
        std::make_shared<Simulation::Devices::SimulationFactory>(Simulation::SimulatedControllerContext{
            SimulationTickSource(shared.logging), shared.logging,
            // The tracking controller's signals.
            SimulationTickSource(shared.logging, Simulation::Devices::SimulatedNesbiAConstants::SignalPeriod)}),
        shared.logging);
    // The Ethernet scan keeps nothing between calls; its filter factory is
    // its own, as every stream-making service's is.
    auto ethernetDiscovery = std::make_shared<Discovery::EthernetDiscovery>(
        shared.logging, shared.deviceFactory,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(shared.logging));
    // The manager shares the process-wide objects by reference count. Destroying it drops its own
    // references, while those held by Singletons keep the objects alive for the next start-up.
    return std::make_unique<SystemManager>(shared.settings, shared.logging, std::move(discovery),
                                           std::move(ethernetDiscovery), shared.transportProvider,
                                           shared.deviceFactory, std::move(simulations), shared.strings,
                                           shared.fileSystem);
}

// Does not touch GetSingletons, so it works without building the shared set. The caller is the
// sole owner, and the object is not the one GetStringUtilities returns.
std::unique_ptr<Utilities::IStringUtilities> SystemManagerRootModule::CreateStringUtilities() {
    return std::make_unique<Utilities::StringUtilities>();
}

// Like the getters below, builds the entire set if it is the first request, not just the object
// asked for.
std::shared_ptr<Settings::SettingsManager> SystemManagerRootModule::GetSettingsManager() {
    return GetSingletons().settings;
}

std::shared_ptr<Logging::LoggingManager> SystemManagerRootModule::GetLoggingManager() {
    return GetSingletons().logging;
}

std::shared_ptr<FileSystem::IFileSystem> SystemManagerRootModule::GetFileSystem() { return GetSingletons().fileSystem; }

std::shared_ptr<Utilities::IStringUtilities> SystemManagerRootModule::GetStringUtilities() {
    return GetSingletons().strings;
}

std::shared_ptr<Transport::ITransportUtilities> SystemManagerRootModule::GetTransportUtilities() {
    return GetSingletons().transportUtilities;
}

std::shared_ptr<Transport::ITransportInfoFactory> SystemManagerRootModule::GetTransportInfoFactory() {
    return GetSingletons().transportInfoFactory;
}

std::shared_ptr<Transport::DataStreams::IDataStreamFactory> SystemManagerRootModule::GetDataStreamFactory() {
    return GetSingletons().dataStreamFactory;
}

std::shared_ptr<Transport::ITransportProvider> SystemManagerRootModule::GetTransportProvider() {
    return GetSingletons().transportProvider;
}

std::shared_ptr<Devices::IQelDeviceFactory> SystemManagerRootModule::GetDeviceFactory() {
    return GetSingletons().deviceFactory;
}

}  // namespace Corvelin::MotionControl::DI
