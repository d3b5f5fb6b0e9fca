#include "transport/datastreams/datastreamfactory.h"

#include <utility>

#include "transport/datastreams/datastreamrelease.h"
#include "transport/datastreams/ipv4datastream.h"
#include "transport/datastreams/serialportdatastream.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

DataStreamFactory::DataStreamFactory(std::shared_ptr<Logging::IAddTextToLog> logger,
                                     std::shared_ptr<PacketFilters::IPacketFilterFactory> packetFilterFactory,
                                     std::shared_ptr<ITransportUtilities> transportUtilities)
    : logger_(std::move(logger)),
      packetFilterFactory_(std::move(packetFilterFactory)),
      transportUtilities_(std::move(transportUtilities)) {}

ResultCode DataStreamFactory::Create(PacketFilters::PacketFilterType filterType,
                                     const Utilities::NamedValues& components, std::shared_ptr<IDataStream>& stream) {
    stream.reset();
    const TransportType type =
        transportUtilities_ ? transportUtilities_->GetTransportType(components) : TransportType::None;

    // Each stream goes through DataStreamRelease: its last owner may let it
    // go while one of its threads is inside it (a callback closing its
    // device, on that thread or another).
    std::shared_ptr<IDataStream> made;
    bool portInUse = false;
    try {
        switch (type) {
            case TransportType::Ipv4:
                made = std::shared_ptr<IDataStream>(
                    static_cast<DataStream*>(new Ipv4DataStream(filterType, packetFilterFactory_, components, logger_)),
                    DataStreamRelease());
                break;
            case TransportType::SerialPort: {
                auto* serial = new SerialPortDataStream(filterType, packetFilterFactory_, components, logger_);
                made = std::shared_ptr<IDataStream>(static_cast<DataStream*>(serial), DataStreamRelease());
                portInUse = serial->IsPortInUse();
                break;
            }
            case TransportType::Simulated:
                made = std::shared_ptr<IDataStream>(static_cast<DataStream*>(new SimulatedDataStream(
                                                        filterType, packetFilterFactory_, components, logger_)),
                                                    DataStreamRelease());
                break;
            default:
                LogError("Transport type not recognised");
                return ResultCode::AllocationError;
        }
    } catch (...) {
        // Out of memory, or no thread to be had: no stream.
    }
    if (!made) {
        return ResultCode::Fail;
    }
    if (!made->IsOpen()) {
        // The stream has logged the refusal, naming the port.
        if (portInUse) {
            return ResultCode::SharingModeNotAvailable;
        }
        LogError("Transport not available");
        return ResultCode::TransportNotAvailable;
    }
    stream = std::move(made);
    return ResultCode::Success;
}

void DataStreamFactory::LogError(const char* text) const {
    if (!logger_) {
        return;
    }
    try {
        logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, text);
    } catch (...) {
        // The line is lost; the result code still tells.
    }
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
