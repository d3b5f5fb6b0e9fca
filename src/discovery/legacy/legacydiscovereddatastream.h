#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "devices/iqeldevicefactory.h"
#include "discovery/iavailabledevice.h"
#include "discovery/legacy/ilegacydiscovereddatastream.h"
#include "discovery/qeldevicediscovery.h"
#include "logging/iaddtexttolog.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

// What discovery knows of one data stream of a transport: the devices found
// on it, each with the number of the last pass that found it, and the
// stream's own update number (the transport's number of the last pass in
// which the stream was obtained or found in use).
//
// A pass runs on the stream's discovery thread; the transport reads the
// update number and clears the record on the discovering thread after that
// thread has finished. The device set is guarded by the record's own lock
// (taken after the transport's). Logs ">> [DataStreamAvailable] ..." when
// made and ">> [DataStreamNotAvailable] ..." when destroyed.
class LegacyDiscoveredDataStream final : public ILegacyDiscoveredDataStream {
public:
    // The logger and factory may be null (nothing is logged or probed).
    LegacyDiscoveredDataStream(std::shared_ptr<Logging::IAddTextToLog> logger, std::string dataStream,
                               std::shared_ptr<Devices::IQelDeviceFactory> factory, std::uint32_t updateNumber,
                               std::chrono::milliseconds hardwareInfoWait = QelDeviceDiscovery::DefaultHardwareInfoWait);
    ~LegacyDiscoveredDataStream() override;

    LegacyDiscoveredDataStream(const LegacyDiscoveredDataStream&) = delete;
    LegacyDiscoveredDataStream& operator=(const LegacyDiscoveredDataStream&) = delete;

    void ClearDiscoveredDevicesOnDataStream(DiscoveredDeviceList& removed) override;
    std::uint32_t GetUpdateNumber() const override { return updateNumber_.load(); }
    bool HasDiscoveredDevices() override;
    // A request refused with 5 leaves the update number behind (the stream
    // counts as gone); any other refusal (in use: 18, cannot be opened: 17)
    // keeps the devices as they are.
    void LegacyDiscoverDevicesOnTransportProvider(std::shared_ptr<Transport::ITransportProvider> provider,
                                                  std::uint32_t updateNumber, DiscoveredDeviceList& added,
                                                  DiscoveredDeviceList& removed,
                                                  const Threading::IIsCancelRequested* cancel) override;

private:
    void DiscoverDevicesOnDataStream(const std::shared_ptr<Transport::DataStreams::IDataStream>& stream,
                                     DiscoveredDeviceList& added, const Threading::IIsCancelRequested* cancel);
    void DeviceAvailable(const IAvailableDevice& device, DiscoveredDeviceList& added);
    void CheckForDevicesNoLongerAvailable(DiscoveredDeviceList& removed);
    void Log(const std::string& text) const;

    QelDeviceDiscovery probe_;
    const std::string dataStream_;
    std::recursive_mutex devicesMutex_;
    std::unordered_set<std::shared_ptr<IDiscoveredDevice>> devices_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const Utilities::StringUtilities strings_;
    std::atomic<std::uint32_t> updateNumber_;
};

}  // namespace Corvelin::MotionControl::Discovery::Legacy
