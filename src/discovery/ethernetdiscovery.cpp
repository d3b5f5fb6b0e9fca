#include "discovery/ethernetdiscovery.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <thread>
#include <utility>
#include <vector>

#include "discovery/iavailabledevice.h"
#include "discovery/qeldevicediscovery.h"
#include "transport/datastreams/ipv4minimaldatastream.h"
#include "transport/packetfilters/packetfiltertype.h"

namespace Corvelin::MotionControl::Discovery {

// One task at a time. The task is declared last so it is joined before the
// socket and outcome it uses go; a slot is never moved once its task runs.
struct EthernetDiscovery::Slot {
    std::shared_ptr<Transport::Ipv4Socket> socket;
    ProbeOutcome outcome;
    bool finished = true;
    std::jthread task;
};

EthernetDiscovery::EthernetDiscovery(
    std::shared_ptr<Logging::IAddTextToLog> logger, std::shared_ptr<Devices::IQelDeviceFactory> deviceFactory,
    std::shared_ptr<Transport::PacketFilters::IPacketFilterFactory> packetFilterFactory, unsigned taskLimit,
    std::chrono::milliseconds hardwareInfoWait)
    : logger_(std::move(logger)),
      deviceFactory_(std::move(deviceFactory)),
      packetFilterFactory_(std::move(packetFilterFactory)),
      taskLimit_(taskLimit),
      hardwareInfoWait_(hardwareInfoWait) {}

bool EthernetDiscovery::IsIpv4Address(const std::string& text) {
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

std::uint32_t EthernetDiscovery::GetNaturalOrderIpv4Int(const std::string& text) {
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1) {
        return 0;
    }
    return ntohl(address.s_addr);
}

std::string EthernetDiscovery::GetIpv4AddressText(std::uint32_t address) {
    in_addr network{};
    network.s_addr = htonl(address);
    std::array<char, INET_ADDRSTRLEN> text{};
    if (::inet_ntop(AF_INET, &network, text.data(), static_cast<socklen_t>(text.size())) == nullptr) {
        return {};
    }
    return text.data();
}

unsigned EthernetDiscovery::GetTaskCount() const {
    if (taskLimit_ != 0) {
        return taskLimit_;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

ResultCode EthernetDiscovery::DiscoverEthernetDeviceInfo(std::string host1, std::string host2, int portNumber,
                                                         unsigned openTimeoutMicroseconds,
                                                         ZORV_DeviceInfo* deviceInfoArray,
                                                         std::uint16_t deviceInfoArrayLength,
                                                         std::uint16_t* numberOfItemsDiscovered) {
    if (numberOfItemsDiscovered == nullptr || (deviceInfoArray == nullptr && deviceInfoArrayLength != 0)) {
        return ResultCode::InvalidArgument;
    }
    const std::chrono::microseconds openTimeout(openTimeoutMicroseconds);

    // Wider than an address, so that neither the count nor the next address
    // wraps at the top of the address space.
    const bool isRange = IsIpv4Address(host1) && IsIpv4Address(host2);
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t count = 1;
    if (isRange) {
        first = GetNaturalOrderIpv4Int(host1);
        last = GetNaturalOrderIpv4Int(host2);
        // A last address below the first is an empty range, not a count
        // that wraps into addresses nobody asked for.
        count = last < first ? 0 : last - first + 1;
    }
    const auto hostOf = [&](std::uint64_t address) {
        return isRange ? GetIpv4AddressText(static_cast<std::uint32_t>(address)) : host1;
    };

    // Destroying the slots joins every task started, whichever way the call
    // leaves.
    std::vector<Slot> slots(static_cast<std::size_t>(std::min<std::uint64_t>(GetTaskCount(), count)));
    std::uint64_t next = first;
    for (Slot& slot : slots) {
        slot.socket = std::make_shared<Transport::Ipv4Socket>(logger_);
        std::string error;
        if (!slot.socket->Create(error) || !slot.socket->Configure(error)) {
            if (logger_) {
                logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                                 "EthernetDiscovery failed to create socket. " + error);
            }
            return ResultCode::Fail;
        }
        StartProbe(slot, hostOf(next), portNumber, openTimeout);
        ++next;
    }

    std::uint16_t written = 0;
    std::int32_t completed = 0;
    bool stop = false;
    ResultCode result = ResultCode::Success;
    const auto running = [&slots] {
        return std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.finished; });
    };
    // Each slot is joined in slot order and takes the next address in that
    // order, which keeps the records in ascending address order.
    while (running() && completed <= ProbeLimit) {
        for (Slot& slot : slots) {
            if (slot.finished) {
                continue;
            }
            slot.task.join();
            const ProbeOutcome outcome = std::exchange(slot.outcome, ProbeOutcome());
            if (outcome.failed) {
                stop = true;
                result = ResultCode::Fail;
            } else if (outcome.record && !stop) {
                if (written < deviceInfoArrayLength) {
                    deviceInfoArray[written] = *outcome.record;
                    ++written;
                }
                stop = written >= deviceInfoArrayLength;
            }
            ++completed;

            if (stop || next > last || !isRange) {
                slot.finished = true;
                continue;
            }
            std::string error;
            if (!slot.socket->Create(error) || !slot.socket->Configure(error)) {
                stop = true;
                result = ResultCode::Fail;
                slot.finished = true;
                continue;
            }
            StartProbe(slot, hostOf(next), portNumber, openTimeout);
            ++next;
        }
    }
    // Past the probe limit the tasks still running are joined with the
    // slots, and what they find is dropped.
    *numberOfItemsDiscovered = written;
    return result;
}

void EthernetDiscovery::StartProbe(Slot& slot, std::string host, int port,
                                   std::chrono::microseconds openTimeout) const {
    slot.finished = false;
    slot.task = std::jthread([this, &outcome = slot.outcome, socket = slot.socket, host = std::move(host), port,
                              openTimeout] {
        // The task's entry point: nothing may escape it. A probe that throws
        // counts as not found and fails the scan.
        try {
            outcome.record = FindDeviceInfo(host, port, openTimeout, *socket);
        } catch (...) {
            outcome.failed = true;
        }
    });
}

std::optional<ZORV_DeviceInfo> EthernetDiscovery::FindDeviceInfo(const std::string& host, int port,
                                                                  std::chrono::microseconds openTimeout,
                                                                  Transport::Ipv4Socket& socket) const {
    std::optional<ZORV_DeviceInfo> result;
    if (socket.ConnectTo(host, port, openTimeout)) {
        Utilities::NamedValues components;
        strings_.GetNamedValues(host + ":" + std::to_string(port), components);
        const auto stream = std::make_shared<Transport::DataStreams::Ipv4MinimalDataStream>(
            socket, Transport::PacketFilters::PacketFilterType::HostController, packetFilterFactory_, components,
            logger_);
        std::vector<std::shared_ptr<IAvailableDevice>> devices;
        QelDeviceDiscovery(logger_, deviceFactory_, hardwareInfoWait_).DiscoverDevices(stream, devices, true, nullptr);
        // The reader is stopped and joined here, before the socket closes:
        // the slot's next Create may get the same descriptor number, and a
        // reader still running would read the next address's connection.
        stream->Close();
        if (devices.size() == 1) {
            result = devices.front()->GetDeviceInfo()->GetDeviceInfo();
        }
    }
    socket.Close();
    return result;
}

}  // namespace Corvelin::MotionControl::Discovery
