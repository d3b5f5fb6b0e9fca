#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "logging/iaddtexttolog.h"
#include "transport/datastreams/idatastreamfactory.h"
#include "transport/datastreamusage.h"
#include "transport/itransportinfofactory.h"
#include "transport/itransportprovider.h"
#include "transport/itransportutilities.h"

namespace Corvelin::MotionControl::Transport {

// Owns every open data stream and shares it among its users. A request is
// served by the first held stream that is provider of the transport, whose
// users are then counted; otherwise the data stream factory makes and opens a
// new one. Device discovery gets a stream only for itself: it is refused (18)
// a stream in use, and general users are refused (18) a stream discovery
// holds. A stream leaves the manager when its last use is released; it closes
// when its last owner lets it go (its connection at once; the object later,
// on a thread of its own, when a thread is still inside it: see
// DataStreamRelease). A general user refused a stream discovery holds may
// wait for discovery to let it go (AwaitDiscoveryRelease).
//
// One recursive mutex serialises requests and releases, held while a new
// stream is made and opened, so a slow open delays the others. GetInfo takes
// no lock. A wait for discovery holds none of the manager's locks while it
// waits.
class TransportManager : public ITransportProvider {
public:
    // transportUtilities is held but not used.
    TransportManager(std::shared_ptr<ITransportUtilities> transportUtilities,
                     std::shared_ptr<DataStreams::IDataStreamFactory> dataStreamFactory,
                     std::shared_ptr<ITransportInfoFactory> transportInfoFactory,
                     std::shared_ptr<Logging::IAddTextToLog> logger);
    // Lets go of the streams still held.
    ~TransportManager() override;

    TransportManager(const TransportManager&) = delete;
    TransportManager& operator=(const TransportManager&) = delete;

    // 0 with stream set; 18 (discovery asks for a stream in use: stream
    // emptied; general use asks for a stream discovery holds, or for a new
    // one while a stream discovery let go is still closing: stream
    // untouched); 9 when the use record cannot be made; otherwise the
    // factory's code with stream emptied.
    ResultCode RequestDataStream(PacketFilters::PacketFilterType filterType, const Utilities::NamedValues& components,
                                 DataStreams::DataStreamMode mode,
                                 std::shared_ptr<DataStreams::IDataStream>& stream) override;
    // A stream the manager does not hold is logged and otherwise ignored.
    void ReleaseDataStream(const std::shared_ptr<DataStreams::IDataStream>& stream) override;
    std::shared_ptr<IInfo> GetInfo(const std::string& transport) override;
    std::uint64_t GetDiscoveryReleaseCount() override;
    // Logs at Information when it has to wait.
    bool AwaitDiscoveryRelease(const Utilities::NamedValues& components, std::uint64_t releaseCount,
                               std::chrono::steady_clock::time_point deadline) override;

    // Components as "name=value" (the bare value alone) in name order,
    // joined by ",": the form request log lines show.
    static std::string GetComponentDisplayText(const Utilities::NamedValues& components);

private:
    // What the waits for discovery learn from discovery's streams: shared
    // with the deleters of those streams, which may run after the manager
    // is gone.
    struct DiscoveryLetGo {
        std::mutex mutex;
        std::condition_variable changed;
        // Lets go and destructions of discovery's streams so far: a change
        // since a request may have freed what refused it.
        std::uint64_t releases = 0;
        // Streams let go and not yet destroyed: a serial port is free only
        // then.
        std::size_t closing = 0;
    };

    // What discovery is handed in place of `stream`: its deleter lets the
    // stream go and then, when the release counted it as closing (its flag
    // in letGoFlags_), tells letGo_ that it is gone.
    std::shared_ptr<DataStreams::IDataStream> TrackedForDiscovery(std::shared_ptr<DataStreams::IDataStream> stream);
    void LogInformation(const std::string& text) const;
    void LogError(const std::string& text) const;

    const std::shared_ptr<ITransportUtilities> transportUtilities_;
    const std::shared_ptr<DataStreams::IDataStreamFactory> dataStreamFactory_;
    const std::shared_ptr<ITransportInfoFactory> transportInfoFactory_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;

    std::recursive_mutex mutex_;
    // Keyed by object identity; every entry has a use count of at least 1.
    std::unordered_map<std::shared_ptr<DataStreams::IDataStream>, std::shared_ptr<DataStreamUsage>> streams_;
    // The flag of each discovery stream held (under mutex_).
    std::unordered_map<const DataStreams::IDataStream*, std::shared_ptr<bool>> letGoFlags_;
    const std::shared_ptr<DiscoveryLetGo> letGo_ = std::make_shared<DiscoveryLetGo>();
};

}  // namespace Corvelin::MotionControl::Transport
