/*
 * Keeps the set of devices found on one data stream and works out, pass by pass, which are new and
 * which have gone. A pass asks the provider for the stream, stamps the record with the pass
 * number, probes the stream, stamps or adds each device that answered, and then drops those with
 * another stamp. The changes go into the caller's lists; nothing is reported from here. The device
 * lock is taken step by step, so it is not held while the probe runs.
 */
#include "discovery/legacy/legacydiscovereddatastream.h"

#include <utility>
#include <vector>

#include "discovery/discovereddevice.h"
#include "threading/lockguard.h"
#include "transport/datastreams/datastreammode.h"
#include "transport/packetfilters/packetfiltertype.h"
#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

namespace {

bool IsStreamCancelled(const Threading::IIsCancelRequested* cancel) {
    return cancel != nullptr && cancel->IsCancelRequested();
}

}  // namespace

// The logger is copied into probe_ and only afterwards moved into logger_. Members are initialised
// in the order the class declares them, so probe_ must stay declared ahead of logger_.
LegacyDiscoveredDataStream::LegacyDiscoveredDataStream(std::shared_ptr<Logging::IAddTextToLog> logger,
                                                       std::string dataStream,
                                                       std::shared_ptr<Devices::IQelDeviceFactory> factory,
                                                       std::uint32_t updateNumber,
                                                       std::chrono::milliseconds hardwareInfoWait)
    : probe_(logger, std::move(factory), hardwareInfoWait),
      dataStream_(std::move(dataStream)),
      logger_(std::move(logger)),
      updateNumber_(updateNumber) {
    Log(">> [DataStreamAvailable] " + Utilities::BoundedAndQuoted(dataStream_));
}

LegacyDiscoveredDataStream::~LegacyDiscoveredDataStream() {
    Log(">> [DataStreamNotAvailable] " + Utilities::BoundedAndQuoted(dataStream_));
}

void LegacyDiscoveredDataStream::ClearDiscoveredDevicesOnDataStream(DiscoveredDeviceList& removed) {
    Threading::LockGuard lock(devicesMutex_);
    for (const auto& device : devices_) {
        removed.push_back(device);
    }
    // The caller's list shares ownership by now, so the devices outlive the set and can still be
    // reported.
    devices_.clear();
}

bool LegacyDiscoveredDataStream::HasDiscoveredDevices() {
    Threading::LockGuard lock(devicesMutex_);
    return !devices_.empty();
}

void LegacyDiscoveredDataStream::LegacyDiscoverDevicesOnTransportProvider(
    std::shared_ptr<Transport::ITransportProvider> provider, std::uint32_t updateNumber, DiscoveredDeviceList& added,
    DiscoveredDeviceList& removed, const Threading::IIsCancelRequested* cancel) {
    if (!provider) {
        return;
    }
    Utilities::NamedValues components;
    strings_.GetNamedValues(dataStream_, components);
    std::shared_ptr<Transport::DataStreams::IDataStream> stream;
    const ResultCode requested =
        provider->RequestDataStream(Transport::PacketFilters::PacketFilterType::HostController, components,
                                    Transport::DataStreams::DataStreamMode::DeviceDiscovery, stream);
    if (requested == ResultCode::Fail) {
        return;
    }
    // Stamped ahead of the check below, so that a stream refused for a reason other than Fail
    // still counts as present and the transport keeps its record.
    updateNumber_.store(updateNumber);
    if (requested != ResultCode::Success || !stream) {
        return;
    }
    DiscoverDevicesOnDataStream(stream, added, cancel);
    // A probe cut short has not asked every address: silence proves nothing.
    if (!IsStreamCancelled(cancel)) {
        CheckForDevicesNoLongerAvailable(removed);
    }
    provider->ReleaseDataStream(stream);
}

void LegacyDiscoveredDataStream::DiscoverDevicesOnDataStream(
    const std::shared_ptr<Transport::DataStreams::IDataStream>& stream, DiscoveredDeviceList& added,
    const Threading::IIsCancelRequested* cancel) {
    std::vector<std::shared_ptr<IAvailableDevice>> available;
    probe_.DiscoverDevices(stream, available, false, cancel);
    for (const auto& device : available) {
        DeviceAvailable(*device, added);
    }
}

void LegacyDiscoveredDataStream::DeviceAvailable(const IAvailableDevice& device, DiscoveredDeviceList& added) {
    const std::shared_ptr<IDeviceInfo> info = device.GetDeviceInfo();
    Threading::LockGuard lock(devicesMutex_);
    // The set is keyed by pointer, so equal devices have to be searched for by their strings. A
    // known device stays the same object and only gets the new stamp; it is not added a second
    // time.
    for (const auto& known : devices_) {
        if (known->GetDeviceString() == info->GetDeviceString() &&
            known->GetTransportString() == info->GetTransportString()) {
            known->SetUpdateNumber(updateNumber_.load());
            return;
        }
    }
    auto discovered = std::make_shared<DiscoveredDevice>(logger_, device.GetDeviceAddress(), info, device.IsSimulated(),
                                                         device.GetHardwareInfo(), updateNumber_.load());
    devices_.insert(discovered);
    added.push_back(std::move(discovered));
}

void LegacyDiscoveredDataStream::CheckForDevicesNoLongerAvailable(DiscoveredDeviceList& removed) {
    Threading::LockGuard lock(devicesMutex_);
    // Needs the stamps of the probe just made, so it must run after it. The test is "differs", not
    // "is older", because the numbers start over: a device last found in pass 1000 must go in the
    // next pass, which has number 2.
    const std::uint32_t current = updateNumber_.load();
    for (auto device = devices_.begin(); device != devices_.end();) {
        if ((*device)->GetUpdateNumber() != current) {
            removed.push_back(*device);
            device = devices_.erase(device);
        } else {
            ++device;
        }
    }
}

void LegacyDiscoveredDataStream::Log(const std::string& text) const {
    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Information, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Discovery::Legacy
