#pragma once

#include <memory>

#include "logging/iaddtexttolog.h"
#include "transport/datastreams/idatastreamfactory.h"
#include "transport/itransportutilities.h"
#include "transport/packetfilters/ipacketfilterfactory.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

// Makes the data stream that a parsed transport string classifies as: IPv4,
// serial port or simulation. Each stream opens itself while it is built; one
// that does not open is discarded.
class DataStreamFactory : public IDataStreamFactory {
public:
    DataStreamFactory(std::shared_ptr<Logging::IAddTextToLog> logger,
                      std::shared_ptr<PacketFilters::IPacketFilterFactory> packetFilterFactory,
                      std::shared_ptr<ITransportUtilities> transportUtilities);

    // 0 with the open stream; 9 for a transport type it does not know
    // ("Transport type not recognised"); 5 when the stream cannot be made;
    // 17 when it did not open ("Transport not available"). Stream is emptied
    // on every failure.
    ResultCode Create(PacketFilters::PacketFilterType filterType, const Utilities::NamedValues& components,
                      std::shared_ptr<IDataStream>& stream) override;

private:
    void LogError(const char* text) const;

    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<PacketFilters::IPacketFilterFactory> packetFilterFactory_;
    const std::shared_ptr<ITransportUtilities> transportUtilities_;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
