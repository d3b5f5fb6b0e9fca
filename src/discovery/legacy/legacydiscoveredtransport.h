#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/iqeldevicefactory.h"
#include "discovery/legacy/ilegacydiscovereddatastream.h"
#include "discovery/legacy/ilegacydiscoveredtransport.h"
#include "discovery/qeldevicediscovery.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// What discovery knows of one searched transport: a record per data stream
// seen on it and the transport's update number, which counts the passes in
// which its data streams were detected (1 in the first, then up to 1000,
// then on from 2).
//
// A pass detects the transport's data streams, probes every one at once on
// a thread of its own (LegacyDiscoveryBackgroundThread), waits for all of
// them, collects what they found, and forgets the streams that took no
// part. It runs on the discovering thread with the discovery lock held; the
// data-stream map is guarded by the record's own lock, taken after the
// discovery lock and before a stream record's. Logs "Transport \"...\"
// available" when made and "... no longer available" when destroyed.
class LegacyDiscoveredTransport final : public ILegacyDiscoveredTransport {
public:
    static constexpr std::uint32_t InitialUpdateNumber = 0;
    static constexpr std::uint32_t FirstUpdateNumber = 1;
    static constexpr std::uint32_t RestartUpdateNumber = 2;
    static constexpr std::uint32_t LastUpdateNumber = 1000;

    // The logger and factory may be null. `hardwareInfoWait` is each
    // address's reply limit in the data streams' probes.
    LegacyDiscoveredTransport(std::shared_ptr<Logging::IAddTextToLog> logger,
                              std::shared_ptr<Devices::IQelDeviceFactory> factory, std::string transport,
                              std::chrono::milliseconds hardwareInfoWait = QelDeviceDiscovery::DefaultHardwareInfoWait);
    ~LegacyDiscoveredTransport() override;

    LegacyDiscoveredTransport(const LegacyDiscoveredTransport&) = delete;
    LegacyDiscoveredTransport& operator=(const LegacyDiscoveredTransport&) = delete;

    void ClearDiscoveredDevicesOnTransport(DiscoveredDeviceList& removed) override;
    // A cancel ends the pass without removing anything, logging which step
    // saw it. The wait for the data-stream threads wakes as each finishes
    // and when the calling worker is stopped; a cancel source of another
    // kind is also looked at every 100 ms.
    void PerformLegacyDiscovery(std::shared_ptr<Transport::ITransportProvider> provider,
                                std::shared_ptr<Transport::IInfo> info, DiscoveredDeviceList& added,
                                DiscoveredDeviceList& removed, const Threading::IIsCancelRequested* cancel) override;
    // Logs "Serial port \"...\" no longer exists" for each port forgotten.
    void ForgetGoneSerialPorts(const std::shared_ptr<Transport::ITransportProvider>& provider,
                               DiscoveredDeviceList& removed) override;

    std::uint32_t GetUpdateNumber() const;

private:
    std::shared_ptr<ILegacyDiscoveredDataStream> DataStreamAvailable(const std::string& dataStream);
    void DataStreamNotAvailable(const std::string& dataStream, DiscoveredDeviceList& removed);
    void EnforceCommunicationDelay(Transport::IInfo& info, std::vector<std::string>& dataStreams);
    void LogAborted(const std::string& reason) const;
    void Log(Logging::LogLevel level, const std::string& text) const;

    const std::chrono::milliseconds hardwareInfoWait_;
    mutable std::recursive_mutex dataStreamsMutex_;
    std::unordered_map<std::string, std::shared_ptr<ILegacyDiscoveredDataStream>> dataStreams_;
    // When each delayed data stream may be opened (system clock, seconds).
    std::unordered_map<std::string, std::time_t> openTimes_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<Devices::IQelDeviceFactory> factory_;
    const std::string transport_;
    std::uint32_t updateNumber_ = InitialUpdateNumber;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
