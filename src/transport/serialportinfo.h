#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logging/iaddtexttolog.h"
#include "transport/iinfo.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Transport {

// Transport information for serial ports. Ports are not enumerated: the only
// data stream searched is the device path the transport string names.
// Keeps no changing state; safe to share between threads.
class SerialPortInfo : public IInfo {
public:
    // The logger is kept for the life of the object but nothing is logged.
    explicit SerialPortInfo(std::shared_ptr<Logging::IAddTextToLog> logger);

    // One string, "type=serialport,port=<path>", where the path is the
    // transport's "port" component or, without one, its bare value:
    // "/dev/ttyUSB1", "port=/dev/ttyUSB1" and "type=serialport,port=/dev/ttyUSB1"
    // all give "type=serialport,port=/dev/ttyUSB1". A transport naming no
    // path gives no string. Always true.
    bool DetectDataStreamStrings(const std::string& transport, std::vector<std::string>& dataStreams) override;

    // No delays: false, `provider` untouched.
    bool GetCommunicationDelayInfoProvider(ICommunicationDelayInfo** provider) override;

private:
    const Utilities::StringUtilities stringUtilities_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
};

}  // namespace Corvelin::MotionControl::Transport
