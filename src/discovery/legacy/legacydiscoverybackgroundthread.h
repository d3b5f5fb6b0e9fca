#pragma once

#include <cstdint>
#include <memory>

#include "utilities/istoppableservice.h"
#include "discovery/discovereddevicelist.h"
#include "discovery/legacy/ilegacydiscovereddatastream.h"
#include "discovery/legacy/legacydiscoverythreadsignal.h"
#include "logging/iaddtexttolog.h"
#include "threading/workerthread.h"
#include "transport/itransportprovider.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// One discovery pass on one data stream, on a worker thread of its own, for
// the length of one transport pass. The worker runs the record's pass once
// and tells `signal` when it has finished.
//
// Start, Stop and the getters belong to the transport pass's thread. What
// the worker touches (record, provider, logger, its two lists, the signal)
// it co-owns, so a worker that outlives Stop's limit reaches nothing freed.
// Its waits for replies end as soon as Stop asks it to stop.
class LegacyDiscoveryBackgroundThread final : public IStoppableService {
public:
    LegacyDiscoveryBackgroundThread(std::shared_ptr<Transport::ITransportProvider> provider,
                                    std::shared_ptr<Logging::IAddTextToLog> logger,
                                    std::shared_ptr<ILegacyDiscoveredDataStream> record, std::uint32_t updateNumber,
                                    std::shared_ptr<LegacyDiscoveryThreadSignal> signal = nullptr);
    // Calls Stop.
    ~LegacyDiscoveryBackgroundThread() override;

    LegacyDiscoveryBackgroundThread(const LegacyDiscoveryBackgroundThread&) = delete;
    LegacyDiscoveryBackgroundThread& operator=(const LegacyDiscoveryBackgroundThread&) = delete;

    // Logs "Background device discovery thread started", or "... failed to
    // start" (Error) when no thread can be had.
    void Start() override;
    // Stops a started worker (waiting at most the worker stop limit) and
    // logs "Background device discovery thread stopped".
    void Stop() override;

    // From a successful Start until the worker's exit: a thread the system
    // begins late is in progress before its body has entered, so the pass
    // waits for its probe rather than find nothing.
    bool IsDiscoveryInProgress() const;
    // Read only once the worker has finished.
    const DiscoveredDeviceList& GetDiscoveredDevicesToAdd() const;
    const DiscoveredDeviceList& GetDiscoveredDevicesToRemove() const;

private:
    struct Run {
        std::shared_ptr<Transport::ITransportProvider> provider;
        std::shared_ptr<ILegacyDiscoveredDataStream> record;
        std::shared_ptr<LegacyDiscoveryThreadSignal> signal;
        std::uint32_t updateNumber = 0;
        DiscoveredDeviceList added;
        DiscoveredDeviceList removed;
    };

    void Log(Logging::LogLevel level, const std::string& text) const;

    const std::shared_ptr<Run> run_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    bool started_ = false;
    Threading::WorkerThread worker_;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
