#pragma once

#include <memory>

#include "transport/datastreams/idatastream.h"

namespace Corvelin::MotionControl::Devices {

class IGetDataStream {
public:
    virtual ~IGetDataStream() = default;

    // The stream the unit was initialised with; empty before.
    virtual std::shared_ptr<Transport::DataStreams::IDataStream> GetDataStream() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
