#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "zorv_qv_native_base.h"
#include "devices/iqeldevicefactory.h"
#include "discovery/iethernetdiscovery.h"
#include "logging/iaddtexttolog.h"
#include "transport/ipv4socket.h"
#include "transport/packetfilters/ipacketfilterfactory.h"
#include "utilities/resultcode.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Discovery {

// Scans a range of IPv4 addresses on one TCP port for controllers.
//
// Addresses are numbers in host order (first octet most significant), so a
// range is first..last. A fixed number of slots (the smaller of the task
// limit and the address count) each own one socket and probe one address at
// a time on a thread of their own: connect within the time-out, wrap the
// connection in a minimal IPv4 stream with the host-controller filter, and
// run the controller probe on it without rack bays. The calling thread joins
// the slots' tasks in slot order and hands each slot the next address, so
// the records come out in ascending address order; a sweep over the slots
// ends the scan once every slot is finished.
//
// Called on an application thread and blocks for the whole scan (about
// count / slots connect time-outs when nothing answers, plus a
// hardware-information wait for each address that accepts but stays
// silent). Every task it starts is joined before it returns, on every path;
// nothing is kept between calls and nothing reaches the device list. Several
// scans may run at once: the logger, the device factory and the packet-filter
// factory (all shared, held for this object's lifetime) are called from the
// tasks concurrently.
//
// Results: 0, also when nothing answered or the range is empty (last below
// first); 5 (Fail) when a socket cannot be made ready (at launch: logged, and
// the count is left unwritten) or a probe task failed. Thread creation
// failure escapes as an exception to the export frame, after the tasks
// already running have been joined.
class EthernetDiscovery final : public IEthernetDiscovery {
public:
    // Completed probes after which no further sweep over the slots starts.
    static constexpr std::int32_t ProbeLimit = 200000;

    // `taskLimit` 0 means the machine's hardware threads (1 when unknown);
    // tests pass a small limit to watch the slots take turns.
    // `hardwareInfoWait` is how long each probed bus address may take to
    // answer.
    EthernetDiscovery(std::shared_ptr<Logging::IAddTextToLog> logger,
                      std::shared_ptr<Devices::IQelDeviceFactory> deviceFactory,
                      std::shared_ptr<Transport::PacketFilters::IPacketFilterFactory> packetFilterFactory,
                      unsigned taskLimit = 0,
                      std::chrono::milliseconds hardwareInfoWait = std::chrono::milliseconds(2000));

    ResultCode DiscoverEthernetDeviceInfo(std::string host1, std::string host2, int portNumber,
                                          unsigned openTimeoutMicroseconds, ZORV_DeviceInfo* deviceInfoArray,
                                          std::uint16_t deviceInfoArrayLength,
                                          std::uint16_t* numberOfItemsDiscovered) override;

    static bool IsIpv4Address(const std::string& text);
    // The dotted address as a host-order number (0 when not one).
    static std::uint32_t GetNaturalOrderIpv4Int(const std::string& text);
    // The dotted text of a host-order number.
    static std::string GetIpv4AddressText(std::uint32_t address);

private:
    struct ProbeOutcome {
        std::optional<ZORV_DeviceInfo> record;
        // The probe threw: the scan stops and answers 5.
        bool failed = false;
    };
    struct Slot;

    // The probe of one address, on its task's thread: connects, probes the
    // stream, closes the stream (its reader joined) and then the socket.
    std::optional<ZORV_DeviceInfo> FindDeviceInfo(const std::string& host, int port,
                                                  std::chrono::microseconds openTimeout,
                                                  Transport::Ipv4Socket& socket) const;
    // Starts slot's task on host; the slot's previous task must be joined.
    void StartProbe(Slot& slot, std::string host, int port, std::chrono::microseconds openTimeout) const;
    unsigned GetTaskCount() const;

    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<Devices::IQelDeviceFactory> deviceFactory_;
    const std::shared_ptr<Transport::PacketFilters::IPacketFilterFactory> packetFilterFactory_;
    const unsigned taskLimit_;
    const std::chrono::milliseconds hardwareInfoWait_;
    const Utilities::StringUtilities strings_;
};

}  // namespace Corvelin::MotionControl::Discovery
