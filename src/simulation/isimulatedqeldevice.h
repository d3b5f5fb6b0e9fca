#pragma once

#include <memory>

#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Simulation {

// A simulated controller as the system manager sees it when it opens the
// device: something to connect to the simulated stream the device was
// opened on. Called on the opening thread; does not block.
class ISimulatedQelDevice {
public:
    virtual ~ISimulatedQelDevice() = default;

    // From now on the controller answers what is written to `stream`; it
    // shares ownership of the stream until connected to another or gone.
    virtual void SetDataStream(std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
