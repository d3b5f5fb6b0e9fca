// A cached parameter read through the C interface beside the same read on
// the feature itself, so the export frame's own cost (call line, identity,
// module search, feature lookup, guard) stays visible.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "core/igetcreatedmodule.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/features/motion/homeparamsdevicefeature.h"
#include "devices/features/motion/ihomeparamsdevicefeature.h"
#include "devices/qelsubchannel.h"
#include "protocol/standardqelcommand.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/packetfilters/packetfilterfactory.h"
#include "utilities/stringutilities.h"

namespace {

using namespace Corvelin::MotionControl;
using namespace std::chrono_literals;

constexpr std::byte ExportsAddress{0x50};
constexpr std::uint32_t Handle = 0x77;

struct HomeFeatures {
    HomeFeatures() : home(Devices::FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()) {}
    Devices::DeviceFeatureRoles Roles() {
        Devices::DeviceFeatureRoles roles;
        roles.messageProcessors = {&home};
        roles.published = {Devices::PublishedFeature::As<Devices::Features::IHomeParamsDeviceFeature>(home)};
        return roles;
    }
    Devices::Features::HomeParamsDeviceFeature home;
};

class HomeGroup : public Devices::DeviceFeatureGroupOf<HomeFeatures> {
public:
    Devices::Features::IHomeParamsDeviceFeature& Home() { return GetFeatures().home; }
};

// A channel at 0x50 whose group holds the home-parameter feature.
class HomeAxis : public Devices::QelSubchannel {
public:
    HomeAxis() : QelSubchannel(nullptr, std::make_shared<HomeGroup>()) {}
    ~HomeAxis() override { ShutdownChannel(); }
    Devices::Features::IHomeParamsDeviceFeature& Home() {
        return static_cast<HomeGroup&>(*GetPublishedDeviceFeatureGroup()).Home();
    }
};

// Answers the home-parameter request of channel 1 once, on the writing thread.
class HomeController : public Transport::PacketFilters::IReceivePacket {
public:
    explicit HomeController(Transport::DataStreams::SimulatedDataStream& stream) : stream_(stream) {}
    void ReceivePacket(const std::byte* packet, unsigned length) override {
        if (length == 6 && packet[0] == std::byte{0x41} && packet[1] == std::byte{0x04}) {
            std::vector<std::byte> reply(20, std::byte{0});
            reply[0] = std::byte{0x42};
            reply[1] = std::byte{0x04};
            reply[2] = std::byte{0x0E};
            reply[4] = std::byte{0x81};
            reply[5] = ExportsAddress;
            reply[6] = std::byte{0x01};
            stream_.WriteSimulatorResponseBytes(reply.data(), static_cast<unsigned>(reply.size()));
        }
    }

private:
    Transport::DataStreams::SimulatedDataStream& stream_;
};

class OneModuleFinder : public IGetCreatedModule {
public:
    explicit OneModuleFinder(std::shared_ptr<Devices::IQelModule> module) : module_(std::move(module)) {}
    ResultCode GetCreatedModule(std::uint32_t handle, std::shared_ptr<Devices::IQelModule>& module) override {
        std::lock_guard lock(mutex_);
        if (handle != Handle) {
            module.reset();
            return ResultCode::InvalidHandle;
        }
        module = module_;
        return ResultCode::Success;
    }
    ResultCode GetCreatedModuleForRegistration(std::uint32_t handle, std::shared_ptr<Devices::IQelModule>& module,
                                               std::uint64_t& registrationEnds) override {
        const ResultCode found = GetCreatedModule(handle, module);
        if (found == ResultCode::Success) {
            registrationEnds = module->GetCallbackRegistrationEnds();
        }
        return found;
    }

private:
    std::mutex mutex_;  // as the system manager's search takes one
    std::shared_ptr<Devices::IQelModule> module_;
};

// Takes every line and keeps none: the logging service's cost is not the
// frame's. With `taken` false it says no output takes any line, as the
// logging service does when no output's level reaches Information.
class DiscardingLog : public Logging::IAddTextToLog {
public:
    explicit DiscardingLog(bool taken) : taken_(taken) {}
    ResultCode AddTextToLog(Logging::LogLevel, Logging::LogCategory, const std::string&) override {
        return ResultCode::Success;
    }
    bool IsLogged(Logging::LogLevel, Logging::LogCategory) override { return taken_; }

private:
    bool taken_;
};

// A channel with its home parameters cached, and g_nativeApi over it.
struct CachedHomeBed {
    explicit CachedHomeBed(bool callLinesTaken = true)
        : log(callLinesTaken),
          stream(std::make_shared<Transport::DataStreams::SimulatedDataStream>(
              Transport::PacketFilters::PacketFilterType::HostController,
              std::make_shared<Transport::PacketFilters::PacketFilterFactory>(nullptr),
              Utilities::NamedValues{{"type", "simulated"}, {"", "1"}}, nullptr)),
          controller(*stream),
          axis(std::make_shared<HomeAxis>()),
          finder(axis) {
        stream->RegisterSimulation(&controller, ExportsAddress);
        axis->SetRemoteChannel(std::byte{0x01});
        axis->InitializeChannel(ExportsAddress, nullptr, stream, stream);
        SystemInterfaces interfaces;
        interfaces.addTextToLog = &log;
        interfaces.getCreatedModule = &finder;
        g_nativeApi.Attach(interfaces, std::make_unique<Utilities::StringUtilities>());
        ZORV_HomeParams params{};
        ready = axis->Home().GetHomeParams(&params, 1000ms) == ResultCode::Success;
    }
    ~CachedHomeBed() {
        g_nativeApi.Delete();
        stream->UnregisterSimulation(&controller);
    }

    DiscardingLog log;
    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream;
    HomeController controller;
    std::shared_ptr<HomeAxis> axis;
    OneModuleFinder finder;
    bool ready = false;
};

// The feature's own cached read: a lock and a 12-byte copy.
void BM_FeatureGetHomeParamsCached(benchmark::State& state) {
    CachedHomeBed bed;
    ZORV_HomeParams params{};
    for (auto _ : state) {
        if (!bed.ready || bed.axis->Home().GetHomeParams(&params, 0ms) != ResultCode::Success) {
            state.SkipWithError("no cached record");
            break;
        }
        benchmark::DoNotOptimize(params);
    }
}
BENCHMARK(BM_FeatureGetHomeParamsCached);

// The same read through ZORV_GetHomeParams with a wait of 0: the feature's
// cost plus the frame's. Goal: at most 1 us with the call line taken (it is
// then built on the caller's thread) and with none taken (nothing built).
void BM_ExportGetHomeParamsCached(benchmark::State& state, bool callLinesTaken) {
    CachedHomeBed bed(callLinesTaken);
    ZORV_HomeParams params{};
    for (auto _ : state) {
        if (!bed.ready || ZORV_GetHomeParams(Handle, &params, 0) != ZORV_ResultCode_Success) {
            state.SkipWithError("no cached record");
            break;
        }
        benchmark::DoNotOptimize(params);
    }
}
BENCHMARK_CAPTURE(BM_ExportGetHomeParamsCached, LineTaken, true);
BENCHMARK_CAPTURE(BM_ExportGetHomeParamsCached, NoLineTaken, false);

}  // namespace
