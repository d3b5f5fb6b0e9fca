#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transport/datastreams/datastream.h"
#include "transport/packetfilters/ireceivepacket.h"
#include "transport/transportutilities.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// The stream between devices opened on a simulated transport
// ("type=simulated,<serial number>") and the simulated controller that lives
// in this process. Each packet a device writes goes straight to the
// simulation registered for the packet's destination address, on the
// writer's thread; the simulation's replies are fed to the stream's packet
// filter as if they had been read from a wire, and so reach the devices'
// modules. One stream serves one simulated controller together with the
// logical channels it registers under further addresses.
//
// The application callbacks a write and its answer raise run on the
// writer's thread once it has let go of the locks, except on a thread that
// is running a callback: those go to the stream's callback delivery
// (Threading::DeferredCallbacks::StreamScope), as a reader's would, so a
// callback whose calls feed it more callbacks loops there rather than
// holding up the thread that ran it. So do the answers a library thread
// meets (a tick's push, a poll's reply): a device's packets come on one
// thread, whichever thread made them.
//
// The stream is open from construction and never closes.
class SimulatedDataStream : public DataStream {
public:
    SimulatedDataStream(PacketFilters::PacketFilterType filterType,
                        const std::shared_ptr<PacketFilters::IPacketFilterFactory>& filterFactory,
                        Utilities::NamedValues components, std::shared_ptr<Logging::IAddTextToLog> logger);
    ~SimulatedDataStream() override;

    // "?" and "SIMULATION".
    std::string GetDataStreamDisplayName() override;
    std::string GetDataStreamTypeDisplayName() override;
    // The text, unchanged.
    std::string GetMinimalTransportString(const std::string& transportString) override;
    // Always true.
    bool IsOpen() override;
    // True for a simulated transport naming the same serial number as this
    // stream's own; false when either has none.
    bool IsProviderOf(const Utilities::NamedValues& components) override;
    // Raises 80 (data stream opened); nothing else.
    void Open() override;
    // True for the host-controller filter only.
    bool SupportsDiscoveryWithFilterType(PacketFilters::PacketFilterType filterType) override;

    // Logs the transmit line, tells the bytes-written handlers, then hands
    // the packet to the simulation registered for its destination (byte 4
    // without the data flag 0x80), at once and on this thread; the simulation
    // may answer before this returns. A packet for an address nobody has
    // registered is answered by nothing. A write shorter than a packet header
    // (6 bytes) is logged as such and routed nowhere. Always 0.
    ResultCode WriteBytes(const std::byte* bytes, unsigned count) override;

    // Routes packets for address (0x00 to 0x7F; the data flag is ignored) to
    // receiver, replacing any earlier receiver of that address. A null
    // receiver is ignored. Not owned: its owner removes it with
    // UnregisterSimulation before it goes away.
    void RegisterSimulation(PacketFilters::IReceivePacket* receiver, std::byte address);

    // Removes receiver from every address it is registered under. When this
    // returns the stream makes no further call into it, and any call another
    // thread had already begun has ended (a call on this thread, further up
    // the stack, is not waited for). So do not call this while holding
    // anything that receiver's ReceivePacket may wait for, including from
    // inside a reply delivery of this stream (a reply the receiver writes on
    // another thread would wait for that delivery to end). A receiver that
    // was registered raises 79 (data stream error) once it is gone: the
    // controller has been unplugged, and no reply to a waiting device comes.
    void UnregisterSimulation(PacketFilters::IReceivePacket* receiver);

    // Feeds a simulated controller's reply to the packet filter, which frames
    // it, logs it as received and hands each complete packet to the devices.
    // Deliveries run one at a time; a delivery may trigger further writes and
    // replies on the same thread. Dropped for null bytes, a count of 0 or a
    // stream without packet filter.
    void WriteSimulatorResponseBytes(const std::byte* bytes, unsigned count);

    // The serial number in a component map's bare value: the whole value as
    // an unsigned 32-bit decimal number (Utilities::ParseUnsignedDecimal), so
    // every serial number a simulation can have is found. False when there
    // is no bare value or it does not convert.
    static bool GetSimulatedSerialNumber(const Utilities::NamedValues& components, std::uint32_t& serialNumber);

private:
    // A call into a simulation that has begun and not yet returned.
    struct Delivery {
        PacketFilters::IReceivePacket* receiver;
        std::thread::id thread;
    };

    const Utilities::NamedValues components_;
    const std::unique_ptr<ITransportUtilities> transportUtilities_;

    std::mutex simulationMutex_;
    std::condition_variable deliveryEnded_;
    std::map<std::byte, PacketFilters::IReceivePacket*> simulations_;
    std::vector<Delivery> deliveries_;

    // Serialises the filter's ReceiveBytes, whose buffer has no lock of its
    // own; recursive because a reply may cause another on the same thread.
    std::recursive_mutex replyMutex_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
