/*
 * Picks the information object for a transport string: the transport utilities classify the
 * string, and the new object is given this factory's logger.
 */
#include "transport/transportinfofactory.h"

#include <new>
#include <utility>

#include "transport/ipv4info.h"
#include "transport/serialportinfo.h"
#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl::Transport {

TransportInfoFactory::TransportInfoFactory(std::shared_ptr<Logging::IAddTextToLog> logger,
                                           std::shared_ptr<ITransportUtilities> transportUtilities)
    : logger_(std::move(logger)), transportUtilities_(std::move(transportUtilities)) {}

std::shared_ptr<IInfo> TransportInfoFactory::Create(const std::string& transport) const {
    const TransportType type = transportUtilities_ ? transportUtilities_->GetTransportType(transport)
                                                   : TransportType::None;
    // Classification runs before this block, so only a bad_alloc from making the object becomes
    // null here; an exception from the classification reaches the caller.
    try {
        switch (type) {
            case TransportType::Ipv4:
                return std::make_shared<Ipv4Info>(logger_);
            case TransportType::SerialPort:
                return std::make_shared<SerialPortInfo>(logger_);
            // None and Simulated both end up here and go on to the error line below, which a
            // failed allocation skips.
            default:
                break;
        }
    } catch (const std::bad_alloc&) {
        // Without memory there is no information object; callers treat the
        // transport as not available, as for an unknown type.
        return nullptr;
    }

    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                         "No transport provider available for transport: " + Utilities::BoundedAndQuoted(transport));
    }
    return nullptr;
}

}  // namespace Corvelin::MotionControl::Transport
