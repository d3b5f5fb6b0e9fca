#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "simulation/igetaddress.h"
#include "simulation/ihardwareinforeadonlystore.h"
#include "simulation/simulateddeviceinfo.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Simulation {

class ISimulatedQelDevice;

// A rack's or universal controller's channels by channel number (from 1).
using SimulatedLogicalChildren = std::map<std::uint16_t, std::shared_ptr<ISimulatedQelDevice>>;

// A simulated controller or logical channel: what the simulation manager
// announces and the system manager connects when the device is opened.
//
// The getters read values fixed at construction (hardware information
// through the controller's store lock) and never block otherwise; any thread.
// SetDataStream runs on the opening thread; ReceivePacket on the thread that
// writes to the stream, and may deliver replies before it returns. Shared by
// the simulation manager (the only lasting owner of a top-level controller),
// its controller (of a channel) and whoever is using it at the moment.
class ISimulatedQelDevice : public IHardwareInfoReadOnlyStore,
                            public IGetAddress,
                            public Transport::PacketFilters::IReceivePacket {
public:
    ~ISimulatedQelDevice() override = default;

    virtual SimulatedDeviceInfo GetDeviceInfo() = 0;
    // A copy; empty for every controller without channels.
    virtual SimulatedLogicalChildren GetLogicalChildren() = 0;
    virtual std::uint32_t GetSerialNumber() = 0;

    // From now on the controller answers what is written to its address on
    // `stream` (null is ignored); its features share the stream until
    // connected again. A second call re-initialises the features and
    // registers nothing twice. The controller withdraws from every stream it
    // joined before it goes away.
    virtual void SetDataStream(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
