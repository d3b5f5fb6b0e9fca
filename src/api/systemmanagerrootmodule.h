#pragma once

#include <memory>

#include "core/systemmanager.h"
#include "devices/iqeldevicefactory.h"
#include "filesystem/ifilesystem.h"
#include "logging/loggingmanager.h"
#include "settings/settingsmanager.h"
#include "simulation/isimulatedticksource.h"
#include "transport/datastreams/idatastreamfactory.h"
#include "transport/itransportinfofactory.h"
#include "transport/itransportprovider.h"
#include "transport/itransportutilities.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::DI {

// The system's object graph, written out: what each consumer receives, and
// for how long it lives.
//
//   per request  a new object on every call (Create...): the system manager
//                with its discovery services (the device discovery and the
//                Ethernet scan with a packet-filter factory of its own) and
//                its simulation manager and factory, the string utilities the
//                native interface owns, and the file logger, packet-filter
//                factory and file stream of the services that take them;
//   process      one object for the whole process (Get...), made on the
//                first request from any thread and never destroyed, so it
//                survives ZORV_Shutdown (the next start-up reuses it) and
//                static destruction at unload: settings (one object behind
//                IGetEnvVar, IGetSetting and ISettingsService), logging (one
//                object behind ILoggingService and IAddTextToLog), file
//                system, string utilities, transport utilities, transport
//                information factory, data-stream factory, transport manager
//                and device factory.
//
// Any thread. Creation may throw (std::bad_alloc); the native interface's
// start-up turns that into a result.
class SystemManagerRootModule {
public:
    static std::unique_ptr<SystemManager> CreateSystemManager();
    static std::unique_ptr<Utilities::IStringUtilities> CreateStringUtilities();

    static std::shared_ptr<Settings::SettingsManager> GetSettingsManager();
    static std::shared_ptr<Logging::LoggingManager> GetLoggingManager();
    static std::shared_ptr<FileSystem::IFileSystem> GetFileSystem();
    static std::shared_ptr<Utilities::IStringUtilities> GetStringUtilities();
    static std::shared_ptr<Transport::ITransportUtilities> GetTransportUtilities();
    static std::shared_ptr<Transport::ITransportInfoFactory> GetTransportInfoFactory();
    static std::shared_ptr<Transport::DataStreams::IDataStreamFactory> GetDataStreamFactory();
    static std::shared_ptr<Transport::ITransportProvider> GetTransportProvider();
    static std::shared_ptr<Devices::IQelDeviceFactory> GetDeviceFactory();

    // For tests: the tick source the simulated controllers of every later
    // start-up count time with, so that an end-to-end test through the C
    // interface homes and moves on ticks it drives by hand; null (the
    // default) gives each start-up the real period on a timer thread. Set it
    // while the library is shut down. Any thread; does not block. The
    // module shares the source until the next call.
    static void SetSimulationTickSource(std::shared_ptr<Simulation::ISimulatedTickSource> source);

private:
    struct Singletons;
    static const Singletons& GetSingletons();
};

}  // namespace Corvelin::MotionControl::DI
