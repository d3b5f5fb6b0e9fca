#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "api/zorv_qv_native_base.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The simulated features of one controller or channel, reached by the
// packets' processor keys. Initialize runs on the connecting thread;
// ProcessPacket on the thread that writes to the simulated stream, and may
// deliver replies before it returns. Nothing here reports an error.
class ISimulatedQelDeviceFeatureGroup {
public:
    virtual ~ISimulatedQelDeviceFeatureGroup() = default;

    // The record the group's hardware-information feature answers with.
    virtual ZORV_HardwareInfo GetHardwareInfo() = 0;
    // Connects every feature to the providers (not owned; the controller's,
    // outliving the group) and the stream (shared), and registers it.
    virtual void Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                            MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                            std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) = 0;
    // Hands a whole packet to the features registered for its key; drops it
    // silently when there are none.
    virtual void ProcessPacket(const std::vector<std::byte>& packet) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
