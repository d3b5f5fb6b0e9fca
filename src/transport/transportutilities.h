#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "transport/itransportutilities.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport {

// Classification rules:
//  - a "type" component decides alone: "ipv4", "serialport" or "simulated",
//    anything else is None; nothing is auto-detected then;
//  - otherwise a "port" means IPv4 when an "address" is present too, else a
//    serial port;
//  - otherwise a bare value containing ":" is IPv4 ("10.0.0.5:40303"), one
//    starting with "/" a serial port ("/dev/ttyUSB0");
//  - anything else is None ("address=10.0.0.5" alone, "COM3").
// Keeps no changing state; safe to share between threads.
class TransportUtilities : public ITransportUtilities {
public:
    // A null string utility makes every transport string classify as None.
    explicit TransportUtilities(std::shared_ptr<Utilities::IStringUtilities> stringUtilities);

    TransportType GetTransportType(const Utilities::NamedValues& components) const override;
    TransportType GetTransportType(const std::string& transport) const override;

private:
    // The type a bare value implies; None when it implies none.
    TransportType AutoDetect(const std::string& bareValue) const;

    const std::shared_ptr<Utilities::IStringUtilities> stringUtilities_;
    // Where a serial device path must have its first "/".
    const std::size_t serialPortPathSlashPosition_ = 0;
};

}  // namespace Corvelin::MotionControl::Transport
